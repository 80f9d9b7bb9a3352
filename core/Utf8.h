#pragma once
// UTF-8 one code point at a time: the station's texts are UTF-8, and the
// places that turn them into something else (Windows-1252, RTF, text for
// the database) read them through here. Only well-formed UTF-8 counts: an
// overlong form, a surrogate, a code point beyond U+10FFFF, a stray or cut
// off byte is malformed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gw::utf8 {

inline void anhaengen(std::string& s, char32_t z) {
    if (z < 0x80) {
        s += static_cast<char>(z);
    } else if (z < 0x800) {
        s += static_cast<char>(0xC0 | (z >> 6));
        s += static_cast<char>(0x80 | (z & 0x3F));
    } else if (z < 0x10000) {
        s += static_cast<char>(0xE0 | (z >> 12));
        s += static_cast<char>(0x80 | ((z >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (z & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (z >> 18));
        s += static_cast<char>(0x80 | ((z >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((z >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (z & 0x3F));
    }
}

// The code point at text[i], moving i past it; for a malformed sequence
// nothing, and i moves one byte on.
inline std::optional<char32_t> lesen(std::string_view text, std::size_t& i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    std::size_t laenge = 0;
    char32_t z = 0;
    if ((b & 0xE0) == 0xC0) {
        laenge = 2;
        z = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        laenge = 3;
        z = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        laenge = 4;
        z = b & 0x07;
    }
    bool gueltig = laenge > 0 && i + laenge <= text.size();
    for (std::size_t j = 1; gueltig && j < laenge; ++j) {
        const auto f = static_cast<unsigned char>(text[i + j]);
        gueltig = (f & 0xC0) == 0x80;
        z = (z << 6) | (f & 0x3F);
    }
    constexpr char32_t kleinstes[] = {0, 0, 0x80, 0x800, 0x10000};
    gueltig = gueltig && z >= kleinstes[laenge] && z <= 0x10FFFF && !(z >= 0xD800 && z <= 0xDFFF);
    if (!gueltig) {
        ++i;
        return std::nullopt;
    }
    i += laenge;
    return z;
}

// The code point at text[i], moving i past it; a malformed byte reads as '?'.
inline char32_t naechstes(std::string_view text, std::size_t& i) {
    return lesen(text, i).value_or(U'?');
}

} // namespace gw::utf8
