// The queue of a shared check on the disk: order, what a restart finds,
// a record cut short by a crash, another check's file, the lock.
#include "verbund/Warteschlange.h"

#include "../core/Testordner.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace gw::verbund {
namespace {

const std::string KennungA(64, 'a');
const std::string KennungB(64, 'b');

Vorgang vorgang(Vorgangsart art, std::int32_t platz, std::string nummer = "12345678901234") {
    Vorgang v;
    v.art = art;
    v.kennung = 1000 + platz;
    v.zeit = 1'700'000'000'000'000 + platz;
    v.platz = platz;
    v.modus = art == Vorgangsart::Freigabe ? 1 : 0;
    v.offline = art != Vorgangsart::Scan;
    v.station = "Tür Nord";
    v.nummer = std::move(nummer);
    v.urteil = art == Vorgangsart::Scan ? "Karte gültig" : "";
    return v;
}

std::vector<Vorgang> offen(const Warteschlange& w) {
    return {w.Offen().begin(), w.Offen().end()};
}

class Schlange : public ::testing::Test {
protected:
    test::Testordner ordner;
    std::string pfad = ordner.pfad("Konzert.000.warteschlange");
};

TEST_F(Schlange, BehaeltReihenfolgeUndStandUeberEinenNeustart) {
    const std::vector<Vorgang> alle{
        vorgang(Vorgangsart::Anspruch, 1),       vorgang(Vorgangsart::Scan, 1),
        vorgang(Vorgangsart::Freigabe, 1),       vorgang(Vorgangsart::Scan, 2, std::string("a\tb\r\n\0c", 7)),
        vorgang(Vorgangsart::AlleFreigeben, -1), vorgang(Vorgangsart::Anspruch, 32766)};
    {
        Warteschlange w;
        ASSERT_FALSE(w.Oeffnen(pfad, KennungA));
        for (const Vorgang& v : alle)
            ASSERT_FALSE(w.Anhaengen(v, v.art != Vorgangsart::Scan));
        EXPECT_EQ(w.OffeneSitzvorgaenge(), 4u);
        ASSERT_FALSE(w.Erledigt(2, true));
        EXPECT_EQ(w.OffeneSitzvorgaenge(), 3u);
    }
    Warteschlange w;
    ASSERT_FALSE(w.Oeffnen(pfad, KennungA));
    EXPECT_EQ(offen(w), std::vector<Vorgang>(alle.begin() + 2, alle.end()));
    EXPECT_EQ(w.OffeneSitzvorgaenge(), 3u);
    ASSERT_FALSE(w.Erledigt(4, false));
    EXPECT_TRUE(w.Offen().empty());
    EXPECT_EQ(w.Erledigt(1, false), std::errc::invalid_argument);
}

TEST_F(Schlange, EinAbgeschnittenerSatzFaelltWegUndDieSchlangeGehtWeiter) {
    // What a crash may leave behind the last whole record.
    const struct {
        const char* name;
        std::uintmax_t wegschneiden;
        std::string anhaengen;
        std::vector<std::int32_t> plaetze;
    } faelle[] = {
        {"ein Byte fehlt", 1, "", {1, 3}},
        {"halber Satz", 30, "", {1, 3}},
        {"Länge und Nullen", 0, std::string("\x20\0\0\0", 4) + std::string(20, '\0'), {1, 2, 3}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        std::filesystem::remove(pfad);
        {
            Warteschlange w;
            ASSERT_FALSE(w.Oeffnen(pfad, KennungA));
            ASSERT_FALSE(w.Anhaengen(vorgang(Vorgangsart::Anspruch, 1), true));
            ASSERT_FALSE(w.Anhaengen(vorgang(Vorgangsart::Anspruch, 2), true));
        }
        std::filesystem::resize_file(pfad, std::filesystem::file_size(pfad) - f.wegschneiden);
        std::ofstream(pfad, std::ios::app | std::ios::binary) << f.anhaengen;
        {
            Warteschlange w;
            ASSERT_FALSE(w.Oeffnen(pfad, KennungA));
            ASSERT_FALSE(w.Anhaengen(vorgang(Vorgangsart::Anspruch, 3), true));
        }
        Warteschlange w;
        ASSERT_FALSE(w.Oeffnen(pfad, KennungA));
        std::vector<std::int32_t> plaetze;
        for (const Vorgang& v : w.Offen())
            plaetze.push_back(v.platz);
        EXPECT_EQ(plaetze, f.plaetze);
    }
}

TEST_F(Schlange, DieDateiEinerAnderenKontrolleWirdBeiseiteGelegt) {
    {
        Warteschlange w;
        ASSERT_FALSE(w.Oeffnen(pfad, KennungB));
        ASSERT_FALSE(w.Anhaengen(vorgang(Vorgangsart::Anspruch, 7), true));
    }
    const std::string fremd = ordner.datei("fremd.warteschlange", "keine Warteschlange");
    Warteschlange a, b;
    ASSERT_FALSE(a.Oeffnen(pfad, KennungA));
    EXPECT_TRUE(a.Offen().empty());
    ASSERT_FALSE(b.Oeffnen(fremd, KennungA));

    Warteschlange alt;
    ASSERT_FALSE(alt.Oeffnen(pfad + "." + KennungB.substr(0, 16), KennungB));
    ASSERT_EQ(alt.Offen().size(), 1u);
    EXPECT_EQ(alt.Offen().front().platz, 7);
    std::ifstream beiseite(fremd + ".beschaedigt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(beiseite), {}), "keine Warteschlange");
}

TEST_F(Schlange, NurEinProzessZurZeit) {
    Warteschlange a, b;
    ASSERT_FALSE(a.Oeffnen(pfad, KennungA));
    EXPECT_EQ(b.Oeffnen(pfad, KennungA), std::errc::resource_unavailable_try_again);
    EXPECT_EQ(b.Anhaengen(vorgang(Vorgangsart::Scan, 1), false), std::errc::bad_file_descriptor);
}

TEST_F(Schlange, WirdNachDemSendenWiederKurz) {
    {
        Warteschlange w;
        ASSERT_FALSE(w.Oeffnen(pfad, KennungA));
        const std::string lang(1000, 'x');
        std::size_t n = 0;
        while (static_cast<std::int64_t>(std::filesystem::file_size(pfad)) <=
               Warteschlange::Kuerzungsgrenze) {
            ASSERT_FALSE(w.Anhaengen(vorgang(Vorgangsart::Scan, 1, lang), false));
            ++n;
        }
        ASSERT_FALSE(w.Erledigt(n - 1, false));
        EXPECT_GT(static_cast<std::int64_t>(std::filesystem::file_size(pfad)),
                  Warteschlange::Kuerzungsgrenze);
        ASSERT_FALSE(w.Erledigt(1, false));
        EXPECT_EQ(std::filesystem::file_size(pfad), 88u);
        ASSERT_FALSE(w.Anhaengen(vorgang(Vorgangsart::Anspruch, 4), true));
    }
    Warteschlange w;
    ASSERT_FALSE(w.Oeffnen(pfad, KennungA));
    ASSERT_EQ(w.Offen().size(), 1u);
    EXPECT_EQ(w.Offen().front().platz, 4);
}

} // namespace
} // namespace gw::verbund
