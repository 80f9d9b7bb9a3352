// Forty doors, one server: stations of a shared check as threads, each with
// its own Verbund (two connections, its own queue), against one PostgreSQL
// on this machine, on the largest event a protocol file can hold.
//
//   1. Doors: every station scans about one card a second for the given
//      time, with a group of ten cards in a row now and then; a fifth of
//      the cards are also shown at another door (copies). Figures: the
//      time a claim adds to a scan (p50, p99, largest).
//   2. Rush: every station claims its own share of the seats and its
//      neighbour's as fast as it can, until every seat is in. Figure:
//      claims per second.
//   At the end: every seat was given to exactly one station, and the
//   server holds exactly that station for it.
//
//   Also: what one count across stations costs on the full check.
// Both phases run once for each way a claim is kept safe from a crash of
// the server (Sicherung), side by side on the same server, each on a check
// of its own: without waiting and kept until confirmed (the stations' way),
// waiting for the disk, and without either (the figure before re-assertion).
// Not part of the tests; run on demand:
//   bench_verbund [--stationen N] [--sekunden S] [--verbindung CONNINFO]
//                 [--sicherung alle|nachtragen|dauerhaft|ohne]
// Without --verbindung it sets up its own cluster (fsync on, as a venue's
// server has it) in a temporary folder.

#include "Testdatenbank.h"
#include "verbund/Kennung.h"
#include "verbund/PostgresVerbund.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace gw {
namespace {

using namespace std::chrono;
using Uhrzeit = steady_clock;

// 10 blocks, 32 680 seats: the protocol file ends at byte 32 763, just under
// the 32 767 its positions allow.
Veranstaltung GroessteVeranstaltung() {
    Veranstaltung v;
    v.Name = "Stadion, größte Belegung";
    v.AnzahlAuffuehrungen = 1;
    v.AuffuehrungText1 = {"Endspiel"};
    v.AuffuehrungText2 = {"18:00 Uhr"};
    v.AuffuehrungDatum = {46000.75};
    v.AuffuehrungKennnummer = {99};
    v.AnzahlBloecke = 9;
    v.AnzahlPlaetze = 32679;
    v.Sitzplaetze = 32680;
    for (int b = 0; b <= v.AnzahlBloecke; ++b) {
        v.BlockName.push_back("Block " + std::to_string(b + 1));
        v.BlockZusatz.emplace_back();
        v.BlockAnzahlPlaetze.push_back(3268);
        v.BlockArt.push_back(1);
        v.BlockErsterPlatz.push_back(static_cast<std::int16_t>(b * 3268));
    }
    SchluesselTabelle t{};
    for (auto& paar : t)
        paar = {4711, 815};
    v.Schluessel = {t};
    return v;
}

struct Messung {
    std::vector<double> ms; // added latency per claim
    long offline = 0;
};

double quantil(std::vector<double> werte, double q) {
    if (werte.empty())
        return 0;
    std::sort(werte.begin(), werte.end());
    return werte[std::min(werte.size() - 1, static_cast<std::size_t>(q * static_cast<double>(werte.size())))];
}

void zeigen(const char* titel, const Messung& m, double sekunden) {
    std::printf("%s: %zu claims in %.1f s = %.0f claims/s; added latency per claim p50 %.2f ms, p99 %.2f ms, "
                "max %.2f ms; decided offline: %ld\n",
                titel, m.ms.size(), sekunden, static_cast<double>(m.ms.size()) / sekunden, quantil(m.ms, 0.5),
                quantil(m.ms, 0.99), m.ms.empty() ? 0.0 : *std::max_element(m.ms.begin(), m.ms.end()),
                m.offline);
}

const char* Name(verbund::Sicherung s) {
    switch (s) {
    case verbund::Sicherung::Nachtragen:
        return "nachtragen (claims without waiting, kept until confirmed)";
    case verbund::Sicherung::Dauerhaft:
        return "dauerhaft (claims wait for the disk)";
    default:
        return "ohne (claims without waiting, not kept)";
    }
}

int lauf(int stationen, int sekunden, const std::string& verbindung, verbund::Sicherung sicherung) {
    Veranstaltung v = GroessteVeranstaltung();
    v.Name += std::string(" / ") + Name(sicherung); // a check of its own
    std::printf("\n== %s\n", Name(sicherung));
    const int plaetze = v.platzAnzahl();
    const auto kontrolle = verbund::KontrollangabenBilden(v, 0);
    std::string ordner = (std::filesystem::temp_directory_path() / "gw-bench-XXXXXX").string();
    if (!::mkdtemp(ordner.data()))
        return 1;

    std::vector<std::unique_ptr<verbund::PostgresVerbund>> tueren;
    for (int i = 0; i < stationen; ++i) {
        std::string meldung;
        tueren.push_back(verbund::PostgresVerbund::Starten(
            {verbindung, "Tür " + std::to_string(i + 1), 300ms, {}, sicherung}, kontrolle,
            ordner + "/tuer" + std::to_string(i) + ".warteschlange", meldung));
        if (!tueren.back() || !meldung.empty()) {
            std::fprintf(stderr, "station %d: %s\n", i + 1, meldung.c_str());
            return 1;
        }
    }
    // Connecting is the background's: the doors open once every station has the server.
    for (const auto& t : tueren)
        for (auto bis = Uhrzeit::now() + 30s; t->Offline() && Uhrzeit::now() < bis;)
            std::this_thread::sleep_for(10ms);
    // Who got each seat; more than one would be a double entry.
    std::vector<std::atomic<int>> vergeben(static_cast<std::size_t>(plaetze));
    std::vector<std::atomic<int>> inhaber(static_cast<std::size_t>(plaetze));
    for (auto& i : inhaber)
        i = -1;
    // What each door let in itself: a card shown there again is refused by
    // the station without asking the server.
    std::vector<std::vector<bool>> eigene(static_cast<std::size_t>(stationen),
                                          std::vector<bool>(static_cast<std::size_t>(plaetze)));
    const auto beanspruchen = [&](int tuer, int platz, Messung& m) {
        auto eigen = eigene[static_cast<std::size_t>(tuer)][static_cast<std::size_t>(platz)];
        if (eigen)
            return;
        const auto start = Uhrzeit::now();
        const auto antwort =
            tueren[static_cast<std::size_t>(tuer)]->PlatzBeanspruchen(platz, std::to_string(platz));
        m.ms.push_back(duration<double, std::milli>(Uhrzeit::now() - start).count());
        if (antwort == Verbundantwort::Offline)
            ++m.offline;
        if (antwort != Verbundantwort::Besetzt) {
            eigen = true;
            ++vergeben[static_cast<std::size_t>(platz)];
            inhaber[static_cast<std::size_t>(platz)] = tuer;
        }
        tueren[static_cast<std::size_t>(tuer)]->ScanMelden(
            std::to_string(platz),
            antwort == Verbundantwort::Besetzt ? "Karte bereits gescannt!" : "Karte gültig", 0);
    };

    // 1. Doors.
    std::atomic<int> naechsterPlatz{0};
    std::mutex kuerzlichSperre;
    std::vector<int> kuerzlich; // seats scanned lately, for the copies
    std::vector<Messung> tuerMessung(static_cast<std::size_t>(stationen));
    const auto ende = Uhrzeit::now() + seconds(sekunden);
    auto beginn = Uhrzeit::now();
    {
        std::vector<std::thread> faeden;
        for (int t = 0; t < stationen; ++t)
            faeden.emplace_back([&, t] {
                std::mt19937 zufall(static_cast<unsigned>(t) * 7919u + 1);
                std::exponential_distribution<double> abstand(1.0); // one card a second on average
                std::uniform_real_distribution<double> wuerfel(0, 1);
                auto naechsteGruppe =
                    Uhrzeit::now() + milliseconds(static_cast<int>(wuerfel(zufall) * 10000));
                while (Uhrzeit::now() < ende) {
                    const bool gruppe = Uhrzeit::now() >= naechsteGruppe;
                    if (gruppe)
                        naechsteGruppe += seconds(10);
                    for (int n = 0; n < (gruppe ? 10 : 1); ++n) {
                        int platz = -1;
                        {
                            std::lock_guard lock(kuerzlichSperre);
                            if (!kuerzlich.empty() && wuerfel(zufall) < 0.2)
                                platz = kuerzlich[static_cast<std::size_t>(zufall()) % kuerzlich.size()];
                        }
                        if (platz < 0) {
                            platz = naechsterPlatz++;
                            if (platz >= plaetze)
                                return;
                            std::lock_guard lock(kuerzlichSperre);
                            if (kuerzlich.size() < 200)
                                kuerzlich.push_back(platz);
                            else
                                kuerzlich[static_cast<std::size_t>(zufall()) % kuerzlich.size()] = platz;
                        }
                        beanspruchen(t, platz, tuerMessung[static_cast<std::size_t>(t)]);
                    }
                    std::this_thread::sleep_for(duration<double>(abstand(zufall)));
                }
            });
        for (auto& f : faeden)
            f.join();
    }
    const double tuerSekunden = duration<double>(Uhrzeit::now() - beginn).count();
    Messung tuerGesamt;
    for (const Messung& m : tuerMessung) {
        tuerGesamt.ms.insert(tuerGesamt.ms.end(), m.ms.begin(), m.ms.end());
        tuerGesamt.offline += m.offline;
    }

    // 2. Rush: each seat is shown at two doors.
    const int erster = std::min(naechsterPlatz.load(), plaetze);
    const int rest = plaetze - erster;
    std::vector<Messung> ansturm(static_cast<std::size_t>(stationen));
    beginn = Uhrzeit::now();
    {
        std::vector<std::thread> faeden;
        for (int t = 0; t < stationen; ++t)
            faeden.emplace_back([&, t] {
                const auto anteil = [&](int s) {
                    return std::pair{erster + rest * s / stationen, erster + rest * (s + 1) / stationen};
                };
                const auto [a1, b1] = anteil(t);
                const auto [a2, b2] = anteil((t + 1) % stationen);
                for (int i = 0; i < std::max(b1 - a1, b2 - a2); ++i) {
                    if (a1 + i < b1)
                        beanspruchen(t, a1 + i, ansturm[static_cast<std::size_t>(t)]);
                    if (a2 + i < b2)
                        beanspruchen(t, a2 + i, ansturm[static_cast<std::size_t>(t)]);
                }
            });
        for (auto& f : faeden)
            f.join();
    }
    const double ansturmSekunden = duration<double>(Uhrzeit::now() - beginn).count();
    Messung ansturmGesamt;
    for (const Messung& m : ansturm) {
        ansturmGesamt.ms.insert(ansturmGesamt.ms.end(), m.ms.begin(), m.ms.end());
        ansturmGesamt.offline += m.offline;
    }

    // Everything queued (the scan log) reaches the server.
    for (auto& t : tueren)
        t->Abgleichen(60s);

    std::printf("%d stations, event of %d seats\n", stationen, plaetze);
    zeigen("doors", tuerGesamt, tuerSekunden);
    zeigen("rush ", ansturmGesamt, ansturmSekunden);

    // A seat let in at two doors can only be one a door decided alone: it
    // is to be a conflict on the server.
    int keiner = 0, doppelt = 0, abweichend = 0;
    for (int p = 0; p < plaetze; ++p) {
        const int n = vergeben[static_cast<std::size_t>(p)];
        keiner += n == 0 ? 1 : 0;
        doppelt += n > 1 ? n - 1 : 0;
    }
    // The server's view: one row per seat, held by the station that was told so.
    PGconn* c = PQconnectdb(verbindung.c_str());
    const std::string id = std::to_string(*verbund::ErsteZahl(
        verbund::Ergebnis(PQexecParams(c, "SELECT id FROM gatewardensoft.kontrolle WHERE kennung = $1", 1,
                                       nullptr, std::vector<const char*>{kontrolle.kennung.c_str()}.data(),
                                       nullptr, nullptr, 0))
            .get()));
    const char* werte[] = {id.c_str()};
    verbund::Ergebnis zeilen(
        PQexecParams(c, "SELECT platz, station FROM gatewardensoft.platz WHERE kontrolle = $1", 1, nullptr,
                     werte, nullptr, nullptr, 0));
    const int zeilenAnzahl = PQntuples(zeilen.get());
    for (int i = 0; i < zeilenAnzahl; ++i) {
        const int p = std::atoi(PQgetvalue(zeilen.get(), i, 0));
        const std::string station = PQgetvalue(zeilen.get(), i, 1);
        if (p < 0 || p >= plaetze ||
            (vergeben[static_cast<std::size_t>(p)] == 1 &&
             station != "Tür " + std::to_string(inhaber[static_cast<std::size_t>(p)] + 1)))
            ++abweichend;
    }
    verbund::Ergebnis konfliktZeilen(PQexecParams(
        c, "SELECT count(*) FROM gatewardensoft.konflikt WHERE kontrolle = $1", 1, nullptr, werte, nullptr, nullptr, 0));
    const int konflikte = std::atoi(PQgetvalue(konfliktZeilen.get(), 0, 0));
    verbund::Ergebnis scans(PQexecParams(c, "SELECT count(*) FROM gatewardensoft.scan WHERE kontrolle = $1",
                                         1, nullptr, werte, nullptr, nullptr, 0));
    const long scanzeilen = std::atol(PQgetvalue(scans.get(), 0, 0));
    // What each station's count across stations costs on a full check.
    const auto zaehlBeginn = Uhrzeit::now();
    constexpr int Zaehlungen = 50;
    for (int i = 0; i < Zaehlungen; ++i)
        verbund::Ergebnis(PQexecParams(c, "SELECT count(*) FROM gatewardensoft.platz WHERE kontrolle = $1", 1,
                                       nullptr, werte, nullptr, nullptr, 0));
    const double msProZaehlung =
        duration<double, std::milli>(Uhrzeit::now() - zaehlBeginn).count() / Zaehlungen;
    PQfinish(c);
    std::printf("count across stations on the full check: %.2f ms per query\n", msProZaehlung);
    const bool richtig = keiner == 0 && zeilenAnzahl == plaetze && abweichend == 0 && konflikte == doppelt;
    std::printf("seats admitted exactly once, or recorded as conflicts: %s (%d seats; never: %d, further "
                "admissions at another door (decided alone): %d, conflicts recorded: %d; server rows: %d, rows "
                "held by another station than the one told: %d; scan log rows: %ld of %zu)\n",
                richtig ? "yes" : "NO", plaetze, keiner, doppelt, konflikte, zeilenAnzahl, abweichend, scanzeilen,
                tuerGesamt.ms.size() + ansturmGesamt.ms.size());
    tueren.clear();
    std::error_code egal;
    std::filesystem::remove_all(ordner, egal);
    return richtig ? 0 : 1;
}

} // namespace
} // namespace gw

int main(int argc, char** argv) {
    using gw::verbund::Sicherung;
    int stationen = 40, sekunden = 30;
    std::string verbindung, sicherung = "alle";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--stationen")
            stationen = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--sekunden")
            sekunden = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--verbindung")
            verbindung = argv[i + 1];
        else if (a == "--sicherung")
            sicherung = argv[i + 1];
    }
    std::unique_ptr<gw::test::Testdatenbank> server;
    if (verbindung.empty()) {
        server = std::make_unique<gw::test::Testdatenbank>(
            gw::test::Testdatenbank::Optionen{true, 4 * stationen + 20});
        if (!server->bereit()) {
            std::fprintf(stderr, "no test server: %s\n", server->fehler.c_str());
            return 1;
        }
        verbindung = server->verbindung();
    }
    std::printf("server %s\n", server ? "of this bench (fsync on)" : "as given");
    int fehler = 0;
    for (const auto& [name, s] : {std::pair{"ohne", Sicherung::Ohne}, std::pair{"nachtragen", Sicherung::Nachtragen},
                                  std::pair{"dauerhaft", Sicherung::Dauerhaft}})
        if (sicherung == "alle" || sicherung == name)
            fehler |= gw::lauf(stationen, sekunden, verbindung, s);
    return fehler;
}
