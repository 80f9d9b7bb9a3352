// Playback and volume against a real sound server: a user-mode PulseAudio
// with a null sink, started and stopped by this test. ALSA's default device
// and default mixer then lead to it, and playback runs in real time, so the
// cut-off of a running signal can be heard in a recording of the sink.

#include "AlsaUmgebung.h"
#include "FakeBediener.h"
#include "Hintergrundprozess.h"
#include "sound/AlsaMixer.h"
#include "sound/AlsaTonausgabe.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <numbers>

namespace gw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class Tonserver : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string pulseaudio = test::ProgrammFinden("pulseaudio");
        ASSERT_FALSE(pulseaudio.empty()) << "pulseaudio fehlt (scripts/install-deps installiert es)";
        ASSERT_FALSE(test::ProgrammFinden("pactl").empty()) << "pactl fehlt (pulseaudio-utils)";
        const fs::path ordner = umgebung.ordner();
        ASSERT_TRUE(
            server.starten({pulseaudio, "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                            "--load=module-native-protocol-unix auth-anonymous=1",
                            "--load=module-null-sink sink_name=nullsink"},
                           {}, (ordner / "pulseaudio.log").string()));
        const bool bereit =
            test::WartenBis([&] { return fs::exists(ordner / "pulse" / "native") || !server.laeuft(); }, 10s);
        ASSERT_TRUE(bereit && server.laeuft())
            << "der Tonserver startet nicht, siehe " << ordner / "pulseaudio.log";
        // The sound server's ALSA device is configured only while it runs.
        test::AlsaUmgebung::Neuladen();
    }
    void TearDown() override { server.beenden(); }

    std::string Pactl(const std::string& argumente) {
        return test::Befehl("XDG_RUNTIME_DIR='" + umgebung.ordner().string() + "' pactl " + argumente +
                            " 2>&1")
            .value_or("");
    }

    // The null sink's volume on its first channel, in the server's units (65536 = 100 %).
    long Senkenlautstaerke() {
        const std::string text = Pactl("get-sink-volume nullsink");
        const std::size_t pos = text.find("front-left:");
        if (pos == std::string::npos)
            return -1;
        return std::strtol(text.c_str() + pos + 11, nullptr, 10);
    }

    test::AlsaUmgebung umgebung;
    test::Hintergrundprozess server;
};

TEST_F(Tonserver, DerMasterReglerStelltDieLautstaerkeDesServers) {
    AlsaMixer mixer;
    mixer.MixerOeffnen();
    ASSERT_TRUE(mixer.geoeffnet()) << "kein Element \"Master\" im Standard-Mixer";
    for (int stufe : {0, 3, 5, 9, 10}) {
        const std::int32_t pegel = StufeZuPegel(stufe);
        ASSERT_TRUE(mixer.LautstaerkeSetzen(pegel)) << "Stufe " << stufe;
        // The server counts 0..65536; the level 0..65535 is spread over that.
        const long erwartet = std::lround(pegel * 65536.0 / 65535.0);
        long gesehen = -1;
        test::WartenBis([&] { return (gesehen = Senkenlautstaerke()) == erwartet; }, 3s);
        EXPECT_EQ(gesehen, erwartet) << "Stufe " << stufe << ", Pegel " << pegel;
    }
}

TEST_F(Tonserver, DasStandardgeraetDesServersZaehltAlsAusgabe) {
    Einstellungen einstellungen;
    test::FakeBediener bediener;
    AlsaTonausgabe ton(einstellungen, bediener);
    EXPECT_GE(ton.AnzahlAusgabegeraete(), 1);
}

// A pure tone as a mono 16-bit WAV file.
void TonSchreiben(const fs::path& datei, double hz, double sekunden) {
    const int rate = 44100;
    const auto n = static_cast<std::uint32_t>(rate * sekunden);
    std::string s = "RIFF";
    auto u32 = [&](std::uint32_t v) { s.append({char(v), char(v >> 8), char(v >> 16), char(v >> 24)}); };
    auto u16 = [&](std::uint16_t v) { s.append({char(v), char(v >> 8)}); };
    u32(36 + 2 * n);
    s += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(2 * rate), u16(2), u16(16);
    s += "data";
    u32(2 * n);
    for (std::uint32_t i = 0; i < n; ++i)
        u16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(16000 * std::sin(2 * std::numbers::pi * hz * i / rate))));
    std::ofstream(datei, std::ios::binary) << s;
}

// What a recording of the sink holds, in 10 ms windows: silence, the low
// tone (440 Hz, about 9 zero crossings a window), the high one (1760 Hz,
// about 35), or the edge of a tone (sound in only part of the window, or
// two tones in one). Gaps from a busy machine only stretch the recording; they do
// not change what was heard, nor its order.
struct Gehoertes {
    int tief = 0, hoch = 0;
    long letztesTief = -1, erstesHoch = -1;
    std::string verlauf; // runs of windows, e.g. "T26 ?1 H28" (for the failure message)

    void Notieren(char art) {
        if (verlauf.empty() || laufArt != art) {
            if (!verlauf.empty())
                verlauf += std::to_string(laufLaenge) + ' ';
            verlauf += art;
            laufArt = art;
            laufLaenge = 0;
        }
        ++laufLaenge;
    }
    std::string Verlauf() const { return verlauf + std::to_string(laufLaenge); }
    char laufArt = 0;
    int laufLaenge = 0;
};

Gehoertes Hoeren(const fs::path& aufnahme) {
    std::ifstream ein(aufnahme, std::ios::binary);
    const std::string roh{std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> p(roh.size() / 2);
    if (!p.empty())
        std::memcpy(p.data(), roh.data(), p.size() * 2);
    Gehoertes g;
    constexpr std::size_t Fenster = 441;
    for (std::size_t a = 1; a + Fenster <= p.size(); a += Fenster) {
        // Sound in every quarter of the window, or it is an edge (or silence).
        int leiseViertel = 0, wechsel = 0;
        for (std::size_t v = 0; v < 4; ++v) {
            int spitze = 0;
            for (std::size_t i = a + v * Fenster / 4; i < a + (v + 1) * Fenster / 4; ++i) {
                spitze = std::max(spitze, std::abs(static_cast<int>(p[i])));
                wechsel += (p[i - 1] < 0) != (p[i] < 0);
            }
            leiseViertel += spitze < 2000;
        }
        const long nr = static_cast<long>(a / Fenster);
        if (leiseViertel == 4) {
            g.Notieren('.');
        } else if (leiseViertel > 0) {
            g.Notieren('?');
        } else if (wechsel >= 7 && wechsel <= 12) {
            ++g.tief;
            g.letztesTief = nr;
            g.Notieren('T');
        } else if (wechsel >= 28) {
            ++g.hoch;
            if (g.erstesHoch < 0)
                g.erstesHoch = nr;
            g.Notieren('H');
        } else {
            g.Notieren('?');
        }
    }
    return g;
}

TEST_F(Tonserver, EinNeuesSignalBrichtDasLaufendeAb) {
    ASSERT_FALSE(test::ProgrammFinden("parec").empty()) << "parec fehlt (pulseaudio-utils)";
    // A long low tone and a short high one under two of the signal names.
    const fs::path programm = umgebung.ordner() / "programm";
    fs::create_directories(programm);
    TonSchreiben(programm / "invalid.wav", 440, 10.0);
    TonSchreiben(programm / "valid.wav", 1760, 0.3);
    Einstellungen einstellungen;
    einstellungen.SoundPfad = programm.string() + "/";

    const fs::path aufnahme = umgebung.ordner() / "aufnahme.raw";
    test::Hintergrundprozess rekorder;
    ASSERT_TRUE(
        rekorder.starten({test::ProgrammFinden("parec"), "-d", "nullsink.monitor", "--raw", "--format=s16le",
                          "--rate=44100", "--channels=1", "--latency-msec=20", aufnahme.string()},
                         {}, (umgebung.ordner() / "parec.log").string()));
    ASSERT_TRUE(test::WartenBis([&] { return !Pactl("list short source-outputs").empty(); }, 10s));

    test::FakeBediener bediener;
    {
        AlsaTonausgabe ton(einstellungen, bediener);
        ton.SoundAbspielen(SignalUngueltig);
        // Cut in once the low tone is really sounding.
        ASSERT_TRUE(test::WartenBis([&] { return Hoeren(aufnahme).tief >= 20; }, 20s))
            << "der erste Ton kommt nicht an";
        ton.SoundAbspielen(SignalGueltig);
        ASSERT_TRUE(ton.WartenBisStill(30s));
        // Until the recording holds the whole high tone (the sink lags behind).
        test::WartenBis([&] { return Hoeren(aufnahme).hoch >= 27; }, 10s);
    }
    std::this_thread::sleep_for(300ms);
    rekorder.beenden();

    const Gehoertes g = Hoeren(aufnahme);
    SCOPED_TRACE("gehört (T tief, H hoch, . still, je 10 ms): " + g.Verlauf());
    // Uncut, the low tone would fill 1000 windows. The cut comes once the
    // recording shows 20 of them; a busy machine's recorder may lag seconds.
    EXPECT_GE(g.tief, 20);
    EXPECT_LT(g.tief, 700) << "der erste Ton wurde nicht abgebrochen";
    EXPECT_GE(g.hoch, 25) << "der zweite Ton fehlt";
    EXPECT_LE(g.hoch, 32);
    EXPECT_LT(g.letztesTief, g.erstesHoch) << "der erste Ton klingt nach dem zweiten weiter";
    EXPECT_EQ(bediener.pieptoene, 0);
}

} // namespace
} // namespace gw
