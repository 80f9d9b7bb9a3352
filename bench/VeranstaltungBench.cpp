// Loading a large event file (30 000 seats in 400 blocks, 20 performances,
// V5.09, scrambled keys) as the station does, and the two ticket-number
// functions of every scan.

#include "core/Bediener.h"
#include "core/Kontrolle.h"
#include "core/Ticketnummer.h"
#include "core/VeranstaltungLaden.h"
#include "tools/Veranstaltungsdatei.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// Answers every question with the answer preselected in it, and never beeps or opens anything, so
// loading runs through without a person.
class StillerBediener final : public gw::Bediener {
public:
    gw::Antwort melden(const gw::Meldung& m) override { return m.vorauswahl; }
    void piepen() override {}
    void oeffnen(const std::string&) override {}
};

// AnzahlBloecke and AnzahlPlaetze hold one less than the count (399 for 400 blocks, 29999 for
// 30000 seats), while Sitzplaetze holds the count itself.
gw::Veranstaltung grosseVeranstaltung() {
    gw::Veranstaltung v;
    v.Name = "Großes Stadionkonzert";
    v.Beschreibung = "Open Air\r\nEinlass 17 Uhr";
    v.AnzahlAuffuehrungen = 20;
    for (int p = 0; p < 20; ++p) {
        v.AuffuehrungText1.push_back("Aufführung " + std::to_string(p + 1));
        v.AuffuehrungText2.push_back("20:00 Uhr");
        v.AuffuehrungDatum.push_back(46000.8333 + p);
        v.AuffuehrungKennnummer.push_back(static_cast<std::int16_t>(1000 + p));
        gw::SchluesselTabelle t{};
        // Each value is (p*8 + k*2 + j) * 397 mod 32768, which stays within int16; for p=1, k=0,
        // j=1 that is 9*397 = 3573.
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 2; ++j)
                t[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] =
                    static_cast<std::int16_t>((p * 8 + k * 2 + j) * 397 % 32768);
        v.Schluessel.push_back(t);
    }
    v.AnzahlBloecke = 399;
    v.Sitzplaetze = 30000;
    v.AnzahlPlaetze = 29999;
    for (int b = 0; b < 400; ++b) {
        v.BlockName.push_back("Block " + std::to_string(b + 1));
        // Odd blocks get an extra text and even ones an empty one, and every tenth block (b = 9,
        // 19, …) gets Art 0.
        v.BlockZusatz.push_back(b % 2 ? "Eingang Süd" : "");
        v.BlockAnzahlPlaetze.push_back(75);
        v.BlockArt.push_back(b % 10 == 9 ? 0 : 1);
        // Blocks start at 75*b, so they cover seats 0..29999 without gaps; the last block starts
        // at 29925.
        v.BlockErsterPlatz.push_back(static_cast<std::int16_t>(75 * b));
    }
    return v;
}

void BM_VeranstaltungLaden(benchmark::State& state) {
    // The process id in the name keeps runs started at the same time off each other's file.
    const std::string pfad =
        (std::filesystem::temp_directory_path() / ("gw-bench-" + std::to_string(::getpid()) + ".gwd"))
            .string();
    // The file is written once, outside the loop, so only loading is timed.
    if (!gw::VeranstaltungsdateiSchreiben(grosseVeranstaltung(), "5.09", pfad))
        throw std::runtime_error("cannot write " + pfad);
    StillerBediener bediener;
    for (auto _ : state) {
        // A fresh event and check on each pass make every load start from nothing.
        gw::Veranstaltung v;
        v.Dateipfad = pfad;
        gw::Kontrolle k;
        if (!gw::VeranstaltungLaden(v, k, bediener))
            state.SkipWithError("the event file did not load");
        benchmark::DoNotOptimize(k.Platzstatus.data());
    }
    // The size is read before the file is removed.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(pfad));
    std::filesystem::remove(pfad);
}
BENCHMARK(BM_VeranstaltungLaden)->Unit(benchmark::kMillisecond);

void BM_Entschluesseln(benchmark::State& state) {
    std::string code = "123456";
    for (auto _ : state) {
        // Marks the input as possibly changed on each pass, so the call cannot be hoisted out of
        // the loop.
        benchmark::DoNotOptimize(code.data());
        benchmark::DoNotOptimize(gw::Entschluesseln(code, 31415));
    }
}
BENCHMARK(BM_Entschluesseln);

void BM_Pruefziffer(benchmark::State& state) {
    std::string ziffern = "1234567890123";
    for (auto _ : state) {
        benchmark::DoNotOptimize(ziffern.data());
        benchmark::DoNotOptimize(gw::Pruefziffer(ziffern));
    }
}
BENCHMARK(BM_Pruefziffer);

} // namespace
