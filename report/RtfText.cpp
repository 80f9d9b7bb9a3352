#include "core/Zeichensatz.h"
#include "report/RtfDokument.h"
#include "core/Utf8.h"

#include <array>

namespace gw {

namespace {

constexpr std::array<char, 16> Hexziffern{'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};

// Writes two lowercase hex digits, e.g. 0x1F gives \'1f.
void hexAnhaengen(std::string& aus, unsigned char b) {
    aus += "\\'";
    aus += Hexziffern[b >> 4];
    aus += Hexziffern[b & 0x0F];
}

// \uN takes a signed 16-bit number, followed by the one fallback character
// (\uc1) that readers without Unicode show instead.
void unicodeAnhaengen(std::string& aus, char32_t einheit) {
    aus += "\\u";
    // Code units from 0x8000 up go out as negative numbers, e.g. U+FFFD is written as -3.
    aus += std::to_string(einheit < 0x8000 ? static_cast<int>(einheit) : static_cast<int>(einheit) - 0x10000);
    aus += '?';
}

} // namespace

std::string RtfText(std::string_view utf8) {
    std::string aus;
    aus.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t z = utf8::naechstes(utf8, i);
        if (z == U'\\' || z == U'{' || z == U'}') {
            aus += '\\';
            aus += static_cast<char>(z);
        } else if (z == U'\t') {
            aus += "\\tab ";
        } else if (z == U'\r' || z == U'\n') {
            aus += static_cast<char>(z);
        } else if (z < 0x20 || z == 0x7F) {
            hexAnhaengen(aus, static_cast<unsigned char>(z));
        } else if (z < 0x80) {
            aus += static_cast<char>(z);
        } else if (z == 0x2028) {
            aus += "\\line ";
        } else if (const auto b = Cp1252Byte(z)) {
            hexAnhaengen(aus, static_cast<unsigned char>(*b));
        } else if (z < 0x10000) {
            unicodeAnhaengen(aus, z);
        } else {
            const char32_t v = z - 0x10000;
            unicodeAnhaengen(aus, 0xD800 + (v >> 10));
            unicodeAnhaengen(aus, 0xDC00 + (v & 0x3FF));
        }
    }
    return aus;
}

} // namespace gw
