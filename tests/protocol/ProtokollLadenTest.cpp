// Resuming a check: the report of each read failure, the Retry loop with its
// message, the maker's page for a newer version, the resume text, and
// removing a protocol that cannot be used.

#include "protocol/ProtokollLaden.h"

#include "FakeBediener.h"
#include "FesteDatumsformate.h"
#include "Protokollhilfen.h"
#include "core/Hersteller.h"
#include "tests/core/Testveranstaltung.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace gw {
namespace {

// The shared opening of every read-failure report. The path matches the one passed to
// LesefehlerBericht below, and each reason follows directly after "fortgesetzt werden, ".
const std::string Anfang = "Von dieser Veranstaltung wurden bereits Karten kontrolliert und die gescannten Karten in "
                           "folgender Protokoll-Datei gespeichert:\r\n/daten/Konzert.000\r\n\r\nDie Kartenkontrolle "
                           "kann nicht fortgesetzt werden, ";
// Appended only when the report offers to create a new protocol instead.
const std::string Ersetzen = "\r\n\r\nFalls Sie den Fehler nicht beheben können, können Sie eine neue Protokoll-Datei "
                             "erstellen. Achtung! Wenn Sie eine neue Protokoll-Datei erstellen können alle bisher "
                             "gescannten Karten erneut benutzt werden!";

// The reason depends on both the error and the identifier read from the file. With FalscheVersion,
// an identifier of "GatewardensoftV2.00" sends the user to the maker's page and offers no
// replacement, while any other text counts as a foreign file that may be replaced. ENODATA is
// reported as a faulty file, the same as FalscheKennnummer.
TEST(ProtokollLaden, JederLesefehlerHatSeinenGrund) {
    const struct {
        std::error_code fehler;
        const char* kennung;
        std::string grund;
        bool ersetzbar;
    } faelle[] = {
        {std::error_code(EACCES, std::system_category()), "",
         "da der Zugriff auf die Protokoll-Datei verweigert wurde!\r\nStellen Sie sicher, dass Sie für dieses "
         "Verzeichnis Schreibrechte haben und niemand anderes die Datei momentan benutzt.",
         false},
        {Protokollfehler::FalscheVersion, "GatewardensoftV2.00",
         "da die Protokoll-Datei nur von einer neuere Gatewardensoft-Version geöffnet werden kann.\r\nInstallieren Sie "
         "die neuste Gatewardensoft-Version von " + std::string(HerstellerAdresse) + ".",
         false},
        {Protokollfehler::FalscheVersion, "Liebe Besucher", "da die Protokoll-Datei keine Gatewardensoft-Datei ist!",
         true},
        {Protokollfehler::DateiFehlt, "", "da die Protokoll-Datei nicht gefunden wurde!", true},
        {Protokollfehler::FalscheKennnummer, "GatewardensoftV1.00", "da die Protokoll-Datei fehlerhaft ist!", true},
        {std::error_code(ENODATA, std::system_category()), "", "da die Protokoll-Datei fehlerhaft ist!", true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fehler.message());
        const Ladebericht b = LesefehlerBericht(f.fehler, f.kennung, "/daten/Konzert.000");
        EXPECT_EQ(b.text, Anfang + f.grund + (f.ersetzbar ? Ersetzen : ""));
        EXPECT_EQ(b.neuErstellenMoeglich, f.ersetzbar);
    }
}

// The event file lies in a scratch folder, and the protocol path is built from it with index 0.
// laden records every report shown in gezeigt, and TearDown closes any protocol file a test left
// open.
class Laden : public ::testing::Test {
protected:
    test::Arbeitsordner ordner;
    Veranstaltung v = test::TestVeranstaltung();
    Kontrolle k = test::TestKontrolle(v);
    test::FakeBediener bediener;
    std::vector<Ladebericht> gezeigt;

    void SetUp() override {
        v.Dateipfad = ordner.datei("Konzert.gwd");
        k.ProtokollPfad = ProtokollPfadBilden(v.Dateipfad, 0);
    }
    void TearDown() override { ProtokollDateiSchliessen(k); }
    bool laden() {
        return ProtokollLaden(v, k, bediener, [this](const Ladebericht& b) { gezeigt.push_back(b); });
    }
};

// No protocol file exists yet, so loading fails with a critical Retry/Cancel message titled with
// the path. Cancel ends loading with handle -1, leaves one report that offers replacement, and
// opens no page.
TEST_F(Laden, AbbrechenNachDerMeldungLaesstDieDateiZu) {
    bediener.antworten = {Antwort::Abbrechen};
    EXPECT_FALSE(laden());
    ASSERT_EQ(bediener.meldungen.size(), 1u);
    const Meldung& m = bediener.meldungen[0];
    EXPECT_EQ(m.text, "Die Protokoll-Datei kann nicht geladen werden!\r\n\r\nFehler: File does not exist");
    EXPECT_EQ(m.titel, k.ProtokollPfad);
    EXPECT_EQ(m.knoepfe, Knoepfe::WiederholenAbbrechen);
    EXPECT_EQ(m.symbol, Symbol::Kritisch);
    EXPECT_EQ(m.vorauswahl, Antwort::Abbrechen);
    ASSERT_EQ(gezeigt.size(), 1u);
    EXPECT_TRUE(gezeigt[0].neuErstellenMoeglich);
    EXPECT_EQ(k.ProtokollDateinummer, -1);
    EXPECT_TRUE(bediener.geoeffnet.empty());
}

TEST_F(Laden, NeuereVersionOeffnetDieSeiteDesHerstellers) {
    // The identifier of a newer version followed by two zero bytes. Loading fails and the operator
    // is asked to open HerstellerAdresse.
    test::DateiSchreiben(k.ProtokollPfad, test::Bytes{'G', 'a', 't', 'e', 'w', 'a', 'r', 'd', 'e', 'n', 's', 'o', 'f',
                                                      't', 'V', '2', '.', '0', '0', 0, 0});
    EXPECT_FALSE(laden());
    EXPECT_EQ(bediener.geoeffnet, std::vector<std::string>{std::string(HerstellerAdresse)});
    ASSERT_EQ(gezeigt.size(), 1u);
    EXPECT_FALSE(gezeigt[0].neuErstellenMoeglich);
}

// Another station holds the protocol; Retry succeeds once it has let go.
TEST_F(Laden, WiederholenGelingtWennDieAndereStationFreigibt) {
    test::FesteUhr uhr;
    // The protocol is created and closed, then reopened through a second descriptor that takes an
    // exclusive non-blocking flock, the way another station holding it would.
    ASSERT_TRUE(ProtokollErstellen(v, k, bediener, uhr));
    ProtokollDateiSchliessen(k);
    const int andere = ::open(k.ProtokollPfad.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(andere, 0);
    ASSERT_EQ(::flock(andere, LOCK_EX | LOCK_NB), 0);

    // Shows the message, then closes the foreign descriptor (which drops its lock) and answers
    // Retry, so the second attempt can open the file.
    struct Freigebend : test::FakeBediener {
        int fd = -1;
        Antwort melden(const Meldung& m) override {
            test::FakeBediener::melden(m);
            ::close(fd);
            return Antwort::Wiederholen;
        }
    } freigebend;
    freigebend.fd = andere;
    EXPECT_TRUE(ProtokollLaden(v, k, freigebend, [this](const Ladebericht& b) { gezeigt.push_back(b); }));
    // The lock is reported with the access-denied text, so the single report offers no
    // replacement, like the EACCES case.
    ASSERT_EQ(freigebend.meldungen.size(), 1u);
    EXPECT_NE(freigebend.meldungen[0].text.find("\r\nStellen Sie sicher, dass Sie für dieses Verzeichnis "
                                                "Schreibrechte haben"),
              std::string::npos);
    ASSERT_EQ(gezeigt.size(), 1u);
    EXPECT_FALSE(gezeigt[0].neuErstellenMoeglich);
    EXPECT_GE(k.ProtokollDateinummer, 0);
}

TEST(ProtokollFortsetzen, TextNenntZahlStartUndEnde) {
    Kontrolle k;
    k.AnzahlGueltig = 120;
    // Start and end are serial day numbers. FesteDatumsformate prints them as LD(...) and LZ(...)
    // with one decimal, so 46368.75 gives 46368.8 and 46368.875 gives 46368.9.
    k.Start = 46368.75;
    k.Ende = 46368.875;
    EXPECT_EQ(FortsetzenText(k, test::FesteDatumsformate()),
              "Von dieser Veranstaltung wurden bereits 120 Karten kontrolliert:\r\nStart: LD(46368.8), LZ(46368.8)"
              "\r\nEnde: LD(46368.9), LZ(46368.9)\r\n\r\nSie können die Kartenkontrolle fortsetzen. Alle Karten, die "
              "bereits gescannt wurden, können nicht noch einmal benutzt werden.");
}

TEST(ProtokollFortsetzen, EntfernenAuchWennSchreibgeschuetzt) {
    test::Arbeitsordner ordner;
    const std::string pfad = ordner.datei("Konzert.000");
    test::DateiSchreiben(pfad, test::Bytes{1, 2, 3});
    // The file is made read-only, yet removal still returns no error and the file is gone. A
    // second call then reports no_such_file_or_directory.
    ASSERT_EQ(::chmod(pfad.c_str(), 0444), 0);
    EXPECT_FALSE(ProtokollEntfernen(pfad));
    EXPECT_FALSE(std::filesystem::exists(pfad));
    EXPECT_EQ(ProtokollEntfernen(pfad), std::errc::no_such_file_or_directory);
}

} // namespace
} // namespace gw
