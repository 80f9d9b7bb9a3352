/*
 * Tests the protocol file of a check: building its path, creating, reading, closing, locking and
 * deleting it, and saving single scans through ProtokollPlatzspeicher. The Protokoll fixture
 * creates the file from the test event's check k, and geladen builds a second check pointed at the
 * same file, as a later start would. Offsets used below follow from the writes the tests expect:
 * the close's first write covers bytes 29 to 42 with the valid count at 37, block entries of four
 * bytes each start at 43, and one byte per seat starts at 59. Fehlerschicht and
 * AbsturzVorDemZweitenSchreiben sit between the code and the disk to log calls, fail them or kill
 * the process.
 */
#include "protocol/Protokoll.h"

#include "FakeBediener.h"
#include "tests/core/Auswertungsfakes.h"
#include "Protokollfall.h"
#include "tests/core/Testveranstaltung.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

namespace gw {
namespace {

using test::Bytes;
using test::DateiBytes;

// Each case keeps folder and stem and replaces the extension, in either letter case, with the
// performance number padded to three digits; 1234 shows a longer number is kept whole, and an
// empty path still yields ".001".
TEST(ProtokollPfadBilden, ErsetztDieEndungDurchDieAuffuehrung) {
    const struct {
        const char* veranstaltung;
        std::int16_t auffuehrung;
        const char* protokoll;
    } faelle[] = {
        {"C:\\Daten\\Konzert.gwd", 3, "C:\\Daten\\Konzert.003"},
        {"/daten/Konzert.gwd", 0, "/daten/Konzert.000"},
        {"/daten/Konzert.gwd", 12, "/daten/Konzert.012"},
        {"/daten/Konzert.gwd", 1234, "/daten/Konzert.1234"},
        {"/daten/Konzert.GWD", 7, "/daten/Konzert.007"},
        {".gwd", 1, ".001"},
        {"", 1, ".001"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(ProtokollPfadBilden(f.veranstaltung, f.auffuehrung), f.protokoll) << f.veranstaltung;
}

class Protokoll : public test::Protokollfall {
protected:
    // Both helpers bind the fixture's event, check, operator and clock, so they use the default
    // file layer of the four-argument calls.
    bool erstellen() { return ProtokollErstellen(v, k, bediener, uhr); }
    bool schliessen() { return ProtokollSchliessen(v, k, bediener, uhr); }

    // A check as the loader leaves it, pointed at the same protocol.
    Kontrolle geladen(std::int16_t auffuehrung = 0) const {
        Kontrolle neu = test::TestKontrolle(v);
        // Every block starts unadmitted, so an admitted block after a read can only have come from
        // the file; the tests compare BlockZugelassen to see how far a read got.
        neu.BlockZugelassen.assign(neu.BlockZugelassen.size(), false);
        neu.Auffuehrung = auffuehrung;
        neu.ProtokollPfad = k.ProtokollPfad;
        return neu;
    }
};

// Identifier, number 4711, start 45000.5, end 0, counters 2/3/4, blocks 0, 1
// and 3 admitted with their first seats 0, 10, 15, 18, and 20 seat bytes.
const Bytes NeueDatei = {
    'G', 'a', 't', 'e', 'w', 'a', 'r', 'd', 'e', 'n', 's', 'o', 'f', 't', 'V', '1', '.', '0', '0',
    0x67, 0x12,
    0x00, 0x00, 0x00, 0x00, 0x10, 0xf9, 0xe5, 0x40,
    0, 0, 0, 0, 0, 0, 0, 0,
    2, 0, 3, 0, 4, 0,
    0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 10, 0, 0, 0, 15, 0, 0xFF, 0xFF, 18, 0,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
};

// With block 2 unadmitted and seats 0 and 19 taken, the whole file must equal NeueDatei: 59 header
// and block bytes plus one byte for each of the 20 seats.
TEST_F(Protokoll, ErstellenSchreibtDieGanzeDateiAusDemSpeicher) {
    k.AnzahlGueltig = 2;
    k.AnzahlUngueltig = 3;
    k.AnzahlMehrfach = 4;
    k.BlockZugelassen[2] = false;
    k.Platzstatus[0] = 1;
    k.Platzstatus[19] = 1;
    ASSERT_TRUE(erstellen());
    // The start time is taken from the fixed clock at creation.
    EXPECT_GE(k.ProtokollDateinummer, 0);
    EXPECT_EQ(k.Start, 45000.5);
    EXPECT_EQ(DateiBytes(k.ProtokollPfad), NeueDatei);
    EXPECT_TRUE(bediener.meldungen.empty());
}

// Even with zero blocks and zero seats the file holds one block entry and one seat byte: 43 header
// bytes, four block bytes and one seat byte make 48.
TEST_F(Protokoll, KleinsteVeranstaltungGibt48Bytes) {
    v.AnzahlBloecke = 0;
    v.AnzahlPlaetze = 0;
    v.BlockErsterPlatz = {0};
    v.BlockAnzahlPlaetze = {1};
    k = test::TestKontrolle(v);
    k.ProtokollPfad = ordner.datei("Klein.000");
    ASSERT_TRUE(erstellen());
    const Bytes b = DateiBytes(k.ProtokollPfad);
    ASSERT_EQ(b.size(), 48u);
    EXPECT_EQ(Bytes(b.begin() + 43, b.end()), (Bytes{0xFF, 0xFF, 0, 0, 0}));
}

// A longer file already at the path must be cut to the 79 bytes of the new protocol rather than
// overwritten only at the front.
TEST_F(Protokoll, ErstellenKuerztEineAlteLaengereDatei) {
    test::DateiSchreiben(k.ProtokollPfad, Bytes(500, 0xAB));
    ASSERT_TRUE(erstellen());
    EXPECT_EQ(DateiBytes(k.ProtokollPfad).size(), 79u);
}

// The missing folder makes each attempt fail with ENOENT; Retry then Cancel gives two messages, a
// false result and no open handle (-1).
TEST_F(Protokoll, ErstellenScheitertMitMeldungUndWiederholt) {
    k.ProtokollPfad = ordner.datei("fehlt/Konzert.000");
    bediener.antworten = {Antwort::Wiederholen, Antwort::Abbrechen};
    EXPECT_FALSE(erstellen());
    ASSERT_EQ(bediener.meldungen.size(), 2u);
    const Meldung& m = bediener.meldungen[0];
    EXPECT_EQ(m.text, "Die Protokoll-Datei kann nicht erstellt werden!\r\n\r\nDatei: " + k.ProtokollPfad +
                          "\r\n\r\nError: " + std::strerror(ENOENT));
    EXPECT_EQ(m.titel, "Dateifehler");
    EXPECT_EQ(m.knoepfe, Knoepfe::WiederholenAbbrechen);
    EXPECT_EQ(m.symbol, Symbol::Kritisch);
    EXPECT_EQ(m.vorauswahl, Antwort::Abbrechen);
    EXPECT_EQ(k.ProtokollDateinummer, -1);

    // Retry after the operator made the folder: the file is there.
    std::filesystem::create_directory(ordner.datei("fehlt"));
    bediener.meldungen.clear();
    // The layer fails only the first flush; the operator's single Retry makes the second attempt
    // succeed, so exactly one message is shown and it names EIO.
    test::Fehlerschicht schicht;
    schicht.sicherfehler = {EIO};
    bediener.antworten = {Antwort::Wiederholen};
    EXPECT_TRUE(ProtokollErstellen(v, k, bediener, uhr, schicht));
    ASSERT_EQ(bediener.meldungen.size(), 1u);
    EXPECT_NE(bediener.meldungen[0].text.find(std::string("Error: ") + std::strerror(EIO)), std::string::npos);
    EXPECT_EQ(DateiBytes(k.ProtokollPfad).size(), 79u);
}

// 32767 seats would put seat bytes beyond position 32767, so creation reports EOVERFLOW and leaves
// no file behind.
TEST_F(Protokoll, EineVeranstaltungHinterPosition32767HatKeineDatei) {
    v.AnzahlPlaetze = 32767;
    k = test::TestKontrolle(v);
    k.ProtokollPfad = ordner.datei("Gross.000");
    EXPECT_FALSE(erstellen());
    ASSERT_EQ(bediener.meldungen.size(), 1u);
    EXPECT_NE(bediener.meldungen[0].text.find(std::string("Error: ") + std::strerror(EOVERFLOW)), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(k.ProtokollPfad));
}

TEST_F(Protokoll, LesenStelltAllesWiederHer) {
    k.Auffuehrung = 1;
    k.ProtokollPfad = ProtokollPfadBilden(v.Dateipfad, 1);
    k.AnzahlGueltig = 120;
    // Counters span the signed two-byte range, as -3 and 32767 show after the round trip.
    k.AnzahlUngueltig = -3;
    k.AnzahlMehrfach = 32767;
    k.BlockZugelassen = {true, false, true, false};
    k.Platzstatus[4] = 1;
    k.Platzstatus[19] = 1;
    ASSERT_TRUE(erstellen());
    uhr.wert = 45001.25;
    ASSERT_TRUE(schliessen());

    // geladen(1) uses the same performance number the path was built with, so the number check
    // against the file passes.
    Kontrolle r = geladen(1);
    ASSERT_FALSE(ProtokollLesen(v, r));
    EXPECT_GE(r.ProtokollDateinummer, 0);
    EXPECT_EQ(r.ProtokollKennung, "GatewardensoftV1.00");
    EXPECT_EQ(r.Start, 45000.5);
    EXPECT_EQ(r.Ende, 45001.25);
    EXPECT_EQ(r.AnzahlGueltig, 120);
    EXPECT_EQ(r.AnzahlUngueltig, -3);
    EXPECT_EQ(r.AnzahlMehrfach, 32767);
    EXPECT_EQ(r.BlockZugelassen, k.BlockZugelassen);
    EXPECT_EQ(r.Platzstatus, k.Platzstatus);
    // Reading makes the file writable again although the close had made it read-only.
    EXPECT_FALSE(test::Schreibgeschuetzt(r.ProtokollPfad));
    ProtokollDateiSchliessen(r);
}

TEST_F(Protokoll, SchliessenSchreibtEndeZaehlerUndBloeckeUndSperrt) {
    ASSERT_TRUE(erstellen());
    k.AnzahlGueltig = 7;
    k.AnzahlUngueltig = 8;
    k.AnzahlMehrfach = 9;
    // Changed after creation, so only the close can bring block 0's new state into the file.
    k.BlockZugelassen[0] = false;
    k.Platzstatus[5] = 1; // a seat whose per-scan write was cancelled
    uhr.wert = 45001.25;
    ASSERT_TRUE(schliessen());
    EXPECT_EQ(k.ProtokollDateinummer, -1);
    EXPECT_EQ(k.Ende, 45001.25);
    const Bytes b = DateiBytes(k.ProtokollPfad);
    ASSERT_EQ(b.size(), 79u);
    // Bytes 21 to 58 hold the start, the end from the clock, the counters 7, 8 and 9, and the
    // block entries, where block 0 now reads 0, 0 instead of 0xFF, 0xFF.
    EXPECT_EQ(Bytes(b.begin() + 21, b.begin() + 59),
              (Bytes{0x00, 0x00, 0x00, 0x00, 0x10, 0xf9, 0xe5, 0x40, 0x00, 0x00, 0x00, 0x00, 0x28, 0xf9, 0xe5,
                     0x40, 7,    0,    8,    0,    9,    0,    0,    0,    0,    0,    0xFF, 0xFF, 10,   0,
                     0xFF, 0xFF, 15,   0,    0xFF, 0xFF, 18,   0}));
    // Seat 5 was set only in memory, so a 1 at 59 + 5 shows the close writes every seat byte
    // again.
    EXPECT_EQ(b[59 + 5], 1); // closing writes the seats again
    EXPECT_TRUE(test::Schreibgeschuetzt(k.ProtokollPfad));
}

TEST_F(Protokoll, SchliessenWiederholtDenGescheitertenSchritt) {
    ASSERT_TRUE(erstellen());
    test::Fehlerschicht schicht;
    // The first write passes (0) and the second fails with ENOSPC; the expected calls show that
    // Retry repeats only the failed 43+36 write and then flushes, not the whole close.
    schicht.schreibfehler = {0, ENOSPC};
    bediener.antworten = {Antwort::Wiederholen};
    ASSERT_TRUE(ProtokollSchliessen(v, k, bediener, uhr, schicht));
    EXPECT_EQ(schicht.aufrufe, (std::vector<std::string>{"schreiben 29+14", "schreiben 43+36", "schreiben 43+36",
                                                          "sichern"}));
    ASSERT_EQ(bediener.meldungen.size(), 1u);
    const Meldung& m = bediener.meldungen[0];
    EXPECT_EQ(m.text, "Die Protokoll-Datei kann nicht geschlossen werden!\r\n\r\nDatei: " + k.ProtokollPfad +
                          "\r\n\r\nError: " + std::strerror(ENOSPC));
    EXPECT_EQ(m.titel, "Dateifehler");
    EXPECT_EQ(m.vorauswahl, Antwort::Abbrechen);
    EXPECT_TRUE(test::Schreibgeschuetzt(k.ProtokollPfad));
}

TEST_F(Protokoll, SchliessenAbgebrochenLaesstDieDateiSchreibbar) {
    ASSERT_TRUE(erstellen());
    test::Fehlerschicht schicht;
    schicht.sicherfehler = {EIO};
    bediener.antworten = {Antwort::Abbrechen};
    // A failed flush answered with Cancel returns false but still releases the handle, and the
    // file is not made read-only.
    EXPECT_FALSE(ProtokollSchliessen(v, k, bediener, uhr, schicht));
    EXPECT_EQ(k.ProtokollDateinummer, -1);
    EXPECT_FALSE(test::Schreibgeschuetzt(k.ProtokollPfad));
    // The lock went with the handle: the check can be read again.
    Kontrolle r = geladen();
    EXPECT_FALSE(ProtokollLesen(v, r));
    ProtokollDateiSchliessen(r);
}

TEST_F(Protokoll, LesefehlerDerDatei) {
    ASSERT_TRUE(erstellen());
    ProtokollDateiSchliessen(k);
    const Bytes gut = DateiBytes(k.ProtokollPfad);
    // mit returns a copy of the good file with neu overwritten at the given offset, so each case
    // changes a single field.
    const auto mit = [&](std::size_t stelle, Bytes neu) {
        Bytes b = gut;
        std::copy(neu.begin(), neu.end(), b.begin() + static_cast<std::ptrdiff_t>(stelle));
        return b;
    };
    const std::string text = "Liebe Besucher,\r\nhier ist keine Protokoll-Datei.\r\n" + std::string(100, 'x');
    // A lowercase first letter counts as a wrong version, so the identifier is compared letter
    // case and all; a file cut after the number or inside the seats fails with ENODATA, while a
    // changed number or a moved block start gives its own protocol error.
    const struct {
        const char* name;
        std::optional<Bytes> inhalt; // none: no file
        std::error_code fehler;
    } faelle[] = {
        {"keine Datei", std::nullopt, Protokollfehler::DateiFehlt},
        {"neuere Version", mit(14, {'V', '2', '.', '0', '0'}), Protokollfehler::FalscheVersion},
        {"Kleinbuchstaben", mit(0, {'g'}), Protokollfehler::FalscheVersion},
        {"Textdatei", Bytes(text.begin(), text.end()), Protokollfehler::FalscheVersion},
        {"fünf Bytes", Bytes{'G', 'a', 't', 'e', 'w'}, Protokollfehler::FalscheVersion},
        {"leere Datei", Bytes{}, Protokollfehler::FalscheVersion},
        {"andere Aufführung", mit(19, {0x68, 0x12}), Protokollfehler::FalscheKennnummer},
        {"Block 2 verschoben", mit(43 + 4 * 2 + 2, {16, 0}), Protokollfehler::FalscherIndex},
        {"nach der Kennung abgeschnitten", Bytes(gut.begin(), gut.begin() + 20), std::error_code(ENODATA, std::system_category())},
        {"Sitzplätze abgeschnitten", Bytes(gut.begin(), gut.end() - 1), std::error_code(ENODATA, std::system_category())},
    };
    // Each case starts without a file, writes the case's bytes if it has any, reads into a freshly
    // loaded check and expects the exact error; the handle is closed whatever the outcome.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        std::filesystem::remove(k.ProtokollPfad);
        if (f.inhalt)
            test::DateiSchreiben(k.ProtokollPfad, *f.inhalt);
        Kontrolle r = geladen();
        EXPECT_EQ(ProtokollLesen(v, r), f.fehler);
        ProtokollDateiSchliessen(r);
    }
}

// A read that fails at a later field keeps what it took before: the count 12 and blocks 0 to 2
// come from the file, while block 3 keeps the false that geladen set.
TEST_F(Protokoll, LesefehlerHinterlassenWasSchonGelesenWar) {
    k.Auffuehrung = 0;
    k.AnzahlGueltig = 12;
    k.BlockZugelassen = {true, true, true, true};
    ASSERT_TRUE(erstellen());
    ProtokollDateiSchliessen(k);
    Bytes b = DateiBytes(k.ProtokollPfad);
    b[43 + 4 * 2 + 2] = 99; // block 2's first seat moved
    test::DateiSchreiben(k.ProtokollPfad, b);

    Kontrolle r = geladen();
    EXPECT_EQ(ProtokollLesen(v, r), Protokollfehler::FalscherIndex);
    EXPECT_EQ(r.AnzahlGueltig, 12);
    EXPECT_EQ(r.BlockZugelassen, (std::vector<bool>{true, true, true, false}));
    EXPECT_GE(r.ProtokollDateinummer, 0); // the caller closes it
    ProtokollDateiSchliessen(r);

    // A different version still leaves the identifier read from the file in ProtokollKennung
    // before the read fails.
    const std::string neuer = "V9.99";
    std::copy(neuer.begin(), neuer.end(), b.begin() + 14);
    test::DateiSchreiben(k.ProtokollPfad, b);
    EXPECT_EQ(ProtokollLesen(v, r), Protokollfehler::FalscheVersion);
    EXPECT_EQ(r.ProtokollKennung, "GatewardensoftV9.99");
    ProtokollDateiSchliessen(r);
}

// The file is read in one piece before any field is taken from it: a disk
// that fails the read leaves the check in memory as it was.
TEST_F(Protokoll, EinLesefehlerDesDatentraegersLaesstDenSpeicherStehen) {
    k.AnzahlGueltig = 12;
    k.Platzstatus[5] = 1;
    ASSERT_TRUE(erstellen());
    ProtokollDateiSchliessen(k);
    Kontrolle r = geladen();
    // Values that no valid file would give, so any field the read touched would show a change.
    r.ProtokollKennung = "vorher";
    r.Platzstatus.assign(r.Platzstatus.size(), 7);
    const Kontrolle vorher = r;
    test::Fehlerschicht schicht;
    // The layer fails the one read of the file with EIO; every field must stay as it was, while
    // the handle remains open for the caller to close.
    schicht.lesefehler = {EIO};
    EXPECT_EQ(ProtokollLesen(v, r, schicht), std::error_code(EIO, std::system_category()));
    EXPECT_EQ(r.ProtokollKennung, "vorher");
    EXPECT_EQ(r.AnzahlGueltig, vorher.AnzahlGueltig);
    EXPECT_EQ(r.Start, vorher.Start);
    EXPECT_EQ(r.BlockZugelassen, vorher.BlockZugelassen);
    EXPECT_EQ(r.Platzstatus, vorher.Platzstatus);
    EXPECT_GE(r.ProtokollDateinummer, 0); // the caller closes it
    ProtokollDateiSchliessen(r);
}

// The seat bytes are read in one piece; a file cut off among them fills
// the seats it holds, leaves the rest, and fails as the position says.
TEST_F(Protokoll, AbgeschnitteneSitzplaetze) {
    // lesen copies the protocol cut to laenge bytes into another file, reads it into a check whose
    // seats are all 7, and returns those seats so the test sees which ones the file overwrote.
    const auto lesen = [&](const Veranstaltung& ve, std::size_t laenge, std::error_code fehler) {
        Bytes b = DateiBytes(k.ProtokollPfad);
        b.resize(laenge);
        const std::string abgeschnitten = ordner.datei("Abgeschnitten.000");
        test::DateiSchreiben(abgeschnitten, b);
        Kontrolle r = test::TestKontrolle(ve);
        r.ProtokollPfad = abgeschnitten;
        r.Platzstatus.assign(r.Platzstatus.size(), 7);
        EXPECT_EQ(ProtokollLesen(ve, r), fehler);
        ProtokollDateiSchliessen(r);
        return r.Platzstatus;
    };

    k.Platzstatus[3] = 1;
    k.Platzstatus[10] = 1;
    ASSERT_TRUE(erstellen());
    ProtokollDateiSchliessen(k);
    // 59 + 11 keeps the header and seat bytes 0 to 10: those match the written seats, and seat 11
    // onwards keeps 7.
    const auto p = lesen(v, 59 + 11, std::error_code(ENODATA, std::system_category()));
    EXPECT_EQ(std::vector<std::uint8_t>(p.begin(), p.begin() + 11),
              std::vector<std::uint8_t>(k.Platzstatus.begin(), k.Platzstatus.begin() + 11));
    EXPECT_EQ(p[11], 7);
    EXPECT_EQ(p[19], 7);

    // Seats that would lie beyond position 32767: the file ends there.
    v.AnzahlPlaetze = 32707; // the last seat byte at 32767
    k = test::TestKontrolle(v);
    k.ProtokollPfad = ProtokollPfadBilden(v.Dateipfad, 0);
    k.Platzstatus.back() = 1;
    ASSERT_TRUE(erstellen());
    ProtokollDateiSchliessen(k);
    Veranstaltung groesser = v;
    groesser.AnzahlPlaetze = 32767;
    // The file of 32707 seats is read as an event of 32767 seats; reading stops at the file's
    // 32767 bytes, so seats 32706 and 32707 (set through back()) come from the file, seat 32708
    // keeps 7, and the error is EOVERFLOW rather than ENODATA.
    const auto q = lesen(groesser, 32767, std::error_code(EOVERFLOW, std::system_category()));
    EXPECT_EQ(q[32707], 1);
    EXPECT_EQ(q[32706], 0);
    EXPECT_EQ(q[32708], 7);
}

TEST_F(Protokoll, AeltereVeranstaltungsdateiHatKeineKennnummern) {
    // With the number list set to zeros, a file written for performance 0 is accepted when read as
    // performance 1.
    v.AuffuehrungKennnummer = {0, 0};
    ASSERT_TRUE(erstellen()); // written for performance 0
    ProtokollDateiSchliessen(k);
    Kontrolle r = geladen(1);
    EXPECT_FALSE(ProtokollLesen(v, r));
    ProtokollDateiSchliessen(r);
}

TEST_F(Protokoll, NachEinemAbsturzGeltenZaehlerUndPlaetzeDesLetztenScans) {
    k.AnzahlUngueltig = 1;
    k.AnzahlMehrfach = 1;
    ASSERT_TRUE(erstellen());
    ASSERT_TRUE(schliessen()); // first close: invalid 4, multiple 2
    Kontrolle c = geladen();
    // Reading sets the counters from the file; the new values are set afterwards so the second
    // close writes them.
    ASSERT_FALSE(ProtokollLesen(v, c));
    c.AnzahlUngueltig = 4;
    c.AnzahlMehrfach = 2;
    ASSERT_TRUE(ProtokollSchliessen(v, c, bediener, uhr));
    const double ersterSchluss = c.Ende;

    // Resume, scan, and crash without closing.
    Kontrolle d = geladen();
    ASSERT_FALSE(ProtokollLesen(v, d));
    // Each saved scan writes only its seat byte and the valid count, so after the crash the file
    // holds the last scan's seats and a valid count of 2, while the other counters and the end
    // time stay those of the first close.
    ProtokollPlatzspeicher speicher;
    for (std::int32_t s : {3, 11, 4}) {
        d.Platzstatus[static_cast<std::size_t>(s)] = 1;
        ++d.AnzahlGueltig;
        ASSERT_FALSE(speicher.ScanSpeichern(v, d, s));
    }
    d.Platzstatus[11] = 0; // an exit
    --d.AnzahlGueltig;
    // Saving the seat after it went back to 0 rewrites its byte, so an exit frees the seat in the
    // file too.
    ASSERT_FALSE(speicher.ScanSpeichern(v, d, 11));
    // Changed only in memory and never saved before the handle is dropped, so the read below must
    // still find 4 and 2.
    d.AnzahlUngueltig = 30;
    d.AnzahlMehrfach = 40;
    ProtokollDateiSchliessen(d);

    Kontrolle r = geladen();
    ASSERT_FALSE(ProtokollLesen(v, r));
    EXPECT_EQ(r.AnzahlGueltig, 2);
    EXPECT_EQ(r.AnzahlUngueltig, 4);
    EXPECT_EQ(r.AnzahlMehrfach, 2);
    EXPECT_EQ(r.Platzstatus, d.Platzstatus);
    EXPECT_EQ(r.Ende, ersterSchluss);
    ProtokollDateiSchliessen(r);
}

// Each scan that reaches a seat is written seat byte first, then the valid
// count, and waits for the disk once if it changes something there. The
// first write into a file takes every seat byte along.
TEST_F(Protokoll, JederScanSchreibtPlatzDannZaehlerUndSichertEinmal) {
    ASSERT_TRUE(erstellen());
    test::Fehlerschicht schicht;
    // The layer here only logs; no call is made to fail.
    ProtokollPlatzspeicher speicher(schicht);
    test::Aufrufe aufrufe;
    test::FakeAnzeige anzeige(aufrufe);
    const Auswertungsdienste dienste{anzeige, anzeige, bediener, speicher};
    // Two admissions raise 299 to 301, which the file must hold low byte first at 37 and 38.
    k.AnzahlGueltig = 299;
    KarteAuswerten(test::Karte(12), v, k, dienste); // admitted: the first write into the file
    KarteAuswerten(test::Karte(19), v, k, dienste); // admitted
    KarteAuswerten(test::Karte(19), v, k, dienste); // already in: written all the same, nothing to flush
    KarteAuswerten(test::Karte(16), v, k, dienste); // in no block: nothing written
    // Card 12's first write covers all 20 seat bytes from 59; later seat writes are single bytes
    // at 78, seat 19's place, and the repeated scan writes seat and count but skips the flush.
    const std::vector<std::string> erwartet{
        "schreiben 59+20", "schreiben 37+2", "sichern", //
        "schreiben 78+1",  "schreiben 37+2", "sichern", //
        "schreiben 78+1",  "schreiben 37+2",
    };
    EXPECT_EQ(schicht.aufrufe, erwartet);
    const Bytes b = DateiBytes(k.ProtokollPfad);
    EXPECT_EQ(b[37], 301 & 0xFF);
    EXPECT_EQ(b[38], 301 >> 8);
    // 71 and 78 are 59 + 12 and 59 + 19, the two admitted seats.
    EXPECT_EQ(b[71], 1);
    EXPECT_EQ(b[78], 1);
    EXPECT_TRUE(bediener.meldungen.empty());
}

TEST_F(Protokoll, EinFehlerDesDatentraegersKommtAlsSystemtext) {
    ASSERT_TRUE(erstellen());
    test::Fehlerschicht schicht;
    ProtokollPlatzspeicher speicher(schicht);
    schicht.sicherfehler = {EIO};
    // A failed flush comes back as the plain system text for its errno.
    EXPECT_EQ(speicher.ScanSpeichern(v, k, 3), std::optional<std::string>(std::strerror(EIO)));
    schicht.aufrufe.clear();
    schicht.schreibfehler = {ENOSPC};
    // The previous scan failed, so this one again starts with the full seat write, and the failed
    // write ends it before the count is written.
    EXPECT_EQ(speicher.ScanSpeichern(v, k, 3), std::optional<std::string>(std::strerror(ENOSPC)));
    EXPECT_EQ(schicht.aufrufe, std::vector<std::string>{"schreiben 59+20"}); // nothing after a failed write
    ProtokollDateiSchliessen(k);
    // With the handle closed the save reports EBADF.
    EXPECT_EQ(speicher.ScanSpeichern(v, k, 3), std::optional<std::string>(std::strerror(EBADF)));
}

// The station at a failing disk: the admission holds in memory, the operator
// is asked until the scan is on the disk, and each Retry writes it whole.
TEST_F(Protokoll, EinScanAufEinemVersagendenDatentraeger) {
    ASSERT_TRUE(erstellen());
    test::Fehlerschicht schicht;
    // Two failing flushes and two Retries: each attempt writes all 20 seat bytes, the count and a
    // flush, so three full rounds are logged and only the third reaches the disk.
    schicht.sicherfehler = {EIO, EIO};
    ProtokollPlatzspeicher speicher(schicht);
    test::Aufrufe aufrufe;
    test::FakeAnzeige anzeige(aufrufe);
    bediener.antworten = {Antwort::Wiederholen, Antwort::Wiederholen};
    KarteAuswerten(test::Karte(12), v, k, {anzeige, anzeige, bediener, speicher});
    // The admission stays in memory while the disk keeps failing.
    EXPECT_EQ(k.Platzstatus[12], 1);
    ASSERT_EQ(bediener.meldungen.size(), 2u);
    EXPECT_EQ(bediener.meldungen[0].text, "Schwerer Fehler!\r\n\r\nDer Platzstatus kann nicht in die Protokoll-Datei "
                                          "gespeichert werden:\r\n" + k.ProtokollPfad + "\r\n\r\nError: " +
                                              std::strerror(EIO) + "\r\n\r\nBeheben Sie den Fehler!");
    std::vector<std::string> erwartet;
    for (int versuch = 0; versuch < 3; ++versuch)
        erwartet.insert(erwartet.end(), {"schreiben 59+20", "schreiben 37+2", "sichern"});
    EXPECT_EQ(schicht.aufrufe, erwartet);
    EXPECT_EQ(DateiBytes(k.ProtokollPfad)[71], 1);
    EXPECT_EQ(DateiBytes(k.ProtokollPfad)[37], 1);
}

// A file layer that kills its own process when the second write of a scan
// begins: the station dies between the seat byte and the valid count.
class AbsturzVorDemZweitenSchreiben : public Dateischicht {
public:
    // The count lives as long as the layer; the second write is the valid count of the first scan,
    // since the seat byte is written first, so the process dies before the count reaches the file.
    std::error_code schreiben(int fd, std::span<const std::byte> daten, std::int64_t offset) override {
        if (++schreibvorgaenge_ == 2)
            ::raise(SIGKILL);
        return Dateischicht::schreiben(fd, daten, offset);
    }

private:
    int schreibvorgaenge_ = 0;
};

TEST_F(Protokoll, EinAbsturzZwischenPlatzUndZaehlerLaesstDieKarteDrin) {
    k.AnzahlGueltig = 4;
    ASSERT_TRUE(erstellen());
    ProtokollDateiSchliessen(k);

    // A station resumes the check and dies in the middle of an admission.
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    // The child exits with 2 if the resume fails and with 3 if the scan survives; the parent
    // accepts only a death by SIGKILL.
    if (kind == 0) {
        Kontrolle c = geladen();
        if (ProtokollLesen(v, c))
            ::_exit(2);
        AbsturzVorDemZweitenSchreiben schicht;
        ProtokollPlatzspeicher speicher(schicht);
        test::Aufrufe aufrufe;
        test::FakeAnzeige anzeige(aufrufe);
        KarteAuswerten(test::Karte(12), v, c, {anzeige, anzeige, bediener, speicher});
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    // The next start finds the seat taken and the count of the scan before.
    Kontrolle r = geladen();
    ASSERT_FALSE(ProtokollLesen(v, r));
    // The seat byte was written but the count was not: seat 12 is taken and the count stays 4.
    EXPECT_EQ(r.Platzstatus[12], 1);
    EXPECT_EQ(r.AnzahlGueltig, 4);
    ProtokollPlatzspeicher speicher;
    test::Aufrufe aufrufe;
    test::FakeAnzeige anzeige(aufrufe);
    // Scanning card 12 again is refused as already scanned, so the card cannot enter twice.
    KarteAuswerten(test::Karte(12), v, r, {anzeige, anzeige, bediener, speicher});
    EXPECT_EQ(aufrufe.front(), "Ergebnis Karte bereits gescannt! [Fehler]");
    ProtokollDateiSchliessen(r);
}

TEST_F(Protokoll, SperrenUndLoeschen) {
    ASSERT_TRUE(erstellen());
    // Locking closes the handle and makes the file read-only.
    ProtokollSperren(k);
    EXPECT_EQ(k.ProtokollDateinummer, -1);
    EXPECT_TRUE(test::Schreibgeschuetzt(k.ProtokollPfad));
    Kontrolle r = geladen();
    ASSERT_FALSE(ProtokollLesen(v, r));
    // Reading the locked file reopens it and makes it writable again.
    EXPECT_FALSE(test::Schreibgeschuetzt(r.ProtokollPfad));
    ProtokollSperren(r);
    ProtokollLoeschen(r); // read-only and closed: deleted all the same
    EXPECT_FALSE(std::filesystem::exists(k.ProtokollPfad));
    ProtokollLoeschen(r); // nothing there: silent
    ProtokollSperren(r);
    EXPECT_EQ(r.ProtokollDateinummer, -1);
}

} // namespace
} // namespace gw
