// The scans cut from a serial scanner's byte stream.

#include "core/Zeilenleser.h"

#include <gtest/gtest.h>

namespace gw {
namespace {

using Zeilen = std::vector<std::string>;

TEST(Zeilenleser, JedesZeilenendeSchliesstGenauEinenScanAb) {
    const struct {
        const char* strom;
        Zeilen scans;
    } faelle[] = {
        {"12345678901234\r", {"12345678901234"}},
        {"12345678901234\n", {"12345678901234"}},
        {"12345678901234\r\n", {"12345678901234"}},
        {"111\r\n222\r333\n444\r\n", {"111", "222", "333", "444"}},
        {"111\n\r222\r", {"111", "222"}}, // LF CR: the CR ends an empty line, which is dropped
        {"\r\n\r\n\n\r", {}},             // nothing but line ends
        {"111", {}},                      // not yet ended
        {"MPOVRMX128\r", {"MPOVRMX128"}}, // command barcodes are lines like any other
        {" 1 2 \r", {" 1 2 "}},           // nothing trimmed
    };
    for (const auto& f : faelle) {
        Zeilenleser leser;
        EXPECT_EQ(leser.Hinzufuegen(f.strom), f.scans) << f.strom;
    }
}

TEST(Zeilenleser, EinScanDarfInBeliebigenStueckenKommen) {
    const std::string strom = "12345678901234\r\n98765432109876\r\n";
    for (std::size_t schnitt = 0; schnitt <= strom.size(); ++schnitt) {
        Zeilenleser leser;
        Zeilen scans = leser.Hinzufuegen(std::string_view(strom).substr(0, schnitt));
        const Zeilen rest = leser.Hinzufuegen(std::string_view(strom).substr(schnitt));
        scans.insert(scans.end(), rest.begin(), rest.end());
        EXPECT_EQ(scans, (Zeilen{"12345678901234", "98765432109876"})) << "cut at " << schnitt;
    }
    // CR at the end of one piece, LF at the start of the next: one line end.
    Zeilenleser leser;
    EXPECT_EQ(leser.Hinzufuegen("111\r"), Zeilen{"111"});
    EXPECT_EQ(leser.Hinzufuegen("\n222\r"), Zeilen{"222"});
}

TEST(Zeilenleser, EineUeberlangeZeileWirdGanzVerworfen) {
    Zeilenleser leser;
    const std::string lang(Zeilenleser::HoechstLaenge + 1, '7');
    EXPECT_EQ(leser.Hinzufuegen(lang), Zeilen{});
    EXPECT_EQ(leser.Hinzufuegen(lang + "\r12345678901234\r"), Zeilen{"12345678901234"});
    const std::string gerade(Zeilenleser::HoechstLaenge, '7');
    EXPECT_EQ(leser.Hinzufuegen(gerade + "\n"), Zeilen{gerade});
}

TEST(Zeilenleser, VerwerfenVergisstDenAngefangenenScan) {
    Zeilenleser leser;
    EXPECT_EQ(leser.Hinzufuegen("1234567\r"), Zeilen{"1234567"});
    EXPECT_EQ(leser.Hinzufuegen("89"), Zeilen{});
    leser.Verwerfen();
    EXPECT_EQ(leser.Hinzufuegen("\n555\r"), Zeilen{"555"}); // the LF no longer follows a CR: an empty line
}

} // namespace
} // namespace gw
