// Reading wave files: what plays, and what stays silent.

#include "sound/WavDatei.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace gw {
namespace {

void U16(std::string& s, unsigned v) {
    s += char(v & 0xFF);
    s += char(v >> 8 & 0xFF);
}
void U32(std::string& s, std::uint32_t v) {
    U16(s, v & 0xFFFF);
    U16(s, v >> 16);
}

struct Kopf {
    unsigned format = 1, kanaele = 1, rate = 22050, bits = 16;
};

std::string Wav(const Kopf& k, const std::string& daten, const std::string& vorher = {},
                std::uint32_t datenGroesse = 0xFFFFFFFF) {
    std::string fmt;
    U16(fmt, k.format);
    U16(fmt, k.kanaele);
    U32(fmt, k.rate);
    U32(fmt, k.rate * k.kanaele * k.bits / 8);
    U16(fmt, k.kanaele * k.bits / 8);
    U16(fmt, k.bits);
    std::string s = "RIFF";
    U32(s, 0);
    s += "WAVEfmt ";
    U32(s, static_cast<std::uint32_t>(fmt.size()));
    s += fmt + vorher + "data";
    U32(s, datenGroesse == 0xFFFFFFFF ? static_cast<std::uint32_t>(daten.size()) : datenGroesse);
    return s + daten;
}

TEST(WavDatei, LiefertFormatUndGenauDieDatenbytes) {
    // An odd-sized chunk before the data, with its pad byte, must be skipped.
    std::string liste = "LIST";
    U32(liste, 3);
    liste += "abc";
    liste += '\0';
    const std::string daten = "\x01\x02\x03\x04\x05\x06";
    const auto w = WavLesen(Wav({1, 2, 48000, 8}, daten, liste));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->format, Abtastformat::U8);
    EXPECT_EQ(w->kanaele, 2u);
    EXPECT_EQ(w->abtastrate, 48000u);
    EXPECT_EQ(std::string(w->daten.begin(), w->daten.end()), daten);
}

TEST(WavDatei, NimmtBeiUnstimmigerDatengroesseWasDaIstInGanzenFrames) {
    // Size 0 (never filled in) or too large: the rest of the file, cut to whole frames.
    for (std::uint32_t groesse : {0u, 1000u}) {
        const auto w = WavLesen(Wav({}, "\x01\x02\x03\x04\x05", {}, groesse));
        ASSERT_TRUE(w) << groesse;
        EXPECT_EQ(w->daten.size(), 4u) << groesse;
    }
}

TEST(WavDatei, WasNichtAbspielbarIstGiltAlsKeineDatei) {
    const std::string daten(64, '\0');
    const std::string faelle[] = {
        "",
        "not a wave file at all",
        Wav({2, 1, 22050, 4}, daten),                // ADPCM
        Wav({1, 0, 22050, 16}, daten),               // no channels
        Wav({1, 1, 10, 16}, daten),                  // absurd rate
        Wav({1, 1, 22050, 12}, daten),               // odd sample width
        Wav({1, 1, 22050, 16}, ""),                  // no samples
        Wav({1, 1, 22050, 16}, daten).substr(0, 30), // cut off inside the format chunk
    };
    for (const std::string& f : faelle)
        EXPECT_FALSE(WavLesen(f)) << "Fall der Länge " << f.size();
    EXPECT_FALSE(WavDateiLesen("/nonexistent/valid.wav"));
    EXPECT_FALSE(WavDateiLesen("/")); // a folder
}

} // namespace
} // namespace gw
