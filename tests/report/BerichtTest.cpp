// The report's RTF document, its plain text and its block table, built from
// a small event and check with fixed date formats.
#include "report/Bericht.h"

#include "core/Datum.h"
#include "report/Berichtdatei.h"
#include "report/RtfDokument.h"
#include "tests/report/Kleinbericht.h"
#include "tests/support/FesteDatumsformate.h"

#include <array>
#include <gtest/gtest.h>

namespace gw {
namespace {

using test::Kleinveranstaltung;
using test::Maerz1;

// "Long Date" as 1. März 2026, "Long Time" as 18:00:00.
class Testformat final : public Datumsformat {
public:
    // Only the long forms are expected in the report; any use of a short form would put a "?" into
    // the output, and none of the expected texts contain one.
    std::string KurzesDatum(double) const override { return "?"; }
    std::string KurzeUhrzeit(double) const override { return "?"; }
    // Builds "day. month year" from TageZuDatum. monat counts from 1, so it is shifted to index
    // the array: Maerz1 gives tag 1 and monat 3, which reads Monate[2] and yields "1. März 2026".
    // The names are UTF-8, which the RTF writer turns into escapes such as \'e4.
    std::string LangesDatum(double tage) const override {
        static const std::array<const char*, 12> Monate{"Januar",    "Februar", "März",     "April",
                                                        "Mai",       "Juni",    "Juli",     "August",
                                                        "September", "Oktober", "November", "Dezember"};
        const Zeitpunkt z = TageZuDatum(tage);
        return std::to_string(z.tag) + ". " + Monate[static_cast<std::size_t>(z.monat - 1)] + ' ' +
               std::to_string(z.jahr);
    }
    // Zero-pads each field to two digits: Maerz1 + 0.75 days gives 18:00:00, and Maerz1 + 0.9375
    // gives 22:30:00.
    std::string LangeUhrzeit(double tage) const override {
        const Zeitpunkt z = TageZuDatum(tage);
        // Sixteen bytes hold the eight characters of "HH:MM:SS" and the terminator; snprintf cuts
        // off anything longer instead of writing past the buffer.
        char s[16];
        std::snprintf(s, sizeof s, "%02d:%02d:%02d", z.stunde, z.minute, z.sekunde);
        return s;
    }
};

// The opening that every report's RTF starts with. It has a font table with Arial as f0 and
// Courier New as f1, and a colour table whose first entry is empty, so \cf0 means the default
// colour and \cf1 the 0,0,128 blue used for the title.
const std::string Kopf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}{\\f1\\fmodern\\fprq1\\fcharset0 "
    "Courier "
    "New;}}{\\colortbl "
    ";\\red0\\green0\\blue128;\\red0\\green128\\blue0;\\red255\\green0\\blue0;\\red128\\green128"
    "\\blue0;\\red255\\green128\\blue0;\\red0\\green128\\blue128;\\red128\\green128\\blue128;}";

// Traced through the sample: \fs30 and \fs20 are half-points, and each CRLF-separated description
// line becomes its own italic paragraph. k.Auffuehrung 1 shows as "Aufführung: 2" and picks the
// second performance texts. Parkett counts 3 because seats 0..3 hold 1,1,0,1. Stehplätze (kind 0)
// and the not admitted Rang get a fixed line instead of a count, and Loge (kind 3) gets no line at
// all. The negative Mehrfach count is printed as it stands.
TEST(BerichtRtf, KleineVeranstaltungByteFuerByte) {
    const auto [v, k] = Kleinveranstaltung();
    EXPECT_EQ(BerichtRtf(v, k, Testformat()),
              Kopf + "\\cf1\\ulnone\\f0\\fs30 Bericht zur Kartenkontrolle \\cf0\\fs20\\par "
                     "\\b Konzert\\b0 \\par "
                     "\\i Erste Zeile\\par \nZweite Zeile\\par \nDritte Zeile\\i0 \\par \\par "
                     "1. M\\'e4rz 2026, 18:00:00 - 22:30:00\\par "
                     "\\par "
                     "Gatewardensoft-Datei: /daten/Konzert.gwd\\par "
                     "Auff\\'fchrung: 2\\par "
                     "Protokoll-Datei: /daten/Konzert.001\\par "
                     "\\par "
                     "Veranstaltung: Konzert\\par "
                     "Auff\\'fchrung: Zweite, 2. M\\'e4rz 2026, 19 Uhr\\par "
                     "\\par "
                     "Sitzpl\\'e4tze: 108\\par "
                     "Besucher (G\\'fcltige Karten): 3\\par "
                     "Ung\\'fcltige Karten: 2\\par "
                     "Mehrfach gescannte Karten: -1\\par "
                     "\\par "
                     "-------------------------------------------------\\par "
                     "\\b Parkett\\b0  [Reihe 1-20, 4 Pl\\'e4tze]\\par "
                     "Anzahl der gescannten Karten: 3\\par \\par "
                     "\\b Stehpl\\'e4tze\\b0  [100 Pl\\'e4tze]\\par "
                     "Unnummerierter Block ohne Barcodes\\par \\par "
                     "\\b Rang\\b0  [Nord, 2 Pl\\'e4tze]\\par "
                     "Eingang nicht zugelassen\\par \\par "
                     "\\b Loge\\b0  [2 Pl\\'e4tze]\\par \\par "
                     "\\par }");
}

// The end is given only as a time when it falls on the start's day, and as a full date otherwise.
// Ends of 0.9375 days after Maerz1 stay on 1 March, 1.0625 reaches 01:30 on 2 March, and an end of
// 0 is day zero, which the long format shows as 30 December 1899.
TEST(BerichtRtf, ZeitzeileNenntEinDatumWennStartUndEndeAmSelbenTag) {
    const struct {
        double start, ende;
        std::string zeile;
    } faelle[] = {
        {Maerz1 + 0.75, Maerz1 + 0.9375, "1. M\\'e4rz 2026, 18:00:00 - 22:30:00\\par "},
        {Maerz1 + 0.75, Maerz1 + 1.0625, "1. M\\'e4rz 2026, 18:00:00 - 2. M\\'e4rz 2026, 01:30:00\\par "},
        {Maerz1 + 0.75, 0, "1. M\\'e4rz 2026, 18:00:00 - 30. Dezember 1899, 00:00:00\\par "}, // never ended
    };
    for (const auto& f : faelle) {
        // A fresh sample for each case keeps one case's times from carrying into the next.
        auto [v, k] = Kleinveranstaltung();
        k.Start = f.start;
        k.Ende = f.ende;
        // The search is framed by the blank paragraph after the description and the one before the
        // file line, so the expected text matches only as the whole line.
        EXPECT_NE(
            BerichtRtf(v, k, Testformat()).find("\\par \\par " + f.zeile + "\\par Gatewardensoft-Datei"),
            std::string::npos)
            << f.zeile;
    }
}

// With a single performance, the "Aufführung: N" line after the file path is left out and the
// performance line uses index 0. With no description, the italic paragraph is dropped, so the name
// is followed by one empty paragraph and then the time line.
TEST(BerichtRtf, EineAuffuehrungUndKeineBeschreibung) {
    auto [v, k] = Kleinveranstaltung();
    v.AnzahlAuffuehrungen = 1;
    v.AuffuehrungText1 = {"Premiere"};
    v.AuffuehrungText2 = {"20 Uhr"};
    v.Beschreibung.clear();
    k.Auffuehrung = 0;
    const std::string rtf = BerichtRtf(v, k, Testformat());
    EXPECT_NE(rtf.find("\\b Konzert\\b0 \\par \\par 1. M"), std::string::npos);
    EXPECT_NE(rtf.find("Gatewardensoft-Datei: /daten/Konzert.gwd\\par Protokoll-Datei: "), std::string::npos);
    EXPECT_NE(rtf.find("\\par Auff\\'fchrung: Premiere, 20 Uhr\\par "), std::string::npos);
    EXPECT_EQ(rtf.find("Auff\\'fchrung: 1"), std::string::npos);
}

// Braces and backslashes in event texts each get a backslash, and ö becomes \'f6, so the hostile
// name stays text inside one bold run.
TEST(BerichtRtf, VeranstaltungstexteKoennenKeinRtfEinschleusen) {
    auto [v, k] = Kleinveranstaltung();
    const std::string boese = "}{\\rtf1\\par\\b Böse}\\fs99{\\*\\x";
    v.Name = boese;
    v.Beschreibung = "\\i0 {\r\n}\r\n\\par";
    v.BlockName[0] = "\\par\\par";
    v.BlockZusatz[0] = "{\\b0";
    v.Dateipfad = "C:\\Daten\\{Konzert}.gwd";
    const std::string rtf = BerichtRtf(v, k, Testformat());
    EXPECT_NE(rtf.find("\\b \\}\\{\\\\rtf1\\\\par\\\\b B\\'f6se\\}\\\\fs99\\{\\\\*\\\\x\\b0 \\par "),
              std::string::npos);
    EXPECT_NE(rtf.find("Gatewardensoft-Datei: C:\\\\Daten\\\\\\{Konzert\\}.gwd\\par "), std::string::npos);

    // Read back, every text stands as it was, in its own place.
    const RtfDokument d = RtfLesen(rtf);
    // Kleinveranstaltung is called twice only to take its v and its k. The ordinary report gives
    // the paragraph count that the escaped one must match, so equal counts show that no injected
    // \par added a paragraph.
    const RtfDokument gewoehnlich =
        RtfLesen(BerichtRtf(Kleinveranstaltung().v, Kleinveranstaltung().k, Testformat()));
    ASSERT_EQ(d.absaetze.size(), gewoehnlich.absaetze.size());
    ASSERT_EQ(d.absaetze[1].laeufe.size(), 1u);
    EXPECT_EQ(d.absaetze[1].laeufe[0].text, boese);
    EXPECT_TRUE(d.absaetze[1].laeufe[0].format.fett);
    // Paragraphs 2 to 4 are the three description lines, split at their CRLFs. The \i0 in the text
    // did not end the italic, as paragraph 4 shows.
    EXPECT_EQ(d.absaetze[2].laeufe[0].text, "\\i0 {");
    EXPECT_EQ(d.absaetze[3].laeufe[0].text, "}");
    EXPECT_EQ(d.absaetze[4].laeufe[0].text, "\\par");
    EXPECT_TRUE(d.absaetze[4].laeufe[0].format.kursiv);
    // Counted through the sample's fixed layout, paragraph 21 is the first block's line. Its name
    // stays one run, and the bracketed addition holding "{\b0" is a separate run that is not bold.
    EXPECT_EQ(d.absaetze[21].laeufe[0].text, "\\par\\par");
    EXPECT_EQ(d.absaetze[21].laeufe[1].text, " [{\\b0, 4 Plätze]");
    EXPECT_FALSE(d.absaetze[21].laeufe[1].format.fett);
    // Paragraph 8 is the file line; the Windows path reads back with its single backslashes and
    // braces.
    EXPECT_EQ(d.absaetze[8].laeufe[0].text, "Gatewardensoft-Datei: C:\\Daten\\{Konzert}.gwd");
}

// Has the same paragraphs as the RTF, each ended by CRLF, without control words and with umlauts
// kept as UTF-8. The title keeps the trailing space of its run.
TEST(BerichtKlartext, AbsaetzeOhneSteuerwoerter) {
    const auto [v, k] = Kleinveranstaltung();
    EXPECT_EQ(BerichtKlartext(v, k, Testformat()), "Bericht zur Kartenkontrolle \r\n"
                                                   "Konzert\r\n"
                                                   "Erste Zeile\r\nZweite Zeile\r\nDritte Zeile\r\n"
                                                   "\r\n"
                                                   "1. März 2026, 18:00:00 - 22:30:00\r\n"
                                                   "\r\n"
                                                   "Gatewardensoft-Datei: /daten/Konzert.gwd\r\n"
                                                   "Aufführung: 2\r\n"
                                                   "Protokoll-Datei: /daten/Konzert.001\r\n"
                                                   "\r\n"
                                                   "Veranstaltung: Konzert\r\n"
                                                   "Aufführung: Zweite, 2. März 2026, 19 Uhr\r\n"
                                                   "\r\n"
                                                   "Sitzplätze: 108\r\n"
                                                   "Besucher (Gültige Karten): 3\r\n"
                                                   "Ungültige Karten: 2\r\n"
                                                   "Mehrfach gescannte Karten: -1\r\n"
                                                   "\r\n"
                                                   "-------------------------------------------------\r\n"
                                                   "Parkett [Reihe 1-20, 4 Plätze]\r\n"
                                                   "Anzahl der gescannten Karten: 3\r\n\r\n"
                                                   "Stehplätze [100 Plätze]\r\n"
                                                   "Unnummerierter Block ohne Barcodes\r\n\r\n"
                                                   "Rang [Nord, 2 Plätze]\r\n"
                                                   "Eingang nicht zugelassen\r\n\r\n"
                                                   "Loge [2 Plätze]\r\n\r\n"
                                                   "\r\n");
}

// The part of a shared check follows the blocks; its texts from stations
// and scans stay text, and the station's own report above is unchanged.
TEST(BerichtKlartext, GemeinsameKontrolleJeStationUndIhreKonflikte) {
    const auto [v, k] = Kleinveranstaltung();
    // The station's report alone, with fixed formats that print values inside markers such as
    // KD(10.5) LZ(10.5).
    const std::string allein = BerichtKlartext(v, k, test::FesteDatumsformate());
    Verbundbericht verbund;
    // Fields in the order the output shows them: name, in the hall, admitted, checked out, already
    // scanned, scans, offline, first and last scan. The second station has no scan times and so
    // gets no "Erster Scan" line. The hall total of 3 is 2 + 1.
    verbund.stationen = {{"Tür Nord", 2, 5, 1, 1, 9, 3, 10.5, 10.75},
                         {"Süd {\\b0}\\par", 1, 1, 0, 0, 1, 0, std::nullopt, std::nullopt}};
    // The 2 of the first conflict lies within Parkett's seats 0..3, and its line names that block
    // with its addition. The 200 lies past every block, and its line names none. Backslashes and
    // braces stay as they are in plain text.
    verbund.konflikte = {{2, "1234\\rtf", "Tür Nord", 10.5, "Süd {\\b0}\\par", 10.625},
                         {200, "0000", "A", 1, "B", 2}};
    const std::string text = BerichtKlartext(v, k, test::FesteDatumsformate(), &verbund);
    // The station's own report is unchanged except for its final CRLF, which moves behind the
    // shared part; that part begins two characters before the standalone report's end.
    ASSERT_EQ(text.substr(0, allein.size() - 2), allein.substr(0, allein.size() - 2));
    EXPECT_EQ(text.substr(allein.size() - 2),
              "-------------------------------------------------\r\n"
              "Gemeinsame Kontrolle\r\n"
              "Besucher im Saal (alle Stationen): 3\r\n\r\n"
              "Station Tür Nord\r\n"
              "Im Saal: 2\r\n"
              "Eingelassen: 5, ausgetragen: 1, bereits gescannt: 1\r\n"
              "Scans: 9, davon offline: 3\r\n"
              "Erster Scan: KD(10.5) LZ(10.5), letzter Scan: KD(10.75) LZ(10.75)\r\n\r\n"
              "Station Süd {\\b0}\\par\r\n"
              "Im Saal: 1\r\n"
              "Eingelassen: 1, ausgetragen: 0, bereits gescannt: 0\r\n"
              "Scans: 1, davon offline: 0\r\n\r\n"
              "Konflikte (an zwei Stationen eingelassen, während eine offline war): 2\r\n"
              "Karte 1234\\rtf (Parkett [Reihe 1-20]): zuerst Tür Nord (KD(10.5) LZ(10.5)), dann Süd "
              "{\\b0}\\par (KD(10.625) "
              "LZ(10.625), offline)\r\n"
              "Karte 0000: zuerst A (KD(1) LZ(1)), dann B (KD(2) LZ(2), offline)\r\n\r\n"
              "\r\n");

    // Without conflicts, the count line gives way to "Keine Konflikte".
    verbund.konflikte.clear();
    EXPECT_NE(BerichtKlartext(v, k, test::FesteDatumsformate(), &verbund).find("\r\nKeine Konflikte\r\n"),
              std::string::npos);
    // Only the error text is set, so the part has no stations and shrinks to one line naming the
    // error.
    const Verbundbericht ohneServer{{}, {}, "Der Server hat nicht rechtzeitig geantwortet."};
    EXPECT_EQ(BerichtKlartext(v, k, test::FesteDatumsformate(), &ohneServer).substr(allein.size() - 2),
              "-------------------------------------------------\r\n"
              "Gemeinsame Kontrolle\r\n"
              "Die Zahlen der Stationen können nicht abgefragt werden: Der Server hat nicht rechtzeitig "
              "geantwortet.\r\n\r\n"
              "\r\n");
}

// Counts the block's seats whose status is 1: block 0 covers seats 0..3 with 1,2,0,1, which gives
// 2.
TEST(GescannteKarten, ZaehltPlaetzeDerenKarteDrinIst) {
    auto [v, k] = Kleinveranstaltung();
    k.Platzstatus = {1, 2, 0, 1, 1, 0, 1, 1}; // 2 is no status the station writes
    EXPECT_EQ(GescannteKarten(v, k, 0), 2);
    // Covers seats 6..9, of which only 6 and 7 exist, both 1, so the count is still 2.
    v.BlockErsterPlatz[0] = 6; // the block runs past the event's last seat
    EXPECT_EQ(GescannteKarten(v, k, 0), 2);
    // Covers seats -2..1, of which only 0 and 1 exist, holding 1 and 2, so the count is 1.
    v.BlockErsterPlatz[0] = -2;
    EXPECT_EQ(GescannteKarten(v, k, 0), 1);
    EXPECT_EQ(GescannteKarten(v, k, 9), 0); // no such block
}

// One CSV row per block. A field holding a quote or comma is quoted with its quotes doubled, and
// one starting with "=" also gets a leading apostrophe. The count stays empty for the unnumbered
// block and for Loge, while Rang counts 1 (seats 4,5 hold 1,0) though not admitted. The sum row
// adds 4+100+2+2 = 108 places and 3+1 = 4 cards.
TEST(BerichtTabelle, EineZeileJeBlockUndSummen) {
    auto [v, k] = Kleinveranstaltung();
    v.BlockZusatz[1] = "Eingang \"Süd\", Hof";
    v.BlockName[3] = "=HYPERLINK(\"x\")";
    EXPECT_EQ(BerichtTabelle(v, k), "Block,Zusatz,Plätze,Art,Zugelassen,Gescannte Karten\r\n"
                                    "Parkett,Reihe 1-20,4,1,ja,3\r\n"
                                    "Stehplätze,\"Eingang \"\"Süd\"\", Hof\",100,0,ja,\r\n"
                                    "Rang,Nord,2,1,nein,1\r\n"
                                    "\"'=HYPERLINK(\"\"x\"\")\",,2,3,ja,\r\n"
                                    "Summe,,108,,,4\r\n");
}

// Converts UTF-8 to Windows-1252: ä becomes 0xE4, € becomes 0x80, and Ω, which the code page
// lacks, becomes "?". One CRLF is added at the end.
TEST(Dateitext, Windows1252UndEinZeilenende) {
    EXPECT_EQ(Dateitext("Plätze €\r\nΩ"), "Pl\xe4tze \x80\r\n?\r\n");
}

// The proposed name is the event's and the check's day, and never a path,
// a hidden file or a name with control characters.
TEST(BerichtDateiname, VeranstaltungUndTagAlsSichererName) {
    const double abends = Maerz1 + 0.75; // 1 March 2026, 18:00
    const struct {
        std::string veranstaltung;
        std::string name;
    } faelle[] = {
        {"Große Gala – Märchen & Musik", "Große Gala – Märchen & Musik 2026-03-01"},
        {"AC/DC: Live?", "AC-DC- Live- 2026-03-01"},
        {"../../etc/passwd", "-..-etc-passwd 2026-03-01"},
        {"..Versteckt", "Versteckt 2026-03-01"},
        {" \tZeile\r\nZwei\x7f ", "Zeile Zwei 2026-03-01"},
        {"Vor\xc2\x85Nach", "Vor Nach 2026-03-01"}, // U+0085, a C1 control
        {"C:\\Gala <1> |\"x\"*", "C--Gala -1- --x-- 2026-03-01"},
        {"Gala.", "Gala 2026-03-01"},
        {"", "Bericht 2026-03-01"},
        {"\n\t. ", "Bericht 2026-03-01"},
    };
    // Path separators, the colon and the other characters Windows forbids become "-", and leading
    // and trailing dots are removed. Control characters and surrounding spaces collapse to one
    // inner space or vanish at the ends. A name left empty becomes "Bericht". "../../etc/passwd"
    // loses its leading dots and then its slashes.
    for (const auto& fall : faelle)
        EXPECT_EQ(BerichtDateiname(fall.veranstaltung, abends), fall.name) << fall.veranstaltung;
    // A start of 0 appends no date.
    EXPECT_EQ(BerichtDateiname("Konzert", 0), "Konzert"); // a check without a start
    // A long name is cut between characters, well below the 255 bytes of a file name.
    std::string lang;
    // 200 "ä" take 400 bytes in UTF-8. The name keeps the first 150 bytes, which are 75 whole
    // characters, and with the date it comes to 161 bytes.
    for (int i = 0; i < 200; ++i)
        lang += "ä";
    const std::string name = BerichtDateiname(lang, abends);
    EXPECT_LE(name.size(), 200u);
    EXPECT_EQ(name, lang.substr(0, 150) + " 2026-03-01");
}

} // namespace
} // namespace gw
