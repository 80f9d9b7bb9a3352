#pragma once
// The event the benchmarks run on: 30 000 seats in 30 blocks of 1000, the
// block searched last holding the first seats, so a scan of seat 0..999
// walks every block. Also the file layer without the disk flush, to show
// what a scan costs when the disk is not waited for.

#include "core/Veranstaltung.h"
#include "protocol/Protokoll.h"

#include <string>

namespace gw::bench {

inline Veranstaltung GrosseVeranstaltung(double heute = 0) {
    Veranstaltung v;
    v.Name = "Stadionkonzert";
    v.Beschreibung = "30 000 Plätze";
    v.AnzahlAuffuehrungen = 1;
    v.AuffuehrungText1 = {"Hauptkonzert"};
    v.AuffuehrungText2 = {"20:00 Uhr"};
    v.AuffuehrungDatum = {heute};
    v.AuffuehrungKennnummer = {7};
    v.AnzahlBloecke = 29;
    v.AnzahlPlaetze = 29999;
    v.Sitzplaetze = 30000;
    for (int b = 0; b <= v.AnzahlBloecke; ++b) {
        v.BlockName.push_back("Block " + std::to_string(b + 1));
        v.BlockZusatz.emplace_back();
        v.BlockAnzahlPlaetze.push_back(1000);
        v.BlockArt.push_back(1);
        v.BlockErsterPlatz.push_back(static_cast<std::int16_t>((29 - b) * 1000));
    }
    SchluesselTabelle t{};
    for (auto& paar : t)
        paar = {12345, 23456};
    v.Schluessel = {t};
    return v;
}

class OhneSicherung : public Dateischicht {
public:
    std::error_code sichern(int) override { return {}; }
};

} // namespace gw::bench
