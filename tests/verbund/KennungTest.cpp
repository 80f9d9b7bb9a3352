// What names a shared check: every door's copy of the event agrees, and
// anything that makes another event or performance gives another name.
#include "verbund/Kennung.h"

#include "../core/Testveranstaltung.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace gw::verbund {
namespace {

// The identifier is 64 lowercase hex digits and is built from the event's content only: a copy
// with another file path and another description, as when another door opens the event from its
// own medium, gives the same value.
TEST(Kennung, HaengtAmInhaltNichtAmOrtDerDatei) {
    const Veranstaltung v = test::TestVeranstaltung();
    const std::string kennung = KontrollKennung(v, 0);
    EXPECT_EQ(kennung.size(), 64u);
    EXPECT_EQ(kennung.find_first_not_of("0123456789abcdef"), std::string::npos);

    Veranstaltung kopie = v;
    kopie.Dateipfad = "/media/tuer-sued/Konzert.gwd";
    kopie.Beschreibung = "am anderen Rechner neu beschrieben";
    EXPECT_EQ(KontrollKennung(kopie, 0), kennung);
}

// Each entry changes one field of a copy of the event; inserting its identifier must succeed, so
// it differs from the unchanged event's, from performance 1's and from that of every change tried
// before.
TEST(Kennung, JedeAenderungDerVeranstaltungGibtEineAndere) {
    const std::pair<const char*, std::function<void(Veranstaltung&)>> aenderungen[] = {
        {"Name", [](Veranstaltung& v) { v.Name += " "; }},
        {"Aufführungstext", [](Veranstaltung& v) { v.AuffuehrungText2[0] = "21 Uhr"; }},
        {"Texte verschoben",
         [](Veranstaltung& v) {
             // Filling the first text and emptying the second must also give another identifier,
             // so the two text fields count separately.
             v.AuffuehrungText1[0] = "Premiere, 20 Uhr";
             v.AuffuehrungText2[0] = "";
         }},
        {"Datum", [](Veranstaltung& v) { v.AuffuehrungDatum[0] += 1.0 / 24; }},
        {"Kennnummer", [](Veranstaltung& v) { v.AuffuehrungKennnummer[0] = 1; }},
        {"Blockname", [](Veranstaltung& v) { v.BlockName[2] = "Loge 2"; }},
        {"erster Platz", [](Veranstaltung& v) { v.BlockErsterPlatz[3] = 17; }},
        {"Plätze im Block", [](Veranstaltung& v) { v.BlockAnzahlPlaetze[0] = 9; }},
        {"Schlüssel", [](Veranstaltung& v) { v.Schluessel[0][2][1] += 1; }},
    };
    const Veranstaltung v = test::TestVeranstaltung();
    // The set starts with performances 0 and 1 of the same event, so these two must already differ
    // from each other.
    std::set<std::string> kennungen{KontrollKennung(v, 0), KontrollKennung(v, 1)};
    for (const auto& [name, aendern] : aenderungen) {
        Veranstaltung anders = v;
        aendern(anders);
        EXPECT_TRUE(kennungen.insert(KontrollKennung(anders, 0)).second) << name;
    }
}

TEST(Kennung, AngabenNennenVeranstaltungUndAuffuehrung) {
    // The bundle for performance 1 carries that performance's identifier together with the event's
    // name and that performance's text.
    const Kontrollangaben a = KontrollangabenBilden(test::TestVeranstaltung(), 1);
    EXPECT_EQ(a.kennung, KontrollKennung(test::TestVeranstaltung(), 1));
    EXPECT_EQ(a.veranstaltung, "Konzert");
    EXPECT_EQ(a.auffuehrung, "Zweite, 18 Uhr");
}

} // namespace
} // namespace gw::verbund
