// Writes the three verdict signals as short WAV files (44.1 kHz, mono,
// 16 bit) into the folder given as the only argument. They are built at
// build time so that the sounds live as code, not as opaque binaries:
//   valid.wav          a bright rising two-note chime
//   invalid.wav        a low buzz
//   wrongentrance.wav  a two-tone alert
// The three differ in pitch, rhythm and timbre, so that door staff tell
// them apart without looking.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 44100;
constexpr double Pi2 = 2 * std::numbers::pi;

using Spur = std::vector<double>;

Spur Leer(double sekunden) {
    return Spur(static_cast<std::size_t>(sekunden * Rate), 0.0);
}

// A sine with a few harmonics, started at `ab` seconds, with a soft attack
// and an exponential decay (abklingen = 0: held, with a short release).
void Ton(Spur& s, double ab, double dauer, double hz, const std::vector<double>& obertoene,
         double abklingen) {
    const auto beginn = static_cast<std::size_t>(ab * Rate);
    const auto laenge = static_cast<std::size_t>(dauer * Rate);
    for (std::size_t i = 0; i < laenge && beginn + i < s.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        double v = 0;
        for (std::size_t k = 0; k < obertoene.size(); ++k)
            v += obertoene[k] * std::sin(Pi2 * hz * static_cast<double>(k + 1) * t);
        double huelle = std::min(1.0, t / 0.004);
        if (abklingen > 0)
            huelle *= std::exp(-t / abklingen);
        else
            huelle *= std::min(1.0, (dauer - t) / 0.008);
        s[beginn + i] += v * huelle;
    }
}

// False when the file could not be written whole.
bool Schreiben(const std::string& pfad, Spur s) {
    double spitze = 0;
    for (double v : s)
        spitze = std::max(spitze, std::abs(v));
    const double faktor = spitze > 0 ? 0.8 * 32767 / spitze : 0;

    std::vector<std::int16_t> proben(s.size());
    std::transform(s.begin(), s.end(), proben.begin(),
                   [&](double v) { return static_cast<std::int16_t>(std::lround(v * faktor)); });
    const auto datenBytes = static_cast<std::uint32_t>(proben.size() * 2);

    std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
    auto u32 = [&](std::uint32_t v) {
        const char b[4] = {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
        aus.write(b, 4);
    };
    auto u16 = [&](std::uint16_t v) {
        const char b[2] = {char(v & 0xFF), char(v >> 8 & 0xFF)};
        aus.write(b, 2);
    };
    aus.write("RIFF", 4);
    u32(36 + datenBytes);
    aus.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(Rate);
    u32(Rate * 2); // bytes per second
    u16(2);        // bytes per frame
    u16(16);       // bits per sample
    aus.write("data", 4);
    u32(datenBytes);
    for (std::int16_t p : proben)
        u16(static_cast<std::uint16_t>(p));
    aus.close();
    if (!aus) {
        std::fprintf(stderr, "cannot write %s\n", pfad.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string ordner = std::string(argv[1]) + "/";

    // Chime: E6 then A6, bell-like partials, the first note ringing on.
    Spur gueltig = Leer(0.55);
    Ton(gueltig, 0.00, 0.55, 1318.5, {1.0, 0.35, 0.12}, 0.12);
    Ton(gueltig, 0.13, 0.42, 1760.0, {1.0, 0.35, 0.12}, 0.16);
    bool geschrieben = Schreiben(ordner + "valid.wav", gueltig);

    // Buzz: 140 Hz with many harmonics (a rough sawtooth), held.
    Spur ungueltig = Leer(0.5);
    std::vector<double> saege;
    for (int k = 1; k <= 14; ++k)
        saege.push_back(1.0 / k);
    Ton(ungueltig, 0.0, 0.5, 140.0, saege, 0);
    geschrieben = Schreiben(ordner + "invalid.wav", ungueltig) && geschrieben;

    // Alert: B5 and F#5 alternating, three times, with a hollow square-ish timbre.
    Spur falsch = Leer(0.66);
    for (int i = 0; i < 6; ++i)
        Ton(falsch, 0.11 * i, 0.105, i % 2 == 0 ? 987.8 : 740.0, {1.0, 0.0, 0.3, 0.0, 0.12}, 0);
    geschrieben = Schreiben(ordner + "wrongentrance.wav", falsch) && geschrieben;
    // The build stops here rather than ship a missing or cut-off signal.
    return geschrieben ? 0 : 1;
}
