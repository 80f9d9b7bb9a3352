#include "Zeichensatz.h"

#include "core/Utf8.h"

#include <array>
#include <cstdint>

namespace gw {

namespace {

// Code points of the bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char32_t, 32> Bereich80{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void utf8Anhaengen(std::string& text, char32_t zeichen) {
    if (zeichen < 0x80) {
        text += static_cast<char>(zeichen);
    } else if (zeichen < 0x800) {
        text += static_cast<char>(0xC0 | (zeichen >> 6));
        text += static_cast<char>(0x80 | (zeichen & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (zeichen >> 12));
        text += static_cast<char>(0x80 | ((zeichen >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (zeichen & 0x3F));
    }
}

char alsCp1252(char32_t zeichen) {
    if (zeichen < 0x80 || (zeichen >= 0xA0 && zeichen <= 0xFF))
        return static_cast<char>(zeichen);
    for (std::size_t i = 0; i < Bereich80.size(); ++i)
        if (Bereich80[i] == zeichen)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

std::string Cp1252ZuUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            text += c;
        else
            utf8Anhaengen(text, b < 0xA0 ? Bereich80[b - 0x80] : char32_t{b});
    }
    return text;
}

std::string Utf8ZuCp1252(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const auto zeichen = utf8::lesen(text, i))
            bytes += alsCp1252(*zeichen);
        else
            bytes += '?';
    }
    return bytes;
}

} // namespace gw
