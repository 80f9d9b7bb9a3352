#pragma once
// Reads a wave file far enough to hand its samples to the sound device:
// the sample format from the "fmt " chunk and the bytes of the "data" chunk.
// Anything this station cannot play is reported as "no file", which the
// caller turns into silence.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

enum class Abtastformat { U8, S16LE, S24_3LE, S32LE, Float32LE };

struct WavDatei {
    Abtastformat format = Abtastformat::S16LE;
    unsigned kanaele = 1;
    unsigned abtastrate = 44100;
    std::vector<std::uint8_t> daten; // whole frames only

    unsigned bytesProFrame() const;
};

// Parses the bytes of a RIFF/WAVE file; empty when it is not uncompressed
// PCM (or 32-bit float) with 1..8 channels and a sensible rate.
std::optional<WavDatei> WavLesen(std::string_view bytes);

// Reads and parses the file; empty when it is missing, unreadable, larger
// than a signal has any reason to be, or not playable.
std::optional<WavDatei> WavDateiLesen(const std::string& pfad);

} // namespace gw
