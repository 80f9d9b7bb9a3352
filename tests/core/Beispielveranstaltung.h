#pragma once
// A small event that exercises the event file's corners: umlauts and a
// euro sign, a description with a comma and quotes, a negative performance
// number, keys at the ends of the 16-bit range, and a block of kind 0.

#include "core/Datum.h"
#include "core/Veranstaltung.h"

namespace gw::test {

inline Veranstaltung Beispielveranstaltung() {
    Veranstaltung v;
    v.Name = "Sommerfest im Schloßpark – 5 €";
    v.Beschreibung = "Ein Abend für alle.\r\nEinlass 18 Uhr, Beginn 19 Uhr\r\n\"Bitte pünktlich\"";
    v.AnzahlAuffuehrungen = 2;
    v.AuffuehrungText1 = {"Premiere", "Zweite Aufführung"};
    v.AuffuehrungText2 = {"Freitag, 20 Uhr", "Samstag, 18 Uhr"};
    v.AuffuehrungDatum = {DatumZuTagen({2024, 7, 12, 20, 0, 0}), DatumZuTagen({2024, 7, 13, 18, 30, 15})};
    v.AuffuehrungKennnummer = {7, -3};
    v.AnzahlBloecke = 2;
    v.Sitzplaetze = 40;
    v.AnzahlPlaetze = 39;
    v.BlockName = {"Parkett", "Rang", "Stehplätze"};
    v.BlockZusatz = {"Eingang Nord", "", "ohne Platznummer"};
    v.BlockAnzahlPlaetze = {20, 10, 10};
    v.BlockArt = {1, 2, 0};
    v.BlockErsterPlatz = {0, 20, 30};
    v.Schluessel = {
        SchluesselTabelle{{{-32768, 32767}, {0, 9}, {234, 10000}, {-30, -1234}}},
        SchluesselTabelle{{{-10000, -1}, {100, 99}, {12345, -12345}, {9999, -1001}}},
    };
    return v;
}

} // namespace gw::test
