// Dates and times in the system's four formats. The test runs once per
// locale (LANG/LC_ALL set by CTest); each suite holds the values for its own.
#include "app/Datumstext.h"

#include <gtest/gtest.h>

namespace gw {
namespace {

constexpr double Abend = 46082.75;        // Sunday, 1 March 2026, 18:00
constexpr double Nachmittag = 46097.5625; // Monday, 16 March 2026, 13:30
constexpr double Null = 0;                // Saturday, 30 December 1899, midnight

struct Erwartet {
    double tage;
    std::string kurzesDatum, langesDatum, kurzeUhrzeit, langeUhrzeit;
};

void Pruefen(const std::vector<Erwartet>& faelle) {
    const Systemdatumsformat format;
    for (const Erwartet& e : faelle) {
        EXPECT_EQ(KurzesDatum(e.tage).toStdString(), e.kurzesDatum);
        EXPECT_EQ(LangesDatum(e.tage).toStdString(), e.langesDatum);
        EXPECT_EQ(KurzeUhrzeit(e.tage).toStdString(), e.kurzeUhrzeit);
        EXPECT_EQ(LangeUhrzeit(e.tage).toStdString(), e.langeUhrzeit);
        EXPECT_EQ(format.LangesDatum(e.tage), e.langesDatum);
        EXPECT_EQ(format.LangeUhrzeit(e.tage), e.langeUhrzeit);
    }
}

const std::vector<Erwartet> Deutsch{
    {Abend, "01.03.2026", "Sonntag, 1. März 2026", "18:00", "18:00:00"},
    {Nachmittag, "16.03.2026", "Montag, 16. März 2026", "13:30", "13:30:00"},
    {Null, "30.12.1899", "Samstag, 30. Dezember 1899", "00:00", "00:00:00"},
};

TEST(Deutsch, VollesJahrUndKeineZeitzone) {
    Pruefen(Deutsch);
}

TEST(OhneGebietsschema, DeutschWoDasSystemKeinesNennt) {
    EXPECT_EQ(Gebietsschema().language(), QLocale::German);
    Pruefen(Deutsch);
}

TEST(Englisch, DieFormateDesSystemsMitVollemJahr) {
    Pruefen({
        {Abend, "3/1/2026", "Sunday, March 1, 2026", "6:00 PM", "6:00:00 PM"},
        {Null, "12/30/1899", "Saturday, December 30, 1899", "12:00 AM", "12:00:00 AM"},
    });
}

} // namespace
} // namespace gw
