// gatewardensoft-tool check --shared: stations as real processes, each with
// its own copy of the event file, on one server.
#include "../core/Testordner.h"
#include "../tools/Kindprozess.h"
#include "Hintergrundprozess.h"
#include "Serverumgebung.h"
#include "core/Datum.h"
#include "tools/Demoveranstaltung.h"
#include "tools/Ticketerzeugung.h"
#include "tools/Veranstaltungsdatei.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace gw {
namespace {

using namespace std::chrono_literals;
using test::Ausfuehren;
using test::Kindprozess;
using test::Lauf;

const std::string Werkzeug = GW_WERKZEUG;
const std::string Gueltig = "Karte gültig\t\t1";
const std::string Gescannt = "Karte bereits gescannt!\t\t0";

class GemeinsamerCheck : public test::MitServer {
protected:
    // Each door has its own folder with its own copy of the event file.
    struct Tuer {
        std::string name;
        std::string ordner;
        std::string gwd;
    };

    void SetUp() override {
        test::MitServer::SetUp();
        for (const char* name : {"Nord", "Süd"}) {
            const std::string ordner = wurzel.pfad(name);
            std::filesystem::create_directory(ordner);
            tueren.push_back({name, ordner, ordner + "/Gala.gwd"});
            ASSERT_TRUE(VeranstaltungsdateiSchreiben(v, "5.09", tueren.back().gwd));
        }
    }
    std::vector<std::string> aufruf(const Tuer& t, std::vector<std::string> optionen = {}) const {
        std::vector<std::string> a{Werkzeug,   "check",    t.gwd,       "0",
                                   "--shared", verbindung, "--station", t.name};
        a.insert(a.end(), optionen.begin(), optionen.end());
        return a;
    }
    std::string karte(std::int32_t platz) const {
        return *TicketnummerErzeugen(0, platz, v.schluessel(0, 0, 0), v.schluessel(0, 1, 0));
    }
    std::string drin() const {
        return sql("SELECT coalesce(string_agg(platz || ' ' || station, ',' ORDER BY platz), '') "
                   "FROM gatewardensoft.platz");
    }

    Veranstaltung v = DemoVeranstaltung(Systemuhr().jetzt());
    test::Testordner wurzel;
    std::vector<Tuer> tueren;
};

TEST_F(GemeinsamerCheck, ZweiStationenRingenUmDieselbenKarten) {
    constexpr int Karten = 200;
    std::string eingabe;
    for (int platz = 0; platz < Karten; ++platz)
        eingabe += karte(platz) + "\n";
    Kindprozess nord(aufruf(tueren[0])), sued(aufruf(tueren[1]));
    std::thread schreiber([&] {
        nord.schreiben(eingabe);
        nord.eingabeSchliessen();
    });
    sued.schreiben(eingabe);
    sued.eingabeSchliessen();
    schreiber.join();

    std::map<int, int> hinein;
    int verloren = 0;
    for (Kindprozess* station : {&nord, &sued}) {
        for (int platz = 0; platz < Karten; ++platz) {
            const auto zeile = station->zeileLesen();
            ASSERT_TRUE(zeile) << station->fehlerausgabe();
            if (*zeile == Gueltig)
                ++hinein[platz];
            else if (*zeile == Gescannt)
                ++verloren;
            else
                ADD_FAILURE() << *zeile;
        }
        EXPECT_EQ(station->fehlerausgabe(), "");
        EXPECT_EQ(station->warten(), 0);
    }
    EXPECT_EQ(hinein.size(), static_cast<std::size_t>(Karten));
    for (const auto& [platz, n] : hinein)
        EXPECT_EQ(n, 1) << "seat " << platz;
    EXPECT_EQ(verloren, Karten);
    EXPECT_EQ(sql("SELECT count(*) FROM gatewardensoft.platz"), std::to_string(Karten));
    EXPECT_EQ(sql("SELECT count(*) FROM gatewardensoft.scan"), std::to_string(2 * Karten));
    EXPECT_EQ(sql("SELECT count(*) FROM gatewardensoft.konflikt"), "0");
}

TEST_F(GemeinsamerCheck, NachDemAustragenKommtDieKarteAnDerAnderenTuerHinein) {
    const std::string k = karte(7) + "\n";
    EXPECT_EQ(Ausfuehren(aufruf(tueren[0]), k).aus, Gueltig + "\n");
    EXPECT_EQ(Ausfuehren(aufruf(tueren[1]), k).aus, Gescannt + "\n");
    EXPECT_EQ(Ausfuehren(aufruf(tueren[0], {"--exit"}), k).aus,
              "Karte ausgetragen\tDie Karten wurde ausgetragen und kann erneut benutzt werden.\t1\n");
    EXPECT_EQ(Ausfuehren(aufruf(tueren[1]), k).aus, Gueltig + "\n");
    EXPECT_EQ(drin(), "7 Süd");
}

TEST_F(GemeinsamerCheck, OhneServerWirdWeiterEingelassenUndSpaeterNachgetragen) {
    Kindprozess nord(aufruf(tueren[0])), sued(aufruf(tueren[1]));
    const auto scan = [](Kindprozess& station, int platz, const std::string& urteil,
                         const std::string& karte) {
        ASSERT_TRUE(station.schreiben(karte + "\n"));
        EXPECT_EQ(station.zeileLesen(), urteil) << "seat " << platz;
    };
    scan(nord, 1, Gueltig, karte(1));
    scan(sued, 1, Gescannt, karte(1));

    test::Server().stoppen();
    // Seat 12 comes in at both doors: a conflict.
    for (int platz : {10, 11, 12})
        scan(nord, platz, Gueltig, karte(platz));
    for (int platz : {12, 13})
        scan(sued, platz, Gueltig, karte(platz));
    // What a door let in itself stays shut there.
    scan(sued, 13, Gescannt, karte(13));
    ASSERT_TRUE(test::Server().starten()) << test::Server().fehler;

    EXPECT_TRUE(
        test::WartenBis([&] { return sql("SELECT count(*) FROM gatewardensoft.konflikt") == "1"; }, 20s));
    EXPECT_TRUE(test::WartenBis([&] { return sql("SELECT count(*) FROM gatewardensoft.scan") == "8"; }, 20s));
    const std::string ersterAmServer = drin().find("12 Nord") != std::string::npos ? "Nord" : "Süd";
    const std::string zweiter = ersterAmServer == "Nord" ? "Süd" : "Nord";
    EXPECT_EQ(drin(), "1 Nord,10 Nord,11 Nord,12 " + ersterAmServer + ",13 Süd");
    const auto konflikt =
        zeilen("SELECT platz, nummer, station_inhaber, station_nachtrag, zeit_inhaber IS NOT NULL, "
               "zeit_nachtrag IS NOT NULL FROM gatewardensoft.konflikt");
    EXPECT_EQ(konflikt, (test::Testdatenbank::Zeilen{{"12", karte(12), ersterAmServer, zweiter, "t", "t"}}));
    EXPECT_EQ(sql("SELECT count(*) FROM gatewardensoft.scan WHERE offline"), "6");

    // Back on line: the doors share again.
    scan(sued, 10, Gescannt, karte(10));
    for (Kindprozess* station : {&nord, &sued}) {
        station->eingabeSchliessen();
        EXPECT_EQ(station->warten(), 0);
    }

#ifdef GW_BERICHT
    // The report of either door names both and the conflict; without the
    // server it is the door's own.
    const Lauf bericht =
        Ausfuehren({Werkzeug, "report", tueren[1].gwd, "0", "--text", "--shared", verbindung}, "");
    ASSERT_EQ(bericht.rc, 0) << bericht.fehler;
    for (const std::string& teil :
         {std::string("\r\nGemeinsame Kontrolle\r\nBesucher im Saal (alle Stationen): 5\r\n\r\n"),
          std::string("\r\nStation Nord\r\nIm Saal: ") + (ersterAmServer == "Nord" ? "4" : "3") +
              "\r\nEingelassen: 4, ausgetragen: 0, bereits gescannt: 0\r\nScans: 4, davon offline: 3\r\n",
          std::string("\r\nStation S\xfc"
                      "d\r\n"), // the file is Windows-1252
          std::string("\r\nKonflikte (an zwei Stationen eingelassen, w\xe4"
                      "hrend eine offline war): 1\r\nKarte ") +
              karte(12) + " (Parkett [Eingang Nord]): zuerst " +
              (ersterAmServer == "Nord" ? "Nord"
                                        : "S\xfc"
                                          "d")})
        EXPECT_NE(bericht.aus.find(teil), std::string::npos) << teil << "\n" << bericht.aus;
    const Lauf allein = Ausfuehren({Werkzeug, "report", tueren[1].gwd, "0", "--text"}, "");
    EXPECT_EQ(allein.aus.find("Gemeinsame Kontrolle"), std::string::npos);
#endif
}

TEST_F(GemeinsamerCheck, EineGetoeteteStationTraegtBeimNaechstenStartNach) {
    {
        Kindprozess nord(aufruf(tueren[0]));
        ASSERT_TRUE(nord.schreiben(karte(19) + "\n"));
        ASSERT_EQ(nord.zeileLesen(), Gueltig);
        test::Server().stoppen();
        for (int platz : {20, 21}) {
            ASSERT_TRUE(nord.schreiben(karte(platz) + "\n"));
            ASSERT_EQ(nord.zeileLesen(), Gueltig);
        }
        nord.toeten();
        EXPECT_EQ(nord.warten(), 128 + SIGKILL);
    }
    ASSERT_TRUE(test::Server().starten()) << test::Server().fehler;
    EXPECT_EQ(drin(), "19 Nord");
    const Lauf l = Ausfuehren(aufruf(tueren[0]), karte(20) + "\n");
    EXPECT_EQ(l.aus, Gescannt + "\n");
    EXPECT_EQ(l.fehler, "");
    EXPECT_EQ(drin(), "19 Nord,20 Nord,21 Nord");
    EXPECT_EQ(Ausfuehren(aufruf(tueren[1]), karte(21) + "\n").aus, Gescannt + "\n");
}

TEST_F(GemeinsamerCheck, FalschesPasswortPrueftAllein) {
    sql("GRANT ALL ON DATABASE " + datenbank + " TO kasse");
    const std::string kasse = verbindung + " user=kasse";
    ::setenv("PGPASSWORD", "falsch", 1);
    std::vector<std::string> a{Werkzeug, "check", tueren[0].gwd, "0", "--shared", kasse, "--station", "Nord"};
    const Lauf l = Ausfuehren(a, karte(3) + "\n");
    ::unsetenv("PGPASSWORD");
    EXPECT_EQ(l.rc, 0);
    EXPECT_EQ(l.aus, Gueltig + "\n");
    EXPECT_TRUE(
        l.fehler.starts_with("gatewardensoft-tool check: Keine Verbindung zur gemeinsamen Kontrolle. Die Anmeldung "
                             "wurde abgelehnt: Benutzername oder Passwort ist falsch. "))
        << l.fehler;

    // A password in the connection string is refused before anything is checked.
    a[5] = verbindung + " password=geheim";
    const Lauf mitPasswort = Ausfuehren(a, karte(4) + "\n");
    EXPECT_EQ(mitPasswort.rc, 2);
    EXPECT_EQ(mitPasswort.aus, "");
    EXPECT_EQ(mitPasswort.fehler,
              "gatewardensoft-tool check: --shared: Das Passwort gehört nicht in die Verbindungsangabe. Tragen Sie es "
              "in die Passwortdatei ~/.pgpass ein oder setzen Sie die Umgebungsvariable PGPASSWORD.\n");
}

} // namespace
} // namespace gw
