/*
 * Reads the numeric value of a setting's text. Blanks, tabs and line feeds are dropped first. Then
 * either an "&H"/"&O" prefix picks the base, or the longest decimal prefix goes to strtod.
 * Zahlwert16 rounds the result and turns anything outside 16 bits into 0.
 */
#include "app/Zahlwert.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace gw {

namespace {

bool IstZiffer(char c, int basis) {
    if (c >= '0' && c <= '9')
        return c - '0' < basis;
    if (basis == 16)
        return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    return false;
}

// Only called after IstZiffer has accepted c; OR with 0x20 folds 'A'..'F' onto 'a'..'f', so 'F'
// and 'f' both give 15.
int Ziffernwert(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

} // namespace

double Zahlwert(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            s += c;

    // For example "&H1F" gives 1*16+15 = 31, and an unknown letter as in "&X1" gives 0. Digits
    // stop at the first one the base refuses, so "&O19" gives 1.
    if (s.size() >= 2 && s[0] == '&') {
        const char art = s[1];
        const int basis = (art == 'h' || art == 'H') ? 16 : (art == 'o' || art == 'O') ? 8 : 0;
        if (basis == 0)
            return 0;
        double wert = 0;
        for (std::size_t i = 2; i < s.size() && IstZiffer(s[i], basis); ++i)
            wert = wert * basis + Ziffernwert(s[i]);
        return wert;
    }

    // The longest prefix of the form [+-]digits[.digits][(E|D)[+-]digits].
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t ziffern = 0;
    while (i < s.size() && IstZiffer(s[i], 10))
        ++i, ++ziffern;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IstZiffer(s[i], 10))
            ++i, ++ziffern;
    }
    if (ziffern == 0)
        return 0;
    std::size_t ende = i;
    // A 'D' exponent is rewritten to 'e' because strtod knows only 'e'. An exponent without digits
    // is left out, so "12.5D3" gives 12500 and "3E" gives 3.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < s.size() && IstZiffer(s[j], 10)) {
            s[i] = 'e';
            while (j < s.size() && IstZiffer(s[j], 10))
                ++j;
            ende = j;
        }
    }
    // Too large a number stays "not 0"; Zahlwert16 refuses it.
    return std::strtod(s.substr(0, ende).c_str(), nullptr);
}

std::int16_t Zahlwert16(std::string_view text) {
    const double gerundet = std::nearbyint(Zahlwert(text)); // the default mode rounds halves to even
    if (gerundet < -32768.0 || gerundet > 32767.0)
        return 0;
    return static_cast<std::int16_t>(gerundet);
}

} // namespace gw
