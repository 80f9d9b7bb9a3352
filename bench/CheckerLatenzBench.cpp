// Latency at the door: from the Enter key of a scan to its verdict painted
// in the checker window and its sound started, on an event of 30 000 seats.
// The verdict reaches the screen and the sound device before the protocol
// write and its disk flush, so the first figure excludes the flush by
// construction; the others show the whole handler with and without it.
//
// The ...MitServer variants run the check shared with other doors: every
// admission and exit claims or frees its seat on a PostgreSQL server on this
// machine (a throwaway cluster with fsync on, set up once) before the
// verdict is shown.
//
// The ...ImVollbild variants run the window in full screen, as at a door PC
// set to it: the frame fills the screen and the verdict is painted in letters
// a twelfth of its height. Their figures depend on the screen; the counter
// "hoehe" names its height. For a door's 1920 x 1080 screen:
//   QT_QPA_PLATFORM=offscreen:configfile=tests/windows/Bildschirm1920x1080.json bench_checker
// or under Xvfb -screen 0 1920x1080x24 with QT_QPA_PLATFORM=xcb.
//
// Runs on whatever Qt platform is set (offscreen by default; under Xvfb with
// QT_QPA_PLATFORM=xcb the paint also goes through the X server).

#include "FakeBediener.h"

#include "app/Anwendung.h"
#include "core/Datum.h"
#include "Grossveranstaltung.h"
#include "protocol/Protokoll.h"
#include "sound/AlsaTonausgabe.h"
#include "windows/Checkeranschluss.h"
#include "tests/support/Testdatenbank.h"
#include "tests/support/VorbereiteteKontrolle.h"
#include "verbund/PostgresVerbund.h"
#include "windows/fChecker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace gw {
namespace {

using bench::GrosseVeranstaltung;
using bench::OhneSicherung;
using Uhrzeit = std::chrono::steady_clock;


// The real ALSA output (on the "null" device, which plays without a sound
// card), noting when each signal has been handed over.
class ZeitnehmendeTonausgabe : public Tonausgabe {
public:
    explicit ZeitnehmendeTonausgabe(Tonausgabe& echt) : echt_(echt) {}
    Uhrzeit::time_point gestartet{};
    void SoundAbspielen(std::int16_t signal) override {
        echt_.SoundAbspielen(signal);
        gestartet = Uhrzeit::now();
    }
    int AnzahlAusgabegeraete() override { return echt_.AnzahlAusgabegeraete(); }

private:
    Tonausgabe& echt_;
};

// One server for every benchmark that needs it, made at the first.
test::Testdatenbank& Server() {
    static test::Testdatenbank server(test::Testdatenbank::Optionen{true, 100});
    return server;
}

struct OhneHauptfenster : Checkeranschluss {
    void KontrolllisteSpeichern(const Kontrollliste&) override {}
    void ProtokolleAnzeigen() override {}
    void VollbildSpeichern(bool) override {}
    void HauptfensterZeigen() override {}
};

// A running check of the big event with its window shown.
struct Tuer {
    std::string ordner;
    test::FakeBediener bediener;
    Systemuhr uhr;
    std::unique_ptr<AlsaTonausgabe> alsa;
    std::unique_ptr<ZeitnehmendeTonausgabe> ton;
    std::unique_ptr<Anwendung> app;
    OhneHauptfenster anschluss;
    std::unique_ptr<fChecker> fenster;
    std::unique_ptr<ProtokollPlatzspeicher> speicher;
    std::unique_ptr<verbund::PostgresVerbund> gemeinsam;
    OhneSicherung ohneSicherung;
    QLineEdit* txtBarcode = nullptr;
    std::vector<QString> karten;

    explicit Tuer(bool mitSicherung, bool mitServer = false, bool vollbild = false) {
        std::string muster = (std::filesystem::temp_directory_path() / "gw-latenz-XXXXXX").string();
        if (!::mkdtemp(muster.data()))
            throw std::runtime_error("mkdtemp");
        ordner = muster;
        const std::string erzeuger = std::string(GW_SIGNALERZEUGER) + " " + ordner;
        if (std::system(erzeuger.c_str()) != 0)
            throw std::runtime_error("signal files");

        app = std::make_unique<Anwendung>(Dienste{});
        app->einstellungen.SoundPfad = ordner + "/";
        alsa = std::make_unique<AlsaTonausgabe>(app->einstellungen, bediener, "null");
        ton = std::make_unique<ZeitnehmendeTonausgabe>(*alsa);
        app->dienste = Dienste{&bediener, &uhr, ton.get(), nullptr, nullptr, nullptr};

        app->einstellungen.CheckerVollbild = vollbild;
        fenster = std::make_unique<fChecker>(*app, anschluss);
        if (!CheckerOeffnen(*fenster, *app, ordner, GrosseVeranstaltung(uhr.jetzt())))
            throw std::runtime_error("prepared check");
        speicher = mitSicherung ? std::make_unique<ProtokollPlatzspeicher>()
                                : std::make_unique<ProtokollPlatzspeicher>(ohneSicherung);
        fenster->setPlatzspeicher(speicher.get());
        if (mitServer) {
            if (!Server().bereit())
                throw std::runtime_error("server: " + Server().fehler);
            static int nummer = 0;
            const std::string datenbank = "latenz" + std::to_string(++nummer);
            std::string meldung;
            gemeinsam = verbund::PostgresVerbund::Starten(
                {Server().neueDatenbank(datenbank), "Tür 1", std::chrono::milliseconds(300), {}},
                verbund::KontrollangabenBilden(app->veranstaltung, app->kontrolle.Auffuehrung),
                ordner + "/latenz.warteschlange", meldung);
            if (!gemeinsam || !meldung.empty() || gemeinsam->Offline())
                throw std::runtime_error("shared check: " + meldung);
            fenster->setVerbund(gemeinsam.get());
        }
        txtBarcode = fenster->findChild<QLineEdit*>(QStringLiteral("txtBarcode"));
        // Seats spread over all blocks.
        for (std::int32_t platz = 0; platz < 30000; platz += 10)
            karten.push_back(QString::fromStdString(KarteFuer(app->veranstaltung, 0, platz)));
        QApplication::processEvents();
    }
    ~Tuer() {
        fenster.reset();
        gemeinsam.reset();
        alsa.reset();
        std::filesystem::remove_all(ordner);
    }

    // One scan as the scanner ends it; returns the time from Enter to the
    // verdict on screen with its sound started, and to everything painted.
    std::pair<double, double> scannen(const QString& nummer) {
        txtBarcode->setText(nummer);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        const auto t0 = Uhrzeit::now();
        QApplication::sendEvent(QApplication::focusWidget(), &enter);
        const auto urteil = ton->gestartet;
        QApplication::processEvents(); // counters and log painted too
        const auto alles = Uhrzeit::now();
        return {std::chrono::duration<double>(urteil - t0).count(), std::chrono::duration<double>(alles - t0).count()};
    }
};

void Auswerten(benchmark::State& state, std::vector<double>& zeiten) {
    if (zeiten.empty())
        return;
    std::sort(zeiten.begin(), zeiten.end());
    state.counters["median_ms"] = zeiten[zeiten.size() / 2] * 1e3;
    state.counters["p99_ms"] = zeiten[zeiten.size() * 99 / 100] * 1e3;
    state.counters["max_ms"] = zeiten.back() * 1e3;
}

// Arg 0: every scan admitted or taken out (green); arg 1: every scan a card
// already in (red, blinking starts).
void Latenz(benchmark::State& state, bool mitSicherung, bool bisAllesGezeichnet, bool mitServer = false,
            bool vollbild = false) {
    Tuer tuer(mitSicherung, mitServer, vollbild);
    if (vollbild && !tuer.fenster->isFullScreen())
        state.SkipWithError("not in full screen");
    state.counters["hoehe"] = tuer.fenster->height();
    const bool abgewiesen = state.range(0) == 1;
    if (abgewiesen)
        for (const QString& k : tuer.karten)
            tuer.scannen(k);
    std::vector<double> zeiten;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto [urteil, alles] = tuer.scannen(tuer.karten[i]);
        const double zeit = bisAllesGezeichnet ? alles : urteil;
        state.SetIterationTime(zeit);
        zeiten.push_back(zeit);
        if (++i == tuer.karten.size()) {
            i = 0;
            if (!abgewiesen) // the next pass takes the cards out again, still green
                tuer.app->kontrolle.Modus = static_cast<std::int16_t>(1 - tuer.app->kontrolle.Modus);
        }
    }
    const QString erwartet = abgewiesen ? QStringLiteral("Karte bereits gescannt!") : QString();
    const auto* ergebnis = tuer.fenster->findChild<QWidget*>(QStringLiteral("labErgebnis"));
    if (abgewiesen && ergebnis->property("text").toString() != erwartet)
        state.SkipWithError("unexpected verdict");
    if (!abgewiesen && tuer.app->kontrolle.AnzahlUngueltig + tuer.app->kontrolle.AnzahlMehrfach != 0)
        state.SkipWithError("a card was refused");
    if (tuer.gemeinsam && tuer.gemeinsam->Offline())
        state.SkipWithError("the station went offline");
    Auswerten(state, zeiten);
}

void BM_EnterBisUrteilUndTon(benchmark::State& state) { Latenz(state, false, false); }
void BM_EnterBisAllesGezeichnet(benchmark::State& state) { Latenz(state, false, true); }
void BM_EnterBisAllesGezeichnetMitPlattensicherung(benchmark::State& state) { Latenz(state, true, true); }

void BM_EnterBisUrteilUndTonImVollbild(benchmark::State& state) { Latenz(state, false, false, false, true); }
void BM_EnterBisAllesGezeichnetImVollbild(benchmark::State& state) { Latenz(state, false, true, false, true); }

void BM_EnterBisUrteilUndTonMitServer(benchmark::State& state) {
    Latenz(state, false, false, true);
}
void BM_EnterBisAllesGezeichnetMitPlattensicherungUndServer(benchmark::State& state) {
    Latenz(state, true, true, true);
}

BENCHMARK(BM_EnterBisUrteilUndTon)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnterBisAllesGezeichnet)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnterBisAllesGezeichnetMitPlattensicherung)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_EnterBisUrteilUndTonImVollbild)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnterBisAllesGezeichnetImVollbild)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_EnterBisUrteilUndTonMitServer)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnterBisAllesGezeichnetMitPlattensicherungUndServer)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace gw

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
