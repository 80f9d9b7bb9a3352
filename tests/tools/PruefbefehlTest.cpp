// gatewardensoft-tool check and protocol, run as real processes against a
// real event file: the verdict lines, resuming, sample cards, unreadable
// protocols, the lock between two processes, and a check killed mid-stream.
#include "Kindprozess.h"
#include "core/Datum.h"
#include "core/Ticketnummer.h"
#include "tests/protocol/Protokollhilfen.h"
#include "tools/Demoveranstaltung.h"
#include "tools/Ticketerzeugung.h"
#include "tools/Veranstaltungsdatei.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

namespace gw {
namespace {

using test::Ausfuehren;
using test::Lauf;

const std::string Werkzeug = GW_WERKZEUG;

// The station's reason when access to the protocol is denied, shared by the lock test for both
// commands.
const std::string Zugriff =
    "da der Zugriff auf die Protokoll-Datei verweigert wurde! Stellen Sie sicher, dass Sie "
    "für dieses Verzeichnis Schreibrechte haben und niemand anderes die Datei momentan "
    "benutzt.";

class Pruefbefehl : public ::testing::Test {
protected:
    test::Arbeitsordner ordner;
    Veranstaltung v = DemoVeranstaltung(Systemuhr().jetzt());
    std::string gwd = ordner.datei("Demo.gwd");
    // The protocol beside Demo.gwd for performance 0; the protocol command reports it as path.
    std::string protokoll = ordner.datei("Demo.000");

    void SetUp() override { ASSERT_TRUE(VeranstaltungsdateiSchreiben(v, "5.09", gwd)); }

    std::string karte(std::int32_t platz, int k = 0, int p = 0) const {
        // Dereferences the optional, so the seat must be codable with those keys; k and p pick the
        // key pair through v.schluessel.
        return *TicketnummerErzeugen(k, platz, v.schluessel(k, 0, p), v.schluessel(k, 1, p));
    }
    std::vector<std::string> aufruf(std::vector<std::string> optionen,
                                    const std::string& auffuehrung = "0") const {
        std::vector<std::string> a{Werkzeug, "check", gwd, auffuehrung};
        a.insert(a.end(), optionen.begin(), optionen.end());
        return a;
    }
    Lauf pruefen(const std::string& eingabe, std::vector<std::string> optionen = {}) const {
        return Ausfuehren(aufruf(std::move(optionen)), eingabe);
    }
    Lauf protokollLauf() const { return Ausfuehren({Werkzeug, "protocol", gwd, "0"}); }
    // The tool's line when the command cannot read the protocol, for the station's reason.
    std::string unlesbar(const std::string& befehl, const std::string& grund) const {
        return "gatewardensoft-tool " + befehl + ": " + protokoll +
               ": Die Protokoll-Datei kann nicht gelesen werden, " + grund + "\n";
    }
    // Uses EXPECT rather than ASSERT, which needs a void function; parse throws if the tool
    // printed no JSON.
    nlohmann::json protokollJson() const {
        const Lauf l = protokollLauf();
        EXPECT_EQ(l.rc, 0) << l.fehler;
        return nlohmann::json::parse(l.aus);
    }
};

TEST_F(Pruefbefehl, JedeZeileGibtIhrUrteil) {
    const std::string a = karte(5), b = karte(130, 2);
    // Traced: a is valid; a again, sent with CRLF, is a repeat, so the CR is dropped; 123 is too
    // short; b is in block 1, not among 0 and 3, so it is a wrong entrance; fourteen zeros are
    // invalid; the empty line is too short; seat 250 is valid. Each answer is verdict, detail and
    // code, separated by tabs.
    const Lauf l =
        pruefen(a + "\n" + a + "\r\n123\n" + b + "\n00000000000000\n\n" + karte(250, 3), {"--blocks", "0,3"});
    EXPECT_EQ(l.rc, 0) << l.fehler;
    EXPECT_EQ(l.aus,
              "Karte gültig\t\t1\n"
              "Karte bereits gescannt!\t\t0\n"
              "Zahl ist nicht 14stellig\t\t0\n"
              "Falscher Eingang!\tParkett [Eingang Süd]\t2\n"
              "Karte ungültig!\tSie brauchen die Billetmachine Barcode-Edititon, um Tickets mit Barcodes zu "
              "drucken.\t0\n"
              "Zahl ist nicht 14stellig\t\t0\n"
              "Karte gültig\t\t1\n");
    EXPECT_TRUE(test::Schreibgeschuetzt(protokoll));

    const auto j = protokollJson();
    EXPECT_EQ(j["path"], protokoll);
    // Seven lines give two valid, one repeat and two invalid, so two of the five rejections count
    // toward none of these.
    EXPECT_EQ(j["valid"], 2);
    EXPECT_EQ(j["invalid"], 2);
    EXPECT_EQ(j["multiple"], 1);
    // One entry per block, six in the demo event; only 0 and 3 from --blocks are true.
    EXPECT_EQ(j["blocks"], nlohmann::json({true, false, false, true, false, false}));
    EXPECT_EQ(j["seatsIn"], nlohmann::json({5, 250}));
    // start comes from the clock as a day count, and end is not before it.
    EXPECT_GT(j["start"].get<double>(), 40000);
    EXPECT_GE(j["end"].get<double>(), j["start"].get<double>());
    // Reading the protocol leaves it write-protected.
    EXPECT_TRUE(test::Schreibgeschuetzt(protokoll));
}

TEST_F(Pruefbefehl, FortsetzenImAusgangUndMitNeuenBloecken) {
    const std::string a = karte(5), b = karte(130);
    // Admits a in block 0; the later runs resume this protocol.
    ASSERT_EQ(pruefen(a + "\n", {"--blocks", "0"}).rc, 0);
    // In exit mode a is taken out, so the second a finds it not in.
    EXPECT_EQ(
        pruefen(a + "\n" + a + "\n", {"--exit"}).aus,
        "Karte ausgetragen\tDie Karten wurde ausgetragen und kann erneut benutzt werden.\t1\n"
        "Karte war nicht gescannt!\tAchtung! Sie sind im Ausgang-Modus, d.h. die gescannten Karten werden "
        "ausgetragen und können erneut benutzt werden!\t0\n");
    // Without --blocks the resumed check keeps only block 0, so b in block 1 is still a wrong
    // entrance.
    EXPECT_EQ(pruefen(b + "\n").aus, "Falscher Eingang!\tParkett [Eingang Süd]\t2\n");
    // --blocks 1 replaces the admitted set: b gets in, and a, though out again, now meets a
    // refused block.
    EXPECT_EQ(pruefen(b + "\n" + a + "\n", {"--blocks", "1"}).aus,
              "Karte gültig\t\t1\nFalscher Eingang!\tParkett [Eingang Nord]\t2\n");
    const auto j = protokollJson();
    EXPECT_EQ(j["blocks"], nlohmann::json({false, true, false, false, false, false}));
    EXPECT_EQ(j["seatsIn"], nlohmann::json({130}));
    // Two admissions were answered over the runs, yet valid matches the one seat that is in.
    EXPECT_EQ(j["valid"], 1);
}

TEST_F(Pruefbefehl, MusterkartenOhneProtokoll) {
    // A card made with the sample keys is readable, a genuine card is no sample, and fourteen
    // zeros are invalid.
    const Lauf l = pruefen(*TicketnummerErzeugen(8, 3, Musterschluessel1, Musterschluessel2) + "\n" +
                               karte(5) + "\n00000000000000\n",
                           {"--sample"});
    EXPECT_EQ(l.rc, 0) << l.fehler;
    EXPECT_EQ(l.aus, "Musterkarte lesbar\t\t1\nFehler! Keine Musterkarte?\t\t0\nKarte ungültig!\t\t0\n");
    EXPECT_FALSE(std::filesystem::exists(protokoll));
}

TEST_F(Pruefbefehl, FalscheAufrufe) {
    // Block 9 is beyond six blocks, --blocks lacks its value, --eingang is unknown and performance
    // 2 does not exist; each exits 2 without creating a protocol.
    EXPECT_EQ(pruefen("", {"--blocks", "0,9"}).rc, 2);
    EXPECT_EQ(pruefen("", {"--blocks"}).rc, 2);
    EXPECT_EQ(pruefen("", {"--eingang"}).rc, 2);
    EXPECT_EQ(Ausfuehren(aufruf({}, "2")).rc, 2);
    EXPECT_FALSE(std::filesystem::exists(protokoll));
}

TEST_F(Pruefbefehl, UnlesbaresProtokollBleibtUnberuehrt) {
    // A header followed by 200 zero bytes, which the station reports as a newer format; the second
    // case is five bytes that are no protocol at all.
    std::string neuer = "GatewardensoftV2.00" + std::string(200, '\0');
    const struct {
        test::Bytes inhalt;
        std::string grund;
    } faelle[] = {
        {test::Bytes(neuer.begin(), neuer.end()),
         "da die Protokoll-Datei nur von einer neuere Gatewardensoft-Version geöffnet werden kann. "
         "Installieren Sie "
         "die neuste Gatewardensoft-Version von https://www.billetmachine.example."},
        {test::Bytes{'k', 'e', 'i', 'n', 'e'}, "da die Protokoll-Datei keine Gatewardensoft-Datei ist!"},
    };
    for (const auto& f : faelle) {
        std::filesystem::remove(protokoll);
        test::DateiSchreiben(protokoll, f.inhalt);
        // With the write bits off, the checks below show that neither command rewrites the file or
        // gives it write access back.
        std::filesystem::permissions(protokoll,
                                     std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
        for (const auto& [befehl, l] :
             {std::pair{"check", pruefen(karte(5) + "\n")}, std::pair{"protocol", protokollLauf()}}) {
            EXPECT_EQ(l.rc, 1);
            EXPECT_EQ(l.aus, "");
            EXPECT_EQ(l.fehler, unlesbar(befehl, f.grund));
            EXPECT_EQ(test::DateiBytes(protokoll), f.inhalt);
            EXPECT_TRUE(test::Schreibgeschuetzt(protokoll));
        }
    }
    // With no file at all, protocol reports the performance as not yet checked.
    std::filesystem::remove(protokoll);
    const Lauf l = protokollLauf();
    EXPECT_EQ(l.rc, 1);
    EXPECT_EQ(l.fehler, "gatewardensoft-tool protocol: " + protokoll +
                            ": Aufführung 0 ist noch nicht kontrolliert worden (keine Protokoll-Datei)\n");
}

TEST_F(Pruefbefehl, EinLaufenderCheckSperrtDasProtokoll) {
    test::Kindprozess station(aufruf({}));
    ASSERT_TRUE(station.schreiben(karte(5) + "\n"));
    // Waiting for the answer makes sure the station has processed a scan before the others try.
    ASSERT_EQ(station.zeileLesen(), "Karte gültig\t\t1");

    // While the station runs, a reader and a second check are both refused with the access reason,
    // and the check prints nothing.
    const Lauf lesen = protokollLauf();
    EXPECT_EQ(lesen.rc, 1);
    EXPECT_EQ(lesen.fehler, unlesbar("protocol", Zugriff));
    const Lauf zweite = pruefen(karte(6) + "\n");
    EXPECT_EQ(zweite.rc, 1);
    EXPECT_EQ(zweite.fehler, unlesbar("check", Zugriff));
    EXPECT_EQ(zweite.aus, "");

    station.eingabeSchliessen();
    // Closing stdin ends the station normally; its scan of seat 5 is then in the protocol.
    EXPECT_EQ(station.warten(), 0);
    EXPECT_EQ(protokollJson()["seatsIn"], nlohmann::json({5}));
}

// A station killed at any moment keeps every scan it had answered; only the
// scan in flight may be lost.
TEST_F(Pruefbefehl, EinGetoeteterCheckVerliertHoechstensDenLaufendenScan) {
    std::set<int> drin;     // answered admissions minus answered exits
    std::set<int> unsicher; // seats of the scans in flight when a station died
    int naechster = 0;
    const struct {
        bool ausgang;
        int beantwortet; // scans answered before the kill
    } runden[] = {{false, 9}, {false, 1}, {false, 14}, {true, 5}, {false, 0}, {false, 7}};
    for (const auto& runde : runden) {
        test::Kindprozess station(
            aufruf(runde.ausgang ? std::vector<std::string>{"--exit"} : std::vector<std::string>{}));
        for (int i = 0; i < runde.beantwortet; ++i) {
            // In the exit round the cards of the seats that are in leave again.
            const int platz = runde.ausgang ? *drin.begin() : naechster++;
            ASSERT_TRUE(station.schreiben(karte(platz) + "\n"));
            const auto antwort = station.zeileLesen();
            ASSERT_TRUE(antwort) << station.fehlerausgabe();
            if (runde.ausgang) {
                ASSERT_EQ(
                    *antwort,
                    "Karte ausgetragen\tDie Karten wurde ausgetragen und kann erneut benutzt werden.\t1");
                drin.erase(platz);
            } else {
                ASSERT_EQ(*antwort, "Karte gültig\t\t1");
                drin.insert(platz);
            }
        }
        // Three more scans are sent; the station dies while working on them.
        for (int i = 0; i < 3; ++i) {
            const int platz = runde.ausgang ? *drin.begin() : naechster++;
            // An in-flight scan may or may not have reached the protocol, so its seat moves from
            // drin to unsicher: after an entry scan it may be in, and after an exit scan it may
            // still be in.
            drin.erase(platz);
            unsicher.insert(platz);
            station.schreiben(karte(platz) + "\n");
        }
        station.toeten();
        EXPECT_EQ(station.warten(), 128 + SIGKILL);

        const auto j = protokollJson();
        const auto seatsIn = j["seatsIn"].get<std::set<int>>();
        // No answered seat may be missing, and no seat may appear that was neither answered nor in
        // flight.
        for (int platz : drin)
            EXPECT_TRUE(seatsIn.count(platz)) << "seat " << platz << " lost";
        for (int platz : seatsIn)
            EXPECT_TRUE(drin.count(platz) || unsicher.count(platz)) << "seat " << platz << " appeared";
        // valid lies between the seats surely in and those seats plus every in-flight seat.
        EXPECT_GE(j["valid"].get<int>(), static_cast<int>(drin.size()));
        EXPECT_LE(j["valid"].get<int>(), static_cast<int>(drin.size() + unsicher.size()));
    }
    // The door stays shut for every card that was let in.
    std::string eingabe;
    // A fresh check must see every seat surely in as already scanned, so no answered admission was
    // lost to a kill.
    for (int platz : drin)
        eingabe += karte(platz) + "\n";
    const Lauf l = pruefen(eingabe);
    std::string erwartet;
    for (std::size_t i = 0; i < drin.size(); ++i)
        erwartet += "Karte bereits gescannt!\t\t0\n";
    EXPECT_EQ(l.aus, erwartet);
}

} // namespace
} // namespace gw
