// The queue of a shared check on the disk: order, what a restart finds,
// a record cut short by a crash, another check's file, the lock.
#include "verbund/Warteschlange.h"

#include "../core/Testordner.h"
#include "Speicher.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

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

std::vector<Vorgang> offen(Warteschlange& w) {
    std::vector<Vorgang> alle;
    EXPECT_FALSE(w.Vorne(Warteschlange::FensterSaetze, alle));
    return alle;
}

std::vector<std::int32_t> plaetze(Warteschlange& w) {
    std::vector<std::int32_t> p;
    for (const Vorgang& v : offen(w))
        p.push_back(v.platz);
    return p;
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
    EXPECT_TRUE(w.Leer());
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
        EXPECT_EQ(plaetze(w), f.plaetze);
    }
}

std::string inhaltVon(const std::string& pfad) {
    std::ifstream ein(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(ein), {}};
}

// A flipped byte costs the record it is in, never the records behind it;
// the file is kept as found before anything is cut, and the damage is told.
TEST_F(Schlange, EinBeschaedigtesByteKostetNurSeinenSatz) {
    const struct {
        const char* name;
        std::size_t satz;    // the record hit (0 to 3)
        std::int64_t stelle; // the byte in it
        std::vector<std::int32_t> plaetze;
    } faelle[] = {
        {"im Inhalt des ersten Satzes", 0, 20, {2, 3, 4}},
        {"in der Länge des ersten Satzes", 0, 1, {2, 3, 4}},
        {"in der Prüfsumme eines mittleren Satzes", 1, 5, {1, 3, 4}},
        {"im letzten Satz", 3, 30, {1, 2, 3}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        std::filesystem::remove_all(ordner.ordner());
        std::filesystem::create_directory(ordner.ordner());
        std::vector<std::int64_t> anfang;
        {
            Warteschlange w;
            ASSERT_FALSE(w.Oeffnen(pfad, KennungA));
            for (std::int32_t platz = 1; platz <= 4; ++platz) {
                anfang.push_back(static_cast<std::int64_t>(std::filesystem::file_size(pfad)));
                ASSERT_FALSE(w.Anhaengen(vorgang(Vorgangsart::Anspruch, platz), true));
            }
            anfang.push_back(static_cast<std::int64_t>(std::filesystem::file_size(pfad)));
        }
        std::string bytes = inhaltVon(pfad);
        bytes[static_cast<std::size_t>(anfang[f.satz] + f.stelle)] ^= 0x10;
        ordner.datei("Konzert.000.warteschlange", bytes);
        {
            Warteschlange w;
            ASSERT_FALSE(w.Oeffnen(pfad, KennungA));
            EXPECT_EQ(plaetze(w), f.plaetze);
            EXPECT_EQ(w.Anzahl(), 3u);
            EXPECT_EQ(w.OffeneSitzvorgaenge(), 3u);
            EXPECT_EQ(w.befund().uebersprungen, anfang[f.satz + 1] - anfang[f.satz]);
            EXPECT_EQ(w.befund().kopie, pfad + ".beschaedigt");
            EXPECT_EQ(inhaltVon(w.befund().kopie), bytes);
            ASSERT_FALSE(w.Anhaengen(vorgang(Vorgangsart::Anspruch, 5), true));
        }
        Warteschlange w;
        ASSERT_FALSE(w.Oeffnen(pfad, KennungA));
        auto mitNeuem = f.plaetze;
        mitNeuem.push_back(5);
        EXPECT_EQ(plaetze(w), mitNeuem);
    }
}

// A file far larger than any queue is put aside unread; a large one is read
// in pieces, never whole.
TEST_F(Schlange, EineRiesigeDateiWirdNieGanzGelesen) {
    {
        Warteschlange w;
        ASSERT_FALSE(w.Oeffnen(pfad, KennungA));
    }
    std::filesystem::resize_file(pfad, std::uintmax_t{40} << 30); // sparse: no disk taken
    Warteschlange w;
    ASSERT_FALSE(w.Oeffnen(pfad, KennungA));
    EXPECT_TRUE(w.Leer());
    EXPECT_EQ(w.befund().beiseite, pfad + ".zu-gross");
    EXPECT_EQ(w.befund().grund, "Sie ist größer, als eine Warteschlange werden kann.");
    EXPECT_EQ(std::filesystem::file_size(pfad + ".zu-gross"), std::uintmax_t{40} << 30);
    EXPECT_FALSE(w.Anhaengen(vorgang(Vorgangsart::Anspruch, 1), true));
}

TEST_F(Schlange, EineGrosseWarteschlangeBleibtImSpeicherKlein) {
    constexpr int Saetze = 50000; // 50 MB
    {
        Warteschlange w;
        ASSERT_FALSE(w.Oeffnen(pfad, KennungA));
        for (int i = 0; i < Saetze; ++i)
            ASSERT_FALSE(w.Anhaengen(vorgang(Vorgangsart::Scan, i, std::string(1000, 'x')), false));
    }
    // The peak is counted from here on.
    const bool messbar = test::SpitzeZuruecksetzen();
    const long vorher = test::Speicher("VmRSS");
    Warteschlange w;
    ASSERT_FALSE(w.Oeffnen(pfad, KennungA));
    EXPECT_EQ(w.Anzahl(), static_cast<std::size_t>(Saetze));
    int gesendet = 0;
    for (std::vector<Vorgang> stapel; !w.Vorne(200, stapel) && !stapel.empty();) {
        EXPECT_EQ(stapel.front().platz, gesendet);
        gesendet += static_cast<int>(stapel.size());
        ASSERT_FALSE(w.Erledigt(stapel.size(), false));
    }
    EXPECT_EQ(gesendet, Saetze);
    if (messbar) {
        EXPECT_LT(test::Speicher("VmHWM") - vorher, 16 * 1024) << "kB";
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
    EXPECT_TRUE(a.Leer());
    EXPECT_EQ(a.befund().beiseite, pfad + "." + KennungB.substr(0, 16));
    EXPECT_EQ(a.befund().grund, "Sie gehört zu einer anderen Kontrolle.");
    ASSERT_FALSE(b.Oeffnen(fremd, KennungA));
    EXPECT_EQ(b.befund().grund, "Sie ist keine Warteschlange der gemeinsamen Kontrolle.");

    Warteschlange alt;
    ASSERT_FALSE(alt.Oeffnen(pfad + "." + KennungB.substr(0, 16), KennungB));
    EXPECT_EQ(plaetze(alt), std::vector<std::int32_t>{7});
    std::ifstream beiseite(fremd + ".beschaedigt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(beiseite), {}), "keine Warteschlange");
}

// Only a regular file is a queue, and never through a link: a link left
// there could make the station write anywhere.
TEST_F(Schlange, EinVerweisWirdNichtGeoeffnet) {
    const std::string ziel = ordner.pfad("anderswo");
    std::filesystem::create_symlink(ziel, pfad);
    Warteschlange w;
    EXPECT_EQ(w.Oeffnen(pfad, KennungA), std::errc::too_many_symbolic_link_levels);
    EXPECT_FALSE(std::filesystem::exists(ziel)); // a dangling link creates nothing
    ordner.datei("anderswo", "Daten");
    EXPECT_EQ(w.Oeffnen(pfad, KennungA), std::errc::too_many_symbolic_link_levels);
    EXPECT_EQ(inhaltVon(ziel), "Daten");
    std::filesystem::remove(pfad);
    ::mkfifo(pfad.c_str(), 0600);
    EXPECT_EQ(w.Oeffnen(pfad, KennungA), std::errc::not_supported);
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
        EXPECT_EQ(std::filesystem::file_size(pfad), 96u);
        ASSERT_FALSE(w.Anhaengen(vorgang(Vorgangsart::Anspruch, 4), true));
    }
    Warteschlange w;
    ASSERT_FALSE(w.Oeffnen(pfad, KennungA));
    EXPECT_EQ(plaetze(w), std::vector<std::int32_t>{4});
}

} // namespace
} // namespace gw::verbund
