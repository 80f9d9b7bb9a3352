/*
 * Turns the text of an event-file field into a 64-bit integer or a date-time in days.
 * GanzzahlLesen handles the sign itself and leaves the digits to std::from_chars. DatumLesen trims
 * spaces and optional # marks, then splits date from time at the first space. It lets datumLesen
 * and zeitLesen fill one Zeitpunkt for DatumZuTagen, and a part left out keeps the default of
 * 1899-12-30 at midnight.
 */
#include "Feldwerte.h"

#include "Datum.h"

#include <charconv>
#include <chrono>

namespace gw {

namespace {

// A run of decimal digits, minlaenge to maxlaenge of them, as a whole number.
std::optional<int> ziffern(std::string_view text, std::size_t minlaenge, std::size_t maxlaenge) {
    // At most four digits are ever asked for, so the int cannot overflow.
    if (text.size() < minlaenge || text.size() > maxlaenge)
        return std::nullopt;
    int wert = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        wert = wert * 10 + (c - '0');
    }
    return wert;
}

// Splits "a<sep>b<sep>c" into exactly n parts (n 2 or 3).
bool teilen(std::string_view text, char trenner, std::string_view* teile, std::size_t n) {
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const auto pos = text.find(trenner);
        if (pos == std::string_view::npos)
            return false;
        teile[i] = text.substr(0, pos);
        text.remove_prefix(pos + 1);
    }
    teile[n - 1] = text;
    return text.find(trenner) == std::string_view::npos;
}

bool datumLesen(std::string_view text, Zeitpunkt& z) {
    std::string_view t[3];
    std::optional<int> jahr, monat, tag;
    if (teilen(text, '-', t, 3)) {
        jahr = ziffern(t[0], 4, 4);
        monat = ziffern(t[1], 1, 2);
        tag = ziffern(t[2], 1, 2);
    } else if (teilen(text, '.', t, 3)) {
        tag = ziffern(t[0], 1, 2);
        monat = ziffern(t[1], 1, 2);
        jahr = ziffern(t[2], 4, 4);
    }
    // Years below 100 are refused, and ymd.ok() below rejects days such as 2023-02-30.
    if (!jahr || !monat || !tag || *jahr < 100)
        return false;
    const std::chrono::year_month_day ymd{std::chrono::year{*jahr},
                                          std::chrono::month(static_cast<unsigned>(*monat)),
                                          std::chrono::day(static_cast<unsigned>(*tag))};
    if (!ymd.ok())
        return false;
    z.jahr = *jahr;
    z.monat = *monat;
    z.tag = *tag;
    return true;
}

bool zeitLesen(std::string_view text, Zeitpunkt& z) {
    std::string_view t[3];
    // Seconds start at 0 so that hh:mm passes the check below. Minutes and seconds need two
    // digits, so "9:05" is read but "9:5" is not.
    std::optional<int> stunde, minute, sekunde = 0;
    if (teilen(text, ':', t, 3)) {
        stunde = ziffern(t[0], 1, 2);
        minute = ziffern(t[1], 2, 2);
        sekunde = ziffern(t[2], 2, 2);
    } else if (teilen(text, ':', t, 2)) {
        stunde = ziffern(t[0], 1, 2);
        minute = ziffern(t[1], 2, 2);
    }
    if (!stunde || !minute || !sekunde || *stunde > 23 || *minute > 59 || *sekunde > 59)
        return false;
    z.stunde = *stunde;
    z.minute = *minute;
    z.sekunde = *sekunde;
    return true;
}

std::string_view ohneRaender(std::string_view text) {
    const auto anfang = text.find_first_not_of(' ');
    if (anfang == std::string_view::npos)
        return {};
    return text.substr(anfang, text.find_last_not_of(' ') - anfang + 1);
}

} // namespace

std::optional<std::int64_t> GanzzahlLesen(std::string_view text) {
    bool negativ = false;
    // std::from_chars on an unsigned type takes no sign, so a second sign, as in "+-5", fails
    // there.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negativ = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::uint64_t betrag = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), betrag);
    if (fehler != std::errc{} || ende != text.data() + text.size() || betrag > (std::uint64_t{1} << 63))
        return std::nullopt;
    // Unsigned negation wraps: 5 gives 2^64-5, which converts to -5, and 2^63 converts to the
    // lowest int64 value.
    if (negativ)
        return static_cast<std::int64_t>(0 - betrag);
    if (betrag == (std::uint64_t{1} << 63))
        return std::nullopt;
    return static_cast<std::int64_t>(betrag);
}

std::optional<double> DatumLesen(std::string_view text) {
    text = ohneRaender(text);
    if (text.size() >= 2 && text.front() == '#' && text.back() == '#')
        text = ohneRaender(text.substr(1, text.size() - 2));
    if (text.empty())
        return std::nullopt;

    Zeitpunkt z;
    const auto leer = text.find(' ');
    if (leer == std::string_view::npos) {
        // Either a date alone or a time alone.
        if (!datumLesen(text, z) && !zeitLesen(text, z))
            return std::nullopt;
    } else if (!datumLesen(text.substr(0, leer), z) || !zeitLesen(ohneRaender(text.substr(leer)), z)) {
        return std::nullopt;
    }
    // A time alone keeps the default day, so "12:00" gives 0.5.
    return DatumZuTagen(z);
}

} // namespace gw
