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
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/mount.h>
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

// A claim the server took without waiting for its disk is not lost in a
// crash of the server before anything confirmed it: the station sends it
// again once it is back, and the other door refuses the card.
TEST_F(GemeinsamerCheck, EinAbsturzDesServersVerliertKeinenPlatz) {
    Kindprozess nord(aufruf(tueren[0]));
    ASSERT_TRUE(nord.schreiben(karte(70) + "\n"));
    ASSERT_EQ(nord.zeileLesen(), Gueltig);
    // The station's background connection: the one that did not claim the seat.
    std::string hintergrund;
    ASSERT_TRUE(test::WartenBis(
        [&] {
            hintergrund = sql("SELECT string_agg(pid::text, ',') FROM pg_stat_activity WHERE application_name = "
                              "'gatewardensoft' AND datname = current_database() AND query <> '' "
                              "AND query NOT LIKE 'INSERT INTO gatewardensoft.platz%'");
            return !hintergrund.empty() && hintergrund.find(',') == std::string::npos;
        },
        5s));
    // Nothing may write the server's log to its disk from here on: neither
    // the background's waiting commits nor the server's own writers.
    for (const auto& zeile : zeilen("SELECT pid FROM pg_stat_activity WHERE backend_type IN "
                                    "('walwriter', 'background writer', 'checkpointer')"))
        ::kill(std::stoi(*zeile[0]), SIGSTOP);
    ::kill(std::stoi(hintergrund), SIGSTOP);
    for (int platz : {71, 72, 73, 74}) {
        ASSERT_TRUE(nord.schreiben(karte(platz) + "\n"));
        ASSERT_EQ(nord.zeileLesen(), Gueltig);
    }
    test::Server().abstuerzen();
    ASSERT_TRUE(test::Server().starten()) << test::Server().fehler;

    EXPECT_TRUE(test::WartenBis([&] { return drin() == "70 Nord,71 Nord,72 Nord,73 Nord,74 Nord"; }, 15s))
        << drin();
    nord.eingabeSchliessen();
    EXPECT_EQ(nord.warten(), 0);
    std::string eingabe;
    for (int platz : {71, 72, 73, 74})
        eingabe += karte(platz) + "\n";
    EXPECT_EQ(Ausfuehren(aufruf(tueren[1]), eingabe).aus, Gescannt + "\n" + Gescannt + "\n" + Gescannt + "\n" +
                                                                Gescannt + "\n");
    EXPECT_EQ(sql("SELECT count(*) FROM gatewardensoft.konflikt"), "0");
}

// A small file system of its own, filled to the last byte (needs root).
class VolleDisk {
public:
    explicit VolleDisk(const std::string& ordner) : ordner_(ordner) {
        eingehaengt_ = ::mount("tmpfs", ordner.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    ~VolleDisk() {
        if (eingehaengt_)
            ::umount2(ordner_.c_str(), MNT_DETACH);
    }
    bool eingehaengt() const { return eingehaengt_; }
    void fuellen() const {
        std::ofstream f(ordner_ + "/fuellung", std::ios::binary);
        const std::string block(4096, '\0');
        while (f.write(block.data(), static_cast<std::streamsize>(block.size())) && f.flush()) {
        }
    }

private:
    std::string ordner_;
    bool eingehaengt_ = false;
};

TEST_F(GemeinsamerCheck, EineVolleDiskLaesstKeineKarteStillHinein) {
    if (::getuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    VolleDisk disk(tueren[0].ordner);
    ASSERT_TRUE(disk.eingehaengt());
    ASSERT_TRUE(VeranstaltungsdateiSchreiben(v, "5.09", tueren[0].gwd));
    Kindprozess nord(aufruf(tueren[0]));
    ASSERT_TRUE(nord.schreiben(karte(1) + "\n"));
    ASSERT_EQ(nord.zeileLesen(), Gueltig);

    test::Server().stoppen();
    disk.fuellen();
    std::map<int, bool> hierHinein;
    for (int platz = 2; platz < 42; ++platz) {
        ASSERT_TRUE(nord.schreiben(karte(platz) + "\n"));
        const auto zeile = nord.zeileLesen();
        ASSERT_TRUE(zeile);
        hierHinein[platz] = *zeile == Gueltig;
        if (!hierHinein[platz]) {
            EXPECT_EQ(*zeile, "Karte ungültig!\t\t0");
        }
    }
    ASSERT_TRUE(test::Server().starten()) << test::Server().fehler;
    nord.eingabeSchliessen();
    EXPECT_EQ(nord.warten(), 0);
    const std::string fehler = nord.fehlerausgabe();
    EXPECT_NE(fehler.find("Schwerer Fehler! Der Platz kann nicht in die Warteschlange der gemeinsamen "
                          "Kontrolle gespeichert werden: " +
                          tueren[0].gwd.substr(0, tueren[0].gwd.size() - 4) + ".000.warteschlange"),
              std::string::npos)
        << fehler;

    // Every card let in at the north door is refused at the south door.
    std::string eingabe;
    for (int platz = 2; platz < 42; ++platz)
        eingabe += karte(platz) + "\n";
    const Lauf sued = Ausfuehren(aufruf(tueren[1]), eingabe);
    std::istringstream zeilen(sued.aus);
    int abgewiesen = 0;
    for (int platz = 2; platz < 42; ++platz) {
        std::string zeile;
        ASSERT_TRUE(std::getline(zeilen, zeile));
        if (hierHinein[platz]) {
            EXPECT_EQ(zeile, Gescannt) << "seat " << platz;
        }
        abgewiesen += hierHinein[platz] ? 0 : 1;
    }
    EXPECT_GT(abgewiesen, 0); // the disk did fill up
}

// The queue in the first layout (88 bytes of header), which every version
// reads: the records stay, the queue's own number goes.
std::string imErstenFormat(const std::string& pfad) {
    std::ifstream ein(pfad, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(ein), {}};
    if (bytes.size() >= 96 && bytes.compare(0, 16, "GWWarteschlange2") == 0) {
        bytes.erase(88, 8);
        bytes[15] = '1';
        std::uint64_t erledigt = 0;
        for (int i = 7; i >= 0; --i)
            erledigt = (erledigt << 8) | static_cast<unsigned char>(bytes[16 + static_cast<std::size_t>(i)]);
        erledigt = erledigt >= 96 ? erledigt - 8 : 88;
        for (std::size_t i = 0; i < 8; ++i)
            bytes[16 + i] = static_cast<char>((erledigt >> (8 * i)) & 0xFF);
    }
    return bytes;
}

void schreiben(const std::string& pfad, const std::string& bytes) {
    std::ofstream(pfad, std::ios::binary | std::ios::trunc) << bytes;
}

std::string warteschlangeVon(const std::string& gwd) {
    return gwd.substr(0, gwd.size() - 4) + ".000.warteschlange";
}

// One flipped byte in the first record of a queue costs that record only:
// the other door refuses what came in behind it.
TEST_F(GemeinsamerCheck, EinKaputtesByteInDerWarteschlangeKostetNurSeinenSatz) {
    test::Server().stoppen();
    {
        Kindprozess nord(aufruf(tueren[0]));
        for (int platz : {30, 31, 32, 33}) {
            ASSERT_TRUE(nord.schreiben(karte(platz) + "\n"));
            ASSERT_EQ(nord.zeileLesen(), Gueltig);
        }
        nord.toeten();
        nord.warten();
    }
    const std::string schlange = warteschlangeVon(tueren[0].gwd);
    std::string bytes = imErstenFormat(schlange);
    bytes[88 + 20] ^= 0x10; // inside the first record: the claim of seat 30
    schreiben(schlange, bytes);
    ASSERT_TRUE(test::Server().starten()) << test::Server().fehler;

    const Lauf nord = Ausfuehren(aufruf(tueren[0]), "");
    EXPECT_EQ(nord.rc, 0);
    EXPECT_NE(nord.fehler.find("Die Warteschlange der gemeinsamen Kontrolle ist beschädigt: "), std::string::npos)
        << nord.fehler;
    EXPECT_NE(nord.fehler.find("Die Datei, wie sie vorgefunden wurde, liegt unter: " + schlange + ".beschaedigt"),
              std::string::npos)
        << nord.fehler;
    EXPECT_EQ(drin(), "31 Nord,32 Nord,33 Nord");
    const Lauf sued = Ausfuehren(aufruf(tueren[1]), karte(31) + "\n" + karte(32) + "\n" + karte(33) + "\n");
    EXPECT_EQ(sued.aus, Gescannt + "\n" + Gescannt + "\n" + Gescannt + "\n");
}

// A queue far larger than any can grow (40 GB, sparse) is put aside unread:
// the station starts, checks, and says so.
TEST_F(GemeinsamerCheck, EineRiesigeWarteschlangeHaeltDieStationNichtAuf) {
    ASSERT_EQ(Ausfuehren(aufruf(tueren[0]), karte(40) + "\n").aus, Gueltig + "\n");
    const std::string schlange = warteschlangeVon(tueren[0].gwd);
    schreiben(schlange, imErstenFormat(schlange));
    std::filesystem::resize_file(schlange, std::uintmax_t{40} << 30);
    const Lauf l = Ausfuehren(aufruf(tueren[0]), karte(41) + "\n");
    EXPECT_EQ(l.rc, 0);
    EXPECT_EQ(l.aus, Gueltig + "\n");
    EXPECT_NE(l.fehler.find("Sie ist größer, als eine Warteschlange werden kann."), std::string::npos) << l.fehler;
    EXPECT_EQ(std::filesystem::file_size(schlange + ".zu-gross"), std::uintmax_t{40} << 30);
    EXPECT_EQ(drin(), "40 Nord,41 Nord");
}

// Two running stations presenting one identity (a computer copied from
// another, one name given twice) are not one station: the second is refused,
// checks alone and takes nothing of the first's seats; given an identity of
// its own, it sends what it decided, and a seat let in at both is a conflict.
TEST_F(GemeinsamerCheck, ZweiStationenMitEinemNamenSindNichtEine) {
    Kindprozess nord(aufruf(tueren[0]));
    ASSERT_TRUE(nord.schreiben(karte(50) + "\n"));
    ASSERT_EQ(nord.zeileLesen(), Gueltig);

    Tuer kopie = tueren[1];
    kopie.name = "Nord";
    {
        Kindprozess zweite(aufruf(kopie));
        ASSERT_TRUE(zweite.schreiben(karte(50) + "\n" + karte(51) + "\n"));
        EXPECT_EQ(zweite.zeileLesen(), Gueltig); // decided alone
        EXPECT_EQ(zweite.zeileLesen(), Gueltig);
        zweite.eingabeSchliessen();
        EXPECT_EQ(zweite.warten(), 0);
        EXPECT_NE(zweite.fehlerausgabe().find(
                      "Diese Station wird von der gemeinsamen Kontrolle abgewiesen: Eine andere Station nimmt mit "
                      "derselben Kennung teil (Station \"Nord\", Kennung name:Nord)."),
                  std::string::npos);
    }
    ASSERT_TRUE(nord.schreiben(karte(52) + "\n"));
    EXPECT_EQ(nord.zeileLesen(), Gueltig);
    nord.eingabeSchliessen();
    EXPECT_EQ(nord.warten(), 0);
    const std::string inhaber = "SELECT string_agg(platz || ' ' || station_kennung, ',' ORDER BY platz) "
                                "FROM gatewardensoft.platz";
    EXPECT_EQ(sql(inhaber), "50 name:Nord,52 name:Nord");

    const Lauf eigene = Ausfuehren(aufruf(kopie, {"--station-id", "tuer-sued"}), "");
    EXPECT_EQ(eigene.rc, 0);
    EXPECT_EQ(eigene.fehler, "");
    EXPECT_EQ(sql(inhaber), "50 name:Nord,51 tuer-sued,52 name:Nord");
    EXPECT_EQ(sql("SELECT platz || ' ' || kennung_inhaber || ' ' || kennung_nachtrag FROM gatewardensoft.konflikt"),
              "50 name:Nord tuer-sued");
}

// The identity decides whose a seat is; the name is its label.
TEST_F(GemeinsamerCheck, EineUmbenannteStationBehaeltIhrePlaetze) {
    const std::vector<std::string> kennung{"--station-id", "tuer-1"};
    EXPECT_EQ(Ausfuehren(aufruf(tueren[0], kennung), karte(60) + "\n" + karte(61) + "\n").aus,
              Gueltig + "\n" + Gueltig + "\n");
    Tuer umbenannt = tueren[0];
    umbenannt.name = "Nordost";
    std::vector<std::string> ausgang = kennung;
    ausgang.push_back("--exit");
    EXPECT_EQ(Ausfuehren(aufruf(umbenannt, ausgang), karte(60) + "\n").aus,
              "Karte ausgetragen\tDie Karten wurde ausgetragen und kann erneut benutzt werden.\t1\n");
    EXPECT_EQ(drin(), "61 Nordost");
    EXPECT_EQ(Ausfuehren(aufruf(umbenannt, kennung), karte(60) + "\n").aus, Gueltig + "\n");
    EXPECT_EQ(drin(), "60 Nordost,61 Nordost");
}

// A name server that never answers holds up neither the start, nor the
// first scan, nor the end, nor the report: the station checks alone.
TEST_F(GemeinsamerCheck, EinNamensdienstDerNichtAntwortetHaeltNichtsAuf) {
    if (::getuid() != 0)
        GTEST_SKIP() << "a network of its own needs root";
    using Uhr = std::chrono::steady_clock;
    const std::string ohne = GW_OHNE_NAMENSDIENST;
    // The test server's socket folder, named by a host name only a name server could know.
    const std::string saal = "host=datenbank.gatewardensoft.test dbname=" + datenbank;
    auto beginn = Uhr::now();
    Kindprozess nord({ohne, Werkzeug, "check", tueren[0].gwd, "0", "--shared", saal, "--station", "Nord"});
    ASSERT_TRUE(nord.schreiben(karte(80) + "\n"));
    EXPECT_EQ(nord.zeileLesen(), Gueltig);
    EXPECT_LT(Uhr::now() - beginn, 2s);
    ASSERT_TRUE(nord.schreiben(karte(81) + "\n"));
    EXPECT_EQ(nord.zeileLesen(), Gueltig);
    nord.eingabeSchliessen();
    EXPECT_EQ(nord.warten(), 0);
    EXPECT_LT(Uhr::now() - beginn, 6s); // the end waits 3 s at most for the server
    EXPECT_NE(nord.fehlerausgabe().find("Noch nicht alles ist beim Server der gemeinsamen Kontrolle angekommen"),
              std::string::npos);
#ifdef GW_BERICHT
    beginn = Uhr::now();
    const Lauf bericht = Ausfuehren({ohne, Werkzeug, "report", tueren[0].gwd, "0", "--text", "--shared", saal});
    EXPECT_LT(Uhr::now() - beginn, 5s);
    EXPECT_NE(bericht.aus.find("Die Zahlen der Stationen k\xf6nnen nicht abgefragt werden: Der Rechnername "
                               "\"datenbank.gatewardensoft.test\" kann nicht rechtzeitig aufgel\xf6st werden"),
              std::string::npos)
        << bericht.aus << bericht.fehler;
#endif
    // Nothing reached the server; the queue keeps it for the next start.
    EXPECT_EQ(sql("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'gatewardensoft'"), "0");
}

// A queue that cannot be opened (here: a link left in its place) is said,
// with what it means: the station checks alone.
TEST_F(GemeinsamerCheck, OhneWarteschlangeSagtDieStationDassSieAlleinPrueft) {
    const std::string ziel = tueren[0].ordner + "/anderswo";
    std::filesystem::create_symlink(ziel, warteschlangeVon(tueren[0].gwd));
    const Lauf l = Ausfuehren(aufruf(tueren[0]), karte(90) + "\n");
    EXPECT_EQ(l.rc, 0);
    EXPECT_EQ(l.aus, Gueltig + "\n");
    EXPECT_EQ(l.fehler, "gatewardensoft-tool check: Die Warteschlange der gemeinsamen Kontrolle kann nicht "
                        "geöffnet werden! Datei: " +
                            warteschlangeVon(tueren[0].gwd) +
                            " Fehler: Sie ist ein symbolischer Verweis; eine Warteschlange wird nur als gewöhnliche "
                            "Datei geöffnet. Die Karten werden an dieser Station allein geprüft; die anderen Eingänge "
                            "erfahren nicht, was hier eingelassen wird.\n");
    EXPECT_FALSE(std::filesystem::exists(ziel));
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

}

// Refused before anything is checked.
TEST_F(GemeinsamerCheck, UnbrauchbareAngabenWerdenAbgewiesen) {
    const std::string passwort = "gatewardensoft-tool check: --shared: Das Passwort gehört nicht in die "
                                 "Verbindungsangabe. Tragen Sie es in die Passwortdatei ~/.pgpass ein oder setzen Sie "
                                 "die Umgebungsvariable PGPASSWORD.\n";
    const struct {
        const char* name;
        std::string verbindung;
        std::string station;
        std::string fehler;
    } faelle[] = {
        // A command line is visible to every user of the machine.
        {"Passwort", verbindung + " password=geheim", "Nord", passwort},
        {"leeres Passwort zuletzt", verbindung + " password=geheim password=''", "Nord", passwort},
        // The name goes with every record of the queue.
        {"langer Name", verbindung, std::string(70000, 'x'),
         "gatewardensoft-tool check: Der Name der Station ist zu lang (höchstens 64 Zeichen)\n"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const Lauf l = Ausfuehren(
            {Werkzeug, "check", tueren[0].gwd, "0", "--shared", f.verbindung, "--station", f.station},
            karte(4) + "\n");
        EXPECT_EQ(l.rc, 2);
        EXPECT_EQ(l.aus, "");
        EXPECT_EQ(l.fehler, f.fehler);
    }
    EXPECT_EQ(sql("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'gatewardensoft'"), "0");
}

} // namespace
} // namespace gw
