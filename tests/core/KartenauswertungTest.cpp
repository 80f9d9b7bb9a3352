/*
 * Drives KarteAuswerten through a table of scanned numbers, one row per verdict, and checks the
 * display, signal and save calls in their order, the three counters and the seat status left
 * behind. The fixture wires FakeAnzeige, FakeBediener and FakeSpeicher into one Auswertungsdienste
 * over a shared call list, and scannen clears that list before each scan. Further tests cover
 * KarteEntscheiden without side effects, decoded seats kept between scans, entry and exit with one
 * card, sample-card mode, repeating a failed save through the operator's answers, and
 * ZaehlerZuruecksetzen.
 */
#include "core/Kartenauswertung.h"

#include "Auswertungsfakes.h"
#include "FakeBediener.h"
#include "Testveranstaltung.h"

#include <gtest/gtest.h>

#include <functional>

namespace gw {
namespace {

using test::Aufrufe;
using test::Karte;

// The three counters in one comparable, printable value, so a single EXPECT_EQ checks them and a
// failure prints all three.
struct Zaehler {
    std::int16_t gueltig = 0, ungueltig = 0, mehrfach = 0;
    bool operator==(const Zaehler&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Zaehler& z) {
    return os << "{" << z.gueltig << ", " << z.ungueltig << ", " << z.mehrfach << "}";
}
Zaehler zaehlerVon(const Kontrolle& k) { return {k.AnzahlGueltig, k.AnzahlUngueltig, k.AnzahlMehrfach}; }

// Members are built in declaration order: v comes before k, which TestKontrolle derives from it,
// and aufrufe comes before the fakes that keep a reference to it. anzeige is passed twice because
// it implements both Ergebnisanzeige and Signalgeber.
class Auswertung : public ::testing::Test {
protected:
    Veranstaltung v = test::TestVeranstaltung();
    Kontrolle k = test::TestKontrolle(v);
    Aufrufe aufrufe;
    test::FakeAnzeige anzeige{aufrufe};
    test::FakeSpeicher speicher{aufrufe};
    test::FakeBediener bediener;
    Auswertungsdienste dienste{anzeige, anzeige, bediener, speicher};

    // Clearing first makes the returned list hold only this scan's calls, while k keeps what the
    // scan changed for later scans.
    Aufrufe scannen(const std::string& nummer) {
        aufrufe.clear();
        KarteAuswerten(nummer, v, k, dienste);
        return aufrufe;
    }
};

// One row per verdict: the state before, the calls in their order, the
// counters and the seat afterwards. Counters start at {5, 5, 5}.
struct Fall {
    const char* name;
    std::string nummer;
    // vorher adjusts the fresh event and control before the scan; erwartet lists the calls in the
    // order they must arrive.
    std::function<void(Veranstaltung&, Kontrolle&)> vorher;
    Aufrufe erwartet;
    Zaehler danach;
    // -1 skips the seat check; it is used where the number decodes to no seat of the event.
    std::int32_t platz = -1; // seat whose status is checked
    std::uint8_t status = 0;
};

// Most verdicts send an empty extra text; in sample-card mode no extra text is sent at all.
const std::string Leer = "Zusatz ";
const std::string Ungueltig = "Ergebnis Karte ungültig! [Fehler]";
const std::string Nullkarte =
    "Zusatz Sie brauchen die Billetmachine Barcode-Edititon, um Tickets mit Barcodes zu drucken.";
const std::string Ausgetragen = "Zusatz Die Karten wurde ausgetragen und kann erneut benutzt werden.";
const std::string Warnung = "Zusatz Achtung! Sie sind im Ausgang-Modus, d.h. die gescannten Karten werden "
                            "ausgetragen und können erneut benutzt werden! [hervorgehoben]";

// Setups reused by rows: ausgang switches to exit mode (Modus 1), muster to sample-card mode, and
// drin marks seat 3 as already inside.
void nichts(Veranstaltung&, Kontrolle&) {}
void ausgang(Veranstaltung&, Kontrolle& k) { k.Modus = 1; }
void muster(Veranstaltung&, Kontrolle& k) { k.Musterkartenmodus = true; }
void drin(Veranstaltung&, Kontrolle& k) { k.Platzstatus[3] = 1; }

// The rows show a fixed order: result, then extra text (except in sample-card mode), then signal,
// which is 0 for refusals, 1 for accepted or readable cards and 2 for a wrong entrance. Only the
// rows for an already scanned, newly valid, removed or not-scanned card write the seat, even when
// its status is unchanged. Malformed numbers, wrong check digits and undecodable seats count as
// invalid; the all-zero number and a wrong entrance count nothing.
std::vector<Fall> Verdikte() {
    return {
        {"1: 13 Ziffern", "1234567890123", nichts, {"Ergebnis Zahl ist nicht 14stellig [Fehler]", Leer, "Signal 0"}, {5, 6, 5}},
        {"1: 15 Ziffern", Karte(3) + "0", nichts, {"Ergebnis Zahl ist nicht 14stellig [Fehler]", Leer, "Signal 0"}, {5, 6, 5}},
        {"1: Umlaut zählt als ein Zeichen", "ä123456789012", nichts, {"Ergebnis Zahl ist nicht 14stellig [Fehler]", Leer, "Signal 0"}, {5, 6, 5}},
        {"2: Buchstabe", "1234567890123A", nichts, {"Ergebnis Keine Zahl [Fehler]", Leer, "Signal 0"}, {5, 6, 5}},
        {"2: Leerzeichen", " 1234567890123", nichts, {"Ergebnis Keine Zahl [Fehler]", Leer, "Signal 0"}, {5, 6, 5}},
        {"2: Exponent", "1234567890e+12", nichts, {"Ergebnis Keine Zahl [Fehler]", Leer, "Signal 0"}, {5, 6, 5}},
        {"3: nur Nullen", "00000000000000", nichts, {Ungueltig, Nullkarte, "Signal 0"}, {5, 5, 5}},
        {"4: Prüfziffer", test::PruefzifferDaneben(Karte(3)), nichts, {"Ergebnis Prüfziffer falsch [Fehler]", Leer, "Signal 0"}, {5, 6, 5}},
        {"5: zwei Plätze", test::ZweiPlaetze(3, 4), nichts, {Ungueltig, Leer, "Signal 0"}, {5, 6, 5}},
        {"5: andere Aufführung", Karte(3, 1, 1), nichts, {Ungueltig, Leer, "Signal 0"}, {5, 6, 5}},
        {"6: Platz in keinem Block", Karte(16), nichts, {Ungueltig, Leer, "Signal 0"}, {5, 6, 5}},
        {"7: Block nicht zugelassen", Karte(12), [](Veranstaltung&, Kontrolle& k) { k.BlockZugelassen[1] = false; },
         {"Ergebnis Falscher Eingang! [Fehler]", "Zusatz Rang [Eingang Nord] [hervorgehoben]", "Signal 2"}, {5, 5, 5}, 12, 0},
        {"7: auch im Ausgang", Karte(3), [](Veranstaltung&, Kontrolle& k) { k.Modus = 1; k.Platzstatus[3] = 1; k.BlockZugelassen[0] = false; },
         {"Ergebnis Falscher Eingang! [Fehler]", "Zusatz Parkett [hervorgehoben]", "Signal 2"}, {5, 5, 5}, 3, 1},
        {"8: schon drin", Karte(3), drin,
         {"Ergebnis Karte bereits gescannt! [Fehler]", Leer, "Signal 0", "Platz 3=1, Zaehler 5"}, {5, 5, 6}, 3, 1},
        {"9: gültig", Karte(3), nichts, {"Ergebnis Karte gültig", Leer, "Signal 1", "Platz 3=1, Zaehler 6"}, {6, 5, 5}, 3, 1},
        {"9: Schlüsselziffer 0, letzter Platz des Blocks", Karte(14, 0), nichts,
         {"Ergebnis Karte gültig", Leer, "Signal 1", "Platz 14=1, Zaehler 6"}, {6, 5, 5}, 14, 1},
        {"9: zweite Aufführung", Karte(3, 3, 1), [](Veranstaltung&, Kontrolle& k) { k.Auffuehrung = 1; },
         {"Ergebnis Karte gültig", Leer, "Signal 1", "Platz 3=1, Zaehler 6"}, {6, 5, 5}, 3, 1},
        {"9: Statusbyte 2 gilt als frei", Karte(3), [](Veranstaltung&, Kontrolle& k) { k.Platzstatus[3] = 2; },
         {"Ergebnis Karte gültig", Leer, "Signal 1", "Platz 3=1, Zaehler 6"}, {6, 5, 5}, 3, 1},
        {"10: ausgetragen", Karte(3), [](Veranstaltung& v, Kontrolle& k) { ausgang(v, k); drin(v, k); },
         {"Ergebnis Karte ausgetragen", Ausgetragen, "Signal 1", "Platz 3=0, Zaehler 4"}, {4, 5, 5}, 3, 0},
        {"11: war nicht drin", Karte(3), ausgang, {"Ergebnis Karte war nicht gescannt! [Fehler]", Warnung, "Signal 0", "Platz 3=0, Zaehler 5"}, {5, 5, 5}, 3, 0},
        {"S2: Musterkarte", test::Musterkarte(3), muster, {"Ergebnis Musterkarte lesbar", "Signal 1"}, {5, 5, 5}, 3, 0},
        {"S2: Platz außerhalb der Veranstaltung", test::Musterkarte(4000, 9), muster, {"Ergebnis Musterkarte lesbar", "Signal 1"}, {5, 5, 5}},
        {"S1: echte Karte ist keine Musterkarte", Karte(3), muster, {"Ergebnis Fehler! Keine Musterkarte? [Fehler]", "Signal 0"}, {5, 5, 5}, 3, 0},
        {"S: Prüfziffer zählt ungültig", test::PruefzifferDaneben(test::Musterkarte(3)), muster, {"Ergebnis Prüfziffer falsch [Fehler]", "Signal 0"}, {5, 6, 5}},
        {"S: Nullen ohne Zusatztext", "00000000000000", muster, {Ungueltig, "Signal 0"}, {5, 5, 5}},
        {"F: Schlüsselziffer 5", Karte(3, 5), nichts, {Ungueltig, Leer, "Signal 0"}, {5, 6, 5}, 3, 0},
        {"F: Schlüsselziffer 9", Karte(3, 9), nichts, {Ungueltig, Leer, "Signal 0"}, {5, 6, 5}, 3, 0},
        {"F: Aufführung ohne Schlüssel", Karte(3), [](Veranstaltung&, Kontrolle& k) { k.Auffuehrung = 2; }, {Ungueltig, Leer, "Signal 0"}, {5, 6, 5}, 3, 0},
        {"F: Platz hinter dem letzten der Veranstaltung", Karte(25), nichts, {Ungueltig, Leer, "Signal 0"}, {5, 6, 5}},
        // 1 + 32767 passes 16 bits, although the block's last seat (32767) would not.
        {"F: Blockende läuft über 16 Bit", Karte(3),
         [](Veranstaltung& v, Kontrolle&) { v.BlockErsterPlatz[0] = 1; v.BlockAnzahlPlaetze[0] = 32767; },
         {Ungueltig, Leer, "Signal 0"}, {5, 6, 5}, 3, 0},
        {"F: Überlauf erst hinter dem gefundenen Block stört nicht", Karte(3),
         [](Veranstaltung& v, Kontrolle&) { v.BlockErsterPlatz[1] = 32000; v.BlockAnzahlPlaetze[1] = 1000; },
         {"Ergebnis Karte gültig", Leer, "Signal 1", "Platz 3=1, Zaehler 6"}, {6, 5, 5}, 3, 1},
        {"F: Gültig-Zähler bei 32767", Karte(3), [](Veranstaltung&, Kontrolle& k) { k.AnzahlGueltig = 32767; },
         {Ungueltig, Leer, "Signal 0"}, {32767, 6, 5}, 3, 0},
        {"F: Mehrfach-Zähler bei 32767", Karte(3), [](Veranstaltung& v, Kontrolle& k) { drin(v, k); k.AnzahlMehrfach = 32767; },
         {Ungueltig, Leer, "Signal 0"}, {5, 6, 32767}, 3, 1},
        {"F: Ungültig-Zähler bleibt bei 32767", "123", [](Veranstaltung&, Kontrolle& k) { k.AnzahlUngueltig = 32767; },
         {Ungueltig, Leer, "Signal 0"}, {5, 32767, 5}},
        {"F: Gültig-Zähler bei -32768 im Ausgang", Karte(3), [](Veranstaltung& v, Kontrolle& k) { ausgang(v, k); drin(v, k); k.AnzahlGueltig = -32768; },
         {Ungueltig, Leer, "Signal 0"}, {-32768, 6, 5}, 3, 1},
    };
}

// Counters start at 5, so increments and decrements show. If accepting would push the valid or
// repeat counter past 32767, or the valid counter below -32768 in exit mode, the card is refused
// as invalid instead, and the invalid counter itself stays at 32767.
TEST_F(Auswertung, JedesVerdiktZeigtToentZaehltUndSchreibtInDieserReihenfolge) {
    for (const Fall& f : Verdikte()) {
        SCOPED_TRACE(f.name);
        // The fixture builds v and k only once per test, and each row's vorher and scan change
        // them, so every row starts from fresh copies.
        v = test::TestVeranstaltung();
        k = test::TestKontrolle(v);
        k.AnzahlGueltig = k.AnzahlUngueltig = k.AnzahlMehrfach = 5;
        f.vorher(v, k);
        EXPECT_EQ(scannen(f.nummer), f.erwartet);
        EXPECT_EQ(zaehlerVon(k), f.danach);
        if (f.platz >= 0) {
            EXPECT_EQ(k.Platzstatus[static_cast<std::size_t>(f.platz)], f.status);
        }
        // bediener.meldungen is never cleared, so this checks that no row so far has asked the
        // operator anything.
        EXPECT_TRUE(bediener.meldungen.empty());
    }
}

// KarteEntscheiden returns the verdict with seat, block, the decoded PlatzA and PlatzB, and the
// status the seat would get, 1 for a valid card. It leaves the seat list, the counters and k's
// stored seats untouched.
TEST_F(Auswertung, DieEntscheidungAendertNichtsUndNenntPlatzUndBlock) {
    const Kontrolle vorher = k;
    const Entscheidung e = KarteEntscheiden(Karte(12), v, k);
    EXPECT_EQ(e.urteil, Urteil::Gueltig);
    EXPECT_EQ(e.platz, 12);
    EXPECT_EQ(e.block, 1);
    EXPECT_EQ(e.PlatzA, 12);
    EXPECT_EQ(e.PlatzB, 12);
    EXPECT_EQ(e.status, std::optional<std::uint8_t>(1));
    EXPECT_EQ(k.Platzstatus, vorher.Platzstatus);
    EXPECT_EQ(k.AnzahlGueltig, vorher.AnzahlGueltig);
    EXPECT_EQ(k.PlatzA, vorher.PlatzA);
}

// k keeps the last decoded pair: a number too short to decode leaves 3 and 4 in place, and a
// sample card in sample mode sets both to its one seat.
TEST_F(Auswertung, DieDecodiertenPlaetzeBleibenBisZurNaechstenKarte) {
    scannen(test::ZweiPlaetze(3, 4));
    EXPECT_EQ(k.PlatzA, 3);
    EXPECT_EQ(k.PlatzB, 4);
    scannen("123"); // decodes nothing
    EXPECT_EQ(k.PlatzA, 3);
    EXPECT_EQ(k.PlatzB, 4);
    k.Musterkartenmodus = true;
    scannen(test::Musterkarte(9));
    EXPECT_EQ(k.PlatzA, 9);
    EXPECT_EQ(k.PlatzB, 9);
}

// One card goes through the whole cycle, and the counters end at {1, 0, 1}: valid goes +1, -1, +1,
// the repeat at the door adds one multiple, and the refused second exit counts nothing.
TEST_F(Auswertung, EingangAusgangEingang) {
    const std::string karte = Karte(7);
    EXPECT_EQ(scannen(karte).front(), "Ergebnis Karte gültig");
    EXPECT_EQ(scannen(karte).front(), "Ergebnis Karte bereits gescannt! [Fehler]");
    k.Modus = 1;
    EXPECT_EQ(scannen(karte).front(), "Ergebnis Karte ausgetragen");
    EXPECT_EQ(scannen(karte).front(), "Ergebnis Karte war nicht gescannt! [Fehler]");
    k.Modus = 0;
    EXPECT_EQ(scannen(karte).front(), "Ergebnis Karte gültig");
    EXPECT_EQ(zaehlerVon(k), (Zaehler{1, 0, 1}));
    EXPECT_EQ(k.Platzstatus[7], 1);
}

// In sample mode neither sample cards nor real ones, including one whose seat lies in no block,
// produce an extra text or a save call. rfind(x, 0) tests for that prefix, and counters and seats
// stay as TestKontrolle made them.
TEST_F(Auswertung, MusterkartenAendernWederZaehlerNochPlaetzeNochDatei) {
    k.Musterkartenmodus = true;
    for (const std::string& n : {test::Musterkarte(3), test::Musterkarte(3, 0), Karte(3), Karte(16)}) {
        for (const std::string& aufruf : scannen(n)) {
            EXPECT_EQ(aufruf.rfind("Zusatz", 0), std::string::npos) << n;
            EXPECT_EQ(aufruf.rfind("Platz", 0), std::string::npos) << n;
        }
    }
    EXPECT_EQ(zaehlerVon(k), Zaehler{});
    EXPECT_EQ(k.Platzstatus, test::TestKontrolle(v).Platzstatus);
}

// Each failed save raises a critical Retry/Cancel question naming the log path and the error, and
// Wiederholen repeats the same save. Two queued failures and two retries give three save calls, of
// which the last succeeds; result, extra text and signal all come before the first attempt.
TEST_F(Auswertung, SchwererFehlerWirdWiederholtBisDasSchreibenGelingt) {
    k.ProtokollPfad = "/daten/Konzert.000";
    // The entries are used up in order, one for each failing save call.
    speicher.fehler = {"Input/output error", "No space left on device"};
    bediener.antworten = {Antwort::Wiederholen, Antwort::Wiederholen};
    EXPECT_EQ(scannen(Karte(3)), (Aufrufe{"Ergebnis Karte gültig", Leer, "Signal 1",
                                          "Platz 3=1, Zaehler 1 fehlgeschlagen", "Platz 3=1, Zaehler 1 fehlgeschlagen",
                                          "Platz 3=1, Zaehler 1"}));
    ASSERT_EQ(bediener.meldungen.size(), 2u);
    const Meldung& m = bediener.meldungen[0];
    EXPECT_EQ(m.text, "Schwerer Fehler!\r\n\r\nDer Platzstatus kann nicht in die Protokoll-Datei gespeichert "
                      "werden:\r\n/daten/Konzert.000\r\n\r\nError: Input/output error\r\n\r\nBeheben Sie den Fehler!");
    EXPECT_EQ(m.titel, "Schwerer Fehler!");
    EXPECT_EQ(m.knoepfe, Knoepfe::WiederholenAbbrechen);
    EXPECT_EQ(m.symbol, Symbol::Kritisch);
    EXPECT_EQ(m.vorauswahl, Antwort::Wiederholen);
    EXPECT_NE(bediener.meldungen[1].text.find("Error: No space left on device"), std::string::npos);
}

// After one failed save, Cancel ends the retries but leaves the accepted seat and the raised
// counter in k.
TEST_F(Auswertung, AbbrechenBehaeltDieZulassungImSpeicher) {
    speicher.fehler = {"Read-only file system"};
    bediener.antworten = {Antwort::Abbrechen};
    EXPECT_EQ(scannen(Karte(3)),
              (Aufrufe{"Ergebnis Karte gültig", Leer, "Signal 1", "Platz 3=1, Zaehler 1 fehlgeschlagen"}));
    EXPECT_EQ(bediener.meldungen.size(), 1u);
    EXPECT_EQ(k.Platzstatus[3], 1);
    EXPECT_EQ(k.AnzahlGueltig, 1);
    // The same card is still refused at the door.
    EXPECT_EQ(scannen(Karte(3)).front(), "Ergebnis Karte bereits gescannt! [Fehler]");
}

// ZaehlerZuruecksetzen clears every log display entry, the log position and the three counters but
// keeps the seat statuses, so cards already scanned are still recognised.
TEST(ZaehlerZuruecksetzen, LeertProtokollanzeigeUndZaehler) {
    Kontrolle k;
    k.LogEintraege.fill("x");
    k.LogPosition = 4;
    k.AnzahlGueltig = 1;
    k.AnzahlUngueltig = 2;
    k.AnzahlMehrfach = 3;
    k.Platzstatus = {1, 1};
    ZaehlerZuruecksetzen(k);
    for (const auto& e : k.LogEintraege)
        EXPECT_EQ(e, "");
    EXPECT_EQ(k.LogPosition, 0);
    EXPECT_EQ(zaehlerVon(k), Zaehler{});
    EXPECT_EQ(k.Platzstatus, (std::vector<std::uint8_t>{1, 1}));
}

} // namespace
} // namespace gw
