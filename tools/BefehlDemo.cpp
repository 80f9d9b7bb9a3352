// demo FOLDER: a demo event in the newest format, and a list of ticket numbers
// to try with it, each with the verdict the station gives.

#include "Werkzeug.h"
#include "core/Datum.h"
#include "core/Kartenauswertung.h"
#include "core/Ticketnummer.h"
#include "tools/Demoveranstaltung.h"
#include "tools/Ticketerzeugung.h"
#include "tools/Urteilstext.h"
#include "tools/Veranstaltungsdatei.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace gw::werkzeug {

namespace {

constexpr std::string_view DemoVersion = "5.09";

std::string platzText(std::int32_t platz) {
    return std::string("seat ").append(std::to_string(platz));
}

void zeile(std::ostream& aus, std::string_view nummer, std::string_view text) {
    aus << "  " << nummer << std::string(nummer.size() < 16 ? 16 - nummer.size() : 1, ' ') << text << '\n';
}

std::string ticketliste(const Veranstaltung& v) {
    const Kontrolle alle = OffeneKontrolle(v, 0);

    std::ostringstream aus;
    aus << "Demo event \"" << v.Name << "\" (Demo.gwd, Billetmachine V" << DemoVersion << ")\n"
        << "Today's performance (index 0): " << v.AuffuehrungText1[0] << ", " << v.AuffuehrungText2[0]
        << "\n\n"
        << "Genuine tickets of today's performance, three per block. At an entrance that\n"
        << "admits the block the first scan gives \"Karte gültig\", the next \"Karte bereits gescannt!\".\n";
    for (std::size_t b = 0; b < static_cast<std::size_t>(v.blockAnzahl()); ++b) {
        const std::int32_t erster = v.BlockErsterPlatz[b];
        const std::int32_t letzter = erster + v.BlockAnzahlPlaetze[b] - 1;
        aus << '\n'
            << BlockBezeichnung(v, static_cast<std::int16_t>(b)) << ", seats " << erster << " to " << letzter;
        if (v.BlockArt[b] == 0) {
            aus << ": unnumbered block without barcodes, no tickets\n";
            continue;
        }
        aus << '\n';
        int ziffer = 0;
        for (const std::int32_t gewuenscht : {erster, (erster + letzter) / 2, letzter}) {
            // A seat without a code under these keys is passed over for the next one.
            for (std::int32_t platz = gewuenscht; platz <= letzter; ++platz) {
                if (const auto nummer = TicketnummerFuer(v, 0, ziffer % 4, platz)) {
                    zeile(aus, *nummer, platzText(platz) + ", key digit " + std::to_string(ziffer % 4));
                    break;
                }
            }
            ++ziffer;
        }
    }

    aus << "\nSample cards (in the sample-card window: \"Musterkarte lesbar\"):\n";
    for (const std::int32_t platz : {1, 42, 4711})
        if (const auto nummer = TicketnummerErzeugen(0, platz, Musterschluessel1, Musterschluessel2))
            zeile(aus, *nummer, platzText(platz));

    aus << "\nDeliberately bad numbers, with the verdict at an entrance that admits every block:\n";
    const std::string echt = TicketnummerFuer(v, 0, 0, 0).value_or("");
    std::vector<std::pair<std::string, std::string>> schlechte{
        {echt.substr(0, 13), "13 digits"},
        {echt.substr(0, 6) + "A" + echt.substr(7), "a letter"},
        {"00000000000000", "all zeros"},
        {PruefzifferDaneben(echt), "check digit one off"},
    };
    const auto& paar = v.Schluessel[0][0];
    if (const auto c1 = PlatzcodeErzeugen(5, paar[0]), c2 = PlatzcodeErzeugen(6, paar[1]); c1 && c2) {
        std::string n = std::string("0").append(*c1).append(*c2);
        schlechte.emplace_back(n + static_cast<char>('0' + Pruefziffer(n)), "codes of seats 5 and 6");
    }
    if (const auto n = TicketnummerErzeugen(5, 7, paar[0], paar[1]))
        schlechte.emplace_back(*n, "key digit 5");
    if (const auto n = TicketnummerFuer(v, 0, 0, 9999))
        schlechte.emplace_back(*n, "seat 9999, in no block");
    if (const auto n = TicketnummerFuer(v, 1, 0, 10))
        schlechte.emplace_back(*n, "tomorrow's ticket for seat 10");
    if (const auto n = TicketnummerErzeugen(0, 10, Musterschluessel1, Musterschluessel2))
        schlechte.emplace_back(*n, "a sample card");
    for (const auto& [nummer, was] : schlechte)
        zeile(aus, nummer, Urteilstext(nummer, v, alle).append("  (").append(was).append(")"));

    // The same genuine ticket at an entrance that does not admit its block.
    Kontrolle ohneErstenBlock = alle;
    ohneErstenBlock.BlockZugelassen[0] = false;
    aus << "\nAt an entrance that does not admit " << BlockBezeichnung(v, 0) << ":\n";
    zeile(aus, echt, Urteilstext(echt, v, ohneErstenBlock));
    return aus.str();
}

} // namespace

int BefehlDemo(const Aufruf& aufruf) {
    const std::filesystem::path ordner = aufruf.argumente[0];
    std::error_code fehler;
    std::filesystem::create_directories(ordner, fehler);

    const Veranstaltung v = DemoVeranstaltung(Systemuhr().jetzt());
    const std::string ereignis = (ordner / "Demo.gwd").string();
    const std::string tickets = (ordner / "Demo-Tickets.txt").string();
    if (!VeranstaltungsdateiSchreiben(v, DemoVersion, ereignis)) {
        aufruf.fehler << "gatewardensoft-tool: cannot write " << ereignis << '\n';
        return ExitFehler;
    }
    std::ofstream liste(tickets, std::ios::binary | std::ios::trunc);
    liste << ticketliste(v);
    liste.close();
    if (liste.fail()) {
        aufruf.fehler << "gatewardensoft-tool: cannot write " << tickets << '\n';
        return ExitFehler;
    }
    aufruf.aus << ereignis << '\n' << tickets << '\n';
    return ExitErfolg;
}

} // namespace gw::werkzeug
