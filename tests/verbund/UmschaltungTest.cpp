// The shared check on a primary with a synchronous streaming standby (two
// real clusters on this machine, the standby made by pg_basebackup): forty
// doors scan, the primary fails mid-rush (an immediate stop), the standby is
// promoted, and the stations find it through their multi-host connection
// string by themselves. Afterwards every seat is in exactly once on the
// server, every admission a door showed is there (held by that door, or
// recorded as a conflict), and every seat let in at two doors is a conflict.
#include "../core/Testordner.h"
#include "../core/Testveranstaltung.h"
#include "Hintergrundprozess.h"
#include "Testdatenbank.h"
#include "verbund/PostgresVerbund.h"

#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace gw::verbund {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using Uhr = steady_clock;

constexpr int Tueren = 40;
constexpr int Anteil = 100; // seats per door; each is shown at its door and at the next
constexpr int Plaetze = Tueren * Anteil;

TEST(Umschaltung, VierzigTuerenUeberstehenDasUmschaltenAufDenStandby) {
    test::Testdatenbank primaer({false, 3 * Tueren + 20, 5441});
    ASSERT_TRUE(primaer.bereit()) << primaer.fehler;
    test::Testdatenbank standby(primaer, {false, 3 * Tueren + 20, 5442});
    ASSERT_TRUE(standby.bereit()) << standby.fehler;
    // Synchronous: a commit that waits, waits for the standby as well.
    primaer.ausfuehren("ALTER SYSTEM SET synchronous_standby_names = '*'", "postgres");
    primaer.ausfuehren("SELECT pg_reload_conf()", "postgres");
    ASSERT_TRUE(test::WartenBis(
        [&] { return primaer.wert("SELECT sync_state FROM pg_stat_replication", "postgres") == "sync"; }, 20s));

    const std::string verbindung = "host=" + primaer.ordner() + "," + standby.ordner() +
                                   " port=" + std::to_string(primaer.port()) + "," +
                                   std::to_string(standby.port()) +
                                   " dbname=gw user=gw target_session_attrs=read-write";
    const Kontrollangaben kontrolle = KontrollangabenBilden(test::TestVeranstaltung(), 0);
    test::Testordner ordner;
    std::vector<std::unique_ptr<PostgresVerbund>> tueren;
    for (int t = 0; t < Tueren; ++t) {
        std::string meldung;
        tueren.push_back(PostgresVerbund::Starten({verbindung, "Tür " + std::to_string(t), 300ms, {}}, kontrolle,
                                                  ordner.pfad("tuer" + std::to_string(t) + ".warteschlange"),
                                                  meldung));
        ASSERT_TRUE(tueren.back()) << meldung;
    }
    ASSERT_TRUE(test::WartenBis(
        [&] {
            return std::none_of(tueren.begin(), tueren.end(), [](const auto& t) { return t->Offline(); });
        },
        20s));

    // Who let each seat in (and whether alone), and when the server answered again.
    std::mutex m;
    std::map<int, std::set<int>> eingelassen;
    std::atomic<int> gescannt{0}, offline{0};
    std::atomic<Uhr::rep> ausfall{0}, wiederDa{0};
    std::vector<std::thread> faeden;
    const auto beginn = Uhr::now();
    for (int t = 0; t < Tueren; ++t)
        faeden.emplace_back([&, t] {
            for (int i = 0; i < 2 * Anteil; ++i) {
                // Its own seats and its neighbour's, in turn.
                const int platz = (i % 2 == 0 ? t : (t + 1) % Tueren) * Anteil + i / 2;
                const std::string nummer = "karte " + std::to_string(platz);
                const Verbundantwort a = tueren[static_cast<std::size_t>(t)]->PlatzBeanspruchen(platz, nummer);
                const auto jetzt = (Uhr::now() - beginn).count();
                if (a == Verbundantwort::Offline)
                    ++offline;
                if (a == Verbundantwort::Erteilt && ausfall.load() != 0 && jetzt > ausfall.load()) {
                    Uhr::rep frueher = 0;
                    wiederDa.compare_exchange_strong(frueher, jetzt);
                }
                if (a == Verbundantwort::Erteilt || a == Verbundantwort::Offline) {
                    std::lock_guard lock(m);
                    eingelassen[platz].insert(t);
                }
                tueren[static_cast<std::size_t>(t)]->ScanMelden(
                    nummer, a == Verbundantwort::Besetzt ? "Karte bereits gescannt!" : "Karte gültig", 0);
                ++gescannt;
                std::this_thread::sleep_for(25ms);
            }
        });
    // Mid-rush the primary fails; half a second later the standby is promoted.
    ASSERT_TRUE(test::WartenBis([&] { return gescannt >= Tueren * 2 * Anteil * 3 / 10; }, 30s));
    primaer.sofortStoppen();
    ausfall = (Uhr::now() - beginn).count();
    std::this_thread::sleep_for(500ms);
    standby.ausfuehren("SELECT pg_promote(true, 30)", "postgres");
    // Until every door decides with the server again.
    EXPECT_TRUE(test::WartenBis(
        [&] {
            return std::none_of(tueren.begin(), tueren.end(), [](const auto& t) { return t->Offline(); });
        },
        30s));
    const double alleWieder = duration<double>(Uhr::now() - beginn).count() - duration<double>(Uhr::duration(ausfall.load())).count();
    for (auto& f : faeden)
        f.join();
    // The stations send what they hold to the new primary by themselves.
    for (auto& t : tueren)
        EXPECT_TRUE(test::WartenBis([&] { return t->Abgleichen(1s); }, 30s)) << t->LetzterFehler();
    const double dauer = duration<double>(Uhr::now() - beginn).count();

    const auto zeilen = standby.ausfuehren(
        "SELECT platz, station_kennung FROM gatewardensoft.platz WHERE kontrolle = "
        "(SELECT id FROM gatewardensoft.kontrolle WHERE kennung = '" + kontrolle.kennung + "')");
    std::map<int, std::string> inhaber;
    for (const auto& z : zeilen)
        inhaber[std::stoi(*z[0])] = *z[1];
    std::map<int, std::set<std::string>> nachgetragen; // seat: the late stations of its conflicts
    int konflikte = 0;
    for (const auto& z : standby.ausfuehren("SELECT platz, kennung_nachtrag FROM gatewardensoft.konflikt")) {
        nachgetragen[std::stoi(*z[0])].insert(*z[1]);
        ++konflikte;
    }
    EXPECT_EQ(inhaber.size(), static_cast<std::size_t>(Plaetze));
    int doppelt = 0;
    for (int platz = 0; platz < Plaetze; ++platz) {
        const std::set<int>& tuerenDesPlatzes = eingelassen[platz];
        ASSERT_FALSE(tuerenDesPlatzes.empty()) << "seat " << platz;
        doppelt += static_cast<int>(tuerenDesPlatzes.size()) - 1;
        // Every door that let it in holds it or is recorded as the late one.
        for (const int t : tuerenDesPlatzes) {
            const std::string kennung = "name:Tür " + std::to_string(t);
            EXPECT_TRUE(inhaber[platz] == kennung || nachgetragen[platz].count(kennung))
                << "seat " << platz << " let in at door " << t;
        }
        // One admission, and one conflict for every further one.
        EXPECT_EQ(nachgetragen[platz].size() + 1, tuerenDesPlatzes.size()) << "seat " << platz;
    }
    EXPECT_EQ(konflikte, doppelt);
    EXPECT_EQ(standby.wert("SELECT count(*) FROM gatewardensoft.scan"), std::to_string(Tueren * 2 * Anteil));
    std::printf("failover: %d doors, %d scans, %.1f s in all; without a server for %.2f s (from the failure to "
                "the first claim the new primary granted), %.2f s until every door decided with it again; %d "
                "scans decided offline; %d seats let in at two doors, %d conflicts recorded\n",
                Tueren, Tueren * 2 * Anteil, dauer,
                wiederDa.load() ? duration<double>(Uhr::duration(wiederDa.load() - ausfall.load())).count() : -1.0,
                alleWieder, offline.load(), doppelt, konflikte);
    tueren.clear();
}

} // namespace
} // namespace gw::verbund
