/*
 * Parses a RIFF/WAVE byte buffer chunk by chunk. The "fmt " chunk sets the format, channel count
 * and rate, and the first "data" chunk after it yields the samples, trimmed to whole frames.
 * WavDateiLesen loads a file in 64 KiB blocks up to a size cap and hands the bytes to WavLesen.
 * Any rejected input becomes an empty optional.
 */
#include "sound/WavDatei.h"

#include <fstream>
#include <iterator>

namespace gw {

namespace {

// Reading stops with no result once more than 16 MiB have been read.
constexpr std::size_t GroessteDatei = 16u * 1024u * 1024u;

std::uint32_t Le32(std::string_view b, std::size_t pos) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[pos])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[pos + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[pos + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[pos + 3])) << 24;
}

std::uint16_t Le16(std::string_view b, std::size_t pos) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[pos]) |
                                      static_cast<unsigned char>(b[pos + 1]) << 8);
}

// Tag 1 takes 8, 16, 24 or 32 bits, and tag 3 only 32; any other pair is unplayable.
std::optional<Abtastformat> FormatAus(std::uint16_t kennung, std::uint16_t bits) {
    constexpr std::uint16_t Pcm = 1, IeeeFloat = 3;
    if (kennung == Pcm) {
        switch (bits) {
        case 8:
            return Abtastformat::U8;
        case 16:
            return Abtastformat::S16LE;
        case 24:
            return Abtastformat::S24_3LE;
        case 32:
            return Abtastformat::S32LE;
        default:
            return std::nullopt;
        }
    }
    if (kennung == IeeeFloat && bits == 32)
        return Abtastformat::Float32LE;
    return std::nullopt;
}

} // namespace

unsigned WavDatei::bytesProFrame() const {
    switch (format) {
    case Abtastformat::U8:
        return kanaele;
    case Abtastformat::S16LE:
        return 2 * kanaele;
    case Abtastformat::S24_3LE:
        return 3 * kanaele;
    case Abtastformat::S32LE:
    case Abtastformat::Float32LE:
        return 4 * kanaele;
    }
    return kanaele;
}

std::optional<WavDatei> WavLesen(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
        return std::nullopt;

    std::optional<WavDatei> wav;
    std::size_t pos = 12;
    bool formatGelesen = false;
    // A chunk header needs 8 bytes, so a trailing fragment shorter than that ends the walk with no
    // result.
    while (pos + 8 <= b.size()) {
        const std::string_view kennung = b.substr(pos, 4);
        const std::uint32_t groesse = Le32(b, pos + 4);
        const std::size_t inhalt = pos + 8;
        const std::size_t verfuegbar = b.size() - inhalt;
        if (kennung == "fmt ") {
            if (groesse < 16 || groesse > verfuegbar)
                return std::nullopt;
            std::uint16_t formatKennung = Le16(b, inhalt);
            const std::uint16_t kanaele = Le16(b, inhalt + 2);
            const std::uint32_t rate = Le32(b, inhalt + 4);
            const std::uint16_t bits = Le16(b, inhalt + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID.
            if (formatKennung == 0xFFFE) {
                // The extension reaches to byte 40, so a shorter chunk is refused before offset 24
                // is read.
                if (groesse < 40)
                    return std::nullopt;
                formatKennung = Le16(b, inhalt + 24);
            }
            const auto format = FormatAus(formatKennung, bits);
            // Accepts 1..8 channels and 1000..384000 Hz. A later "fmt " chunk replaces an earlier
            // one, because emplace starts a fresh WavDatei.
            if (!format || kanaele < 1 || kanaele > 8 || rate < 1000 || rate > 384000)
                return std::nullopt;
            wav.emplace();
            wav->format = *format;
            wav->kanaele = kanaele;
            wav->abtastrate = rate;
            formatGelesen = true;
        } else if (kennung == "data") {
            // A data chunk before any format chunk cannot be cut into frames, so the file is
            // refused.
            if (!formatGelesen)
                return std::nullopt;
            // A writer that never filled in the size leaves 0 or 0xFFFFFFFF:
            // take what the file holds.
            std::size_t laenge = groesse;
            if (laenge == 0 || laenge > verfuegbar)
                laenge = verfuegbar;
            // For example, 1001 bytes of 16-bit stereo (4 bytes per frame) keep 1000; fewer bytes
            // than one frame are refused.
            laenge -= laenge % wav->bytesProFrame();
            if (laenge == 0)
                return std::nullopt;
            const auto* anfang = reinterpret_cast<const std::uint8_t*>(b.data() + inhalt);
            wav->daten.assign(anfang, anfang + laenge);
            return wav;
        }
        // Chunks are padded to an even length.
        const std::size_t naechster = inhalt + static_cast<std::size_t>(groesse) + (groesse & 1u);
        if (naechster <= pos)
            return std::nullopt;
        pos = naechster;
    }
    return std::nullopt;
}

std::optional<WavDatei> WavDateiLesen(const std::string& pfad) {
    std::ifstream ein(pfad, std::ios::binary);
    if (!ein)
        return std::nullopt;
    std::string bytes;
    char puffer[65536];
    // The condition also admits the final partial block: its short read sets failbit but leaves
    // gcount above zero.
    while (ein.read(puffer, sizeof puffer) || ein.gcount() > 0) {
        bytes.append(puffer, static_cast<std::size_t>(ein.gcount()));
        if (bytes.size() > GroessteDatei)
            return std::nullopt;
    }
    // Only a hard read error fails here; reaching end of file after the last block is expected.
    if (ein.bad())
        return std::nullopt;
    return WavLesen(bytes);
}

} // namespace gw
