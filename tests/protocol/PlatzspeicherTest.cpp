// The per-scan write waits for the disk only when the scan changes a byte
// there: what it takes for known must be what the disk holds, also after a
// failed write, a file opened anew, or another writer.
#include "protocol/Protokoll.h"

#include "Protokollfall.h"
#include "tests/core/Auswertungsfakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

namespace gw {
namespace {

using test::DateiBytes;

// A check whose protocol has just been created.
class ProtokollScan : public test::Protokollfall {
protected:
    test::Aufrufe aufrufe;
    test::FakeAnzeige anzeige{aufrufe};

    void SetUp() override {
        Protokollfall::SetUp();
        ASSERT_TRUE(ProtokollErstellen(v, k, bediener, uhr));
    }

    // One scan of the seat's card in the mode; the flushes it made.
    long scannen(ProtokollPlatzspeicher& speicher, test::Fehlerschicht& schicht, std::int32_t platz,
                 std::int16_t modus = 0) {
        schicht.aufrufe.clear();
        k.Modus = modus;
        KarteAuswerten(test::Karte(platz), v, k, {anzeige, anzeige, bediener, speicher});
        return std::count(schicht.aufrufe.begin(), schicht.aufrufe.end(), "sichern");
    }

    // The file holds the seats and the valid count of memory.
    void dateiWieSpeicher() const {
        const test::Bytes b = DateiBytes(k.ProtokollPfad);
        ASSERT_EQ(b.size(), 79u);
        EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 59, b.end()), k.Platzstatus);
        EXPECT_EQ(b[37] | b[38] << 8, k.AnzahlGueltig);
    }
};

TEST_F(ProtokollScan, NurEinScanDerAufDerPlatteEtwasAendertWirdGesichert) {
    test::Fehlerschicht schicht;
    ProtokollPlatzspeicher speicher(schicht);
    const struct {
        const char* schritt;
        std::int16_t modus;
        std::int32_t platz;
        long sicherungen;
    } folge[] = {
        {"Einlass", 0, 19, 1},
        {"noch einmal", 0, 19, 0},
        {"ein zweiter Einlass", 0, 12, 1},
        {"Ausgang", 1, 19, 1},
        {"Ausgang noch einmal", 1, 19, 0},
        {"Ausgang einer Karte, die nie drin war", 1, 5, 0},
        {"wieder hinein", 0, 19, 1},
        {"noch einmal", 0, 19, 0},
        {"der zweite noch einmal", 0, 12, 0},
    };
    for (const auto& f : folge) {
        SCOPED_TRACE(f.schritt);
        EXPECT_EQ(scannen(speicher, schicht, f.platz, f.modus), f.sicherungen);
        dateiWieSpeicher();
    }
    EXPECT_EQ(k.AnzahlGueltig, 2);
    EXPECT_TRUE(bediener.meldungen.empty());
}

// Bytes that a failed write or flush may or may not have left on the disk
// are not taken for known: the next scan of the card is flushed, with every
// seat byte written again.
TEST_F(ProtokollScan, NachEinemFehlschlagWirdDerNaechsteScanGesichert) {
    const struct {
        const char* name;
        int erfolgreicheScans; // of seat 19, before the one that fails
        std::deque<int> schreibfehler;
        std::deque<int> sicherfehler;
    } faelle[] = {
        {"Platzbyte nicht geschrieben", 0, {EIO}, {}},
        {"Zähler nicht geschrieben", 0, {0, EIO}, {}},
        {"nicht gesichert", 0, {}, {EIO}},
        {"Wiederholung nicht geschrieben", 1, {EIO}, {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        ProtokollDateiSchliessen(k);
        k = test::TestKontrolle(v);
        k.ProtokollPfad = ProtokollPfadBilden(v.Dateipfad, 0);
        ASSERT_TRUE(ProtokollErstellen(v, k, bediener, uhr));
        test::Fehlerschicht schicht;
        ProtokollPlatzspeicher speicher(schicht);
        ASSERT_EQ(scannen(speicher, schicht, 12), 1);
        for (int i = 0; i < f.erfolgreicheScans; ++i)
            scannen(speicher, schicht, 19);

        schicht.schreibfehler = f.schreibfehler;
        schicht.sicherfehler = f.sicherfehler;
        bediener.meldungen.clear();
        bediener.antworten = {Antwort::Abbrechen};
        scannen(speicher, schicht, 19);
        EXPECT_EQ(bediener.meldungen.size(), 1u);
        EXPECT_EQ(k.Platzstatus[19], 1);

        EXPECT_EQ(scannen(speicher, schicht, 19), 1);
        EXPECT_EQ(schicht.aufrufe.front(), "schreiben 59+20");
        dateiWieSpeicher();
        EXPECT_EQ(scannen(speicher, schicht, 19), 0);
    }
}

// A file opened anew under the same handle number is not the file the
// speicher knew: neither one written afresh for all cards once more, nor one
// read back to resume the check.
TEST_F(ProtokollScan, EineNeuGeoeffneteDateiIstUnbekannt) {
    test::Fehlerschicht schicht;
    ProtokollPlatzspeicher speicher(schicht);
    const int handle = k.ProtokollDateinummer;
    EXPECT_EQ(scannen(speicher, schicht, 19), 1);
    EXPECT_EQ(scannen(speicher, schicht, 19), 0);

    // All cards once more: the same seat and the same count as before in
    // memory, but the new file on the disk has the seat free.
    k.Platzstatus.assign(k.Platzstatus.size(), 0);
    ZaehlerZuruecksetzen(k);
    ProtokollDateiSchliessen(k);
    ASSERT_TRUE(ProtokollErstellen(v, k, bediener, uhr));
    EXPECT_EQ(k.ProtokollDateinummer, handle);
    EXPECT_EQ(scannen(speicher, schicht, 19), 1);
    dateiWieSpeicher();

    // Closed and resumed: what the file holds was read, not flushed here.
    ASSERT_TRUE(ProtokollSchliessen(v, k, bediener, uhr));
    Kontrolle fortgesetzt = test::TestKontrolle(v);
    fortgesetzt.ProtokollPfad = k.ProtokollPfad;
    k = fortgesetzt;
    ASSERT_FALSE(ProtokollLesen(v, k));
    EXPECT_EQ(k.ProtokollDateinummer, handle);
    EXPECT_EQ(scannen(speicher, schicht, 19), 1);
    EXPECT_EQ(scannen(speicher, schicht, 19), 0);
    EXPECT_EQ(scannen(speicher, schicht, 19, 1), 1); // out again: 1 -> 0
    dateiWieSpeicher();
}

// Two speicher on one open file see each other's writes.
TEST_F(ProtokollScan, ZweiSpeicherAnEinerDatei) {
    test::Fehlerschicht schichtA, schichtB;
    ProtokollPlatzspeicher a(schichtA), b(schichtB);
    EXPECT_EQ(scannen(a, schichtA, 19), 1);
    EXPECT_EQ(scannen(b, schichtB, 19, 1), 1); // out
    EXPECT_EQ(scannen(a, schichtA, 19), 1);    // in again: as a knew it, but not as the disk has it
    dateiWieSpeicher();
}

} // namespace
} // namespace gw
