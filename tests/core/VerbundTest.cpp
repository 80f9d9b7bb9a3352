// The scan evaluation in a check shared with other doors: which verdicts ask
// the server, what a seat held elsewhere turns into, and that every scan
// reaches the shared log with the verdict that was shown.
#include "core/Verbund.h"

#include "Auswertungsfakes.h"
#include "FakeBediener.h"
#include "FakeVerbund.h"
#include "Testveranstaltung.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

namespace gw {
namespace {

using test::Aufrufe;
using test::Karte;

class Verbundauswertung : public ::testing::Test {
protected:
    Veranstaltung v = test::TestVeranstaltung();
    Kontrolle k = test::TestKontrolle(v);
    Aufrufe aufrufe;
    test::FakeAnzeige anzeige{aufrufe};
    test::FakeSpeicher speicher{aufrufe};
    test::FakeBediener bediener;
    test::FakeVerbund verbund{aufrufe};
    Auswertungsdienste dienste{anzeige, anzeige, bediener, speicher, &verbund};

    // The calls up to the shared log; the protocol write follows as without a Verbund.
    Aufrufe scannen(const std::string& nummer) {
        aufrufe.clear();
        KarteAuswerten(nummer, v, k, dienste);
        const auto log = std::find_if(aufrufe.begin(), aufrufe.end(),
                                      [](const std::string& a) { return a.rfind("Scan ", 0) == 0; });
        return Aufrufe(aufrufe.begin(), log == aufrufe.end() ? log : log + 1);
    }
};

TEST_F(Verbundauswertung, EinPlatzDerAnderswoDrinIstGiltAlsZweiterScan) {
    const std::string karte = Karte(3);
    const struct {
        Verbundantwort antwort;
        Aufrufe erwartet;
        std::int16_t gueltig, mehrfach;
        std::uint8_t status;
    } faelle[] = {
        {Verbundantwort::Erteilt,
         {"Anspruch 3 " + karte, "Ergebnis Karte gültig", "Zusatz ", "Signal 1",
          "Scan " + karte + " Karte gültig 0"},
         1,
         0,
         1},
        // Decided here alone: the station admits as it would without a server.
        {Verbundantwort::Offline,
         {"Anspruch 3 " + karte, "Ergebnis Karte gültig", "Zusatz ", "Signal 1",
          "Scan " + karte + " Karte gültig 0"},
         1,
         0,
         1},
        {Verbundantwort::Besetzt,
         {"Anspruch 3 " + karte, "Ergebnis Karte bereits gescannt! [Fehler]", "Zusatz ", "Signal 0",
          "Scan " + karte + " Karte bereits gescannt! 0"},
         0,
         1,
         0},
    };
    for (const auto& f : faelle) {
        k = test::TestKontrolle(v);
        verbund.antworten = {f.antwort};
        EXPECT_EQ(scannen(karte), f.erwartet);
        EXPECT_EQ(k.AnzahlGueltig, f.gueltig);
        EXPECT_EQ(k.AnzahlMehrfach, f.mehrfach);
        EXPECT_EQ(k.AnzahlUngueltig, 0);
        EXPECT_EQ(k.Platzstatus[3], f.status);
    }
    // The seat stays free here, so the card is asked about again: once the
    // other door has let it out, it comes in.
    EXPECT_EQ(scannen(karte).at(1), "Ergebnis Karte gültig");
}

TEST_F(Verbundauswertung, VollerMehrfachzaehlerMachtDieKarteUngueltig) {
    k.AnzahlMehrfach = std::numeric_limits<std::int16_t>::max();
    verbund.antworten = {Verbundantwort::Besetzt};
    EXPECT_EQ(scannen(Karte(3)).at(1), "Ergebnis Karte ungültig! [Fehler]");
    EXPECT_EQ(k.AnzahlUngueltig, 1);
    EXPECT_EQ(k.AnzahlMehrfach, std::numeric_limits<std::int16_t>::max());
    EXPECT_EQ(k.Platzstatus[3], 0);
}

TEST_F(Verbundauswertung, AustragenGibtDenPlatzFrei) {
    k.Platzstatus[3] = 1;
    k.AnzahlGueltig = 1;
    k.Modus = 1;
    const std::string karte = Karte(3);
    EXPECT_EQ(scannen(karte), (Aufrufe{"Freigabe 3 " + karte, "Ergebnis Karte ausgetragen",
                                       "Zusatz Die Karten wurde ausgetragen und kann erneut benutzt werden.",
                                       "Signal 1", "Scan " + karte + " Karte ausgetragen 1"}));
    EXPECT_EQ(k.Platzstatus[3], 0);
    EXPECT_EQ(k.AnzahlGueltig, 0);
}

// A seat decided alone that cannot be kept for the server (its queue cannot
// be written) is never shown "Karte gültig": the operator is asked before the
// verdict, and after Cancel the card stays out (or, at the exit, in).
TEST_F(Verbundauswertung, EinPlatzDerNichtGesichertWerdenKannZaehltNicht) {
    verbund.schreibfehler = {"/tuer/Gala.000.warteschlange", "No space left on device"};
    const std::string karte = Karte(3);
    const struct {
        const char* name;
        std::int16_t modus;
        std::deque<Antwort> antworten;
        std::deque<Verbundantwort> verbund;
        std::string urteil;
        std::uint8_t status;
        std::string folge;
    } faelle[] = {
        {"Einlass, Abbrechen", 0, {Antwort::Abbrechen}, {Verbundantwort::Ungesichert}, "Karte ungültig! [Fehler]",
         0, "Die Karte wird nicht eingelassen."},
        {"Einlass, Wiederholen", 0, {Antwort::Wiederholen}, {Verbundantwort::Ungesichert, Verbundantwort::Offline},
         "Karte gültig", 1, "Die Karte wird nicht eingelassen."},
        {"Ausgang, Abbrechen", 1, {Antwort::Abbrechen}, {Verbundantwort::Ungesichert},
         "Karte ungültig! [Fehler]", 1, "Die Karte wird nicht ausgetragen."},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        k = test::TestKontrolle(v);
        k.Modus = f.modus;
        k.Platzstatus[3] = f.modus == 1 ? 1 : 0;
        k.AnzahlGueltig = f.modus == 1 ? 1 : 0;
        bediener.meldungen.clear();
        bediener.antworten = f.antworten;
        verbund.antworten = f.verbund;
        const Aufrufe a = scannen(karte);
        // The question comes before anything is shown.
        ASSERT_GE(a.size(), f.verbund.size() + 1);
        EXPECT_EQ(a[f.verbund.size()], "Ergebnis " + f.urteil);
        ASSERT_EQ(bediener.meldungen.size(), 1u); // asked once, whatever the answer
        const Meldung& m = bediener.meldungen[0];
        EXPECT_EQ(m.text, "Schwerer Fehler!\r\n\r\nDer Platz kann nicht in die Warteschlange der gemeinsamen "
                          "Kontrolle gespeichert werden:\r\n/tuer/Gala.000.warteschlange\r\n\r\nError: No space "
                          "left on device\r\n\r\n" +
                              f.folge + "\r\n\r\nBeheben Sie den Fehler!");
        EXPECT_EQ(m.titel, "Schwerer Fehler!");
        EXPECT_EQ(m.knoepfe, Knoepfe::WiederholenAbbrechen);
        EXPECT_EQ(m.vorauswahl, Antwort::Wiederholen);
        EXPECT_EQ(k.Platzstatus[3], f.status);
        EXPECT_EQ(k.AnzahlGueltig, f.status);
    }

    // The break asks the same way; its seats are freed here either way.
    bediener.meldungen.clear();
    bediener.antworten = {Antwort::Abbrechen};
    verbund.antworten = {Verbundantwort::Ungesichert};
    VerbundAlleFreigeben(verbund, bediener);
    ASSERT_EQ(bediener.meldungen.size(), 1u);
    EXPECT_NE(bediener.meldungen[0].text.find("Die anderen Eingänge halten die Plätze dieser Station weiter "
                                              "für belegt."),
              std::string::npos);
}

TEST_F(Verbundauswertung, AndereUrteileFragenDenServerNicht) {
    const struct {
        const char* name;
        std::string nummer;
        std::int16_t modus;
        std::string urteil;
    } faelle[] = {
        {"hier schon drin", Karte(4), 0, "Karte bereits gescannt!"},
        {"im Ausgang nicht drin", Karte(5), 1, "Karte war nicht gescannt!"},
        {"falscher Eingang", Karte(12), 0, "Falscher Eingang!"},
        {"kein Block", Karte(16), 0, "Karte ungültig!"},
        {"zu kurz", "123", 0, "Zahl ist nicht 14stellig"},
        {"leer", "", 1, "Zahl ist nicht 14stellig"},
    };
    k.Platzstatus[4] = 1;
    k.BlockZugelassen[1] = false;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        k.Modus = f.modus;
        const Aufrufe a = scannen(f.nummer);
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a.front().rfind("Ergebnis " + f.urteil, 0), 0u) << a.front();
        EXPECT_EQ(a.back(), "Scan " + f.nummer + " " + f.urteil + " " + std::to_string(f.modus));
    }
}

TEST_F(Verbundauswertung, MusterkartenErreichenDenServerNie) {
    k.Musterkartenmodus = true;
    for (const std::string& n : {test::Musterkarte(3), Karte(3), std::string("123")}) {
        aufrufe.clear();
        KarteAuswerten(n, v, k, dienste);
        for (const std::string& a : aufrufe) {
            EXPECT_NE(a.rfind("Anspruch", 0), 0u) << a;
            EXPECT_NE(a.rfind("Scan", 0), 0u) << a;
        }
    }
}

} // namespace
} // namespace gw
