// Playback through ALSA for real, without a sound card: a ~/.asoundrc whose
// default device writes what it is given into a file shows which bytes
// were played. Without card and server, the station finds no device.

#include "AlsaUmgebung.h"
#include "FakeBediener.h"
#include "sound/AlsaTonausgabe.h"
#include "sound/WavDatei.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace gw {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const fs::path& p) {
    std::ifstream ein(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Signaldaten(std::int16_t signal) {
    const auto w = WavDateiLesen(std::string(GW_PROGRAMMORDNER "/") + SignalDatei(signal));
    return w ? w->daten : std::vector<std::uint8_t>{};
}

bool KarteVorhanden() {
    return fs::exists("/dev/snd/controlC0");
}

class AlsaDatei : public ::testing::Test {
protected:
    void SetUp() override {
        einstellungen.SoundPfad = GW_PROGRAMMORDNER "/";
        aufnahme = umgebung.ordner() / "gespielt.raw";
        umgebung.Asoundrc("pcm.!default {\n type file\n slave.pcm \"null\"\n file \"" + aufnahme.string() +
                          "\"\n format \"raw\"\n}\n");
    }

    test::AlsaUmgebung umgebung;
    fs::path aufnahme;
    Einstellungen einstellungen;
    test::FakeBediener bediener;
};

TEST_F(AlsaDatei, DieBytesDerSignaleKommenNacheinanderAmGeraetAn) {
    {
        AlsaTonausgabe ton(einstellungen, bediener);
        ton.SoundAbspielen(SignalUngueltig);
        ASSERT_TRUE(ton.WartenBisStill(std::chrono::seconds(10)));
        ton.SoundAbspielen(SignalGueltig);
        ASSERT_TRUE(ton.WartenBisStill(std::chrono::seconds(10)));
    } // closing the device writes out what the plug-in still holds

    std::vector<std::uint8_t> erwartet = Signaldaten(SignalUngueltig);
    const std::vector<std::uint8_t> zweites = Signaldaten(SignalGueltig);
    ASSERT_FALSE(erwartet.empty());
    ASSERT_FALSE(zweites.empty());
    erwartet.insert(erwartet.end(), zweites.begin(), zweites.end());
    EXPECT_TRUE(Bytes(aufnahme) == erwartet)
        << "gespielt: " << Bytes(aufnahme).size() << " Bytes, erwartet " << erwartet.size();
    EXPECT_EQ(bediener.pieptoene, 0);
}

TEST_F(AlsaDatei, FehlendeOderUnlesbareDateiBleibtStill) {
    const fs::path ordner = umgebung.ordner() / "programm";
    fs::create_directories(ordner);
    std::ofstream(ordner / "valid.wav") << "RIFF kaputt";
    einstellungen.SoundPfad = ordner.string() + "/";
    {
        AlsaTonausgabe ton(einstellungen, bediener);
        ton.SoundAbspielen(SignalGueltig);         // unreadable
        ton.SoundAbspielen(SignalUngueltig);       // missing
        ton.SoundAbspielen(SignalFalscherEingang); // missing
        ton.SoundAbspielen(7);                     // no such signal
        EXPECT_TRUE(ton.WartenBisStill(std::chrono::seconds(5)));
    }
    EXPECT_TRUE(Bytes(aufnahme).empty());
    EXPECT_EQ(bediener.pieptoene, 0);
}

// A device that opens but fails while playing (its file is full) is closed
// and opened anew; signals handed over meanwhile must not reach the closed
// one. Scans in quick succession hit that moment within a few thousand.
TEST_F(AlsaDatei, EinGeraetDasBeimSpielenVersagtHaeltDieStationNichtAuf) {
    umgebung.Asoundrc("pcm.!default {\n type file\n slave.pcm \"null\"\n file \"/dev/full\"\n format \"raw\"\n}\n");
    AlsaTonausgabe ton(einstellungen, bediener);
    for (int i = 0; i < 5000; ++i)
        ton.SoundAbspielen(static_cast<std::int16_t>(i % 3));
    EXPECT_TRUE(ton.WartenBisStill(std::chrono::seconds(10)));
}

TEST_F(AlsaDatei, EinGeraetDasSichOeffnenLaesstZaehltAlsAusgabe) {
    AlsaTonausgabe ton(einstellungen, bediener);
    EXPECT_GE(ton.AnzahlAusgabegeraete(), 1);
}

// No card, no sound server, no ~/.asoundrc: the plain machine.
class OhneGeraet : public ::testing::Test {
protected:
    void SetUp() override {
        if (KarteVorhanden())
            GTEST_SKIP() << "this machine has a sound card";
        einstellungen.SoundPfad = GW_PROGRAMMORDNER "/";
    }
    test::AlsaUmgebung umgebung;
    Einstellungen einstellungen;
    test::FakeBediener bediener;
};

TEST_F(OhneGeraet, KeinAusgabegeraet) {
    AlsaTonausgabe ton(einstellungen, bediener);
    EXPECT_EQ(ton.AnzahlAusgabegeraete(), 0);
}

TEST_F(OhneGeraet, EinSignalDasNichtGestartetWerdenKannPiept) {
    AlsaTonausgabe ton(einstellungen, bediener);
    ton.SoundAbspielen(SignalGueltig);
    ton.SoundAbspielen(SignalUngueltig);
    EXPECT_EQ(bediener.pieptoene, 2);
}

} // namespace
} // namespace gw
