/*
 * Encodes and decodes single Unicode code points in UTF-8 for text held in std::string.
 */
#pragma once
// UTF-8 one code point at a time, for the RTF reader and writer.

#include <string>
#include <string_view>

namespace gw::utf8 {

// Picks one to four bytes by range; U+00E9 gives the bytes C3 A9.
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

// The code point at text[i], moving i past it; a malformed byte reads as '?'.
inline char32_t naechstes(std::string_view text, std::size_t& i) {
    // Precondition: i < text.size(), because text[i] is read without a check.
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
    // A bad lead byte, a sequence running past the end, or a byte that is not a continuation byte
    // makes the whole read fail.
    bool gueltig = laenge > 0 && i + laenge <= text.size();
    for (std::size_t j = 1; gueltig && j < laenge; ++j) {
        const auto f = static_cast<unsigned char>(text[i + j]);
        gueltig = (f & 0xC0) == 0x80;
        z = (z << 6) | (f & 0x3F);
    }
    if (!gueltig) {
        // A failed read advances by one byte only, so the next call resumes on the following byte:
        // the bytes C3 28 read as '?' and then '('.
        ++i;
        return U'?';
    }
    i += laenge;
    return z;
}

} // namespace gw::utf8
