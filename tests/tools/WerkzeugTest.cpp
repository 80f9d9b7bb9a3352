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

Lauf werkzeug(std::vector<std::string> woerter) {
    std::ostringstream aus, fehler;
    const int code = werkzeug::WerkzeugAusfuehren(woerter, aus, fehler);
    return {code, aus.str(), fehler.str()};
}

std::string ohneZeilenende(std::string text) {
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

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
    ASSERT_TRUE(nummer.size() == 14 && nummer.find_first_not_of("0123456789") == std::string::npos) << nummer;
    EXPECT_EQ(Entschluesseln(nummer.substr(1, 6), key1), platz) << nummer;
    EXPECT_EQ(Entschluesseln(nummer.substr(7, 6), key2), platz) << nummer;
    EXPECT_EQ(Pruefziffer(nummer.substr(0, 13)), nummer[13] - '0') << nummer;
}

// The same with the key pair that the number's key digit selects.
void erwarteEchteKarte(const std::string& nummer, const SchluesselTabelle& tabelle, std::int32_t platz) {
    const auto ziffer = static_cast<std::size_t>(nummer.at(0) - '0');
    ASSERT_LE(ziffer, 3u) << nummer;
    erwarteEchteKarte(nummer, tabelle[ziffer][0], tabelle[ziffer][1], platz);
}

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
    EXPECT_LT(lauf.aus.find("\"highestSeat\""), lauf.aus.find("\"blocks\""));
}

TEST(Werkzeug, ShowMeldetFehlschlaegeWieDieStation) {
    Testordner ordner;
    const std::string keine = ordner.datei("Brief.gwd", "Sehr geehrte Damen und Herren,\r\n");
    const std::string neuere = ordner.datei("Neu.gwd", "Billetmachine V6.00\r\n");
    const std::string kaputt = ordner.datei("Kaputt.gwd", "Billetmachine V5.09\r\nGala\r\n");

    const Lauf a = werkzeug({"show", keine});
    EXPECT_EQ(a.code, 1);
    EXPECT_EQ(a.aus, "");
    EXPECT_EQ(a.fehler, "Datei ist keine Billetmachine-Datei!\n");

    const Lauf b = werkzeug({"show", neuere});
    EXPECT_EQ(b.code, 1);
    EXPECT_EQ(b.fehler,
              "Die Datei kann nur von einer neueren Gatewardensoft-Version geöffnet werden.\n\n"
              "Installieren Sie die neuste Gatewardensoft-Version von https://www.billetmachine.example.\n");

    for (const std::string& pfad : {kaputt, ordner.pfad("Fehlt.gwd")}) {
        const Lauf c = werkzeug({"show", pfad});
        EXPECT_EQ(c.code, 1);
        EXPECT_EQ(c.aus, "");
        EXPECT_NE(c.fehler.find(pfad), std::string::npos) << c.fehler;
    }
}

// For a generated event, numbers of every performance and key digit decode back to their seat.
TEST(Werkzeug, TicketFuerJedeAuffuehrungUndSchluesselziffer) {
    Testordner ordner;
    const std::string pfad = ordner.pfad("Gala.gwd");
    ASSERT_TRUE(VeranstaltungsdateiSchreiben(Beispielveranstaltung(), "5.09", pfad));
    const Veranstaltung v = laden(pfad);
    for (int p = 0; p < v.AnzahlAuffuehrungen; ++p) {
        for (int ziffer = 0; ziffer <= 3; ++ziffer) {
            for (const std::int32_t platz : {0, 7, 39, 12345}) {
                SCOPED_TRACE(::testing::Message()
                             << "performance " << p << " digit " << ziffer << " seat " << platz);
                const Lauf lauf = werkzeug(
                    {"ticket", pfad, std::to_string(p), std::to_string(platz), std::to_string(ziffer)});
                const auto& paar =
                    v.Schluessel[static_cast<std::size_t>(p)][static_cast<std::size_t>(ziffer)];
                if (lauf.code == 1) {
                    // Negative keys leave most seats without a code; the tool says so.
                    EXPECT_TRUE(paar[0] < 0 || paar[1] < 0) << lauf.fehler;
                    EXPECT_EQ(lauf.aus, "");
                    EXPECT_NE(lauf.fehler.find("no ticket number"), std::string::npos);
                    continue;
                }
                ASSERT_EQ(lauf.code, 0) << lauf.fehler;
                EXPECT_EQ(lauf.aus.back(), '\n');
                const std::string nummer = ohneZeilenende(lauf.aus);
                EXPECT_EQ(nummer[0] - '0', ziffer);
                erwarteEchteKarte(nummer, v.Schluessel[static_cast<std::size_t>(p)], platz);
            }
        }
    }
    // The key digit defaults to 0.
    const Lauf ohneZiffer = werkzeug({"ticket", pfad, "1", "7"});
    ASSERT_EQ(ohneZiffer.code, 0);
    EXPECT_EQ(ohneZiffer.aus.front(), '0');
}

TEST(Werkzeug, TicketOhneMoeglicheNummer) {
    Testordner ordner;
    const std::string pfad = ordner.pfad("Gala.gwd");
    ASSERT_TRUE(VeranstaltungsdateiSchreiben(Beispielveranstaltung(), "5.00", pfad));
    for (const std::vector<std::string>& woerter :
         {std::vector<std::string>{"ticket", pfad, "2", "1"},
          std::vector<std::string>{"ticket", pfad, "0", "2000000"}}) {
        const Lauf lauf = werkzeug(woerter);
        EXPECT_EQ(lauf.code, 1);
        EXPECT_EQ(lauf.aus, "");
        EXPECT_NE(lauf.fehler, "");
    }
    const Lauf fehlt = werkzeug({"ticket", ordner.pfad("Fehlt.gwd"), "0", "1"});
    EXPECT_EQ(fehlt.code, 1);
}

TEST(Werkzeug, SampleTicketMitDenMusterschluesseln) {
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
    const double vorher = Systemuhr().jetzt();
    const Lauf lauf = werkzeug({"demo", ziel});
    ASSERT_EQ(lauf.code, 0) << lauf.fehler;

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
    EXPECT_NE(
        std::adjacent_find(v.BlockAnzahlPlaetze.begin(), v.BlockAnzahlPlaetze.end(), std::not_equal_to<>()),
        v.BlockAnzahlPlaetze.end());

    // Every number listed for a seat is a genuine ticket of today's performance for it.
    std::ifstream liste(ziel + "/Demo-Tickets.txt");
    const std::string text{std::istreambuf_iterator<char>(liste), {}};
    // Lines of the form "  NNNNNNNNNNNNNN  Platz S, Schlüsselziffer K".
    int echte = 0;
    std::istringstream zeilen(text);
    for (std::string zeile; std::getline(zeilen, zeile);) {
        const auto sitz = zeile.find("  Platz ");
        if (zeile.rfind("  ", 0) != 0 || sitz != 16 || zeile.find(", Schlüsselziffer ") == std::string::npos)
            continue;
        erwarteEchteKarte(zeile.substr(2, 14), v.Schluessel[0], std::stoi(zeile.substr(sitz + 8)));
        ++echte;
    }
    EXPECT_GE(echte, 3 * 4);
    for (const char* urteil : {"Zahl ist nicht 14stellig", "Keine Zahl", "Prüfziffer falsch",
                               "Karte ungültig!", "Falscher Eingang!", "Musterkarte lesbar"})
        EXPECT_NE(text.find(urteil), std::string::npos) << urteil;
    // The list speaks German, like the station.
    for (const char* englisch : {"Demo event", "Today", "Genuine", "seat", "Sample", "card", "digit", "Deliberately"})
        EXPECT_EQ(text.find(englisch), std::string::npos) << englisch;
}

TEST(Werkzeug, BenutzungsfehlerEndenMitZwei) {
    const std::vector<std::vector<std::string>> faelle{
        {},
        {"unknown"},
        {"show"},
        {"show", "a.gwd", "b.gwd"},
        {"ticket", "a.gwd", "0"},
        {"ticket", "a.gwd", "0", "1", "2", "3"},
        {"ticket", "a.gwd", "x", "1"},
        {"ticket", "a.gwd", "0", "-1"},
        {"ticket", "a.gwd", "0", "1", "4"},
        {"ticket", "a.gwd", "-1", "1"},
        {"sample-ticket"},
        {"sample-ticket", "sieben"},
        {"demo"},
    };
    for (const auto& woerter : faelle) {
        SCOPED_TRACE(::testing::PrintToString(woerter));
        const Lauf lauf = werkzeug(woerter);
        EXPECT_EQ(lauf.code, 2);
        EXPECT_EQ(lauf.aus, "");
        EXPECT_EQ(lauf.fehler.rfind("usage: gatewardensoft-tool COMMAND", 0) == 0 ||
                      lauf.fehler.find("\nusage: gatewardensoft-tool COMMAND") != std::string::npos,
                  true)
            << lauf.fehler;
        for (const auto& befehl : werkzeug::Befehle())
            EXPECT_NE(lauf.fehler.find(befehl.name), std::string::npos);
    }
}

TEST(Werkzeug, HilfeNenntDenAufrufUndTutSonstNichts) {
    const Testordner ordner;
    const std::string hilfeOrdner = ordner.pfad("--help");
    for (const auto& befehl : werkzeug::Befehle()) {
        const std::string name(befehl.name);
        for (const std::vector<std::string>& woerter : std::vector<std::vector<std::string>>{
                 {name, "--help"}, {name, "-h"}, {name, hilfeOrdner, "--help"}}) {
            SCOPED_TRACE(::testing::PrintToString(woerter));
            const Lauf lauf = werkzeug(woerter);
            EXPECT_EQ(lauf.code, 0);
            EXPECT_EQ(lauf.aus.rfind("usage: gatewardensoft-tool " + name + " ", 0), 0u) << lauf.aus;
            EXPECT_EQ(lauf.fehler, "");
        }
    }
    EXPECT_FALSE(DateiExistiert(hilfeOrdner) || IstOrdner(hilfeOrdner));

    const Lauf allgemein = werkzeug({"--help"});
    EXPECT_EQ(allgemein.code, 0);
    EXPECT_EQ(allgemein.aus.rfind("usage: gatewardensoft-tool COMMAND", 0), 0u);
}

} // namespace
} // namespace gw
