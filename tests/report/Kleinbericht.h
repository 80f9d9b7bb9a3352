#pragma once
// A small event and a check of it, for the report's tests.
//
//   block 0 "Parkett" [Reihe 1-20]  numbered, admitted, seats 0..3 (three in)
//   block 1 "Stehplätze"            unnumbered, 100 places
//   block 2 "Rang" [Nord]           numbered, not admitted here, seats 4..5
//   block 3 "Loge"                  a kind with no count, seats 6..7
//   the second of two performances, 1 March 2026 from 18:00 to 22:30.

#include "core/Kontrolle.h"
#include "core/Veranstaltung.h"

namespace gw::test {

inline constexpr double Maerz1 = 46082; // 1 March 2026

struct Beispiel {
    Veranstaltung v;
    Kontrolle k;
};

// Four blocks: numbered and admitted, unnumbered, numbered but not admitted
// here, and one of a kind the report gives no count for.
inline Beispiel Kleinveranstaltung() {
    Beispiel b;
    Veranstaltung& v = b.v;
    v.Dateipfad = "/daten/Konzert.gwd";
    v.Name = "Konzert";
    v.Beschreibung = "Erste Zeile\r\nZweite Zeile\r\nDritte Zeile";
    v.AnzahlAuffuehrungen = 2;
    v.AuffuehrungText1 = {"Premiere", "Zweite"};
    v.AuffuehrungText2 = {"1. März 2026, 19 Uhr", "2. März 2026, 19 Uhr"};
    v.AnzahlBloecke = 3;
    v.AnzahlPlaetze = 7;
    v.Sitzplaetze = 108;
    v.BlockName = {"Parkett", "Stehplätze", "Rang", "Loge"};
    v.BlockZusatz = {"Reihe 1-20", "", "Nord", ""};
    v.BlockAnzahlPlaetze = {4, 100, 2, 2};
    v.BlockArt = {1, 0, 1, 3};
    v.BlockErsterPlatz = {0, 4, 4, 6};
    Kontrolle& k = b.k;
    k.Auffuehrung = 1;
    k.ProtokollPfad = "/daten/Konzert.001";
    k.Start = Maerz1 + 0.75;
    k.Ende = Maerz1 + 0.9375;
    k.AnzahlGueltig = 3;
    k.AnzahlUngueltig = 2;
    k.AnzahlMehrfach = -1;
    k.BlockZugelassen = {true, true, false, true};
    k.Platzstatus = {1, 1, 0, 1, 1, 0, 1, 1};
    return b;
}

} // namespace gw::test
