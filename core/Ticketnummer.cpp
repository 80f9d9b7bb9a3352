#include "Ticketnummer.h"

#include <array>
#include <string>
#include <vector>

namespace gw {

namespace {

bool istZiffer(char c) { return c >= '0' && c <= '9'; }

// The value of the leading decimal digits of a group; 0 without any.
std::int32_t fuehrendeZiffern(std::string_view gruppe) {
    std::int32_t wert = 0;
    for (char c : gruppe) {
        if (!istZiffer(c))
            break;
        wert = wert * 10 + (c - '0');
    }
    return wert;
}

// a - 30 with at least two digits; a negative value as '-' and at least two digits.
void zweistelligAnhaengen(std::string& text, std::int64_t wert) {
    if (wert < 0) {
        text += '-';
        wert = -wert;
    }
    if (wert < 10)
        text += '0';
    text += std::to_string(wert);
}

// An optional minus sign and the digits up to the first non-digit; empty text gives 0.
std::optional<std::int32_t> alsZahl(std::string_view text) {
    bool negativ = false;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        negativ = true;
        ++i;
    }
    std::int64_t wert = 0;
    for (; i < text.size() && istZiffer(text[i]); ++i) {
        wert = wert * 10 + (text[i] - '0');
        if (wert > std::int64_t{1} << 31)
            return std::nullopt;
    }
    wert = negativ ? -wert : wert;
    if (wert > INT32_MAX || wert < INT32_MIN)
        return std::nullopt;
    return static_cast<std::int32_t>(wert);
}

} // namespace

std::optional<std::int32_t> Entschluesseln(std::string_view code, std::int32_t key) {
    // n = length / 3 rounded to the nearest whole number; never exactly a half.
    const std::size_t n = (code.size() + 1) / 3;
    // Groups are 1-based as in the algorithm's description; a[0] is unused.
    std::vector<std::int64_t> a(n + 1, 0);
    for (std::size_t i = 1; i <= n; ++i) {
        const std::size_t anfang = 3 * i - 3;
        if (anfang < code.size())
            a[i] = fuehrendeZiffern(code.substr(anfang, 3));
    }
    // '%' truncates towards zero, as the key factors require for negative keys.
    const std::int64_t k1 = key % 233 + 11;
    const std::int64_t k2 = key % 239 + 7;
    const std::int64_t k3 = key % 241 + 5;
    const std::int64_t k4 = key % 251 + 3;
    const auto ni = static_cast<std::int64_t>(n);
    for (std::int64_t i = 1; i <= ni - 2; ++i)
        a[i] = ((a[i + 1] * k4) % 256) ^ a[i + 2] ^ a[i];
    for (std::int64_t i = ni; i >= 3; --i)
        a[i] = ((a[i - 1] * k3) % 256) ^ a[i - 2] ^ a[i];
    for (std::int64_t i = 1; i <= ni - 1; ++i)
        a[i] = ((a[i + 1] * k2) % 256) ^ a[i + 1] ^ a[i];
    for (std::int64_t i = ni; i >= 2; --i)
        a[i] = ((a[i - 1] * k1) % 256) ^ a[i - 1] ^ a[i];

    std::string text;
    for (std::size_t i = 1; i <= n; ++i)
        zweistelligAnhaengen(text, a[i] - 30);
    return alsZahl(text);
}

std::int16_t Pruefziffer(std::string_view ziffern) {
    std::int32_t s = 0;
    std::int32_t w = 3;
    for (auto it = ziffern.rbegin(); it != ziffern.rend(); ++it) {
        s += (istZiffer(*it) ? *it - '0' : 0) * w;
        w = 4 - w;
    }
    const std::int32_t c = 10 - (s % 10);
    return static_cast<std::int16_t>(c == 10 ? 0 : c);
}

} // namespace gw
