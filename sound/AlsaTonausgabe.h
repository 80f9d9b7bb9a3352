#pragma once
// The verdict signals through ALSA's default device. Playback runs on a
// thread of this class so that SoundAbspielen returns at once; a new signal
// cuts off the one still playing. A missing or unplayable file is silent; a
// device that cannot be opened gives the operator's beep instead.

#include "core/Bediener.h"
#include "core/Einstellungen.h"
#include "sound/Tonausgabe.h"

#include <chrono>
#include <memory>
#include <string>

namespace gw {

// The file of a signal: "invalid.wav", "valid.wav", "wrongentrance.wav";
// empty for any other number.
std::string SignalDatei(std::int16_t signal);

class AlsaTonausgabe final : public Tonausgabe {
public:
    // The files are looked up in einstellungen.SoundPfad at each call, so the
    // folder may be set after construction. geraet is the ALSA PCM name.
    AlsaTonausgabe(const Einstellungen& einstellungen, Bediener& bediener, std::string geraet = "default");
    ~AlsaTonausgabe() override;
    AlsaTonausgabe(const AlsaTonausgabe&) = delete;
    AlsaTonausgabe& operator=(const AlsaTonausgabe&) = delete;

    void SoundAbspielen(std::int16_t signal) override;
    int AnzahlAusgabegeraete() override;

    // Waits until nothing is playing any more; false when the time ran out.
    // The station itself never waits; tests and the end of the program do.
    bool WartenBisStill(std::chrono::milliseconds hoechstens);

private:
    struct Spieler;
    const Einstellungen& einstellungen_;
    Bediener& bediener_;
    std::unique_ptr<Spieler> spieler_;
};

} // namespace gw
