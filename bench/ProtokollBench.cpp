// One scan's evaluation with its protocol write, on an event of 30 000
// seats, with and without the flush to the disk; the same scan beside a bare
// one-byte write with its fdatasync on the same disk, to show that a scan
// waits for the disk once; creating and reading that event's protocol, and
// the reading beside the bare system calls it cannot do without.
#include "core/Kartenauswertung.h"
#include "Grossveranstaltung.h"
#include "protocol/Protokoll.h"
#include "protocol/Protokolllayout.h"
#include "tools/Ticketerzeugung.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/file.h>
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

// The median of a series of timings; reorders it.
double Median(std::vector<double>& werte) {
    std::nth_element(werte.begin(), werte.begin() + static_cast<std::ptrdiff_t>(werte.size() / 2), werte.end());
    return werte[werte.size() / 2];
}

double Mikrosekunden(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// The medians of a measured series and of its limit, timed in turns, as the
// counters NAME_us, LIMIT_us and NAME_je_LIMIT.
void MedianeMelden(benchmark::State& state, const std::string& name, std::vector<double>& gemessen,
                   const std::string& grenzname, std::vector<double>& grenze) {
    if (gemessen.empty() || grenze.empty())
        return;
    const double wert = Median(gemessen);
    const double grenzwert = Median(grenze);
    state.counters[name + "_us"] = wert;
    state.counters[grenzname + "_us"] = grenzwert;
    state.counters[name + "_je_" + grenzname] = wert / grenzwert;
}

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

// Interleaved, so that both see the disk in the same state: a one-byte
// write with its fdatasync into a file beside the protocol, then one scan
// with its protocol write. The counters give the medians and their ratio.
void BM_ScanGegenFdatasync(benchmark::State& state) {
    using Uhrzeit = std::chrono::steady_clock;
    Stand s;
    ProtokollPlatzspeicher speicher;
    const Auswertungsdienste dienste{s.stumm, s.stumm, s.stumm, speicher};
    const std::string vergleich = s.ordner + "/Vergleich";
    const int fd = ::open(vergleich.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        state.SkipWithError("open");
        return;
    }
    std::vector<double> sync, scan;
    std::size_t i = 0;
    char byte = 0;
    for (auto _ : state) {
        const auto t0 = Uhrzeit::now();
        ++byte;
        if (::pwrite(fd, &byte, 1, 0) != 1 || ::fdatasync(fd) != 0)
            state.SkipWithError("fdatasync");
        const auto t1 = Uhrzeit::now();
        KarteAuswerten(s.karten[i], s.v, s.k, dienste);
        const auto t2 = Uhrzeit::now();
        sync.push_back(Mikrosekunden(t1 - t0));
        scan.push_back(Mikrosekunden(t2 - t1));
        if (++i == s.karten.size()) {
            i = 0;
            s.k.Modus = static_cast<std::int16_t>(1 - s.k.Modus);
        }
    }
    ::close(fd);
    if (s.k.AnzahlUngueltig != 0)
        state.SkipWithError("a card was refused");
    MedianeMelden(state, "scan", scan, "fdatasync", sync);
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

// Interleaved as above: reading the protocol back (and closing it), then
// what no read can do without, on the same file: open, lock, one pread of
// the file's length, close. The counters give the medians and their ratio.
void BM_LesenGegenPread(benchmark::State& state) {
    using Uhrzeit = std::chrono::steady_clock;
    Stand s;
    ProtokollDateiSchliessen(s.k);
    std::vector<char> puffer(static_cast<std::size_t>(protokoll::Dateilaenge(s.v)));
    std::vector<double> lesen, pread;
    for (auto _ : state) {
        const auto t0 = Uhrzeit::now();
        if (ProtokollLesen(s.v, s.k))
            state.SkipWithError("ProtokollLesen");
        ProtokollDateiSchliessen(s.k);
        const auto t1 = Uhrzeit::now();
        const int fd = ::open(s.k.ProtokollPfad.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
            ::pread(fd, puffer.data(), puffer.size(), 0) != static_cast<ssize_t>(puffer.size()))
            state.SkipWithError("open, flock, pread");
        ::close(fd);
        const auto t2 = Uhrzeit::now();
        lesen.push_back(Mikrosekunden(t1 - t0));
        pread.push_back(Mikrosekunden(t2 - t1));
    }
    MedianeMelden(state, "lesen", lesen, "pread", pread);
}

BENCHMARK(BM_ScanMitSicherung)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanOhneSicherung)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanGegenFdatasync)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Entscheidung)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProtokollErstellen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProtokollLesen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LesenGegenPread)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace gw
