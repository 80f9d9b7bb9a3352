// The sheet of test tickets: what its cards say, and the PDF the tool writes,
// read back as a scanner would: every barcode, cut out of the page rendered by
// pdftoppm, is decoded by zbarimg to the number printed under it.

#include "tools/Ticketbogen.h"

#include "Hintergrundprozess.h"
#include "Kindprozess.h"
#include "tests/protocol/Protokollhilfen.h"
#include "tools/Demoveranstaltung.h"
#include "tools/Veranstaltungsdatei.h"

#include <gtest/gtest.h>
#include <set>

namespace gw {
namespace {

const std::string Werkzeug = GW_WERKZEUG;
constexpr double Heute = 46369.5; // 13 December 2026

std::vector<Bogenkarte> nachArt(const std::vector<Bogenkarte>& karten, Kartenart art) {
    std::vector<Bogenkarte> auswahl;
    for (const Bogenkarte& k : karten)
        if (k.art == art)
            auswahl.push_back(k);
    return auswahl;
}

TEST(Ticketbogen, JedeKarteTraegtDasUrteilDerStation) {
    const Veranstaltung v = DemoVeranstaltung(Heute);
    const auto karten = TicketbogenKarten(v, 0, 12);

    const auto echte = nachArt(karten, Kartenart::Echt);
    ASSERT_EQ(echte.size(), 12u);
    std::set<std::string> bloecke;
    for (const Bogenkarte& k : echte) {
        EXPECT_EQ(k.erwartet, (std::vector<std::string>{"Erster Scan: „Karte gültig“",
                                                        "Noch einmal: „Karte bereits gescannt!“"}));
        bloecke.insert(k.platz.substr(0, k.platz.find(", Platz ")));
    }
    // Every block with barcodes is on a short sheet already; the one without is not.
    EXPECT_EQ(bloecke, (std::set<std::string>{"Parkett [Eingang Nord]", "Parkett [Eingang Süd]", "Loge",
                                              "Balkon [Treppenhaus Ost]", "Rollstuhlplätze"}));

    const auto muster = nachArt(karten, Kartenart::Muster);
    ASSERT_EQ(muster.size(), 3u);
    for (const Bogenkarte& k : muster)
        EXPECT_EQ(k.erwartet.front(), "Musterkarten prüfen: „Musterkarte lesbar“");

    const auto falsche = nachArt(karten, Kartenart::Falsch);
    ASSERT_EQ(falsche.size(), 3u);
    EXPECT_EQ(falsche[0].erwartet.back(), "Am Eingang: „Prüfziffer falsch“");
    EXPECT_EQ(falsche[1].auffuehrung.rfind("Zweite Aufführung", 0), 0u);
    EXPECT_EQ(falsche[1].erwartet.back(), "Am Eingang (Premiere): „Karte ungültig!“");
    EXPECT_EQ(falsche[2].erwartet.back(), "„Falscher Eingang! / Parkett [Eingang Nord]“");

    std::set<std::string> nummern;
    for (const Bogenkarte& k : karten)
        nummern.insert(k.nummer);
    EXPECT_EQ(nummern.size(), karten.size()); // no card twice
}

TEST(Ticketbogen, OhneZweiteAuffuehrungKeineKarteEinerAnderen) {
    Veranstaltung v = DemoVeranstaltung(Heute);
    v.AnzahlAuffuehrungen = 1;
    for (auto* liste : {&v.AuffuehrungText1, &v.AuffuehrungText2})
        liste->resize(1);
    v.AuffuehrungDatum.resize(1);
    v.AuffuehrungKennnummer.resize(1);
    v.Schluessel.resize(1);
    const auto karten = TicketbogenKarten(v, 0, 1000);
    EXPECT_EQ(nachArt(karten, Kartenart::Falsch).size(), 2u);
    // More genuine tickets than seats with barcodes: every such seat once.
    EXPECT_LE(nachArt(karten, Kartenart::Echt).size(), 120u + 120 + 8 + 64 + 4);
    EXPECT_GT(nachArt(karten, Kartenart::Echt).size(), 300u);
}

// A word of the page as pdftotext -bbox gives it, in points from the top left.
struct Wort {
    int seite;
    double x0, y0, x1, y1;
    std::string text;
};

// The value of attribute `name` in the tag that starts at `tag`.
double Attribut(const std::string& html, std::size_t tag, const std::string& name) {
    const std::size_t pos = html.find(name + "=\"", tag);
    return pos == std::string::npos ? 0 : std::stod(html.substr(pos + name.size() + 2));
}

std::vector<Wort> VierzehnstelligeWoerter(const std::string& pdf) {
    const auto html = test::Befehl("pdftotext -bbox '" + pdf + "' -");
    EXPECT_TRUE(html) << "pdftotext fehlt (poppler-utils)";
    std::vector<Wort> woerter;
    if (!html)
        return woerter;
    // Pages and words come in document order.
    int seite = 0;
    for (std::size_t pos = 0; (pos = html->find('<', pos)) != std::string::npos; ++pos) {
        if (html->compare(pos, 6, "<page ") == 0) {
            ++seite;
            continue;
        }
        if (html->compare(pos, 6, "<word ") != 0)
            continue;
        const std::size_t anfang = html->find('>', pos) + 1;
        const std::string text = html->substr(anfang, html->find('<', anfang) - anfang);
        if (text.size() == 14 && text.find_first_not_of("0123456789") == std::string::npos)
            woerter.push_back({seite, Attribut(*html, pos, "xMin"), Attribut(*html, pos, "yMin"),
                               Attribut(*html, pos, "xMax"), Attribut(*html, pos, "yMax"), text});
    }
    return woerter;
}

TEST(Ticketbogenbefehl, JederStrichcodeErgibtDieNummerDarunter) {
    for (const char* programm : {"pdftoppm", "pdftotext", "zbarimg"})
        ASSERT_FALSE(test::ProgrammFinden(programm).empty()) << programm << " fehlt (scripts/install-deps)";
    test::Arbeitsordner ordner;
    const std::string gwd = ordner.datei("Gala.gwd");
    const std::string pdf = ordner.datei("Bogen.pdf");
    ASSERT_TRUE(VeranstaltungsdateiSchreiben(DemoVeranstaltung(Heute), "5.09", gwd));

    const test::Lauf lauf = test::Ausfuehren({Werkzeug, "sheet", gwd, "0", pdf, "--seats", "14"});
    ASSERT_EQ(lauf.rc, 0) << lauf.fehler;
    EXPECT_EQ(lauf.aus, pdf + "\n");
    EXPECT_EQ(lauf.fehler, "");

    // The text reads as it was typed: German, and without ligature characters
    // (U+FB00 to U+FB06), so that "Prüfziffer" is found.
    const auto text = test::Befehl("pdftotext -enc UTF-8 '" + pdf + "' -");
    ASSERT_TRUE(text);
    for (const char* gesucht : {"Prüfziffer", "Falsche Prüfziffer", "Erster Scan", "Noch einmal",
                                "MUSTERKARTE", "FALSCHE KARTE", "Platz", "Seite 1 von 2"})
        EXPECT_NE(text->find(gesucht), std::string::npos) << gesucht;
    for (const char* fremd : {"\uFB00", "\uFB01", "\uFB02", "\uFB03", "\uFB04", "Sample", "BAD", "First scan",
                              "Again", "seat", "page"})
        EXPECT_EQ(text->find(fremd), std::string::npos) << fremd;

    const auto woerter = VierzehnstelligeWoerter(pdf);
    ASSERT_EQ(woerter.size(), 14u + 3 + 3); // two pages
    EXPECT_EQ(woerter.back().seite, 2);
    constexpr double Punkte = 72 / 25.4; // per millimetre
    constexpr int Dpi = 200;
    for (const Wort& w : woerter) {
        // The barcode stands right above its number, centred on it: cut out
        // 80 mm wide and 17 mm high above the number's top, inside its card.
        const double mitte = (w.x0 + w.x1) / 2;
        const auto px = [](double punkte) { return std::to_string(static_cast<int>(punkte * Dpi / 72)); };
        const std::string bild = ordner.datei("ausschnitt");
        const auto gerendert =
            test::Befehl("pdftoppm -r " + std::to_string(Dpi) + " -f " + std::to_string(w.seite) + " -l " +
                         std::to_string(w.seite) + " -x " + px(mitte - 40 * Punkte) + " -y " +
                         px(w.y0 - 17 * Punkte) + " -W " + px(80 * Punkte) + " -H " + px(17 * Punkte) +
                         " -png -singlefile '" + pdf + "' '" + bild + "'");
        ASSERT_TRUE(gerendert) << w.text;
        const auto gelesen = test::Befehl("zbarimg --raw -q '" + bild + ".png' 2>/dev/null");
        ASSERT_TRUE(gelesen) << "kein Strichcode über " << w.text;
        EXPECT_EQ(*gelesen, w.text + "\n");
    }
}

TEST(Ticketbogenbefehl, FehlerWerdenGemeldet) {
    test::Arbeitsordner ordner;
    const std::string gwd = ordner.datei("Gala.gwd");
    ASSERT_TRUE(VeranstaltungsdateiSchreiben(DemoVeranstaltung(Heute), "5.09", gwd));

    const test::Lauf keineAuffuehrung =
        test::Ausfuehren({Werkzeug, "sheet", gwd, "2", ordner.datei("a.pdf")});
    EXPECT_EQ(keineAuffuehrung.rc, 2);
    EXPECT_NE(keineAuffuehrung.fehler.find("keine Aufführung 2"), std::string::npos)
        << keineAuffuehrung.fehler;

    const test::Lauf unschreibbar =
        test::Ausfuehren({Werkzeug, "sheet", gwd, "0", ordner.datei("fehlt/a.pdf")});
    EXPECT_EQ(unschreibbar.rc, 1);
    EXPECT_NE(unschreibbar.fehler.find("kann nicht geschrieben werden"), std::string::npos)
        << unschreibbar.fehler;

    for (const std::vector<std::string>& falsch :
         {std::vector<std::string>{"--seats", "0"}, {"--seats", "x"}, {"--sitze", "3"}, {"--seats"}}) {
        std::vector<std::string> aufruf{Werkzeug, "sheet", gwd, "0", ordner.datei("a.pdf")};
        aufruf.insert(aufruf.end(), falsch.begin(), falsch.end());
        EXPECT_EQ(test::Ausfuehren(aufruf).rc, 2) << falsch.front();
    }
}

} // namespace
} // namespace gw
