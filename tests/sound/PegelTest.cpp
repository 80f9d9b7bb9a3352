// The eleven slider positions and the mixer levels, both directions.

#include "sound/Tonausgabe.h"

#include <gtest/gtest.h>

namespace gw {
namespace {

TEST(Pegel, JedeStufeHatIhrenPegelMitHalbenZurGeradenZahl) {
    // Odd positions fall on halves: 6553.5 -> 6554, 19660.5 -> 19660, 32767.5 -> 32768, ...
    const std::int32_t erwartet[11] = {65535, 58982, 52428, 45874, 39321, 32768,
                                       26214, 19660, 13107, 6554,  0};
    for (int stufe = 0; stufe <= 10; ++stufe)
        EXPECT_EQ(StufeZuPegel(stufe), erwartet[stufe]) << "Stufe " << stufe;
}

TEST(Pegel, DieUmkehrungFindetJedeStufeWieder) {
    for (int stufe = 0; stufe <= 10; ++stufe)
        EXPECT_EQ(PegelZuStufe(StufeZuPegel(stufe)), stufe) << "Stufe " << stufe;
}

TEST(Pegel, ZwischenwerteUndRaenderLandenAufDerNaechstenStufe) {
    struct Fall {
        std::int32_t pegel;
        int stufe;
    };
    const Fall faelle[] = {
        {32768, 5},                                     // the start-up level
        {65535, 0}, {0, 10},    {36044, 5}, {36045, 4}, // the middle between 4 and 5 lies at 36044.25
        {-5, 10},   {70000, 0},                         // out of range: clamped
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(PegelZuStufe(f.pegel), f.stufe) << "Pegel " << f.pegel;
    EXPECT_EQ(StufeZuPegel(-1), 65535);
    EXPECT_EQ(StufeZuPegel(11), 0);
}

} // namespace
} // namespace gw
