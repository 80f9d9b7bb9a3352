// The RTF reader and writer: formatting, characters, skipped destinations,
// damaged input, and documents that survive writing and reading back.
#include "report/RtfDokument.h"

#include <gtest/gtest.h>

namespace gw {
namespace {

// Joins every run's text and ends each paragraph with "|", so paragraph breaks show in one string;
// even empty input yields one paragraph, "|".
std::string AlleTexte(const RtfDokument& d) {
    std::string s;
    for (const Absatz& a : d.absaetze) {
        for (const Textlauf& l : a.laeufe)
            s += l.text;
        s += '|';
    }
    return s;
}

TEST(RtfText, MaskiertWasRtfAlsSteuerungLesenWuerde) {
    const std::pair<std::string, std::string> faelle[] = {
        {"Konzert", "Konzert"},
        {"a\\b{c}", "a\\\\b\\{c\\}"},
        {"\\par \\b {\\rtf1}", "\\\\par \\\\b \\{\\\\rtf1\\}"},
        {"Süß €", "S\\'fc\\'df \\'80"},
        {"Ω 😀", "\\u937? \\u-10179?\\u-8704?"},
        {"a\tb\x01", "a\\tab b\\'01"},
        {"a\r\nb", "a\r\nb"},
        {"\xff", "?"}, // not UTF-8
    };
    for (const auto& [text, rtf] : faelle)
        EXPECT_EQ(RtfText(text), rtf) << text;
}

// Sizes stay in RTF half-points, so \fs30 is 30 and \plain gives 24. \cf1 picks the first colour
// table entry, while \cf0 leaves no colour. A group's formatting ends with the group, and a
// paragraph mark takes the format in force at its \par.
TEST(RtfLesen, FormatFolgtSteuerwoertenUndGruppen) {
    const RtfDokument d = RtfLesen("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
                                   "{\\f1\\fmodern Courier New;}}{\\colortbl ;\\red0\\green0\\blue128;}"
                                   "\\cf1\\fs30 Titel \\cf0\\fs20\\par "
                                   "\\b fett\\b0  {\\i kursiv} \\ul unter\\ulnone\\f1 fest\\par "
                                   "\\plain x}");
    ASSERT_EQ(d.absaetze.size(), 3u);
    Zeichenformat titel{"Arial", Schriftfamilie::Swiss, 30, false, false, false, Farbe{0, 0, 128}};
    ASSERT_EQ(d.absaetze[0].laeufe.size(), 1u);
    EXPECT_EQ(d.absaetze[0].laeufe[0], (Textlauf{"Titel ", titel}));
    Zeichenformat normal{"Arial", Schriftfamilie::Swiss, 20, false, false, false, std::nullopt};
    EXPECT_EQ(d.absaetze[0].marke, normal);

    const auto& l = d.absaetze[1].laeufe;
    ASSERT_EQ(l.size(), 6u);
    Zeichenformat fett = normal, kursiv = normal, unter = normal;
    fett.fett = true;
    kursiv.kursiv = true;
    unter.unterstrichen = true;
    Zeichenformat fest{"Courier New", Schriftfamilie::Modern, 20, false, false, false, std::nullopt};
    EXPECT_EQ(l[0], (Textlauf{"fett", fett}));
    EXPECT_EQ(l[1], (Textlauf{" ", normal}));
    EXPECT_EQ(l[2], (Textlauf{"kursiv", kursiv}));
    EXPECT_EQ(l[3], (Textlauf{" ", normal}));
    EXPECT_EQ(l[4], (Textlauf{"unter", unter}));
    EXPECT_EQ(l[5], (Textlauf{"fest", fest}));
    // \plain: the default font and 12 point.
    EXPECT_EQ(d.absaetze[2].laeufe.at(0), (Textlauf{"x", Zeichenformat{"Arial", Schriftfamilie::Swiss, 24,
                                                                       false, false, false, std::nullopt}}));
}

TEST(RtfLesen, ZeichenInJederSchreibweise) {
    const std::pair<std::string, std::string> faelle[] = {
        {"{\\rtf1\\ansi M\\'e4rz \\'80}", "März €|"},
        {"{\\rtf1 \\u8364?5 \\uc2\\u937\\'3f\\'3fx \\uc0\\u945 y}", "€5 Ωx αy|"},
        {"{\\rtf1 \\u-10179?\\u-8704?}", "😀|"},
        {"{\\rtf1 a\\\\b\\{c\\}}", "a\\b{c}|"},
        {"{\\rtf1 a\\tab b\\line c\\~d\\-e\\_f}", "a\tb\u2028c\u00a0de-f|"},
        {"{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}", "—–•‘’“”|"},
        {"{\\rtf1 a\r\nb\\\nc}", "ab|c|"},
        {"{\\rtf1 Stra\xdf"
         "e}",
         "Straße|"},                      // raw 8-bit: Windows-1252
        {"{\\rtf1 a\\'01\\u7?b}", "ab|"}, // control characters show nothing
    };
    for (const auto& [rtf, text] : faelle)
        EXPECT_EQ(AlleTexte(RtfLesen(rtf)), text) << rtf;
}

// Destinations that hold no text are skipped, including unknown \* ones, and a field shows only
// its result. \bin4 skips the four raw bytes "}{\}" before the group closes. Text after the
// closing brace, a stray leading brace and empty input give no extra text.
TEST(RtfLesen, UeberspringtWasKeinTextIst) {
    const std::pair<std::string, std::string> faelle[] = {
        {"{\\rtf1{\\*\\generator Riched20 10.0;}{\\info{\\author X}}a}", "a|"},
        {"{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\*\\unbekannt x{y}z}a}", "a|"},
        {"{\\rtf1 a{\\pict\\wmetafile8 0102ff}{\\*\\shppict{\\pict 00}}b}", "ab|"},
        {"{\\rtf1{\\object{\\*\\objdata 01}{\\result r}}x}", "x|"},
        {"{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt Link}}}", "Link|"},
        {"{\\rtf1{\\pict\\bin4 }{\\}}b}", "b|"}, // binary data may hold braces
        {"{\\rtf1 a}nach dem Ende", "a|"},
        {"}{\\rtf1 a", "a|"},
        {"", "|"},
    };
    for (const auto& [rtf, text] : faelle)
        EXPECT_EQ(AlleTexte(RtfLesen(rtf)), text) << rtf;
}

// A truncated escape at the end, or a number too large for any type, loses its own part but keeps
// the text read before it.
TEST(RtfLesen, BeschaedigteEingabeGibtWasLesbarWar) {
    EXPECT_EQ(AlleTexte(RtfLesen("{\\rtf1 a\\")), "a|");
    EXPECT_EQ(AlleTexte(RtfLesen("{\\rtf1 a\\'")), "a|");
    EXPECT_EQ(AlleTexte(RtfLesen("{\\rtf1 \\fs99999999999999999 a\\u99999999999 b}")).substr(0, 1), "a");
    // Groups nested far deeper than any writer nests them are skipped, not followed.
    const std::string tief = "{\\rtf1 a" + std::string(100000, '{') + "x" + std::string(100000, '}') + "b}";
    EXPECT_EQ(AlleTexte(RtfLesen(tief)), "ab|");
}

// The document holds a title colour, all three styles, an empty paragraph, characters outside
// Windows-1252, a run with no font and a default mark. Reading the written RTF gives it back
// equal, and the RTF is pure 7-bit. In plain text, paragraphs are joined by CRLF, U+2028 also
// turns into CRLF, and the last paragraph gets none.
TEST(RtfSchreiben, DokumenteUeberstehenSchreibenUndLesen) {
    RtfDokument d;
    Zeichenformat titel{"Arial", Schriftfamilie::Swiss, 30, false, false, false, Farbe{0, 0, 128}};
    Zeichenformat fest{"Courier New", Schriftfamilie::Modern, 20, true, true, true, Farbe{255, 0, 0}};
    Zeichenformat ohneSchrift{"", Schriftfamilie::Unbekannt, 24, false, false, false, std::nullopt};
    d.absaetze = {
        Absatz{{{"Bericht {\\par} ", titel}}, titel},
        Absatz{{}, fest},
        Absatz{{{"Süß € Ω 😀 ?", fest}, {"a\tb\u2028c", ohneSchrift}}, ohneSchrift},
        Absatz{{{"ohne Absatzmarke", titel}}, Zeichenformat{}},
    };
    const std::string rtf = RtfSchreiben(d);
    EXPECT_EQ(RtfLesen(rtf), d) << rtf;
    for (const char c : rtf)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80) << rtf;
    EXPECT_EQ(Klartext(d), "Bericht {\\par} \r\n\r\nSüß € Ω 😀 ?a\tb\r\nc\r\nohne Absatzmarke");
}

} // namespace
} // namespace gw
