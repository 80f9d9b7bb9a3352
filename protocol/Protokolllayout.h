#pragma once
// Where each field of the protocol file lies, and the little-endian coding
// of its numbers. Positions count from 1, as the file's routines address it;
// every position must fit 16 bits.

#include "core/Kontrolle.h"
#include "core/Veranstaltung.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace gw::protokoll {

inline constexpr std::int32_t PosKennung = 1;
inline constexpr std::int32_t LaengeKennung = 19;
inline constexpr std::int32_t PosKennnummer = 20;
inline constexpr std::int32_t PosStart = 22;
inline constexpr std::int32_t PosEnde = 30;
inline constexpr std::int32_t PosGueltig = 38;
inline constexpr std::int32_t PosUngueltig = 40;
inline constexpr std::int32_t PosMehrfach = 42;
inline constexpr std::int32_t PosBloecke = 44;
inline constexpr std::int32_t HoechstePosition = 32767;

inline std::int32_t PosBlockZugelassen(std::int32_t b) { return PosBloecke + 4 * b; }
inline std::int32_t PosBlockErsterPlatz(std::int32_t b) { return PosBloecke + 4 * b + 2; }

// Position of seat 0; empty when it does not fit 16 bits.
inline std::optional<std::int32_t> PosPlaetze(const Veranstaltung& v) {
    const std::int32_t pos = PosBloecke + 4 * (v.AnzahlBloecke + 1);
    if (pos > HoechstePosition || pos < 1)
        return std::nullopt;
    return pos;
}

// 48 + 4·B + P bytes.
inline std::int64_t Dateilaenge(const Veranstaltung& v) {
    return 48 + 4 * std::int64_t{v.AnzahlBloecke} + v.AnzahlPlaetze;
}

// Every seat byte from memory, as they lie in the file from seat 0 on; a
// seat that memory lacks is 0.
inline std::vector<std::byte> Platzbytes(const Veranstaltung& v, const Kontrolle& k) {
    std::vector<std::byte> daten(static_cast<std::size_t>(std::max(v.platzAnzahl(), 0)));
    const std::size_t n = std::min(daten.size(), k.Platzstatus.size());
    if (n > 0)
        std::memcpy(daten.data(), k.Platzstatus.data(), n);
    return daten;
}

inline void Int16Setzen(std::byte* ziel, std::int16_t wert) {
    const auto u = static_cast<std::uint16_t>(wert);
    ziel[0] = static_cast<std::byte>(u & 0xFF);
    ziel[1] = static_cast<std::byte>(u >> 8);
}

inline std::int16_t Int16Lesen(const std::byte* quelle) {
    const auto u = static_cast<std::uint16_t>(std::to_integer<unsigned>(quelle[0]) |
                                              (std::to_integer<unsigned>(quelle[1]) << 8));
    return static_cast<std::int16_t>(u);
}

inline void DoubleSetzen(std::byte* ziel, double wert) {
    auto u = std::bit_cast<std::uint64_t>(wert);
    for (int i = 0; i < 8; ++i, u >>= 8)
        ziel[i] = static_cast<std::byte>(u & 0xFF);
}

inline double DoubleLesen(const std::byte* quelle) {
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i)
        u = (u << 8) | std::to_integer<std::uint64_t>(quelle[i]);
    return std::bit_cast<double>(u);
}

} // namespace gw::protokoll
