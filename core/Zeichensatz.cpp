/*
 * Converts between Windows-1252 bytes and UTF-8 text by way of code points. Bytes outside
 * 0x80..0x9F are their own code point, and that range is looked up in Bereich80 in both
 * directions. The string converters go one character at a time through utf8::anhaengen and
 * utf8::lesen, and Utf8ZuCp1252 shares alsCp1252 with Cp1252Byte.
 */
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

// A code point below 0x80 or in 0xA0..0xFF is its own byte. Otherwise a linear search gives 0x80
// plus the table index, so an entry at index 2 yields 0x82. Anything not found, including code
// points in 0x80..0x9F that the table lacks, becomes '?'.
char alsCp1252(char32_t zeichen) {
    if (zeichen < 0x80 || (zeichen >= 0xA0 && zeichen <= 0xFF))
        return static_cast<char>(zeichen);
    for (std::size_t i = 0; i < Bereich80.size(); ++i)
        if (Bereich80[i] == zeichen)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

char32_t Cp1252Zeichen(unsigned char byte) {
    // A byte in 0x80..0x9F reads the table at byte minus 0x80, so 0x85 reads entry 5.
    return byte >= 0x80 && byte < 0xA0 ? Bereich80[byte - 0x80] : char32_t{byte};
}

std::optional<char> Cp1252Byte(char32_t zeichen) {
    const char byte = alsCp1252(zeichen);
    // Because alsCp1252 also uses '?' for "cannot hold", a '?' result counts as a byte only when
    // the input itself was U'?'.
    return byte != '?' || zeichen == U'?' ? std::optional<char>(byte) : std::nullopt;
}

std::string Cp1252ZuUtf8(std::string_view bytes) {
    std::string text;
    // Each byte yields at least one UTF-8 byte, so the input size is a lower bound.
    text.reserve(bytes.size());
    for (const char c : bytes)
        utf8::anhaengen(text, Cp1252Zeichen(static_cast<unsigned char>(c)));
    return text;
}

std::string Utf8ZuCp1252(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // The loop has no increment of its own: i moves forward only through utf8::lesen.
        const auto zeichen = utf8::lesen(text, i);
        bytes += zeichen ? alsCp1252(*zeichen) : '?';
    }
    return bytes;
}

} // namespace gw
