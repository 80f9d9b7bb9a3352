// gatewardensoft-tool as scripts and later tests drive it: output, exit codes
// and messages of each subcommand.

#include "tools/Werkzeug.h"

#include "../core/Beispielveranstaltung.h"
#include "../core/Testordner.h"
#include "FakeBediener.h"
#include "core/Datum.h"
#include "core/Pfade.h"
#include "core/Ticketnummer.h"
#include "core/VeranstaltungLaden.h"
#include "tools/Veranstaltungsdatei.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace gw {
namespace {

using test::Beispielveranstaltung;
using test::Testordner;

struct Lauf {
    int code;
    std::string aus;
    std::string fehler;
};

// Runs the tool in-process with string streams in place of standard output and error, so each test
// sees exactly what one call wrote and its exit code. The words are the arguments after the
// program name; an empty vector is a call with no command, which the error table expects to end
// with 2.
Lauf werkzeug(std::vector<std::string> woerter) {
    std::ostringstream aus, fehler;
    const int code = werkzeug::WerkzeugAusfuehren(woerter, aus, fehler);
    return {code, aus.str(), fehler.str()};
}

// Drops every trailing '\n' but leaves a '\r' in place. For example, "0123\n\n" becomes "0123",
// and an empty string stays empty.
std::string ohneZeilenende(std::string text) {
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// Loads through the same loader the station uses, with a fake operator. It throws instead of using
// ASSERT_TRUE because gtest's fatal assertions work only in functions that return void.
Veranstaltung laden(const std::string& pfad) {
    Veranstaltung v;
    v.Dateipfad = pfad;
    Kontrolle k;
    test::FakeBediener bediener;
    if (!VeranstaltungLaden(v, k, bediener))
        throw std::runtime_error("cannot load " + pfad);
    return v;
}

// Both codes decode to the seat with the two keys, and the check digit holds.
void erwarteEchteKarte(const std::string& nummer, std::int32_t key1, std::int32_t key2, std::int32_t platz) {
    // This check is fatal, so the substr calls below never run on a short number or one that is
    // not all digits. The layout is: position 0 holds the key digit, 1–6 the first code, 7–12 the
    // second code, and 13 the check digit over the first 13 characters.
    ASSERT_TRUE(nummer.size() == 14 && nummer.find_first_not_of("0123456789") == std::string::npos) << nummer;
    EXPECT_EQ(Entschluesseln(nummer.substr(1, 6), key1), platz) << nummer;
    EXPECT_EQ(Entschluesseln(nummer.substr(7, 6), key2), platz) << nummer;
    EXPECT_EQ(Pruefziffer(nummer.substr(0, 13)), nummer[13] - '0') << nummer;
}

// The same with the key pair that the number's key digit selects.
void erwarteEchteKarte(const std::string& nummer, const SchluesselTabelle& tabelle, std::int32_t platz) {
    // A first character below '0' turns negative before the cast and so becomes a huge size_t. For
    // example, '/' gives the largest size_t, so this one ASSERT_LE rejects both non-digits and
    // digits above 3 before the table is indexed.
    const auto ziffer = static_cast<std::size_t>(nummer.at(0) - '0');
    ASSERT_LE(ziffer, 3u) << nummer;
    erwarteEchteKarte(nummer, tabelle[ziffer][0], tabelle[ziffer][1], platz);
}

// Writes the sample event with the file writer, then expects show to report the loaded event as
// JSON. Every field is compared with the Veranstaltung that was written.
TEST(Werkzeug, ShowGibtDieGeladeneVeranstaltungAlsJson) {
    Testordner ordner;
    const Veranstaltung v = Beispielveranstaltung();
    const std::string pfad = ordner.pfad("Gala.gwd");
    ASSERT_TRUE(VeranstaltungsdateiSchreiben(v, "5.09", pfad));

    const Lauf lauf = werkzeug({"show", pfad});
    ASSERT_EQ(lauf.code, 0) << lauf.fehler;
    EXPECT_EQ(lauf.fehler, "");
    const auto json = nlohmann::json::parse(lauf.aus);
    EXPECT_EQ(json["name"], v.Name);
    EXPECT_EQ(json["description"],
              "Ein Abend für alle.\r\nEinlass 18 Uhr, Beginn 19 Uhr\r\n\"Bitte pünktlich\"");
    ASSERT_EQ(json["performances"].size(), 2u);
    for (std::size_t p = 0; p < 2; ++p) {
        const auto& a = json["performances"][p];
        EXPECT_EQ(a["text1"], v.AuffuehrungText1[p]);
        EXPECT_EQ(a["text2"], v.AuffuehrungText2[p]);
        EXPECT_EQ(a["date"].get<double>(), v.AuffuehrungDatum[p]);
        EXPECT_EQ(a["id"], v.AuffuehrungKennnummer[p]);
        ASSERT_EQ(a["keys"].size(), 4u);
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(a["keys"][k], (nlohmann::json{v.Schluessel[p][k][0], v.Schluessel[p][k][1]}));
    }
    // The third block starts at seat 30 and has 10 seats. So 30 + 10 = 40 seats, and the highest
    // seat index is 39.
    EXPECT_EQ(json["seats"], 40);
    EXPECT_EQ(json["highestSeat"], 39);
    ASSERT_EQ(json["blocks"].size(), 3u);
    EXPECT_EQ(json["blocks"][2], (nlohmann::json{{"name", "Stehplätze"},
                                                 {"extra", "ohne Platznummer"},
                                                 {"seats", 10},
                                                 {"kind", 0},
                                                 {"firstSeat", 30}}));
    // Keys in the order the object lists them.
    EXPECT_LT(lauf.aus.find("\"name\""), lauf.aus.find("\"description\""));
    // A key-sorted JSON object would print "description" before "name" and "blocks" before
    // "highestSeat". These position checks therefore prove that the output keeps the object's own
    // order.
    EXPECT_LT(lauf.aus.find("\"highestSeat\""), lauf.aus.find("\"blocks\""));
}

// For a generated event, numbers of every performance and key digit decode back to their seat.
TEST(Werkzeug, TicketFuerJedeAuffuehrungUndSchluesselziffer) {
    Testordner ordner;
    const std::string pfad = ordner.pfad("Gala.gwd");
    ASSERT_TRUE(VeranstaltungsdateiSchreiben(Beispielveranstaltung(), "5.09", pfad));
    // The keys are read back from the written file, so the test compares against what the loader
    // sees and not against the in-memory sample.
    const Veranstaltung v = laden(pfad);
    for (int p = 0; p < v.AnzahlAuffuehrungen; ++p) {
        for (int ziffer = 0; ziffer <= 3; ++ziffer) {
            // Seat 12345 lies beyond the event's 40 seats. The ticket command is expected to
            // handle seat numbers that no block contains.
            for (const std::int32_t platz : {0, 7, 39, 12345}) {
                SCOPED_TRACE(::testing::Message()
                             << "performance " << p << " digit " << ziffer << " seat " << platz);
                const Lauf lauf = werkzeug(
                    {"ticket", pfad, std::to_string(p), std::to_string(platz), std::to_string(ziffer)});
                const auto& paar =
                    v.Schluessel[static_cast<std::size_t>(p)][static_cast<std::size_t>(ziffer)];
                // Exit code 1 is accepted only when one key of the selected pair is negative.
                // rfind with position 0 is a prefix test: it returns 0 only if the message starts
                // with the given text.
                if (lauf.code == 1) {
                    // Negative keys leave most seats without a code; the tool says so.
                    EXPECT_TRUE(paar[0] < 0 || paar[1] < 0) << lauf.fehler;
                    EXPECT_EQ(lauf.aus, "");
                    EXPECT_EQ(lauf.fehler.rfind("gatewardensoft-tool ticket: Platz " + std::to_string(platz) +
                                                    ": Keine Kartennummer ergibt diesen Platz",
                                                0),
                              0u)
                        << lauf.fehler;
                    continue;
                }
                ASSERT_EQ(lauf.code, 0) << lauf.fehler;
                EXPECT_EQ(lauf.aus.back(), '\n');
                const std::string nummer = ohneZeilenende(lauf.aus);
                // The number's first digit is the key digit that was asked for, and the check
                // below uses that digit's key pair.
                EXPECT_EQ(nummer[0] - '0', ziffer);
                erwarteEchteKarte(nummer, v.Schluessel[static_cast<std::size_t>(p)], platz);
            }
        }
    }
    // The key digit defaults to 0.
    const Lauf ohneZiffer = werkzeug({"ticket", pfad, "1", "7"});
    // Called with only performance and seat, the tool must succeed, and the number must start with
    // key digit 0.
    ASSERT_EQ(ohneZiffer.code, 0);
    EXPECT_EQ(ohneZiffer.aus.front(), '0');
}

TEST(Werkzeug, TicketOhneMoeglicheNummer) {
    Testordner ordner;
    const std::string pfad = ordner.pfad("Gala.gwd");
    // The file is written with header version "5.00" here. Seat 2000000 in performance 0 must fail
    // with code 1, print nothing on standard output, and name the seat and then the keys.
    ASSERT_TRUE(VeranstaltungsdateiSchreiben(Beispielveranstaltung(), "5.00", pfad));
    const Lauf lauf = werkzeug({"ticket", pfad, "0", "2000000"});
    EXPECT_EQ(lauf.code, 1);
    EXPECT_EQ(lauf.aus, "");
    EXPECT_EQ(
        lauf.fehler.rfind("gatewardensoft-tool ticket: Platz 2000000: Keine Kartennummer ergibt diesen Platz "
                          "mit den Schlüsseln ",
                          0),
        0u)
        << lauf.fehler;
}

TEST(Werkzeug, SampleTicketMitDenMusterschluesseln) {
    // These seats are checked against the sample keys alone, with no event file.
    for (const std::int32_t platz : {0, 1, 99, 4711, 9999, 30000}) {
        const Lauf lauf = werkzeug({"sample-ticket", std::to_string(platz)});
        ASSERT_EQ(lauf.code, 0) << platz;
        const std::string nummer = ohneZeilenende(lauf.aus);
        erwarteEchteKarte(nummer, Musterschluessel1, Musterschluessel2, platz);
    }
}

TEST(Werkzeug, DemoSchreibtVeranstaltungUndTicketliste) {
    Testordner ordner;
    const std::string ziel = ordner.pfad("neu/Demo");
    // The clock is read before the run, so the whole-day part of each performance date can be
    // compared: today for the first performance and tomorrow for the second.
    const double vorher = Systemuhr().jetzt();
    const Lauf lauf = werkzeug({"demo", ziel});
    ASSERT_EQ(lauf.code, 0) << lauf.fehler;

    // Opened in binary mode, so getline keeps the '\r' of the CRLF line end, which the expected
    // header includes.
    std::ifstream gwd(ziel + "/Demo.gwd", std::ios::binary);
    std::string kopf;
    std::getline(gwd, kopf);
    EXPECT_EQ(kopf, "Billetmachine V5.09\r");

    const Veranstaltung v = laden(ziel + "/Demo.gwd");
    ASSERT_EQ(v.AnzahlAuffuehrungen, 2);
    EXPECT_EQ(std::floor(v.AuffuehrungDatum[0]), std::floor(vorher));
    EXPECT_EQ(std::floor(v.AuffuehrungDatum[1]), std::floor(vorher) + 1);
    EXPECT_NE(v.Name.find("ä"), std::string::npos);
    EXPECT_GE(v.blockAnzahl(), 4);
    EXPECT_NE(std::find(v.BlockArt.begin(), v.BlockArt.end(), 0), v.BlockArt.end());
    // adjacent_find with not_equal_to finds the first pair of neighbouring blocks whose sizes
    // differ. A result other than end means the blocks do not all have the same number of seats.
    EXPECT_NE(
        std::adjacent_find(v.BlockAnzahlPlaetze.begin(), v.BlockAnzahlPlaetze.end(), std::not_equal_to<>()),
        v.BlockAnzahlPlaetze.end());

    // Every number listed for a seat is a genuine ticket of today's performance for it.
    std::ifstream liste(ziel + "/Demo-Tickets.txt");
    // Reads the whole ticket list into one string. The same text is then scanned line by line and
    // searched for verdicts.
    const std::string text{std::istreambuf_iterator<char>(liste), {}};
    // Lines of the form "  NNNNNNNNNNNNNN  Platz S, Schlüsselziffer K".
    int echte = 0;
    std::istringstream zeilen(text);
    for (std::string zeile; std::getline(zeilen, zeile);) {
        // For a line "  " + 14 digits + "  Platz 7, Schlüsselziffer 2", " Platz" begins at index
        // 16. Lines that do not match this exact shape are skipped.
        const auto sitz = zeile.find("  Platz ");
        if (zeile.rfind("  ", 0) != 0 || sitz != 16 || zeile.find(", Schlüsselziffer ") == std::string::npos)
            continue;
        // sitz + 8 = 24 is the first character of the seat number, and stoi stops at the comma,
        // giving 7. Every listed seat must decode with the key table of performance 0.
        erwarteEchteKarte(zeile.substr(2, 14), v.Schluessel[0], std::stoi(zeile.substr(sitz + 8)));
        ++echte;
    }
    // At least 12 genuine numbers must be listed, for example three seats times four key digits.
    EXPECT_GE(echte, 3 * 4);
    // Each of these German verdicts must appear somewhere in the list.
    for (const char* urteil : {"Zahl ist nicht 14stellig", "Keine Zahl", "Prüfziffer falsch",
                               "Karte ungültig!", "Falscher Eingang!", "Musterkarte lesbar"})
        EXPECT_NE(text.find(urteil), std::string::npos) << urteil;
    // The list speaks German, like the station.
    for (const char* englisch :
         {"Demo event", "Today", "Genuine", "seat", "Sample", "card", "digit", "Deliberately"})
        EXPECT_EQ(text.find(englisch), std::string::npos) << englisch;
}

// Every error is one German line naming the command and what was wrong with
// which argument or file; a wrong call ends with 2, a failure with 1. No
// command writes anything else, and none leaves a protocol file behind.
TEST(Werkzeug, JederFehlerIstEineZeileMitDemGrund) {
    Testordner ordner;
    const std::string gwd = ordner.pfad("Gala.gwd");
    ASSERT_TRUE(VeranstaltungsdateiSchreiben(Beispielveranstaltung(), "5.09", gwd));
    // The files cover each kind of broken input: one with a foreign first line, one with a newer
    // version header, one cut off after the name, and a path that does not exist.
    const std::string brief = ordner.datei("Brief.gwd", "Sehr geehrte Damen und Herren,\r\n");
    const std::string neuere = ordner.datei("Neu.gwd", "Billetmachine V6.00\r\n");
    const std::string kaputt = ordner.datei("Kaputt.gwd", "Billetmachine V5.09\r\nGala\r\n");
    const std::string fehlt = ordner.pfad("Fehlt.gwd");
    // This is a plain file, so any path below it cannot be created, and writes under it fail.
    const std::string datei = ordner.datei("keinOrdner", "");
    const std::string pdf = ordner.pfad("Bogen.pdf");
    const std::string uebersicht = "; „gatewardensoft-tool --help“ zeigt alle Befehle";
    const std::string nichtKontrolliert = " ist noch nicht kontrolliert worden (keine Protokoll-Datei)";

    // Each case gives the arguments, the exit code, and the single error line printed without its
    // newline.
    const struct {
        std::vector<std::string> woerter;
        int code;
        std::string zeile; // without the line end
    } faelle[] = {
        {{}, 2, "gatewardensoft-tool: Kein Befehl angegeben" + uebersicht},
        {{"unknown"}, 2, "gatewardensoft-tool: Unbekannter Befehl „unknown“" + uebersicht},
        {{"show"},
         2,
         "gatewardensoft-tool show: Zu wenige Argumente; Aufruf: gatewardensoft-tool show VERANSTALTUNG.gwd"},
        {{"show", gwd, gwd},
         2,
         "gatewardensoft-tool show: Zu viele Argumente; Aufruf: gatewardensoft-tool show VERANSTALTUNG.gwd"},
        {{"show", brief}, 1, "gatewardensoft-tool show: " + brief + ": Datei ist keine Billetmachine-Datei!"},
        {{"show", neuere},
         1,
         "gatewardensoft-tool show: " + neuere +
             ": Die Datei kann nur von einer neueren Gatewardensoft-Version geöffnet werden. Installieren "
             "Sie die "
             "neuste Gatewardensoft-Version von https://www.billetmachine.example."},
        {{"show", kaputt},
         1,
         "gatewardensoft-tool show: " + kaputt +
             ": Die Veranstaltungsdatei ist beschädigt oder abgeschnitten"},
        {{"show", fehlt},
         1,
         "gatewardensoft-tool show: " + fehlt +
             ": Keine Veranstaltungsdatei gefunden (fehlt, ist ein Ordner, versteckt oder nicht lesbar)"},
        {{"ticket", gwd, "x", "1"},
         2,
         "gatewardensoft-tool ticket: Aufführung „x“ ist keine ganze Zahl von 0 bis 32767"},
        {{"ticket", gwd, "-1", "1"},
         2,
         "gatewardensoft-tool ticket: Aufführung „-1“ ist keine ganze Zahl von 0 bis 32767"},
        {{"ticket", gwd, "2", "1"},
         2,
         "gatewardensoft-tool ticket: " + gwd +
             ": Die Veranstaltung hat keine Aufführung 2 (sie hat 2, gezählt ab 0)"},
        {{"ticket", gwd, "0", "-1"},
         2,
         "gatewardensoft-tool ticket: Platz „-1“ ist keine ganze Zahl von 0 bis 2147483647"},
        {{"ticket", gwd, "0", "1", "9"},
         2,
         "gatewardensoft-tool ticket: Schlüsselziffer „9“ ist keine ganze Zahl von 0 bis 3"},
        {{"ticket", gwd, "0", "1", "2", "3"},
         2,
         "gatewardensoft-tool ticket: Zu viele Argumente; Aufruf: gatewardensoft-tool ticket "
         "VERANSTALTUNG.gwd "
         "AUFFÜHRUNG PLATZ [SCHLÜSSELZIFFER]"},
        {{"ticket", fehlt, "0", "1"},
         1,
         "gatewardensoft-tool ticket: " + fehlt +
             ": Keine Veranstaltungsdatei gefunden (fehlt, ist ein Ordner, versteckt oder nicht lesbar)"},
        {{"sample-ticket", "abc"},
         2,
         "gatewardensoft-tool sample-ticket: Platz „abc“ ist keine ganze Zahl von 0 bis 2147483647"},
        {{"demo", datei + "/Demo"},
         1,
         "gatewardensoft-tool demo: " + datei + "/Demo/Demo.gwd: kann nicht geschrieben werden"},
        {{"check", gwd, "0", "--blocks", "9"},
         2,
         "gatewardensoft-tool check: --blocks 9: Die Veranstaltung hat keinen Block 9 (Blöcke 0 bis 2)"},
        {{"check", gwd, "0", "--blocks", "1,x"},
         2,
         "gatewardensoft-tool check: --blocks 1,x: „x“ ist keine Blocknummer"},
        {{"check", gwd, "0", "--blocks"},
         2,
         "gatewardensoft-tool check: „--blocks“ braucht einen Wert: Blocknummern wie 0,2"},
        {{"check", gwd, "0", "--eingang"}, 2, "gatewardensoft-tool check: Unbekannte Option „--eingang“"},
        {{"check", gwd, "0", "--shared", "host=saal"},
         2,
         "gatewardensoft-tool check: „--shared“ und „--station“ gehören zusammen"},
        {{"check", gwd, "0", "--shared", "host=saal password=geheim", "--station", "Nord"},
         2,
         "gatewardensoft-tool check: --shared: Das Passwort gehört nicht in die Verbindungsangabe. Tragen "
         "Sie es "
         "in die Passwortdatei ~/.pgpass ein oder setzen Sie die Umgebungsvariable PGPASSWORD."},
        {{"check", gwd, "9"},
         2,
         "gatewardensoft-tool check: " + gwd +
             ": Die Veranstaltung hat keine Aufführung 9 (sie hat 2, gezählt ab 0)"},
        {{"protocol", gwd, "0"},
         1,
         "gatewardensoft-tool protocol: " + ordner.pfad("Gala.000") + ": Aufführung 0" + nichtKontrolliert},
#ifdef GW_BERICHT
        {{"report", gwd, "1"},
         1,
         "gatewardensoft-tool report: " + ordner.pfad("Gala.001") + ": Aufführung 1" + nichtKontrolliert},
        {{"report", gwd, "0", "--html"}, 2, "gatewardensoft-tool report: Unbekannte Option „--html“"},
        {{"sheet", gwd, "0", pdf, "--seats", "0"},
         2,
         "gatewardensoft-tool sheet: --seats: Anzahl „0“ ist keine ganze Zahl von 1 bis 1000"},
        {{"sheet", gwd, "0", pdf, "--seats"},
         2,
         "gatewardensoft-tool sheet: „--seats“ braucht einen Wert: die Zahl der echten Karten"},
        {{"sheet", gwd, "0", pdf, "--sitze", "3"},
         2,
         "gatewardensoft-tool sheet: Unbekannte Option „--sitze“"},
        {{"sheet", gwd, "0", datei + "/Bogen.pdf"},
         1,
         "gatewardensoft-tool sheet: " + datei + "/Bogen.pdf: kann nicht geschrieben werden"},
#endif
    };
    // Every case must leave standard output empty and write exactly its one line plus '\n' to
    // standard error.
    for (const auto& f : faelle) {
        SCOPED_TRACE(::testing::PrintToString(f.woerter));
        const Lauf lauf = werkzeug(f.woerter);
        EXPECT_EQ(lauf.code, f.code);
        EXPECT_EQ(lauf.aus, "");
        EXPECT_EQ(lauf.fehler, f.zeile + "\n");
    }
    // The protocol command on an unchecked performance must not create the protocol file, and
    // failed sheet runs must not create the PDF.
    EXPECT_FALSE(DateiExistiert(ordner.pfad("Gala.000")));
    EXPECT_FALSE(DateiExistiert(pdf));
}

TEST(Werkzeug, HilfeNenntDenAufrufUndTutSonstNichts) {
    const Testordner ordner;
    // A path literally named "--help" inside the test folder. Given before --help, it must not be
    // taken as a file to create; the check after the loop confirms nothing exists there.
    const std::string hilfeOrdner = ordner.pfad("--help");
    // For each command, "--help", "-h", and a positional argument followed by "--help" must all
    // print only the usage line, with exit code 0.
    for (const auto& befehl : werkzeug::Befehle()) {
        const std::string name(befehl.name);
        for (const std::vector<std::string>& woerter : std::vector<std::vector<std::string>>{
                 {name, "--help"}, {name, "-h"}, {name, hilfeOrdner, "--help"}}) {
            SCOPED_TRACE(::testing::PrintToString(woerter));
            const Lauf lauf = werkzeug(woerter);
            EXPECT_EQ(lauf.code, 0);
            EXPECT_EQ(lauf.aus.rfind("Aufruf: gatewardensoft-tool " + name + " ", 0), 0u) << lauf.aus;
            EXPECT_EQ(lauf.fehler, "");
        }
    }
    EXPECT_FALSE(DateiExistiert(hilfeOrdner) || IstOrdner(hilfeOrdner));

    // The general help must start with the usage line. It must list each command on its own line,
    // indented by two spaces and followed by a space.
    const Lauf allgemein = werkzeug({"--help"});
    EXPECT_EQ(allgemein.code, 0);
    EXPECT_EQ(allgemein.aus.rfind("Aufruf: gatewardensoft-tool BEFEHL", 0), 0u);
    for (const auto& befehl : werkzeug::Befehle())
        EXPECT_NE(allgemein.aus.find("\n  " + std::string(befehl.name) + " "), std::string::npos)
            << befehl.name;
}

} // namespace
} // namespace gw
