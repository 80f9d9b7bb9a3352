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

// The version written into Demo.gwd and named in the ticket list's heading.
constexpr std::string_view DemoVersion = "5.09";

std::string platzText(std::int32_t platz) {
    return std::string("Platz ").append(std::to_string(platz));
}

// Pads the number to a 16-character column with at least one space: a 14-digit number gets two
// spaces, a 20-character one gets one.
void zeile(std::ostream& aus, std::string_view nummer, std::string_view text) {
    aus << "  " << nummer << std::string(nummer.size() < 16 ? 16 - nummer.size() : 1, ' ') << text << '\n';
}

std::string ticketliste(const Veranstaltung& v) {
    // The entrance for performance 0 that the deliberate wrong numbers are judged against; a copy
    // of it with block 0 shut serves the last section.
    const Kontrolle alle = OffeneKontrolle(v, 0);

    std::ostringstream aus;
    aus << "Demo-Veranstaltung „" << v.Name << "“ (Demo.gwd, Billetmachine V" << DemoVersion << ")\n"
        << "Heutige Aufführung (Nummer 0): " << AuffuehrungBezeichnung(v, 0) << "\n\n"
        << "Echte Karten der heutigen Aufführung, drei je Block. An einem Eingang, der den Block\n"
        << "zulässt, gibt der erste Scan „Karte gültig“, jeder weitere „Karte bereits gescannt!“.\n";
    // A block's seats run from its first seat over its seat count: first seat 101 with 50 seats
    // lists 101 to 150.
    for (std::size_t b = 0; b < static_cast<std::size_t>(v.blockAnzahl()); ++b) {
        const std::int32_t erster = v.BlockErsterPlatz[b];
        const std::int32_t letzter = erster + v.BlockAnzahlPlaetze[b] - 1;
        aus << '\n'
            << BlockBezeichnung(v, static_cast<std::int16_t>(b)) << ", Plätze " << erster << " bis "
            << letzter;
        // A block of kind 0 is listed with its seat range but gets no tickets.
        if (v.BlockArt[b] == 0) {
            aus << ": Block ohne Platznummern und Strichcodes, keine Karten\n";
            continue;
        }
        aus << '\n';
        // Counts wanted seats within the block, so the three tickets use key digits 0, 1 and 2 in
        // turn.
        int ziffer = 0;
        // First, middle and last seat: 101, 125 and 150 for the block above, the middle rounded
        // down by integer division.
        for (const std::int32_t gewuenscht : {erster, (erster + letzter) / 2, letzter}) {
            // A seat without a code under these keys is passed over for the next one.
            for (std::int32_t platz = gewuenscht; platz <= letzter; ++platz) {
                // Walks forward from the wanted seat to the first one with a number; if none is
                // found up to the last seat, that line is left out but the key digit still
                // advances.
                if (const auto nummer = TicketnummerFuer(v, 0, ziffer % 4, platz)) {
                    zeile(aus, *nummer, platzText(platz) + ", Schlüsselziffer " + std::to_string(ziffer % 4));
                    break;
                }
            }
            ++ziffer;
        }
    }

    aus << "\nMusterkarten (im Fenster „Musterkarten prüfen“: „Musterkarte lesbar“):\n";
    // Sample tickets for seats 1, 42 and 4711 under the fixed sample keys, key digit 0.
    for (const std::int32_t platz : {1, 42, 4711})
        if (const auto nummer = TicketnummerErzeugen(0, platz, Musterschluessel1, Musterschluessel2))
            zeile(aus, *nummer, platzText(platz));

    aus << "\nAbsichtlich falsche Nummern, mit dem Urteil an einem Eingang, der alle Blöcke zulässt:\n";
    // The genuine ticket for performance 0, key digit 0 and seat 0; the first wrong numbers are
    // edits of it.
    const std::string echt = TicketnummerFuer(v, 0, 0, 0).value_or("");
    std::vector<std::pair<std::string, std::string>> schlechte{
        {echt.substr(0, 13), "13 Ziffern"},
        {echt.substr(0, 6) + "A" + echt.substr(7), "ein Buchstabe"},
        {"00000000000000", "nur Nullen"},
        {PruefzifferDaneben(echt), "Prüfziffer um eins daneben"},
    };
    // The key pair of performance 0 under key digit 0, used to build numbers that are well-formed
    // but wrong.
    const auto& paar = v.Schluessel[0][0];
    // Joins a leading 0, the code for seat 5 under the first key and the code for seat 6 under the
    // second, then appends a matching check digit, so only the mixed seat codes are wrong.
    if (const auto c1 = PlatzcodeErzeugen(5, paar[0]), c2 = PlatzcodeErzeugen(6, paar[1]); c1 && c2) {
        std::string n = std::string("0").append(*c1).append(*c2);
        schlechte.emplace_back(n + static_cast<char>('0' + Pruefziffer(n)), "Codes der Plätze 5 und 6");
    }
    // Key digit 5, outside the digits 0 to 2 the genuine tickets above use.
    if (const auto n = TicketnummerErzeugen(5, 7, paar[0], paar[1]))
        schlechte.emplace_back(*n, "Schlüsselziffer 5");
    if (const auto n = TicketnummerFuer(v, 0, 0, 9999))
        schlechte.emplace_back(*n, "Platz 9999, in keinem Block");
    // Performance 1, which the entrance set up for performance 0 is not checking.
    if (const auto n = TicketnummerFuer(v, 1, 0, 10))
        schlechte.emplace_back(*n, "Karte von morgen für Platz 10");
    if (const auto n = TicketnummerErzeugen(0, 10, Musterschluessel1, Musterschluessel2))
        schlechte.emplace_back(*n, "eine Musterkarte");
    // Each line shows the number, the station's verdict and, in parentheses, what is wrong with
    // it.
    for (const auto& [nummer, was] : schlechte)
        zeile(aus, nummer, Urteilstext(nummer, v, alle).append("  (").append(was).append(")"));

    // The same genuine ticket at an entrance that does not admit its block.
    Kontrolle ohneErstenBlock = alle;
    // Shuts only block 0, so the same genuine number now shows the refusal for a block this
    // entrance does not admit.
    ohneErstenBlock.BlockZugelassen[0] = false;
    aus << "\nAn einem Eingang, der " << BlockBezeichnung(v, 0) << " nicht zulässt:\n";
    zeile(aus, echt, Urteilstext(echt, v, ohneErstenBlock));
    return aus.str();
}

} // namespace

int BefehlDemo(const Aufruf& aufruf) {
    const std::filesystem::path ordner = aufruf.argumente[0];
    std::error_code fehler;
    // A failure here is not reported itself; it shows up as the failure to write Demo.gwd below.
    std::filesystem::create_directories(ordner, fehler);

    // The demo event is built around the current time, which fixes today's performance 0.
    const Veranstaltung v = DemoVeranstaltung(Systemuhr().jetzt());
    const std::string ereignis = (ordner / "Demo.gwd").string();
    const std::string tickets = (ordner / "Demo-Tickets.txt").string();
    if (!VeranstaltungsdateiSchreiben(v, DemoVersion, ereignis))
        return Fehlschlag(aufruf, ereignis + ": kann nicht geschrieben werden");
    // Binary, so the newlines of the list reach the file untranslated; trunc replaces an earlier
    // list.
    std::ofstream liste(tickets, std::ios::binary | std::ios::trunc);
    liste << ticketliste(v);
    // Closing first flushes the stream, so a failed write is caught by the fail check that
    // follows.
    liste.close();
    if (liste.fail())
        return Fehlschlag(aufruf, tickets + ": kann nicht geschrieben werden");
    // Prints both paths, event first, each on its own line.
    aufruf.aus << ereignis << '\n' << tickets << '\n';
    return ExitErfolg;
}

} // namespace gw::werkzeug
