// One scan's evaluation with its protocol write, on an event of 30 000
// seats, with and without the flush to the disk; creating and reading that
// event's protocol.
#include "core/Kartenauswertung.h"
#include "Grossveranstaltung.h"
#include "protocol/Protokoll.h"
#include "tools/Ticketerzeugung.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace gw {
namespace {

using bench::GrosseVeranstaltung;
using bench::OhneSicherung;

class Stumm : public Ergebnisanzeige, public Signalgeber, public Bediener {
public:
    void ErgebnisAnzeigen(const std::string&, bool) override {}
    void ErgebnisZusatzAnzeigen(const std::string&, bool) override {}
    void SoundAbspielen(std::int16_t) override {}
    Antwort melden(const Meldung&) override { return Antwort::Abbrechen; }
    void piepen() override {}
    void oeffnen(const std::string&) override {}
};

class Jetzt : public Uhr {
public:
    double jetzt() const override { return 45000.5; }
};

// A created protocol of the big event in a scratch folder next to the build.
struct Stand {
    Veranstaltung v = GrosseVeranstaltung();
    Kontrolle k;
    Stumm stumm;
    Jetzt uhr;
    std::string ordner;
    std::vector<std::string> karten;

    Stand() {
        std::string muster = (std::filesystem::current_path() / "gw-bench-XXXXXX").string();
        if (!::mkdtemp(muster.data()))
            throw std::runtime_error("mkdtemp");
        ordner = muster;
        v.Dateipfad = ordner + "/Gross.gwd";
        k.BlockZugelassen.assign(static_cast<std::size_t>(v.blockAnzahl()), true);
        k.Platzstatus.assign(static_cast<std::size_t>(v.platzAnzahl()), 0);
        k.ProtokollPfad = ProtokollPfadBilden(v.Dateipfad, 0);
        if (!ProtokollErstellen(v, k, stumm, uhr))
            throw std::runtime_error("ProtokollErstellen");
        for (std::int32_t platz = 0; platz < 1000; ++platz)
            karten.push_back(*TicketnummerErzeugen(1, platz, 12345, 23456));
    }
    ~Stand() {
        ProtokollDateiSchliessen(k);
        std::filesystem::remove_all(ordner);
    }
};

// Every scan changes a seat: a pass over the cards lets them in, the next takes them out.
void Scannen(benchmark::State& state, Dateischicht& datei) {
    Stand s;
    ProtokollPlatzspeicher speicher(datei);
    const Auswertungsdienste dienste{s.stumm, s.stumm, s.stumm, speicher};
    std::size_t i = 0;
    for (auto _ : state) {
        KarteAuswerten(s.karten[i], s.v, s.k, dienste);
        if (++i == s.karten.size()) {
            i = 0;
            s.k.Modus = static_cast<std::int16_t>(1 - s.k.Modus);
        }
    }
    if (s.k.AnzahlUngueltig != 0)
        state.SkipWithError("a card was refused");
}

void BM_ScanMitSicherung(benchmark::State& state) { Scannen(state, SystemDateischicht()); }
void BM_ScanOhneSicherung(benchmark::State& state) {
    OhneSicherung datei;
    Scannen(state, datei);
}

void BM_Entscheidung(benchmark::State& state) {
    Stand s;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(KarteEntscheiden(s.karten[i], s.v, s.k));
        i = (i + 1) % s.karten.size();
    }
}

void BM_ProtokollErstellen(benchmark::State& state) {
    Stand s;
    for (auto _ : state)
        if (!ProtokollErstellen(s.v, s.k, s.stumm, s.uhr))
            state.SkipWithError("ProtokollErstellen");
}

void BM_ProtokollLesen(benchmark::State& state) {
    Stand s;
    for (auto _ : state)
        if (ProtokollLesen(s.v, s.k))
            state.SkipWithError("ProtokollLesen");
}

BENCHMARK(BM_ScanMitSicherung)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanOhneSicherung)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Entscheidung)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProtokollErstellen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProtokollLesen)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace gw
