// The recent-checks list: which entry makes room, what moves, and the values
// under which the list is stored.

#include "protocol/LetzteKontrollen.h"

#include <gtest/gtest.h>

#include <string>

namespace gw {
namespace {

// Each entry's description is built from its file path, so tests can tell entries apart by file
// alone; the date is fixed and the performance defaults to 0.
LetzteKontrolle Eintrag(const std::string& datei, std::int16_t auffuehrung = 0) {
    return {datei, auffuehrung, "Name von " + datei, "05.12.2026"};
}

// Fills all ten slots with /e/0.gwd at index 0 down to /e/9.gwd at index 9, so index 0 holds the
// newest check and index 9 the oldest.
Kontrollliste Voll() {
    Kontrollliste l;
    for (int i = 0; i < 10; ++i)
        l[static_cast<std::size_t>(i)] = Eintrag("/e/" + std::to_string(i) + ".gwd");
    return l;
}

// Reduces the list to its file paths in slot order, so a single EXPECT_EQ checks the whole order.
std::vector<std::string> Dateien(const Kontrollliste& l) {
    std::vector<std::string> d;
    for (const auto& e : l)
        d.push_back(e.File);
    return d;
}

TEST(LetzteKontrollen, ErsteKontrolleFuelltDieLeereListeOben) {
    Kontrollliste l;
    KontrolleEintragen(l, Eintrag("/e/Gala.gwd", 2));
    EXPECT_EQ(l[0].File, "/e/Gala.gwd");
    EXPECT_EQ(l[0].Performance, 2);
    EXPECT_EQ(l[0].Description, "Name von /e/Gala.gwd");
    EXPECT_EQ(l[0].Date, "05.12.2026");
    // The other slots keep an empty File, which is how the tests read a slot as unused.
    for (std::size_t i = 1; i < l.size(); ++i)
        EXPECT_TRUE(l[i].File.empty()) << i;
}

TEST(LetzteKontrollen, WelcherEintragPlatzMacht) {
    struct Fall {
        const char* name;
        std::string datei;
        std::vector<std::string> danach;
    };
    // Traced for /e/4.gwd: it moves to slot 0, /e/0 to /e/3 shift down one slot, and /e/5 to /e/9
    // keep their slots. /E/4.gwd differs only in case, so it counts as a new file and /e/9.gwd
    // falls off the end.
    const Fall faelle[] = {
        {"a new file pushes the oldest out", "/e/neu.gwd",
         {"/e/neu.gwd", "/e/0.gwd", "/e/1.gwd", "/e/2.gwd", "/e/3.gwd", "/e/4.gwd", "/e/5.gwd", "/e/6.gwd",
          "/e/7.gwd", "/e/8.gwd"}},
        {"a known file moves up, those above it down, those below stay", "/e/4.gwd",
         {"/e/4.gwd", "/e/0.gwd", "/e/1.gwd", "/e/2.gwd", "/e/3.gwd", "/e/5.gwd", "/e/6.gwd", "/e/7.gwd",
          "/e/8.gwd", "/e/9.gwd"}},
        {"the newest again changes no order", "/e/0.gwd",
         {"/e/0.gwd", "/e/1.gwd", "/e/2.gwd", "/e/3.gwd", "/e/4.gwd", "/e/5.gwd", "/e/6.gwd", "/e/7.gwd",
          "/e/8.gwd", "/e/9.gwd"}},
        {"the file is compared exactly", "/E/4.gwd",
         {"/E/4.gwd", "/e/0.gwd", "/e/1.gwd", "/e/2.gwd", "/e/3.gwd", "/e/4.gwd", "/e/5.gwd", "/e/6.gwd",
          "/e/7.gwd", "/e/8.gwd"}},
    };
    for (const Fall& f : faelle) {
        Kontrollliste l = Voll();
        KontrolleEintragen(l, Eintrag(f.datei));
        EXPECT_EQ(Dateien(l), f.danach) << f.name;
    }
}

// Entries are matched by file alone: a second performance of the same file overwrites the first
// entry instead of adding one, so slot 1 stays empty.
TEST(LetzteKontrollen, AndereAuffuehrungDerselbenVeranstaltungErsetztIhrenEintrag) {
    Kontrollliste l;
    KontrolleEintragen(l, Eintrag("/e/Gala.gwd", 0));
    KontrolleEintragen(l, Eintrag("/e/Gala.gwd", 1));
    EXPECT_EQ(l[0].Performance, 1);
    EXPECT_TRUE(l[1].File.empty());
}

TEST(LetzteKontrollen, JederEintragUnterSeinemIndexInReihenfolge) {
    Kontrollliste l;
    l[0] = {"/e/Gala.gwd", 12, "Große Gala", "05.12.2026"};
    // Four values per slot (File, Performance, Description, Date) with the slot index in each key:
    // 10 slots give 40 values, and slot 9 starts at 36. Unused slots are still written, with
    // Performance as "0".
    const auto werte = KontrolllistenWerte(l);
    ASSERT_EQ(werte.size(), 40u);
    EXPECT_EQ(werte[0], std::make_pair(std::string("regLastChecks_File0"), std::string("/e/Gala.gwd")));
    EXPECT_EQ(werte[1], std::make_pair(std::string("regLastChecks_Performance0"), std::string("12")));
    EXPECT_EQ(werte[2], std::make_pair(std::string("regLastChecks_Description0"), std::string("Große Gala")));
    EXPECT_EQ(werte[3], std::make_pair(std::string("regLastChecks_Date0"), std::string("05.12.2026")));
    EXPECT_EQ(werte[36], std::make_pair(std::string("regLastChecks_File9"), std::string()));
    EXPECT_EQ(werte[37], std::make_pair(std::string("regLastChecks_Performance9"), std::string("0")));
}

} // namespace
} // namespace gw
