/*
 * Tests loading an event file through three entry points: VeranstaltungLesen reading bytes from a
 * stream buffer, VeranstaltungLaden reading the file named by Dateipfad, and
 * VeranstaltungLadenUndMelden, which also reports each failure in a window. Test files are built
 * by VeranstaltungsdateiText in a chosen format version, or written by hand, and then cut short or
 * patched by plain string replacement. The loader fills a Veranstaltung and a Kontrolle. It talks
 * to the operator only through a FakeBediener, which records messages, beeps and opened addresses,
 * so each test can check exactly what was shown.
 */
#include "core/VeranstaltungLaden.h"

#include "Beispielveranstaltung.h"
#include "FakeBediener.h"
#include "Testordner.h"
#include "core/Datum.h"
#include "core/Hersteller.h"
#include "core/Ticketnummer.h"
#include "tools/Demoveranstaltung.h"
#include "tools/Ticketerzeugung.h"
#include "tools/Veranstaltungsdatei.h"

#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace gw {
namespace {

using test::Beispielveranstaltung;
using test::FakeBediener;
using test::Testordner;

// Collects everything one call of VeranstaltungLesen touches: its return value, the two records it
// writes into and the fake operator that saw its messages.
struct Ergebnis {
    bool geladen = false;
    Veranstaltung v;
    Kontrolle k;
    FakeBediener bediener;
};

// Reads the bytes as the loader reads a file, into the given records.
Ergebnis lesen(std::string_view bytes, Veranstaltung v = {}, Kontrolle k = {}) {
    // The starting records are moved in, so a test can preload an event and check what the loader
    // overwrites and what it leaves behind.
    Ergebnis e{false, std::move(v), std::move(k), {}};
    // The stream buffer owns a copy of the bytes, so callers may pass a view of a temporary
    // string, and no file system is involved.
    std::stringbuf quelle{std::string(bytes)};
    e.geladen = VeranstaltungLesen(quelle, e.v, e.k, e.bediener);
    return e;
}

// Fails loudly if the writer cannot express the event in that version, so no test ever loads an
// empty text by accident.
std::string datei(const Veranstaltung& v, std::string_view version) {
    const auto text = VeranstaltungsdateiText(v, version);
    if (!text)
        throw std::runtime_error("event cannot be written");
    return *text;
}

// Counts and arrays agree, so code that skips the failure flag still cannot index past them.
void erwarteStimmig(const Veranstaltung& v) {
    // Block arrays are sized by blockAnzahl(), not AnzahlBloecke; in the handwritten file
    // AnzahlBloecke 0 comes with exactly one block name.
    const auto p = static_cast<std::size_t>(v.AnzahlAuffuehrungen);
    EXPECT_EQ(v.AuffuehrungText1.size(), p);
    EXPECT_EQ(v.AuffuehrungText2.size(), p);
    EXPECT_EQ(v.AuffuehrungDatum.size(), p);
    EXPECT_EQ(v.AuffuehrungKennnummer.size(), p);
    EXPECT_EQ(v.Schluessel.size(), p);
    const auto b = static_cast<std::size_t>(v.blockAnzahl());
    EXPECT_EQ(v.BlockName.size(), b);
    EXPECT_EQ(v.BlockZusatz.size(), b);
    EXPECT_EQ(v.BlockAnzahlPlaetze.size(), b);
    EXPECT_EQ(v.BlockArt.size(), b);
    EXPECT_EQ(v.BlockErsterPlatz.size(), b);
}

// A V5.00 file written by hand, to pin down the reading rules.
const std::string Handgeschrieben = "Billetmachine V5.00\r\n"
                                    "Kammerkonzert \xC4\x80\r\n" // Windows-1252: Ä and €
                                    "  2\r\n"                    // spaces before a field are skipped
                                    "Erste Zeile, mit Komma\r\n" // a line is taken verbatim
                                    "\"Zweite\" Zeile\n"         // a lone LF ends a line too
                                    "1\r\n"
                                    "Abendvorstellung\r\n"
                                    "Sa, 20 Uhr\r\n"
                                    "12.07.2024 20:00:00\r\n" // German date and time
                                    "0, 10 ,9\r\n"            // three fields on one line
                                    "Saal\r\n"
                                    "\r\n" // empty additional text
                                    "10,1,0\r\n"
                                    "100,200,-300,400,+500,600,700,800\r\n"
                                    "anything after the last key is never read";

// The old check has four blocks and two seat entries; after loading, both arrays must be rebuilt
// for the new event, not merged with the old ones.
TEST(VeranstaltungLaden, HandgeschriebeneDateiNachDenLeseregeln) {
    Kontrolle alt;
    alt.BlockZugelassen = {true, true, true, true};
    alt.Platzstatus = {1, 1};
    const auto e = lesen(Handgeschrieben, {}, alt);
    ASSERT_TRUE(e.geladen);
    EXPECT_EQ(e.v.Name, "Kammerkonzert Ä€");
    EXPECT_EQ(e.v.Beschreibung, "Erste Zeile, mit Komma\r\n\"Zweite\" Zeile");
    ASSERT_EQ(e.v.AnzahlAuffuehrungen, 1);
    EXPECT_EQ(e.v.AuffuehrungText1[0], "Abendvorstellung");
    EXPECT_EQ(e.v.AuffuehrungText2[0], "Sa, 20 Uhr");
    // The date field is read as day.month.year followed by the time of day.
    EXPECT_EQ(e.v.AuffuehrungDatum[0], DatumZuTagen({2024, 7, 12, 20, 0, 0}));
    // A V5.00 file stores no performance number, so it reads as 0.
    EXPECT_EQ(e.v.AuffuehrungKennnummer[0], 0);
    EXPECT_EQ(e.v.AnzahlBloecke, 0);
    EXPECT_EQ(e.v.Sitzplaetze, 10);
    EXPECT_EQ(e.v.AnzahlPlaetze, 9);
    EXPECT_EQ(e.v.BlockName, std::vector<std::string>{"Saal"});
    EXPECT_EQ(e.v.BlockZusatz, std::vector<std::string>{""});
    EXPECT_EQ(e.v.BlockAnzahlPlaetze[0], 10);
    EXPECT_EQ(e.v.BlockArt[0], 1);
    EXPECT_EQ(e.v.BlockErsterPlatz[0], 0);
    // The eight fields fill the table row by row, two per key digit; "+500" reads as 500 and
    // "-300" keeps its sign.
    EXPECT_EQ(e.v.Schluessel[0], (SchluesselTabelle{{{100, 200}, {-300, 400}, {500, 600}, {700, 800}}}));
    // A fresh check: one block, not admitted; ten seats, none taken.
    EXPECT_EQ(e.k.BlockZugelassen, std::vector<bool>{false});
    EXPECT_EQ(e.k.Platzstatus, std::vector<std::uint8_t>(10, 0));
    EXPECT_TRUE(e.bediener.meldungen.empty());
    EXPECT_EQ(e.bediener.pieptoene, 0);
}

// The sample event is written in each supported version and must read back as the same record.
TEST(VeranstaltungLaden, JedeVersionLaedtDieselbeVeranstaltung) {
    const Veranstaltung beispiel = Beispielveranstaltung();
    for (const char* version : {"5.00", "5.01", "5.06", "5.07", "5.08", "5.09"}) {
        SCOPED_TRACE(version);
        Veranstaltung erwartet = beispiel;
        // Before V5.06 the file has no performance numbers.
        if (std::string_view(version) < "5.06")
            erwartet.AuffuehrungKennnummer = {0, 0};
        const auto e = lesen(datei(beispiel, version));
        ASSERT_TRUE(e.geladen);
        EXPECT_EQ(e.v, erwartet);
        // The sample event yields three blocks and forty seat entries, all cleared.
        EXPECT_EQ(e.k.BlockZugelassen, std::vector<bool>(3, false));
        EXPECT_EQ(e.k.Platzstatus, std::vector<std::uint8_t>(40, 0));
        EXPECT_TRUE(e.bediener.meldungen.empty());
    }
}

// Zero counts still load block 0 and seat 0, so each check array keeps one entry.
TEST(VeranstaltungLaden, KeinBlockUndKeinPlatzAusserIndexNull) {
    Veranstaltung v = Beispielveranstaltung();
    v.AnzahlBloecke = 0;
    v.AnzahlPlaetze = 0;
    const auto e = lesen(datei(v, "5.09"));
    ASSERT_TRUE(e.geladen);
    EXPECT_EQ(e.v.BlockName, std::vector<std::string>{"Parkett"});
    EXPECT_EQ(e.k.BlockZugelassen.size(), 1u);
    EXPECT_EQ(e.k.Platzstatus.size(), 1u);
}

// The old record carries a description; a file with none must clear it rather than keep it.
TEST(VeranstaltungLaden, BeschreibungOhneZeilenErsetztDieAlte) {
    Veranstaltung ohne = Beispielveranstaltung();
    ohne.Beschreibung.clear();
    const auto e = lesen(datei(ohne, "5.09"), Beispielveranstaltung());
    ASSERT_TRUE(e.geladen);
    EXPECT_EQ(e.v.Beschreibung, "");

    // A negative count reads no line either.
    std::string negativ = Handgeschrieben;
    // Swaps the count and both description lines for a single "-2" line, so the next line read is
    // the performance count.
    negativ.replace(negativ.find("  2\r\nErste Zeile, mit Komma\r\n\"Zweite\" Zeile\n"),
                    std::string_view("  2\r\nErste Zeile, mit Komma\r\n\"Zweite\" Zeile\n").size(), "-2\r\n");
    const auto n = lesen(negativ, Beispielveranstaltung());
    ASSERT_TRUE(n.geladen);
    EXPECT_EQ(n.v.Beschreibung, "");
    EXPECT_EQ(n.v.AuffuehrungText1[0], "Abendvorstellung");
}

// A first line that starts with "Billetmachine" but is not exactly a supported version gets the
// newer-version message. Every other first line gets the not-a-file message; this includes wrong
// case, a leading space and a UTF-8 byte order mark.
TEST(VeranstaltungLaden, KopfzeilenDieNichtAngenommenWerden) {
    const std::string neuere =
        "Die Datei kann nur von einer neueren Gatewardensoft-Version geöffnet werden.\r\n\r\n"
        "Installieren Sie die neuste Gatewardensoft-Version von https://www.billetmachine.example.";
    const std::string keine = "Datei ist keine Billetmachine-Datei!";
    const struct {
        std::string kopf;
        // A reference to one of the two texts, so the check below can tell by address which
        // message the case expects.
        const std::string& text;
    } faelle[] = {
        {"Billetmachine V5.02", neuere},
        {"Billetmachine V5.05", neuere},
        {"Billetmachine V5.10", neuere},
        {"Billetmachine V6.00", neuere},
        {"Billetmachine V5.09 ", neuere},
        {"Billetmachine", neuere},
        {"BilletmachineV5.09", neuere},
        {"billetmachine V5.09", keine},
        {"BILLETMACHINE V5.00", keine},
        {" Billetmachine V5.09", keine},
        {"Billetmachin", keine},
        {"", keine},
        {"\xEF\xBB\xBF"
         "Billetmachine V5.09",
         keine},
    };
    // The newer-version text spells out the maker's address literally, so the constant it must
    // agree with is checked first.
    ASSERT_EQ(HerstellerAdresse, "https://www.billetmachine.example");
    for (const auto& fall : faelle) {
        SCOPED_TRACE(std::string("header: '").append(fall.kopf).append("'"));
        std::string bytes = datei(Beispielveranstaltung(), "5.09");
        // Only the header line is replaced; the rest of the file stays valid, so the header alone
        // decides the outcome.
        bytes.replace(0, bytes.find("\r\n"), fall.kopf);
        const auto e = lesen(bytes);
        EXPECT_FALSE(e.geladen);
        ASSERT_EQ(e.bediener.meldungen.size(), 1u);
        const Meldung& m = e.bediener.meldungen[0];
        EXPECT_EQ(m.text, fall.text);
        EXPECT_EQ(m.titel, "Gatewardensoft-Datei öffnen");
        EXPECT_EQ(m.knoepfe, Knoepfe::Ok);
        EXPECT_EQ(m.symbol, Symbol::Kritisch);
        // Only the newer-version message sends the operator to the maker's site.
        EXPECT_EQ(e.bediener.geoeffnet, &fall.text == &neuere
                                            ? std::vector<std::string>{std::string(HerstellerAdresse)}
                                            : std::vector<std::string>{});
        EXPECT_EQ(e.bediener.pieptoene, 0);
        // A rejected header leaves the event exactly as it was passed in.
        EXPECT_EQ(e.v, Veranstaltung{});
    }
}

// Each damaged value ends the load without a word to the operator.
TEST(VeranstaltungLaden, LesefehlerSindStill) {
    // Each case swaps the first occurrence of alt in the handwritten file for neu; all must fail
    // without a message or a beep.
    const struct {
        const char* was;
        std::string_view alt;
        std::string_view neu;
    } faelle[] = {
        {"description count beyond 16 bits", "  2\r\n", "32768\r\n"},
        {"negative number of performances", "1\r\nAbend", "-1\r\nAbend"},
        {"performances beyond 16 bits", "1\r\nAbend", "40000\r\nAbend"},
        {"text where a number belongs", "0, 10 ,9", "null, 10 ,9"},
        {"a decimal number", "0, 10 ,9", "0, 10.5 ,9"},
        {"an empty number field", "0, 10 ,9", ", 10 ,9"},
        {"negative highest block", "0, 10 ,9", "-1, 10 ,9"},
        {"seats beyond 32 bits", "0, 10 ,9", "0, 2147483648 ,9"},
        {"negative highest seat", "0, 10 ,9", "0, 10 ,-1"},
        {"highest seat beyond 16 bits", "0, 10 ,9", "0, 10 ,32768"},
        {"kind above a byte", "10,1,0", "10,256,0"},
        {"negative kind", "10,1,0", "10,-1,0"},
        {"plain key beyond 16 bits", "100,200", "32768,200"},
        {"an impossible day", "12.07.2024", "31.06.2024"},
        {"hour 24", "20:00:00", "24:00:00"},
        {"no date at all", "12.07.2024 20:00:00", "morgen"},
        {"key table cut off", ",700,800\r\nanything after the last key is never read", ",700"},
        {"blocks cut off", "10,1,0\r\n100", "10,1"},
        {"nothing after the header", "Kammerkonzert", ""},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.was);
        std::string bytes = Handgeschrieben;
        const auto pos = bytes.find(fall.alt);
        ASSERT_NE(pos, std::string::npos);
        // Replacing the name with nothing would still leave the later lines, so this case cuts off
        // everything from the name onward.
        if (fall.neu.empty() && fall.alt == "Kammerkonzert")
            bytes.erase(pos);
        else
            bytes.replace(pos, fall.alt.size(), fall.neu);
        // Starting from a full sample event shows that a load failing midway leaves counts and
        // arrays of equal length, even where the old arrays had other sizes.
        const auto e = lesen(bytes, Beispielveranstaltung());
        EXPECT_FALSE(e.geladen);
        EXPECT_TRUE(e.bediener.meldungen.empty());
        EXPECT_EQ(e.bediener.pieptoene, 0);
        erwarteStimmig(e.v);
    }
    // A wholly empty input fails silently. By contrast, an empty first line followed by more text
    // gets the not-a-file message.
    const auto leer = lesen("");
    EXPECT_FALSE(leer.geladen);
    EXPECT_TRUE(leer.bediener.meldungen.empty());
}

// Every cut after the header and before the last key fails, silently, and
// leaves counts and arrays in step. (A cut inside the header is a wrong header.)
TEST(VeranstaltungLaden, AbgeschnitteneDateiScheitertUeberall) {
    for (const char* version : {"5.00", "5.09"}) {
        SCOPED_TRACE(version);
        const std::string ganz = datei(Beispielveranstaltung(), version);
        ASSERT_TRUE(lesen(ganz).geladen);
        // The last field starts behind the last comma; a cut inside it may still read a number.
        const std::size_t letztesFeld = ganz.rfind(',') + 1;
        // Starts just past the header's CRLF; shorter cuts damage the header itself, which the
        // header test covers.
        for (std::size_t laenge = ganz.find("\r\n") + 2; laenge < letztesFeld; ++laenge) {
            const auto e = lesen(std::string_view(ganz).substr(0, laenge), Beispielveranstaltung());
            ASSERT_FALSE(e.geladen) << "cut at " << laenge;
            ASSERT_TRUE(e.bediener.meldungen.empty()) << "cut at " << laenge;
            erwarteStimmig(e.v);
        }
    }
}

// A V5.06 file whose first key (digit 0, part 0) is stored as the given three parts.
std::string mitSchluesselteilen(std::array<std::int32_t, 3> teile) {
    // In V5.06 each key part is stored as quoted encrypted fields made by SchluesselVerschluesseln
    // and decoded with the fixed sample key. This rebuilds that quoted text for key [0][0][0] so
    // it can be found and replaced.
    Veranstaltung v = Beispielveranstaltung();
    std::string bytes = datei(v, "5.06");
    const auto felder = SchluesselVerschluesseln(v.Schluessel[0][0][0], 0);
    std::string alt;
    for (const auto& feld : felder.value())
        alt += (alt.empty() ? std::string("\"") : std::string(",\"")) + feld + '"';
    std::string neu;
    for (const auto teil : teile) {
        if (!neu.empty())
            neu += ',';
        // The replacement parts are written unquoted, each encrypted with Musterschluessel1;
        // value() throws if a part cannot be encoded.
        neu += PlatzcodeErzeugen(teil, Musterschluessel1).value();
    }
    const auto pos = bytes.find(alt);
    bytes.replace(pos, alt.size(), neu);
    return bytes;
}

// The decoded parts are joined as digits: {1,23,45} gives 12345, and {3,27,68} gives 32768, which
// is beyond 16 bits and fails. A minus sign in a later part ends the number, as in {-12,34,-1}
// giving -1234 and {-5,-1,7} giving -5.
TEST(VeranstaltungLaden, VerschluesselteSchluesselteile) {
    const struct {
        std::array<std::int32_t, 3> teile;
        std::optional<std::int16_t> schluessel;
    } faelle[] = {
        {{0, 2, 34}, 234},
        {{1, 23, 45}, 12345},
        {{3, 27, 67}, 32767},
        {{0, 0, 0}, 0},
        {{3, 27, 68}, std::nullopt},  // 32768
        {{3, 27, 105}, std::nullopt}, // 327105
        {{-3, 27, 68}, -32768},
        {{-3, 27, 69}, std::nullopt},
        {{-12, 34, -1}, -1234},
        {{-5, -1, 7}, -5},
        {{5, 10, 100}, std::nullopt}, // 510100
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(::testing::PrintToString(fall.teile));
        const auto e = lesen(mitSchluesselteilen(fall.teile));
        ASSERT_EQ(e.geladen, fall.schluessel.has_value());
        if (fall.schluessel) {
            EXPECT_EQ(e.v.Schluessel[0][0][0], *fall.schluessel);
        }
        EXPECT_TRUE(e.bediener.meldungen.empty());
    }
}

// The path given in Dateipfad is kept, and everything else must come from the file.
TEST(VeranstaltungLaden, AusDerDatei) {
    Testordner ordner;
    Veranstaltung v;
    v.Dateipfad = ordner.datei("Gala.gwd", datei(Beispielveranstaltung(), "5.09"));
    Kontrolle k;
    FakeBediener bediener;
    ASSERT_TRUE(VeranstaltungLaden(v, k, bediener));
    Veranstaltung erwartet = Beispielveranstaltung();
    erwartet.Dateipfad = v.Dateipfad;
    EXPECT_EQ(v, erwartet);
    EXPECT_EQ(k.Platzstatus.size(), 40u);
}

// Where no visible regular file is, the station beeps and keeps what it had.
TEST(VeranstaltungLaden, OhneDateiNurEinPiepen) {
    // A regular file and a hidden one are created beside the paths under test, so each failure
    // below is caused by the path itself.
    Testordner ordner;
    const std::string inhalt = datei(Beispielveranstaltung(), "5.09");
    ordner.datei("Gala.gwd", inhalt);
    ordner.datei(".Versteckt.gwd", inhalt);
    // A named pipe: it exists but is not a regular file.
    ASSERT_EQ(::mkfifo(ordner.pfad("Rohr.gwd").c_str(), 0600), 0);
    std::filesystem::create_directory(ordner.pfad("Ordner.gwd"));
    // "Gal?.gwd" and "*.gwd" must fail although Gala.gwd exists, so the names are not matched as
    // patterns.
    for (const std::string& pfad :
         {ordner.pfad("Fehlt.gwd"), ordner.pfad("Ordner.gwd"), ordner.pfad(".Versteckt.gwd"),
          ordner.pfad("Rohr.gwd"), ordner.pfad("Gal?.gwd"), ordner.pfad("*.gwd"), std::string()}) {
        SCOPED_TRACE(pfad);
        Veranstaltung v = Beispielveranstaltung();
        v.Dateipfad = pfad;
        const Veranstaltung vorher = v;
        Kontrolle k;
        // A check array of three entries that no real load would produce; it must survive the
        // failure unchanged.
        k.Platzstatus = {1, 0, 1};
        FakeBediener bediener;
        EXPECT_FALSE(VeranstaltungLaden(v, k, bediener));
        EXPECT_EQ(bediener.pieptoene, 1);
        EXPECT_TRUE(bediener.meldungen.empty());
        EXPECT_EQ(v, vorher);
        EXPECT_EQ(k.Platzstatus, (std::vector<std::uint8_t>{1, 0, 1}));
    }
}

// The windows tell every failure, naming the file: the first 400 bytes of
// the demo event, an empty file, a missing file, a folder, a hidden file. A
// header not of ours keeps the loader's own message, and nothing beeps.
TEST(VeranstaltungLaden, FensterMeldenJedenLadefehler) {
    Testordner ordner;
    // The demo event is written once; its first 400 bytes serve as a damaged file.
    const std::string demo = datei(DemoVeranstaltung(46361.75), "5.09");
    std::filesystem::create_directory(ordner.pfad("Ordner.gwd"));
    const struct {
        std::string pfad;
        std::string meldung; // empty: loaded
    } faelle[] = {
        {ordner.datei("Gala.gwd", demo), ""},
        {ordner.datei("Abgeschnitten.gwd", demo.substr(0, 400)),
         "Die Gatewardensoft-Datei ist beschädigt oder unvollständig und kann nicht geladen werden."},
        {ordner.datei("Leer.gwd", ""),
         "Die Gatewardensoft-Datei ist beschädigt oder unvollständig und kann nicht geladen werden."},
        {ordner.pfad("Fehlt.gwd"), "Die Gatewardensoft-Datei wurde nicht gefunden. Sie wurde vielleicht "
                                   "verschoben, umbenannt oder gelöscht."},
        {ordner.pfad("Ordner.gwd"), "Das ist keine Datei, die Gatewardensoft öffnen kann, sondern ein Ordner, "
                                    "ein Gerät oder eine versteckte Datei."},
        {ordner.datei(".Versteckt.gwd", demo), "Das ist keine Datei, die Gatewardensoft öffnen kann, sondern "
                                               "ein Ordner, ein Gerät oder eine versteckte Datei."},
        {ordner.datei("Fremd.gwd", "Tabelle\r\n1,2,3\r\n"), "Datei ist keine Billetmachine-Datei!"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.pfad);
        Veranstaltung v;
        v.Dateipfad = fall.pfad;
        Kontrolle k;
        FakeBediener bediener;
        // Returns true exactly for the case that expects no message.
        EXPECT_EQ(VeranstaltungLadenUndMelden(v, k, bediener), fall.meldung.empty());
        EXPECT_EQ(bediener.pieptoene, 0);
        if (fall.meldung.empty()) {
            EXPECT_TRUE(bediener.meldungen.empty());
            continue;
        }
        ASSERT_EQ(bediener.meldungen.size(), 1u);
        const Meldung& m = bediener.meldungen[0];
        EXPECT_EQ(m.titel, "Gatewardensoft-Datei öffnen");
        EXPECT_EQ(m.knoepfe, Knoepfe::Ok);
        // Messages about a named file continue with a blank line and "Datei: " plus the path; a
        // foreign header keeps the loader's text unchanged.
        EXPECT_TRUE(m.text.starts_with(fall.meldung)) << m.text;
        if (fall.pfad.ends_with("Fremd.gwd"))
            EXPECT_EQ(m.text, fall.meldung);
        else
            EXPECT_NE(m.text.find("\r\n\r\nDatei: " + fall.pfad), std::string::npos) << m.text;
    }
}

} // namespace
} // namespace gw
