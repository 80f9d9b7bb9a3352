/*
 * Builds a fixed demo event from a day count: two performances on that day and the next, six
 * blocks, and one key table per performance. amTag and terminText go between day counts and
 * calendar fields, setting the clock time and writing a date with its weekday. The block loop lays
 * seat ranges end to end, so each block starts where the previous one stopped.
 */
#include "Demoveranstaltung.h"

#include "core/Datum.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace gw {

namespace {

// Indexed by chrono's c_encoding, where 0 is Sunday and 6 is Saturday.
constexpr std::array<const char*, 7> Wochentage{"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                                "Donnerstag", "Freitag", "Samstag"};

// Keeps the date of tag and replaces its time of day, so amTag(d, 19, 30) is day d at 19:30:00.
double amTag(double tag, int stunde, int minute) {
    Zeitpunkt z = TageZuDatum(tag);
    z.stunde = stunde;
    z.minute = minute;
    z.sekunde = 0;
    return DatumZuTagen(z);
}

// "Freitag, 13.12.2026, 19:30 Uhr"
std::string terminText(double tage) {
    const Zeitpunkt z = TageZuDatum(tage);
    // The weekday comes from std::chrono's calendar, built from the year, month and day fields
    // rather than from the day count.
    const std::chrono::sys_days tag{std::chrono::year{z.jahr} / z.monat / z.tag};
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "%s, %02d.%02d.%04d, %02d:%02d Uhr",
                  Wochentage[std::chrono::weekday{tag}.c_encoding()], z.tag, z.monat, z.jahr, z.stunde,
                  z.minute);
    return puffer;
}

struct Block {
    const char* name;
    const char* zusatz;
    std::int16_t plaetze;
    std::uint8_t art;
};

constexpr std::array<Block, 6> Bloecke{{
    {"Parkett", "Eingang Nord", 120, 1},
    {"Parkett", "Eingang Süd", 120, 1},
    {"Loge", "", 8, 2},
    {"Balkon", "Treppenhaus Ost", 64, 1},
    {"Stehplätze", "ohne Platznummer", 150, 0},
    {"Rollstuhlplätze", "", 4, 2},
}};

} // namespace

Veranstaltung DemoVeranstaltung(double heute) {
    // Flooring drops the time of day, so only the date of heute decides which days the
    // performances fall on.
    const double tag = std::floor(heute);
    Veranstaltung v;
    v.Name = "Große Gala – Märchen & Musik";
    v.Beschreibung = "Ein festlicher Abend für Groß und Klein.\r\n"
                     "Einlass ab 18:30 Uhr, Abendkasse 25 €.\r\n"
                     "Änderungen vorbehalten.";
    v.AnzahlAuffuehrungen = 2;
    v.AuffuehrungDatum = {amTag(tag, 19, 30), amTag(tag + 1, 18, 0)};
    v.AuffuehrungText1 = {"Premiere", "Zweite Aufführung"};
    v.AuffuehrungText2 = {terminText(v.AuffuehrungDatum[0]), terminText(v.AuffuehrungDatum[1])};
    v.AuffuehrungKennnummer = {101, 102};

    // With the block sizes 120, 120, 8, 64, 150 and 4, the first seats are 0, 120, 240, 248, 312
    // and 462, and erster ends at 466.
    std::int16_t erster = 0;
    for (const Block& b : Bloecke) {
        v.BlockName.emplace_back(b.name);
        v.BlockZusatz.emplace_back(b.zusatz);
        v.BlockAnzahlPlaetze.push_back(b.plaetze);
        v.BlockArt.push_back(b.art);
        v.BlockErsterPlatz.push_back(erster);
        erster = static_cast<std::int16_t>(erster + b.plaetze);
    }
    // Holds the last block index (5), not the count; code that walks the blocks loops while b <=
    // AnzahlBloecke.
    v.AnzahlBloecke = static_cast<std::int16_t>(Bloecke.size() - 1);
    v.Sitzplaetze = erster;
    // The highest seat number (465); Sitzplaetze above holds the total (466).
    v.AnzahlPlaetze = static_cast<std::int16_t>(erster - 1);

    // One table per performance, indexed by performance number, each with four key pairs chosen by
    // a ticket's key digit.
    v.Schluessel = {
        SchluesselTabelle{{{31415, 27182}, {16180, 14142}, {17320, 22360}, {26457, 30001}}},
        SchluesselTabelle{{{12011, 9871}, {4242, 28657}, {10946, 6765}, {19937, 21701}}},
    };
    return v;
}

} // namespace gw
