// Whether an event or a performance is today, the preselected performance,
// and the wording of the two questions.

#include "core/Heutepruefung.h"

#include "FesteDatumsformate.h"
#include "core/Datum.h"

#include <gtest/gtest.h>

namespace gw {
namespace {

// The .75 puts now at 18:00, so Heute - 0.5 is 06:00 the same day and Heute + 0.1 is still today,
// while Heute + 0.25 would already be the next midnight.
constexpr double Heute = 46368.75; // 2026-12-12 18:00

// AnzahlAuffuehrungen is taken from the list size, so the count and the dates stay in step; the
// name appears in the question texts below.
Veranstaltung mitTagen(std::vector<double> tage) {
    Veranstaltung v;
    v.Name = "Konzert";
    v.AnzahlAuffuehrungen = static_cast<std::int16_t>(tage.size());
    v.AuffuehrungDatum = std::move(tage);
    return v;
}

// Only the whole-day part counts: 46368.0 and 46368.99 are the same day, and 46369.0 already
// starts the next one.
TEST(Heutepruefung, GleicherKalendertagUnabhaengigVonDerUhrzeit) {
    const struct {
        double a, b;
        bool gleich;
    } faelle[] = {
        {46368.0, 46368.99, true},        // midnight and late evening
        {46368.75, 46369.0, false},       // the next midnight is the next day
        {46368.5, 46368.5 - 365, false},  // a year earlier
        {0, 0.5, true},                   // the zero day
    };
    for (const auto& f : faelle)
        EXPECT_EQ(AmSelbenTag(f.a, f.b), f.gleich) << f.a << " " << f.b;
}

// The preselected row is the last performance dated today. In the second row, Heute - 0.5 and
// Heute - 0.25 both fall on day 46368, and row 1 wins; with none today, or no performances at all,
// row 0 is chosen.
TEST(Heutepruefung, VorauswahlIstDieLetzteHeutigeAuffuehrung) {
    const struct {
        std::vector<double> tage;
        bool heute;
        int zeile;
    } faelle[] = {
        {{Heute - 1, Heute + 0.1, Heute + 1}, true, 1},
        {{Heute - 0.5, Heute - 0.25, Heute + 3}, true, 1}, // two today: the later row
        {{Heute - 3, Heute - 2, Heute + 7}, false, 0},
        {{}, false, 0},
    };
    for (const auto& f : faelle) {
        const Veranstaltung v = mitTagen(f.tage);
        EXPECT_EQ(HeuteEineAuffuehrung(v, Heute), f.heute);
        EXPECT_EQ(VorausgewaehlteAuffuehrung(v, Heute), f.zeile);
    }
}

TEST(Heutepruefung, FragenNennenDieTageUndLassenMitJaWeitergehen) {
    const test::FesteDatumsformate format;
    const Meldung eine = VeranstaltungNichtHeuteFrage(mitTagen({Heute - 1}), Heute, format);
    EXPECT_EQ(eine.text, "Die ausgewählte Veranstaltung 'Konzert' findet nicht heute statt, sondern am LD(46367.8)!"
                         "\r\n\r\nWollen Sie wirklich Karten für diese Veranstaltung prüfen?");
    const Meldung mehrere = VeranstaltungNichtHeuteFrage(mitTagen({Heute - 1, Heute + 1, Heute + 2}), Heute, format);
    EXPECT_EQ(mehrere.text, "Keine der Aufführungen der ausgewählten Veranstaltung 'Konzert' findet heute "
                            "(KD(46368.8)) statt!\r\n\r\nWollen Sie wirklich Karten für diese Veranstaltung prüfen?");
    const Meldung auffuehrung = AuffuehrungNichtHeuteFrage(mitTagen({Heute, Heute + 1}), 1, Heute, format);
    EXPECT_EQ(auffuehrung.text, "Die ausgewählte Aufführung (LD(46369.8)) findet nicht heute statt (LD(46368.8))!"
                                "\r\n\r\nWollen Sie wirklich Karten für die Aufführung am KD(46369.8) prüfen?");
    // All three questions use the event name as title, Yes/No/Cancel buttons, the critical symbol
    // and No as the preselected answer, so going on takes an explicit Yes.
    for (const Meldung& m : {eine, mehrere, auffuehrung}) {
        EXPECT_EQ(m.titel, "Konzert");
        EXPECT_EQ(m.knoepfe, Knoepfe::JaNeinAbbrechen);
        EXPECT_EQ(m.symbol, Symbol::Kritisch);
        EXPECT_EQ(m.vorauswahl, Antwort::Nein);
    }
}

} // namespace
} // namespace gw
