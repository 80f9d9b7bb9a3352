#pragma once
// Where the scan evaluation shows its verdict and plays its signal. The
// checker and sample-card windows show; the sound layer plays.

#include <cstdint>
#include <string>

namespace gw {

inline constexpr std::int16_t SignalUngueltig = 0;       // invalid.wav
inline constexpr std::int16_t SignalGueltig = 1;         // valid.wav
inline constexpr std::int16_t SignalFalscherEingang = 2; // wrongentrance.wav

class Ergebnisanzeige {
public:
    virtual ~Ergebnisanzeige() = default;
    virtual void ErgebnisAnzeigen(const std::string& text, bool fehler) = 0;
    virtual void ErgebnisZusatzAnzeigen(const std::string& text, bool hervorheben) = 0;
};

class Signalgeber {
public:
    virtual ~Signalgeber() = default;
    // Starts the signal and returns at once; a new signal cuts off the running one.
    virtual void SoundAbspielen(std::int16_t signal) = 0;
};

} // namespace gw
