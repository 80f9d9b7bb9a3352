// The scrambling side must find a code wherever one exists, and the event-file
// writer must store every key so that the loader reads it back.

#include "tools/Ticketerzeugung.h"

#include "FakeBediener.h"
#include "core/Ticketnummer.h"
#include "core/VeranstaltungLaden.h"
#include "tools/Veranstaltungsdatei.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>

namespace gw {
namespace {

// Against every one of the million 6-digit codes: each seat index that some
// code decodes to gets a code, and no other seat index does.
TEST(PlatzcodeErzeugen, FindetJedenErreichbarenPlatz) {
    constexpr std::int32_t von = -1100;
    constexpr std::int32_t bis = 40000;
    for (const std::int32_t key : {Musterschluessel1, -4711}) {
        SCOPED_TRACE(key);
        std::vector<bool> erreichbar(bis - von + 1, false);
        char code[8];
        for (int i = 0; i < 1000000; ++i) {
            std::snprintf(code, sizeof code, "%06d", i);
            const auto platz = Entschluesseln(code, key);
            if (platz && *platz >= von && *platz <= bis)
                erreichbar[static_cast<std::size_t>(*platz - von)] = true;
        }
        for (std::int32_t platz = von; platz <= bis; ++platz) {
            const auto erzeugt = PlatzcodeErzeugen(platz, key);
            ASSERT_EQ(erzeugt.has_value(), erreichbar[static_cast<std::size_t>(platz - von)]) << platz;
            if (erzeugt) {
                ASSERT_EQ(Entschluesseln(*erzeugt, key), platz) << *erzeugt;
            }
        }
    }
}

TEST(TicketnummerErzeugen, VierzehnZiffernMitPruefziffer) {
    const auto nummer = TicketnummerErzeugen(3, 321, 1000, -4711);
    ASSERT_TRUE(nummer);
    ASSERT_EQ(nummer->size(), 14u);
    EXPECT_EQ(nummer->front(), '3');
    EXPECT_EQ(Entschluesseln(nummer->substr(1, 6), 1000), 321);
    EXPECT_EQ(Entschluesseln(nummer->substr(7, 6), -4711), 321);
    EXPECT_EQ(Pruefziffer(nummer->substr(0, 13)), (*nummer)[13] - '0');
    EXPECT_FALSE(TicketnummerErzeugen(10, 1, 1000, 2000));
    EXPECT_FALSE(TicketnummerErzeugen(0, 1000000, 1000, 2000));
}

// Every 16-bit key that has a scrambled form, in both parts, written and read
// back by the loader. Every key from 0 up has one.
TEST(Veranstaltungsdatei, JederSchluesselUeberstehtDieVerschluesselung) {
    std::array<std::vector<std::int16_t>, 2> schluessel;
    for (int teil = 0; teil < 2; ++teil) {
        for (int key = -32768; key <= 32767; ++key) {
            if (SchluesselVerschluesseln(static_cast<std::int16_t>(key), teil))
                schluessel[static_cast<std::size_t>(teil)].push_back(static_cast<std::int16_t>(key));
            else
                ASSERT_LT(key, 0);
        }
    }
    // The fixed keys make no group below -30, so -31 to -99 cannot be written; these can.
    EXPECT_FALSE(SchluesselVerschluesseln(-99, 0));
    EXPECT_FALSE(SchluesselVerschluesseln(-31, 1));
    for (const std::int16_t key : {-32768, -9999, -1234, -30, -1})
        EXPECT_TRUE(SchluesselVerschluesseln(key, 0) && SchluesselVerschluesseln(key, 1)) << key;

    Veranstaltung v;
    const std::size_t p = (std::max(schluessel[0].size(), schluessel[1].size()) + 3) / 4;
    v.AnzahlAuffuehrungen = static_cast<std::int16_t>(p);
    v.AuffuehrungText1.assign(p, "a");
    v.AuffuehrungText2.assign(p, "b");
    v.AuffuehrungDatum.assign(p, 45000.5);
    v.AuffuehrungKennnummer.assign(p, 1);
    v.Schluessel.assign(p, SchluesselTabelle{});
    for (std::size_t teil = 0; teil < 2; ++teil)
        for (std::size_t i = 0; i < schluessel[teil].size(); ++i)
            v.Schluessel[i / 4][i % 4][teil] = schluessel[teil][i];
    v.BlockName = {"Saal"};
    v.BlockZusatz = {""};
    v.BlockAnzahlPlaetze = {1};
    v.BlockArt = {1};
    v.BlockErsterPlatz = {0};

    const auto text = VeranstaltungsdateiText(v, "5.09");
    ASSERT_TRUE(text);
    std::stringbuf quelle(*text);
    Veranstaltung gelesen;
    Kontrolle k;
    test::FakeBediener bediener;
    ASSERT_TRUE(VeranstaltungLesen(quelle, gelesen, k, bediener));
    EXPECT_TRUE(gelesen.Schluessel == v.Schluessel);
}

TEST(Veranstaltungsdatei, DatumsfeldWieBilletmachine) {
    EXPECT_EQ(DatumsfeldText(45485.5), "#2024-07-12 12:00:00#");
    EXPECT_EQ(DatumsfeldText(45485.0), "#2024-07-12#");
    EXPECT_EQ(DatumsfeldText(0.75), "#18:00:00#");
}

TEST(Veranstaltungsdatei, UnstimmigeVeranstaltungWirdNichtGeschrieben) {
    Veranstaltung v;
    v.AnzahlAuffuehrungen = 1; // but no performance in the arrays
    v.BlockName = {"Saal"};
    v.BlockZusatz = {""};
    v.BlockAnzahlPlaetze = {1};
    v.BlockArt = {1};
    v.BlockErsterPlatz = {0};
    EXPECT_FALSE(VeranstaltungsdateiText(v, "5.09"));
    EXPECT_FALSE(VeranstaltungsdateiSchreiben(v, "5.09", "/nonexistent/folder/x.gwd"));
}

} // namespace
} // namespace gw
