#pragma once
// A small event held in memory, and genuine tickets for it.
//
//   block 0 "Parkett"                seats  0..9
//   block 1 "Rang" [Eingang Nord]    seats 10..14
//   block 2 "Loge"                   no seats (first seat 15)
//   block 3 "Balkon"                 seats 18..27, but the event ends at seat 19
//   seats 15..17 lie in no block; two performances with their own keys.

#include "core/Kontrolle.h"
#include "core/Ticketnummer.h"
#include "core/Veranstaltung.h"
#include "tools/Ticketerzeugung.h"

#include <stdexcept>
#include <string>

namespace gw::test {

inline SchluesselTabelle TestSchluessel(int p) {
    SchluesselTabelle t{};
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 2; ++j)
            t[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] =
                static_cast<std::int16_t>(1000 + 1111 * k + 577 * j + 4001 * p);
    return t;
}

inline Veranstaltung TestVeranstaltung() {
    Veranstaltung v;
    v.Dateipfad = "/tmp/Konzert.gwd";
    v.Name = "Konzert";
    v.AnzahlAuffuehrungen = 2;
    v.AuffuehrungText1 = {"Premiere", "Zweite"};
    v.AuffuehrungText2 = {"20 Uhr", "18 Uhr"};
    v.AuffuehrungDatum = {45000.8, 45001.75};
    v.AuffuehrungKennnummer = {4711, 4712};
    v.AnzahlBloecke = 3;
    v.AnzahlPlaetze = 19;
    v.Sitzplaetze = 20;
    v.BlockName = {"Parkett", "Rang", "Loge", "Balkon"};
    v.BlockZusatz = {"", "Eingang Nord", "", ""};
    v.BlockAnzahlPlaetze = {10, 5, 0, 10};
    v.BlockArt = {1, 1, 1, 1};
    v.BlockErsterPlatz = {0, 10, 15, 18};
    v.Schluessel = {TestSchluessel(0), TestSchluessel(1)};
    return v;
}

// A check as the loader leaves it, with every block admitted.
inline Kontrolle TestKontrolle(const Veranstaltung& v) {
    Kontrolle k;
    k.BlockZugelassen.assign(static_cast<std::size_t>(v.blockAnzahl()), true);
    k.Platzstatus.assign(static_cast<std::size_t>(v.platzAnzahl()), 0);
    return k;
}

// A genuine ticket of performance p for the seat, key digit k.
inline std::string Karte(std::int32_t platz, int k = 1, int p = 0) {
    const auto t = TestSchluessel(p);
    const int kk = k <= 3 ? k : 0;
    const auto nummer = TicketnummerErzeugen(k, platz, t[static_cast<std::size_t>(kk)][0], t[static_cast<std::size_t>(kk)][1]);
    if (!nummer)
        throw std::runtime_error("no ticket for seat " + std::to_string(platz));
    return *nummer;
}

// A sample card: both codes decode with the fixed sample keys.
inline std::string Musterkarte(std::int32_t platz, int k = 7) {
    return *TicketnummerErzeugen(k, platz, Musterschluessel1, Musterschluessel2);
}

// Codes of two different seats under a correct check digit.
inline std::string ZweiPlaetze(std::int32_t a, std::int32_t b, int k = 1, int p = 0) {
    const auto t = TestSchluessel(p);
    std::string n = std::to_string(k) + *PlatzcodeErzeugen(a, t[static_cast<std::size_t>(k)][0]) +
                     *PlatzcodeErzeugen(b, t[static_cast<std::size_t>(k)][1]);
    n += static_cast<char>('0' + Pruefziffer(n));
    return n;
}

// The same number with its check digit one off.
using gw::PruefzifferDaneben;

} // namespace gw::test
