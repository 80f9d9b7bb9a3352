// The building blocks of reading an event file: the line and field reader,
// the field values, the code page, and the path helpers.

#include "Testordner.h"
#include "core/Datum.h"
#include "core/Feldwerte.h"
#include "core/Pfade.h"
#include "core/Textleser.h"
#include "core/Veranstaltung.h"
#include "core/Zeichensatz.h"

#include <gtest/gtest.h>
#include <sstream>

namespace gw {
namespace {

// Reads a sequence of fields ('F') and lines ('Z'); a read past the end shows as "<end>".
std::vector<std::string> lies(std::string_view bytes, std::string_view folge) {
    // The bytes are copied into a string buffer, so Textleser reads them as a stream from the
    // start and the view need not outlive the call.
    std::stringbuf quelle{std::string(bytes)};
    Textleser leser(quelle);
    std::vector<std::string> werte;
    // Each character of folge picks one call, so "FZ" reads a field and then the rest of that
    // line. Reading goes on after a failure, and every empty result becomes "<end>"; that is why
    // "" with "ZF" yields two markers.
    for (const char art : folge)
        werte.push_back((art == 'F' ? leser.Feld() : leser.Zeile()).value_or("<end>"));
    return werte;
}

// Each row gives raw bytes and a read sequence and compares all values at once, so a row checks
// both the values and where the reader stands after each call.
TEST(Textleser, ZeilenUndFelder) {
    using V = std::vector<std::string>;
    const struct {
        std::string_view bytes;
        std::string_view folge;
        V erwartet;
    } faelle[] = {
        // A field that ends its line moves the next line read to the line after.
        {"5\r\nText\r\n", "FZ", V{"5", "Text"}},
        // A field followed by more on its line leaves the rest for the next line read.
        {"5,Rest, \"der\" Zeile\r\n", "FZ", V{"5", "Rest, \"der\" Zeile"}},
        {"  7 ,  \"a, b\"  , c d  \r\n", "FFF", V{"7", "a, b", "c d"}},
        // After a closing quote everything up to the delimiter is dropped.
        {"\"ab\"cd,e\r\n", "FF", V{"ab", "e"}},
        // A missing closing quote ends with the line.
        {"\"offen\r\nweiter\r\n", "FZ", V{"offen", "weiter"}},
        {"a\nb\r\nc", "ZZZZ", V{"a", "b", "c", "<end>"}},
        {"a\rb\r\n", "Z", V{"a\rb"}}, // a lone CR is no line end
        {"\r\n\r\n", "ZZZ", V{"", "", "<end>"}},
        {"", "ZF", V{"<end>", "<end>"}},
        {"   ", "F", V{"<end>"}},
        {",\r\n", "FF", V{"", ""}},
        {"x\xFC\x80", "Z", V{"xü€"}},
        {"\"\xE4\",\xDF", "FF", V{"ä", "ß"}},
    };
    // The trace prints the input with escapes, so a failing row is named by its bytes even when
    // they hold CR, LF or high bytes.
    for (const auto& fall : faelle) {
        SCOPED_TRACE(::testing::PrintToString(std::string(fall.bytes)));
        EXPECT_EQ(lies(fall.bytes, fall.folge), fall.erwartet);
    }
}

// An entry one byte over HoechstlaengeEintrag fails as a whole, both as a CRLF line and as a bare
// field at the end of input.
TEST(Textleser, UebergrosseZeileIstEinLesefehler) {
    std::string lang(Textleser::HoechstlaengeEintrag + 1, 'x');
    EXPECT_EQ(lies(lang + "\r\n", "Z"), std::vector<std::string>{"<end>"});
    EXPECT_EQ(lies(lang, "F"), std::vector<std::string>{"<end>"});
    // With one character dropped the line is exactly at the limit and must come back at its full
    // length.
    lang.pop_back();
    EXPECT_EQ(lies(lang + "\r\n", "Z")[0].size(), Textleser::HoechstlaengeEintrag);
}

// Endless input of full-length lines, produced as it is read.
class EndloseZeilen : public std::streambuf {
protected:
    // position_ counts bytes across all refills, so every HoechstlaengeEintrag-th byte is a
    // newline and each line with its newline is exactly HoechstlaengeEintrag bytes long, at the
    // size the reader still accepts.
    int_type underflow() override {
        for (char& c : puffer_)
            c = ++position_ % Textleser::HoechstlaengeEintrag == 0 ? '\n' : 'x';
        // The whole buffer becomes the get area, and the first byte is returned without being
        // consumed, as underflow requires; the stream never reports end of input.
        setg(puffer_, puffer_, puffer_ + sizeof puffer_);
        return traits_type::to_int_type(puffer_[0]);
    }

private:
    char puffer_[4096];
    std::uint64_t position_ = 0;
};

// The source never ends, so only a limit on the total size can stop the reader; the loop stops at
// 1000 lines so a reader without that limit fails the test instead of hanging.
TEST(Textleser, HoertNachDemHoechstumfangAuf) {
    EndloseZeilen quelle;
    Textleser leser(quelle);
    std::uint64_t gelesen = 0;
    int zeilen = 0;
    for (; zeilen < 1000; ++zeilen) {
        const auto zeile = leser.Zeile();
        if (!zeile)
            break;
        // The +1 counts the newline the reader consumed, so gelesen tracks the bytes taken from
        // the source, which must stay within HoechstumfangDatei.
        gelesen += zeile->size() + 1;
    }
    EXPECT_LT(zeilen, 1000);
    EXPECT_LE(gelesen, Textleser::HoechstumfangDatei);
    // Once the limit is reached the reader stays failed, so a field read afterwards also yields
    // nothing.
    EXPECT_FALSE(leser.Feld());
}

// The rows fix the accepted syntax: at most one sign, decimal digits only, leading zeros allowed,
// no spaces, and the full int64 range, where one past either end is rejected instead of wrapping.
TEST(Feldwerte, Ganzzahlen) {
    const struct {
        std::string_view text;
        std::optional<std::int64_t> wert;
    } faelle[] = {
        {"0", 0},
        {"-32768", -32768},
        {"+17", 17},
        {"007", 7},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"12a", std::nullopt},
        {" 1", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(GanzzahlLesen(fall.text), fall.wert) << fall.text;
}

// gala is the expected day count for one moment written in both accepted forms, ISO between hash
// marks and day.month.year; date-only and time-only texts give the whole-day part or the day
// fraction alone, e.g. 20:05 is 72300 / 86400.
TEST(Feldwerte, DatumUndZeit) {
    const double gala = DatumZuTagen({2024, 7, 12, 20, 5, 9});
    const struct {
        std::string_view text;
        std::optional<double> tage;
    } faelle[] = {
        {"#2024-07-12 20:05:09#", gala},
        {"12.07.2024 20:05:09", gala},
        {"  #2024-07-12 20:05:09#  ", gala},
        {"12.7.2024 20:05:09", gala},
        {"#2024-07-12#", DatumZuTagen({2024, 7, 12})},
        {"12.07.2024", DatumZuTagen({2024, 7, 12})},
        {"#20:05:09#", (20 * 3600 + 5 * 60 + 9) / 86400.0},
        {"20:05", (20 * 3600 + 5 * 60) / 86400.0},
        {"#1899-12-30#", 0.0},
        {"#1899-12-29 06:00:00#", -1.25}, // before the zero day the time counts away from zero
        {"29.02.2024", DatumZuTagen({2024, 2, 29})},
        {"29.02.2023", std::nullopt},
        {"#2024-13-01#", std::nullopt},
        {"#2024-07-12 24:00:00#", std::nullopt},
        {"#2024-07-12 20:60:00#", std::nullopt},
        {"12.07.24", std::nullopt},
        {"#0099-01-01#", std::nullopt},
        {"45000.5", std::nullopt},
        {"##", std::nullopt},
        {"", std::nullopt},
        {"12.07.2024 20:05:09 extra", std::nullopt},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(DatumLesen(fall.text), fall.tage) << fall.text;
}

// Every byte value 0 to 255 must map to UTF-8 and back unchanged; characters the code page cannot
// hold, like Ω, and a cut-off UTF-8 sequence become '?'.
TEST(Zeichensatz, JedesByteHinUndZurueck) {
    std::string alle;
    for (int b = 0; b < 256; ++b)
        alle += static_cast<char>(b);
    EXPECT_EQ(Utf8ZuCp1252(Cp1252ZuUtf8(alle)), alle);
    EXPECT_EQ(Cp1252ZuUtf8("\x80\x84\x96\x9F\xA0\xC4\xFF"), "€„–Ÿ\u00A0Äÿ");
    EXPECT_EQ(Utf8ZuCp1252("Öl für 5 € – Ω"), "\xD6l f\xFCr 5 \x80 \x96 ?");
    EXPECT_EQ(Utf8ZuCp1252("a\xC3"), "a?"); // cut-off UTF-8
}

// Whichever separator comes last, slash or backslash, ends the folder part, and the result keeps
// it; a bare file name or an empty path has no folder.
TEST(Pfade, OrdnerVonPfad) {
    EXPECT_EQ(OrdnerVonPfad("C:\\Karten\\Gala.gwd"), "C:\\Karten\\");
    EXPECT_EQ(OrdnerVonPfad("/home/kasse/Karten/Gala.gwd"), "/home/kasse/Karten/");
    EXPECT_EQ(OrdnerVonPfad("/home/kasse\\alt/Gala.gwd"), "/home/kasse\\alt/");
    EXPECT_EQ(OrdnerVonPfad("/"), "/");
    EXPECT_EQ(OrdnerVonPfad("Gala.gwd"), "");
    EXPECT_EQ(OrdnerVonPfad(""), "");
}

// DateiExistiert is true for plain files, hidden files and folders alike, and it takes the name
// literally: wildcard characters match nothing even when a real file fits the pattern.
TEST(Pfade, DateiExistiertUndIstOrdner) {
    test::Testordner ordner;
    const std::string datei = ordner.datei("Gala.gwd", "x");
    const std::string versteckt = ordner.datei(".Gala.gwd", "x");
    const std::string unterordner = ordner.pfad("Karten");
    std::filesystem::create_directory(unterordner);

    EXPECT_TRUE(DateiExistiert(datei));
    EXPECT_TRUE(DateiExistiert(versteckt));
    EXPECT_TRUE(DateiExistiert(unterordner));
    EXPECT_FALSE(DateiExistiert(ordner.pfad("Fehlt.gwd")));
    EXPECT_FALSE(DateiExistiert(ordner.pfad("Gal?.gwd"))); // even though Gala.gwd matches
    EXPECT_FALSE(DateiExistiert(ordner.pfad("*")));
    EXPECT_FALSE(DateiExistiert(""));

    // IstOrdner accepts a trailing separator and is false for a file, a missing path and the empty
    // string.
    EXPECT_TRUE(IstOrdner(unterordner));
    EXPECT_TRUE(IstOrdner(unterordner + "/"));
    EXPECT_FALSE(IstOrdner(datei));
    EXPECT_FALSE(IstOrdner(ordner.pfad("Fehlt")));
    EXPECT_FALSE(IstOrdner(""));
}

// The bracketed Zusatz is added only when it is not empty. Index 1 is still named although
// AnzahlBloecke is 1, while indexes 2 and -1 give an empty string.
TEST(BlockBezeichnung, NameUndZusatz) {
    Veranstaltung v;
    v.AnzahlBloecke = 1;
    v.BlockName = {"Parkett", "Parkett"};
    v.BlockZusatz = {"", "Eingang Nord"};
    EXPECT_EQ(BlockBezeichnung(v, 0), "Parkett");
    EXPECT_EQ(BlockBezeichnung(v, 1), "Parkett [Eingang Nord]");
    EXPECT_EQ(BlockBezeichnung(v, 2), "");
    EXPECT_EQ(BlockBezeichnung(v, -1), "");
}

} // namespace
} // namespace gw
