// The shared check against a real PostgreSQL server: the tables, claims and
// releases between stations, a server that stops answering, a refused
// login, and outside texts that stay data.
#include "verbund/PostgresVerbund.h"

#include "../core/Testordner.h"
#include "../core/Testveranstaltung.h"
#include "Hintergrundprozess.h"
#include "Scheinserver.h"
#include "Serverumgebung.h"
#include "FakeBediener.h"
#include "core/Datum.h"
#include "verbund/Schema.h"
#include "verbund/Stationsverbund.h"
#include "verbund/Verbundbericht.h"

#include <csignal>
#include <unistd.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace gw::verbund {
namespace {

using namespace std::chrono_literals;

// Fixture for the tests against the test server: each test gets a folder for the stations' queue
// files and the check data of performance 0 of the test event, which every station started through
// `station` joins.
class Gemeinsam : public test::MitServer {
protected:
    test::Testordner ordner;
    // Not const, so a test can change the texts before its first station starts (as
    // `FremdeTexteBleibenDaten` does).
    Kontrollangaben kontrolle = KontrollangabenBilden(test::TestVeranstaltung(), 0);

    // A station of the check. Without `meldung` it is expected to join the
    // server: the call returns once it has. With it, `meldung` gets what the
    // operator is told at the start (the queue's, then the first attempt's).
    std::unique_ptr<PostgresVerbund> station(const std::string& name, std::string* meldung = nullptr,
                                             std::optional<std::string> anders = std::nullopt,
                                             std::chrono::milliseconds frist = 300ms,
                                             Dateischicht& datei = SystemDateischicht()) {
        // Counts across all tests of the run, so each station gets a queue file of its own and
        // never reads another's queue.
        static int nummer = 0;
        std::string m;
        // `anders` replaces the test server's connection string; the last settings field stays
        // empty here, which `DerBerichtZaehltJeStationNichtJeName` fills to give two stations of
        // one name their own identities.
        auto s = PostgresVerbund::Starten({anders.value_or(verbindung), name, frist, {}}, kontrolle,
                                          ordner.pfad("station" + std::to_string(++nummer) + ".warteschlange"), m,
                                          datei);
        // Expected to join: nothing may be said at the start, and the station must be online
        // within 10 s, or the test shows the last error.
        if (!meldung) {
            EXPECT_EQ(m, "");
            EXPECT_TRUE(test::WartenBis([&] { return !s->Offline(); }, 10s)) << s->LetzterFehler();
            return s;
        }
        // Messages are added up on every poll until something was said or the station is online,
        // so a message fetched in one round is not lost in the next.
        test::WartenBis(
            [&] {
                m += s->MeldungAbholen();
                return !m.empty() || !s->Offline();
            },
            10s);
        *meldung = m;
        return s;
    }
};

TEST_F(Gemeinsam, TabellenEntstehenEinmalAuchWennVieleStationenZugleichStarten) {
    // Six connections run the schema setup at the same moment; each must succeed, and afterwards
    // there may be one version row and one set of tables only.
    std::vector<std::thread> stationen;
    std::vector<std::string> fehler(6);
    // Each thread writes only its own slot of `fehler`, so the threads need no lock.
    for (std::size_t i = 0; i < fehler.size(); ++i)
        stationen.emplace_back([&, i] {
            Fehler f;
            const Verbindung c = Verbinden(verbindung, FristIn(10s), f);
            if (!c)
                fehler[i] = f.grund;
            else if (const auto schema = SchemaEinrichten(c.get(), FristIn(10s)))
                fehler[i] = schema->grund + " " + schema->meldung;
        });
    for (auto& t : stationen)
        t.join();
    for (const std::string& f : fehler)
        EXPECT_EQ(f, "");
    // `string_agg` over every version row gives exactly "2" only if a single row exists.
    EXPECT_EQ(sql("SELECT string_agg(version::text, ',') FROM gatewardensoft.schemaversion"), "2");
    EXPECT_EQ(sql("SELECT string_agg(table_name, ',' ORDER BY table_name) FROM information_schema.tables "
                  "WHERE table_schema = 'gatewardensoft'"),
              "konflikt,kontrolle,platz,scan,schemaversion,station");

    // Tables of a newer program are left alone.
    sql("UPDATE gatewardensoft.schemaversion SET version = 3");
    Fehler f;
    const Verbindung c = Verbinden(verbindung, FristIn(10s), f);
    ASSERT_TRUE(c) << f.meldung;
    // With version 3 in the table, the setup returns an error naming that version instead of
    // touching the tables.
    const auto schema = SchemaEinrichten(c.get(), FristIn(10s));
    ASSERT_TRUE(schema);
    EXPECT_EQ(schema->grund,
              "Die Datenbank wurde von einer neueren Programmversion eingerichtet (Version 3). "
              "Installieren Sie an dieser Station dieselbe Version.");
}

// Tables of the first version (stations named by their names only) are
// brought up to date: what was there belongs to "name:" + the name.
TEST_F(Gemeinsam, AlteTabellenWerdenHeraufgesetzt) {
    {
        Fehler f;
        const Verbindung c = Verbinden(verbindung, FristIn(10s), f);
        ASSERT_TRUE(c) << f.meldung;
        // The third argument sets up the first version's tables; an empty result means no error.
        ASSERT_FALSE(SchemaEinrichten(c.get(), FristIn(10s), 1));
    }
    // Rows in the old layout: the seat and the scan name their station only by name, with no
    // identity column.
    sql("INSERT INTO gatewardensoft.kontrolle (kennung, veranstaltung, auffuehrung) VALUES ('" + kontrolle.kennung +
        "', 'Gala', 'Abend')");
    sql("INSERT INTO gatewardensoft.platz SELECT id, 3, 'Tür A', now(), 'karte 3' FROM gatewardensoft.kontrolle");
    sql("INSERT INTO gatewardensoft.scan SELECT id, 7, 'Tür A', now(), 'karte 3', 'Karte gültig', 0, false "
        "FROM gatewardensoft.kontrolle");
    // Starting a station brings the tables to version 2, and the old scan row then belongs to
    // "name:" followed by its station name.
    auto a = station("Tür A");
    EXPECT_EQ(sql("SELECT version FROM gatewardensoft.schemaversion"), "2");
    EXPECT_EQ(sql("SELECT station_kennung FROM gatewardensoft.scan"), "name:Tür A");
    // The companion tool's station of that name holds its seat as before.
    EXPECT_EQ(a->PlatzFreigeben(3, "karte 3"), Verbundantwort::Erteilt);
    EXPECT_EQ(sql("SELECT count(*) FROM gatewardensoft.platz"), "0");
}

// The report counts per station identity; two of one name are told apart.
TEST_F(Gemeinsam, DerBerichtZaehltJeStationNichtJeName) {
    std::string m;
    // Both stations are called "Tür A" but carry the identities "eins" and "zwei"; their start
    // messages share one string.
    auto eins = PostgresVerbund::Starten({verbindung, "Tür A", 300ms, "eins"}, kontrolle, ordner.pfad("1.w"), m);
    auto zwei = PostgresVerbund::Starten({verbindung, "Tür A", 300ms, "zwei"}, kontrolle, ordner.pfad("2.w"), m);
    ASSERT_TRUE(test::WartenBis([&] { return !eins->Offline() && !zwei->Offline(); }, 10s));
    ASSERT_EQ(eins->PlatzBeanspruchen(1, "karte 1"), Verbundantwort::Erteilt);
    ASSERT_EQ(zwei->PlatzBeanspruchen(2, "karte 2"), Verbundantwort::Erteilt);
    ASSERT_EQ(zwei->PlatzBeanspruchen(3, "karte 3"), Verbundantwort::Erteilt);
    // One's break frees only its own seats.
    ASSERT_EQ(eins->AlleFreigeben(), Verbundantwort::Erteilt);
    const auto bericht = VerbundberichtAbfragen(verbindung, kontrolle.kennung, 3s);
    ASSERT_TRUE(bericht);
    // A station with no seat and no scan is left out of the report, so only one line remains,
    // shown with its plain name.
    ASSERT_EQ(bericht->stationen.size(), 1u); // the first holds nothing and scanned nothing
    EXPECT_EQ(bericht->stationen[0].station, "Tür A");
    EXPECT_EQ(bericht->stationen[0].drin, 2);
    eins->ScanMelden("karte 1", "Karte gültig", 0);
    ASSERT_TRUE(eins->Abgleichen(5s));
    // Once "eins" has logged a scan, two stations of the same name appear, and each name gets its
    // identity in brackets, in the order "eins", "zwei".
    const auto beide = VerbundberichtAbfragen(verbindung, kontrolle.kennung, 3s);
    ASSERT_TRUE(beide);
    ASSERT_EQ(beide->stationen.size(), 2u);
    EXPECT_EQ(beide->stationen[0].station, "Tür A (eins)");
    EXPECT_EQ(beide->stationen[1].station, "Tür A (zwei)");
}

TEST_F(Gemeinsam, EinPlatzGehoertHoechstensEinerStation) {
    auto a = station("Tür A");
    auto b = station("Tür B");
    ASSERT_FALSE(a->Offline());
    // B is refused A's seat; A claiming its own seat again is granted, and B may not free it
    // either.
    EXPECT_EQ(a->PlatzBeanspruchen(5, "karte 5"), Verbundantwort::Erteilt);
    EXPECT_EQ(b->PlatzBeanspruchen(5, "karte 5"), Verbundantwort::Besetzt);
    // Its own seat again (after a re-admission at this door) is this station's.
    EXPECT_EQ(a->PlatzBeanspruchen(5, "karte 5"), Verbundantwort::Erteilt);
    EXPECT_EQ(b->PlatzFreigeben(5, "karte 5"), Verbundantwort::Besetzt);
    // Only after A frees seat 5 can B claim it, so the seat table ends with both rows under Tür B.
    EXPECT_EQ(a->PlatzFreigeben(5, "karte 5"), Verbundantwort::Erteilt);
    EXPECT_EQ(b->PlatzBeanspruchen(5, "karte 5"), Verbundantwort::Erteilt);
    EXPECT_EQ(b->PlatzBeanspruchen(6, "karte 6"), Verbundantwort::Erteilt);
    EXPECT_EQ(sql("SELECT string_agg(platz || ' ' || station || ' ' || nummer, ',' ORDER BY platz) "
                  "FROM gatewardensoft.platz"),
              "5 Tür B karte 5,6 Tür B karte 6");
    // Each station learns the total from the shared table with some delay, hence the wait: A holds
    // no seat yet still counts B's 2.
    EXPECT_TRUE(test::WartenBis([&] { return a->BesucherGesamt() == 2 && b->BesucherGesamt() == 2; }, 5s));

    // Scans are logged, not decided: the verdict text, the mode and the offline flag reach the
    // scan table once `Abgleichen` has sent the queue within its bound.
    a->ScanMelden("karte 5", "Karte bereits gescannt!", 0);
    b->ScanMelden("karte 7", "Karte war nicht gescannt!", 1);
    EXPECT_TRUE(a->Abgleichen(5s));
    EXPECT_TRUE(b->Abgleichen(5s));
    EXPECT_EQ(
        sql("SELECT string_agg(station || '|' || nummer || '|' || urteil || '|' || modus || '|' || offline, "
            "',' ORDER BY station) FROM gatewardensoft.scan"),
        "Tür A|karte 5|Karte bereits gescannt!|0|false,Tür B|karte 7|Karte war nicht gescannt!|1|false");
    // Any number of stations of one check share a single check row.
    EXPECT_EQ(sql("SELECT count(*) FROM gatewardensoft.kontrolle"), "1");
}

// Eight stations claim all 300 seats at the same time; each seat must be granted to exactly one of
// them.
TEST_F(Gemeinsam, ZugleichAnAchtTuerenKommtJederPlatzGenauEinmalHinein) {
    constexpr int Plaetze = 300;
    std::vector<std::unique_ptr<PostgresVerbund>> stationen;
    for (int i = 0; i < 8; ++i)
        stationen.push_back(station("Tür " + std::to_string(i)));
    std::vector<std::vector<int>> erteilt(stationen.size());
    std::vector<std::thread> faeden;
    for (std::size_t i = 0; i < stationen.size(); ++i)
        faeden.emplace_back([&, i] {
            // Every door sees every card, each in its own order.
            for (int n = 0; n < Plaetze; ++n) {
                // As 7 and 300 share no factor, n from 0 to 299 reaches every seat once, shifted
                // per door by 37: door 1 starts 37, 44, 51.
                const int platz = static_cast<int>((n * 7 + static_cast<int>(i) * 37) % Plaetze);
                const auto antwort = stationen[i]->PlatzBeanspruchen(platz, std::to_string(platz));
                if (antwort == Verbundantwort::Erteilt)
                    erteilt[i].push_back(platz);
                // An Offline answer fails the test and ends that door's loop, since the assertion
                // returns from the thread's lambda.
                ASSERT_NE(antwort, Verbundantwort::Offline);
            }
        });
    for (auto& t : faeden)
        t.join();
    std::map<int, int> wieOft;
    for (const auto& liste : erteilt)
        for (int platz : liste)
            ++wieOft[platz];
    // All 300 seats were granted, none twice, and the table holds one row for each.
    EXPECT_EQ(wieOft.size(), static_cast<std::size_t>(Plaetze));
    for (const auto& [platz, n] : wieOft)
        EXPECT_EQ(n, 1) << "seat " << platz;
    EXPECT_EQ(sql("SELECT count(*) FROM gatewardensoft.platz"), std::to_string(Plaetze));
}

TEST_F(Gemeinsam, OhneAntwortEntscheidetDieStationSofortSelbst) {
    // A bound of 200 ms, so the timing checks below have a known scale.
    auto a = station("Tür A", nullptr, std::nullopt, 200ms);
    ASSERT_EQ(a->PlatzBeanspruchen(1, "karte 1"), Verbundantwort::Erteilt);
    // With the server halted, the first claim waits out the 200 ms bound, then the station decides
    // alone; 400 ms leaves room for a busy machine.
    test::Server().anhalten();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(a->PlatzBeanspruchen(2, "karte 2"), Verbundantwort::Offline);
    const auto ersteDauer = std::chrono::steady_clock::now() - start;
    EXPECT_GE(ersteDauer, 200ms);
    EXPECT_LT(ersteDauer, 400ms);
    // Once offline, claims and releases are answered at once without asking the server, well under
    // 50 ms.
    EXPECT_TRUE(a->Offline());
    // From now on without waiting.
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(a->PlatzBeanspruchen(3, "karte 3"), Verbundantwort::Offline);
    EXPECT_EQ(a->PlatzFreigeben(1, "karte 1"), Verbundantwort::Offline);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 50ms);

    // After the server resumes, the queued claim 3 and release 1 are sent; seat 2 ends under Tür A
    // whether or not the halted claim reached the server first.
    test::Server().fortsetzen();
    EXPECT_TRUE(a->Abgleichen(20s));
    EXPECT_TRUE(test::WartenBis([&] { return !a->Offline(); }, 10s));
    // The claim that was under way may have arrived as well: it is the station's own, not a conflict.
    EXPECT_EQ(sql("SELECT string_agg(platz || ' ' || station, ',' ORDER BY platz) FROM gatewardensoft.platz"),
              "2 Tür A,3 Tür A");
    // A seat the station itself already holds is not counted as a conflict when its own queued
    // claim arrives.
    EXPECT_EQ(sql("SELECT count(*) FROM gatewardensoft.konflikt"), "0");
    EXPECT_EQ(a->PlatzBeanspruchen(4, "karte 4"), Verbundantwort::Erteilt);
}

// A disk whose writes fail (full, or a broken medium).
class VolleDisk : public Dateischicht {
public:
    // Switched by the test between the two halves of the check below.
    bool voll = false;
    // While full, every write fails with ENOSPC; otherwise the write goes through the base class
    // unchanged.
    std::error_code schreiben(int fd, std::span<const std::byte> daten, std::int64_t offset) override {
        if (voll)
            return {ENOSPC, std::system_category()};
        return Dateischicht::schreiben(fd, daten, offset);
    }
};

// A seat decided alone is on the disk before its verdict, or the station
// says it is not: never a "Karte gültig" that the other doors never hear of.
TEST_F(Gemeinsam, EinPlatzOhneServerIstVorDemUrteilAufDerDiskOderZaehltNicht) {
    VolleDisk disk;
    // Keeps host and user of the test server but uses port 1, where no server answers, so the
    // station decides alone from the start.
    const std::string nirgends = verbindung.substr(0, verbindung.find(" port=")) + " port=1 dbname=gw";
    std::string meldung;
    // `meldung` is passed so the helper does not expect the station to join.
    auto a = station("Tür A", &meldung, nirgends, 300ms, disk);
    disk.voll = true;
    // With the queue unwritable, neither claim nor release is confirmed, and the last write error
    // names the queue file and the system's ENOSPC text.
    EXPECT_EQ(a->PlatzBeanspruchen(1, "karte 1"), Verbundantwort::Ungesichert);
    EXPECT_EQ(a->PlatzFreigeben(2, "karte 2"), Verbundantwort::Ungesichert);
    const auto fehler = a->LetzterSchreibfehler();
    EXPECT_TRUE(fehler.datei.ends_with(".warteschlange")) << fehler.datei;
    EXPECT_EQ(fehler.fehler, std::error_code(ENOSPC, std::system_category()).message());
    disk.voll = false;
    // With writes working again, the claim is decided alone and queued: Offline rather than
    // Ungesichert.
    EXPECT_EQ(a->PlatzBeanspruchen(1, "karte 1"), Verbundantwort::Offline);

    // A name far too long for a record is cut, so its seats still fit, and
    // reach the server once there is one.
    const std::string lang(70000, 'x');
    const std::string pfad = ordner.pfad("lang.warteschlange");
    {
        // The first station lives in its own block so it is gone before the second opens the same
        // queue file and sends what was queued to the real server.
        auto b = PostgresVerbund::Starten({nirgends, lang, 300ms, {}}, kontrolle, pfad, meldung);
        EXPECT_EQ(b->PlatzBeanspruchen(7, "karte 7"), Verbundantwort::Offline);
    }
    auto b = PostgresVerbund::Starten({verbindung, lang, 300ms, {}}, kontrolle, pfad, meldung);
    EXPECT_TRUE(b->Abgleichen(10s));
    // The stored name is cut to `LaengsterStationsname` characters, so the 70000-character name
    // did not cost the seat.
    EXPECT_EQ(sql("SELECT platz || ' ' || station FROM gatewardensoft.platz"),
              "7 " + lang.substr(0, LaengsterStationsname));
}

// After a reconnect the station sends again what the server took from it
// without confirming it, and only the last decision per seat: a seat it let
// out, and another door let in, is no conflict.
TEST_F(Gemeinsam, NachDemWiederverbindenZaehltJePlatzNurDieLetzteEntscheidung) {
    auto a = station("Tür A");
    std::string hintergrund;
    // Finds the server process running A's background query, the one beginning with "WITH
    // lebenszeichen"; the wait ends once exactly one such process exists.
    ASSERT_TRUE(test::WartenBis(
        [&] {
            hintergrund = sql("SELECT string_agg(pid::text, ',') FROM pg_stat_activity WHERE datname = "
                              "current_database() AND query LIKE 'WITH lebenszeichen%'");
            return !hintergrund.empty() && hintergrund.find(',') == std::string::npos;
        },
        5s));
    auto b = station("Tür B");
    // A's background hears nothing from now on: nothing of A is confirmed.
    ::kill(std::stoi(hintergrund), SIGSTOP);
    // A's foreground still gets answers; claim 9, release 9 and claim 10 are granted, and B may
    // then take seat 9.
    ASSERT_EQ(a->PlatzBeanspruchen(9, "karte 9"), Verbundantwort::Erteilt);
    ASSERT_EQ(a->PlatzFreigeben(9, "karte 9"), Verbundantwort::Erteilt);
    ASSERT_EQ(a->PlatzBeanspruchen(10, "karte 10"), Verbundantwort::Erteilt);
    ASSERT_EQ(b->PlatzBeanspruchen(9, "karte 9"), Verbundantwort::Erteilt);
    // Ending that process drops A's background connection; the stopped process can only act on
    // this once continued.
    sql("SELECT pg_terminate_backend(" + hintergrund + ")");
    ::kill(std::stoi(hintergrund), SIGCONT);
    // On reconnecting A sends again what was never confirmed, but for seat 9 only its last
    // decision, the release, so B keeps the seat without a conflict.
    EXPECT_TRUE(a->Abgleichen(15s));
    EXPECT_EQ(sql("SELECT string_agg(platz || ' ' || station, ',' ORDER BY platz) FROM gatewardensoft.platz"),
              "9 Tür B,10 Tür A");
    EXPECT_EQ(sql("SELECT count(*) FROM gatewardensoft.konflikt"), "0");
    EXPECT_TRUE(test::WartenBis([&] { return !a->Offline(); }, 10s));
    EXPECT_EQ(a->PlatzBeanspruchen(11, "karte 11"), Verbundantwort::Erteilt);
}

// A server that takes the connection and never answers holds up neither the
// start, nor a scan beyond its bound, nor the end.
TEST_F(Gemeinsam, EinServerDerNichtAntwortetHaeltNichtsAuf) {
    using Uhr = std::chrono::steady_clock;
    // A server that takes the connection and then never replies.
    test::StummerServer stumm;
    auto beginn = Uhr::now();
    std::string meldung;
    auto s = PostgresVerbund::Starten({stumm.verbindung(), "Tür A", 300ms, {}}, kontrolle,
                                      ordner.pfad("stumm.warteschlange"), meldung);
    // Starting neither blocks beyond 1 s nor says anything at once.
    EXPECT_LT(Uhr::now() - beginn, 1s);
    EXPECT_EQ(meldung, "");
    beginn = Uhr::now();
    // The first claim is answered Offline within the 300 ms bound; the second is answered at once,
    // without waiting again.
    EXPECT_EQ(s->PlatzBeanspruchen(1, "karte 1"), Verbundantwort::Offline);
    EXPECT_LT(Uhr::now() - beginn, 800ms); // the bound of 300 ms, and room for a busy machine
    beginn = Uhr::now();
    EXPECT_EQ(s->PlatzBeanspruchen(2, "karte 2"), Verbundantwort::Offline);
    EXPECT_LT(Uhr::now() - beginn, 300ms);
    // Said once the background gives up its first attempt.
    EXPECT_TRUE(test::WartenBis([&] { return !(meldung = s->MeldungAbholen()).empty(); }, 10s));
    EXPECT_NE(meldung.find("Der Server hat nicht rechtzeitig geantwortet."), std::string::npos) << meldung;
    // The end waits for the queue no longer than it is told, and not for the
    // attempt under way.
    beginn = Uhr::now();
    // `Abgleichen` gives up after its 1 s with false; 1.5 s allows for a slow machine.
    EXPECT_FALSE(s->Abgleichen(1s));
    EXPECT_LT(Uhr::now() - beginn, 1500ms);
    beginn = Uhr::now();
    // Destroying the station does not wait for the background's attempt under way.
    s.reset();
    EXPECT_LT(Uhr::now() - beginn, 1s);
}

// After a break a door frees its own seats, in their order with the
// decisions around it, also while it decides alone.
TEST_F(Gemeinsam, NachDerPauseGehenNurDieEigenenPlaetze) {
    auto a = station("Tür A", nullptr, std::nullopt, 200ms);
    auto b = station("Tür B");
    ASSERT_EQ(a->PlatzBeanspruchen(1, "karte 1"), Verbundantwort::Erteilt);
    ASSERT_EQ(a->PlatzBeanspruchen(2, "karte 2"), Verbundantwort::Erteilt);
    ASSERT_EQ(b->PlatzBeanspruchen(3, "karte 3"), Verbundantwort::Erteilt);
    // A's break frees its seats 1 and 2 only; B's seat 3 stays.
    EXPECT_EQ(a->AlleFreigeben(), Verbundantwort::Erteilt);
    EXPECT_EQ(sql("SELECT string_agg(platz || ' ' || station, ',' ORDER BY platz) FROM gatewardensoft.platz"),
              "3 Tür B");
    ASSERT_EQ(a->PlatzBeanspruchen(1, "karte 1"), Verbundantwort::Erteilt);

    // While the server is halted, claim 4, the break and claim 5 are queued in this order;
    // replayed, the break frees 1 and 4 but not 5, which came later, and B's 3 stays.
    test::Server().anhalten();
    EXPECT_EQ(a->PlatzBeanspruchen(4, "karte 4"), Verbundantwort::Offline);
    EXPECT_EQ(a->AlleFreigeben(), Verbundantwort::Offline);
    EXPECT_EQ(a->PlatzBeanspruchen(5, "karte 5"), Verbundantwort::Offline);
    test::Server().fortsetzen();
    EXPECT_TRUE(a->Abgleichen(20s));
    EXPECT_EQ(sql("SELECT string_agg(platz || ' ' || station, ',' ORDER BY platz) FROM gatewardensoft.platz"),
              "3 Tür B,5 Tür A");
}

TEST_F(Gemeinsam, DerBerichtNenntJedeStationUndJedenKonflikt) {
    const std::string kennung = kontrolle.kennung;
    // Never shared here: no tables yet, and then no such check.
    EXPECT_EQ(VerbundberichtAbfragen(verbindung, kennung, 3s), std::nullopt);
    auto a = station("Tür A");
    auto b = station("Tür B");
    EXPECT_EQ(VerbundberichtAbfragen(verbindung, std::string(64, '0'), 3s), std::nullopt);

    ASSERT_EQ(a->PlatzBeanspruchen(1, "karte 1"), Verbundantwort::Erteilt);
    ASSERT_EQ(a->PlatzBeanspruchen(2, "karte 2"), Verbundantwort::Erteilt);
    // B is refused seat 2, which A holds.
    ASSERT_EQ(b->PlatzBeanspruchen(2, "karte 2"), Verbundantwort::Besetzt);
    a->ScanMelden("karte 1", "Karte gültig", 0);
    a->ScanMelden("karte 2", "Karte gültig", 0);
    // Scans with other verdicts, including a rejected number, count among B's scans as well.
    b->ScanMelden("karte 2", "Karte bereits gescannt!", 0);
    b->ScanMelden("12", "Zahl ist nicht 14stellig", 0);
    ASSERT_TRUE(a->Abgleichen(5s) && b->Abgleichen(5s));
    // Microseconds since the epoch, as the SQL below multiplies it by one microsecond; the later
    // time adds 90'000'000 microseconds, which is 90 s.
    const std::int64_t inhaber = 1'767'261'600'000'000; // 2026-01-01 10:00 UTC
    // A conflict row written by hand, since the stations above produced none.
    sql("INSERT INTO gatewardensoft.konflikt (kontrolle, vorgang, platz, nummer, kennung_inhaber, station_inhaber, "
        "zeit_inhaber, kennung_nachtrag, station_nachtrag, zeit_nachtrag) SELECT id, 42, 2, 'karte 2', 'name:Tür A', "
        "'Tür A', timestamptz 'epoch' + " +
        std::to_string(inhaber) + " * interval '1 microsecond', 'name:Tür B', 'Tür B', timestamptz 'epoch' + " +
        std::to_string(inhaber + 90'000'000) + " * interval '1 microsecond' FROM gatewardensoft.kontrolle");

    const auto bericht = VerbundberichtAbfragen(verbindung, kennung, 3s);
    ASSERT_TRUE(bericht);
    EXPECT_EQ(bericht->fehler, "");
    ASSERT_EQ(bericht->stationen.size(), 2u);
    const Stationszahlen& sa = bericht->stationen[0];
    const Stationszahlen& sb = bericht->stationen[1];
    EXPECT_EQ(sa.station, "Tür A");
    // A admitted two cards and still holds them; B holds none, admitted none, and has one counted
    // as multiple among its two scans.
    EXPECT_EQ(std::tie(sa.drin, sa.eingelassen, sa.ausgetragen, sa.mehrfach, sa.scans, sa.offline),
              std::make_tuple(2, 2, 0, 0, 2, 0));
    EXPECT_EQ(sb.station, "Tür B");
    EXPECT_EQ(std::tie(sb.drin, sb.eingelassen, sb.ausgetragen, sb.mehrfach, sb.scans, sb.offline),
              std::make_tuple(0, 0, 0, 1, 2, 0));
    ASSERT_TRUE(sa.ersterScan && sa.letzterScan);
    EXPECT_LE(*sa.ersterScan, *sa.letzterScan);
    // Times are in days, so 60/86400 allows one minute between the last scan and now.
    EXPECT_NEAR(*sa.letzterScan, Systemuhr().jetzt(), 60.0 / 86400);
    ASSERT_EQ(bericht->konflikte.size(), 1u);
    const Platzkonflikt& k = bericht->konflikte[0];
    EXPECT_EQ(std::tie(k.platz, k.nummer, k.inhaber, k.nachtrag),
              std::make_tuple(2, std::string("karte 2"), std::string("Tür A"), std::string("Tür B")));
    // The report gives times as local days; the 90 s between the two becomes 90/86400 of a day.
    EXPECT_DOUBLE_EQ(k.zeitInhaber, LokaleTage(inhaber));
    EXPECT_NEAR(k.zeitNachtrag - k.zeitInhaber, 90.0 / 86400, 1e-9);

    // With a host that cannot be resolved the report still exists, carrying the reason in `fehler`
    // and no stations.
    const auto ohneServer = VerbundberichtAbfragen("host=gibt-es-nicht.invalid dbname=gw", kennung, 3s);
    ASSERT_TRUE(ohneServer);
    EXPECT_TRUE(ohneServer->fehler.starts_with("Der Rechnername")) << ohneServer->fehler;
    EXPECT_TRUE(ohneServer->stationen.empty());
}

// A row the report cannot read (a time no station writes, as 'infinity')
// costs that row, not the report of every door.
TEST_F(Gemeinsam, EineUnlesbareZeileKostetImBerichtNurSich) {
    auto a = station("Tür A");
    ASSERT_EQ(a->PlatzBeanspruchen(1, "karte 1"), Verbundantwort::Erteilt);
    a->ScanMelden("karte 1", "Karte gültig", 0);
    ASSERT_TRUE(a->Abgleichen(5s));
    const std::string konflikt = "INSERT INTO gatewardensoft.konflikt (kontrolle, vorgang, platz, nummer, "
                                 "kennung_inhaber, station_inhaber, zeit_inhaber, kennung_nachtrag, "
                                 "station_nachtrag, zeit_nachtrag) SELECT id, ";
    // One scan and two conflicts get times the report cannot read; the third conflict is readable
    // and must be the only one reported.
    sql("INSERT INTO gatewardensoft.scan (kontrolle, vorgang, station_kennung, station, zeit, nummer, urteil, modus, "
        "offline) SELECT id, 99, 'name:Tür B', 'Tür B', 'infinity', 'karte 2', 'Karte gültig', 0, false FROM "
        "gatewardensoft.kontrolle");
    sql(konflikt + "1, 2, 'karte 2', 'name:Tür A', 'Tür A', '-infinity', 'name:Tür B', 'Tür B', now() FROM "
                   "gatewardensoft.kontrolle");
    sql(konflikt + "2, 3, 'karte 3', 'name:Tür A', 'Tür A', now(), 'name:Tür B', 'Tür B', '294276-12-31' FROM "
                   "gatewardensoft.kontrolle");
    sql(konflikt + "3, 4, 'karte 4', 'name:Tür A', 'Tür A', now(), 'name:Tür B', 'Tür B', now() FROM "
                   "gatewardensoft.kontrolle");
    const auto bericht = VerbundberichtAbfragen(verbindung, kontrolle.kennung, 3s);
    ASSERT_TRUE(bericht);
    EXPECT_EQ(bericht->fehler, "");
    ASSERT_EQ(bericht->stationen.size(), 2u);
    EXPECT_EQ(bericht->stationen[0].station, "Tür A");
    EXPECT_TRUE(bericht->stationen[0].letzterScan.has_value());
    EXPECT_EQ(bericht->stationen[1].station, "Tür B");
    // B's unreadable scan still counts as an admission, but gives no first scan time.
    EXPECT_EQ(bericht->stationen[1].eingelassen, 1);
    EXPECT_FALSE(bericht->stationen[1].ersterScan.has_value());
    ASSERT_EQ(bericht->konflikte.size(), 1u);
    EXPECT_EQ(bericht->konflikte[0].nummer, "karte 4");
}

// The station's start of a shared check: only with a connection, never with
// a password from the settings, the operator told when the server is away.
TEST_F(Gemeinsam, DieStationStartetNurWasEingestelltIst) {
    test::FakeBediener bediener;
    Stationsverbund dienst(bediener);
    const Veranstaltung v = test::TestVeranstaltung();
    Kontrolle k = test::TestKontrolle(v);
    k.ProtokollPfad = ordner.pfad("Station.000");
    Einstellungen e;
    // With no connection set nothing is started and no report made.
    EXPECT_EQ(dienst.Starten(e, v, k), nullptr);
    EXPECT_EQ(dienst.Bericht(e, v, k), std::nullopt);

    // A password in the connection string is refused, and the operator is told once.
    e.GemeinsamVerbindung = verbindung + " password=geheim";
    EXPECT_EQ(dienst.Starten(e, v, k), nullptr);
    ASSERT_EQ(bediener.meldungen.size(), 1u);
    EXPECT_TRUE(bediener.meldungen[0].text.starts_with(PasswortGehoertNichtHinein));
    EXPECT_EQ(dienst.Bericht(e, v, k), std::nullopt);

    e.GemeinsamVerbindung = verbindung;
    e.GemeinsamStation = "Kasse 3";
    e.GemeinsamStationsKennung = "5f0c-kasse";
    // With connection, name and identity set, the station starts, and nothing more is said to the
    // operator.
    Verbund* verbund = dienst.Starten(e, v, k);
    ASSERT_NE(verbund, nullptr);
    EXPECT_EQ(bediener.meldungen.size(), 1u);
    ASSERT_TRUE(test::WartenBis([&] { return !verbund->Offline(); }, 10s));
    EXPECT_EQ(verbund->PlatzBeanspruchen(4, "karte 4"), Verbundantwort::Erteilt);
    verbund->ScanMelden("karte 4", "Karte gültig", 0);
    dienst.Beenden(); // the log line reaches the server before the connection closes
    // The scan row carries the identity from the settings, not one derived from the name.
    EXPECT_EQ(sql("SELECT station_kennung || ' ' || station || ' ' || nummer FROM gatewardensoft.scan"),
              "5f0c-kasse Kasse 3 karte 4");
    // Renamed, the station still holds its seat: its exit frees it.
    e.GemeinsamStation = "Kasse Ost";
    // Renamed, the station keeps its identity, so it may free its seat; claimed again, the row
    // shows the new name.
    verbund = dienst.Starten(e, v, k);
    ASSERT_TRUE(test::WartenBis([&] { return !verbund->Offline(); }, 10s));
    EXPECT_EQ(verbund->PlatzFreigeben(4, "karte 4"), Verbundantwort::Erteilt);
    EXPECT_EQ(verbund->PlatzBeanspruchen(4, "karte 4"), Verbundantwort::Erteilt);
    dienst.Beenden();
    EXPECT_EQ(sql("SELECT station_kennung || ' ' || station FROM gatewardensoft.platz"), "5f0c-kasse Kasse Ost");
    const auto bericht = dienst.Bericht(e, v, k);
    ASSERT_TRUE(bericht);
    ASSERT_EQ(bericht->stationen.size(), 1u);
    // The report counts that one seat as inside.
    EXPECT_EQ(bericht->stationen[0].drin, 1);

    // A server out of reach: said once, and the station checks alone.
    e.GemeinsamVerbindung = verbindung.substr(0, verbindung.find(" port=")) + " port=1 dbname=gw";
    verbund = dienst.Starten(e, v, k);
    ASSERT_NE(verbund, nullptr);
    EXPECT_EQ(verbund->PlatzBeanspruchen(5, "karte 5"), Verbundantwort::Offline);
    std::string gesagt;
    // The reason is said once; a second fetch finds nothing new.
    EXPECT_TRUE(test::WartenBis([&] { return !(gesagt = verbund->MeldungAbholen()).empty(); }, 5s));
    EXPECT_TRUE(gesagt.starts_with("Keine Verbindung zur gemeinsamen Kontrolle.")) << gesagt;
    EXPECT_EQ(verbund->MeldungAbholen(), "");
    dienst.Beenden();
}

TEST_F(Gemeinsam, AbgelehnteAnmeldungWirdKlarBenannt) {
    // The connection without its database part, used to build the cases for the user "kasse",
    // which gets every right on the test database.
    const std::string ordnerVerbindung = verbindung.substr(0, verbindung.find(" dbname="));
    const std::string kasse = ordnerVerbindung + " dbname=" + datenbank + " user=kasse";
    sql("GRANT ALL ON DATABASE " + datenbank + " TO kasse");
    ::setenv("PGPASSFILE", ordner.pfad("keine-pgpass").c_str(), 1);
    const struct {
        const char* name;
        std::string verbindung;
        const char* passwort; // PGPASSWORD, or none
        std::string grund;
    } faelle[] = {
        {"kein Passwort", kasse, nullptr,
         "Der Server verlangt ein Passwort, es ist aber keines hinterlegt. Tragen Sie es in die "
         "Passwortdatei "
         "~/.pgpass ein oder setzen Sie die Umgebungsvariable PGPASSWORD."},
        {"falsches Passwort", kasse, "falsch",
         "Die Anmeldung wurde abgelehnt: Benutzername oder Passwort ist falsch."},
        {"unbekannter Rechner", "host=gibt-es-nicht.invalid dbname=gw", nullptr,
         "Der Rechnername \"gibt-es-nicht.invalid\" kann nicht aufgelöst werden (unbekannt, oder kein "
         "Namensdienst erreichbar)."},
        {"kein Server", ordnerVerbindung.substr(0, ordnerVerbindung.find(" port=")) + " port=1 dbname=gw",
         nullptr,
         "Der Server ist nicht erreichbar. Prüfen Sie Rechnername, Port, Datenbank und Benutzer und ob der "
         "Datenbankserver läuft."},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        if (f.passwort)
            ::setenv("PGPASSWORD", f.passwort, 1);
        else
            ::unsetenv("PGPASSWORD");
        std::string meldung;
        auto s = station("Tür A", &meldung, f.verbindung);
        ASSERT_TRUE(s);
        // The message is the heading, a blank line and the reason, then optionally the server's
        // own text, and it always ends with the sentence that the station checks alone.
        EXPECT_EQ(meldung.substr(0, meldung.find("\r\n\r\nMeldung: ")),
                  "Keine Verbindung zur gemeinsamen Kontrolle.\r\n\r\n" + f.grund);
        EXPECT_TRUE(
            meldung.ends_with("\r\n\r\nDie Karten werden an dieser Station allein geprüft. Was hier "
                              "eingelassen wird, wird dem Server nachgetragen, sobald er erreichbar ist."));
        EXPECT_TRUE(s->Offline());
        EXPECT_EQ(s->PlatzBeanspruchen(1, "karte 1"), Verbundantwort::Offline);
        // The setup's test of the connection says the same.
        const auto test = VerbindungTesten(f.verbindung, 300ms);
        ASSERT_TRUE(test);
        EXPECT_TRUE(test->starts_with(f.grund)) << *test;
    }
    // With the right password from the environment.
    ::setenv("PGPASSWORD", "geheim", 1);
    auto s = station("Tür A", nullptr, kasse);
    EXPECT_EQ(s->PlatzBeanspruchen(1, "karte 1"), Verbundantwort::Erteilt);
    EXPECT_EQ(VerbindungTesten(kasse, 300ms), std::nullopt);
    ::unsetenv("PGPASSWORD");
    ::unsetenv("PGPASSFILE");
}

TEST_F(Gemeinsam, FremdeTexteBleibenDaten) {
    // Quotes, semicolons, SQL words, a dollar sign, a backslash and an invalid byte must be stored
    // as written, and none of them may act as a command.
    kontrolle.veranstaltung = "Gala'); DROP TABLE gatewardensoft.platz; --";
    kontrolle.auffuehrung = "$1 \\x00 ; DELETE FROM gatewardensoft.kontrolle";
    const std::string station_ = "Tür'; TRUNCATE gatewardensoft.scan; --";
    const std::string nummer = "1'); DROP SCHEMA gatewardensoft CASCADE; --\xFF";
    auto a = station(station_);
    EXPECT_EQ(a->PlatzBeanspruchen(3, nummer), Verbundantwort::Erteilt);
    a->ScanMelden(nummer, "Karte gültig", 0);
    ASSERT_TRUE(a->Abgleichen(5s));
    // What is read back keeps every character, except that the invalid byte is replaced.
    const std::string gelesen = "1'); DROP SCHEMA gatewardensoft CASCADE; --\xEF\xBF\xBD";
    EXPECT_EQ(zeilen("SELECT veranstaltung, auffuehrung FROM gatewardensoft.kontrolle"),
              (test::Testdatenbank::Zeilen{{kontrolle.veranstaltung, kontrolle.auffuehrung}}));
    EXPECT_EQ(zeilen("SELECT station, nummer FROM gatewardensoft.platz"),
              (test::Testdatenbank::Zeilen{{station_, gelesen}}));
    EXPECT_EQ(zeilen("SELECT station, nummer FROM gatewardensoft.scan"),
              (test::Testdatenbank::Zeilen{{station_, gelesen}}));
}

} // namespace
} // namespace gw::verbund
