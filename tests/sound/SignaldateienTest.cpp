// The three signal files beside the program: playable, short, and clearly
// different from one another in pitch and rhythm.

#include "sound/AlsaTonausgabe.h"
#include "sound/WavDatei.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace gw {
namespace {

struct Klang {
    double sekunden = 0;
    double spitze = 0;
    // Zero crossings per second in each 50 ms window: a rough pitch curve.
    std::vector<double> tonhoehe;
};

Klang Untersuchen(const WavDatei& w) {
    std::vector<std::int16_t> p(w.daten.size() / 2);
    if (!p.empty())
        std::memcpy(p.data(), w.daten.data(), p.size() * 2);
    Klang k;
    k.sekunden = static_cast<double>(p.size()) / w.abtastrate;
    const std::size_t fenster = w.abtastrate / 20;
    for (std::size_t a = 0; a + fenster <= p.size(); a += fenster) {
        int wechsel = 0;
        for (std::size_t i = a + 1; i < a + fenster; ++i)
            wechsel += (p[i - 1] < 0) != (p[i] < 0);
        k.tonhoehe.push_back(wechsel * 20.0);
    }
    for (std::int16_t v : p)
        k.spitze = std::max(k.spitze, std::abs(static_cast<double>(v)));
    return k;
}

Klang Signal(std::int16_t nummer) {
    const auto w = WavDateiLesen(std::string(GW_PROGRAMMORDNER "/") + SignalDatei(nummer));
    if (!w) {
        ADD_FAILURE() << SignalDatei(nummer) << " fehlt oder ist nicht lesbar";
        return {};
    }
    EXPECT_EQ(w->format, Abtastformat::S16LE);
    EXPECT_EQ(w->kanaele, 1u);
    return Untersuchen(*w);
}

TEST(Signaldateien, SindKurzLautUndDeutlichVerschieden) {
    const Klang gueltig = Signal(SignalGueltig);
    const Klang ungueltig = Signal(SignalUngueltig);
    const Klang falsch = Signal(SignalFalscherEingang);
    for (const Klang* k : {&gueltig, &ungueltig, &falsch}) {
        EXPECT_GT(k->sekunden, 0.3);
        EXPECT_LT(k->sekunden, 1.0);
        EXPECT_GT(k->spitze, 20000);
        ASSERT_GE(k->tonhoehe.size(), 6u);
    }
    // The chime is bright and rises from its first note to its second.
    EXPECT_GT(gueltig.tonhoehe[1], 2000);
    EXPECT_GT(gueltig.tonhoehe[5], gueltig.tonhoehe[1] + 500);
    // The buzz is low throughout.
    for (double h : ungueltig.tonhoehe)
        EXPECT_LT(h, 600);
    // The alert alternates between two pitches every 110 ms.
    EXPECT_GT(falsch.tonhoehe[0], falsch.tonhoehe[3] + 300);
    EXPECT_GT(falsch.tonhoehe[5], falsch.tonhoehe[3] + 300);
}

TEST(Signaldateien, JedeNummerHatIhreDatei) {
    EXPECT_EQ(SignalDatei(SignalUngueltig), "invalid.wav");
    EXPECT_EQ(SignalDatei(SignalGueltig), "valid.wav");
    EXPECT_EQ(SignalDatei(SignalFalscherEingang), "wrongentrance.wav");
    EXPECT_EQ(SignalDatei(3), "");
    EXPECT_EQ(SignalDatei(-1), "");
}

} // namespace
} // namespace gw
