/*
 * Assembles the cards of a test sheet for one performance. Genuine tickets come from
 * VerteilteSitze and TicketnummerFuer, with the key digit cycling 0..3. Sample cards are built
 * under the fixed sample keys, and bad cards are derived from the first genuine ticket. Each
 * expected line comes from Urteilstext run against a copy of the open Kontrolle with one field
 * changed, so each line describes one situation. Without a genuine ticket, the function stops
 * after the sample cards.
 */
#include "tools/Ticketbogen.h"

#include "core/Ticketnummer.h"
#include "tools/Ticketerzeugung.h"
#include "tools/Urteilstext.h"

#include <algorithm>
#include <optional>

namespace gw {

namespace {

std::string Zitat(const std::string& urteil) {
    // Wraps the verdict in German quotation marks: „ before and “ after.
    return "\u201E" + urteil + "\u201C";
}

struct Sitz {
    std::int16_t block;
    std::int32_t platz;
};

// Seats round the blocks with barcodes: the first seat of each block, then
// the second, and so on, so that a short sheet already covers every block.
std::vector<Sitz> VerteilteSitze(const Veranstaltung& v, int anzahl) {
    std::vector<Sitz> sitze;
    // n is the offset into each block; each pass of the outer loop takes the n-th seat of every
    // block that still has one.
    for (std::int32_t n = 0; static_cast<int>(sitze.size()) < anzahl; ++n) {
        bool weitere = false;
        // Uses <= because AnzahlBloecke holds the last block index.
        for (std::int16_t b = 0; b <= v.AnzahlBloecke && static_cast<int>(sitze.size()) < anzahl; ++b) {
            const auto i = static_cast<std::size_t>(b);
            // Blocks of art 0 get no tickets, and blocks with fewer than n+1 seats are done. In
            // the demo event, n=0 gives seats 0, 120, 240, 248 and 462, skipping block 4.
            if (v.BlockArt[i] == 0 || n >= v.BlockAnzahlPlaetze[i])
                continue;
            weitere = true;
            sitze.push_back({b, v.BlockErsterPlatz[i] + n});
        }
        // When no block has an n-th seat left, the loop ends, so asking for more tickets than
        // there are seats with barcodes returns them all.
        if (!weitere)
            break;
    }
    return sitze;
}

} // namespace

std::vector<Bogenkarte> TicketbogenKarten(const Veranstaltung& v, std::int16_t p, int echte) {
    std::vector<Bogenkarte> karten;
    const Kontrolle offen = OffeneKontrolle(v, p);
    const std::string auffuehrung = AuffuehrungBezeichnung(v, p);

    std::optional<Sitz> ersterSitz;
    std::string ersteNummer;
    // Advances only when a number was produced, so the key digits 0, 1, 2, 3 cycle over the
    // tickets actually issued.
    int ziffer = 0;
    for (const Sitz& s : VerteilteSitze(v, echte)) {
        // A seat without a code under these keys has no ticket.
        const auto nummer = TicketnummerFuer(v, p, ziffer % 4, s.platz);
        if (!nummer)
            continue;
        ++ziffer;
        // The second verdict is taken with this seat's status set to 1, the state the card's "Noch
        // einmal" line describes.
        Kontrolle danach = offen;
        danach.Platzstatus[static_cast<std::size_t>(s.platz)] = 1;
        karten.push_back({Kartenart::Echt,
                          v.Name,
                          auffuehrung,
                          BlockBezeichnung(v, s.block) + ", Platz " + std::to_string(s.platz),
                          *nummer,
                          {"Erster Scan: " + Zitat(Urteilstext(*nummer, v, offen)),
                           "Noch einmal: " + Zitat(Urteilstext(*nummer, v, danach))}});
        // The first issued ticket is the base for the wrong-check-digit card, the
        // other-performance card and the same-block card.
        if (!ersterSitz) {
            ersterSitz = s;
            ersteNummer = *nummer;
        }
    }

    Kontrolle muster = offen;
    // Sample mode is set only for the first verdict; the second shows the same card scanned at the
    // door in the open check.
    muster.Musterkartenmodus = true;
    // Three sample seats, all with key digit 0 under the fixed sample keys; a seat without a code
    // is skipped.
    for (const std::int32_t platz : {1, 42, 4711}) {
        const auto nummer = TicketnummerErzeugen(0, platz, Musterschluessel1, Musterschluessel2);
        if (!nummer)
            continue;
        karten.push_back({Kartenart::Muster,
                          "Musterkarte",
                          "für das Fenster „Musterkarten prüfen“",
                          "Platz " + std::to_string(platz),
                          *nummer,
                          {"Musterkarten prüfen: " + Zitat(Urteilstext(*nummer, v, muster)),
                           "Am Eingang: " + Zitat(Urteilstext(*nummer, v, offen))}});
    }

    if (!ersterSitz)
        return karten;
    // The last digit is raised by one modulo 10, so a trailing 9 becomes 0.
    const std::string falsch = PruefzifferDaneben(ersteNummer);
    karten.push_back({Kartenart::Falsch,
                      v.Name,
                      auffuehrung,
                      "Falsche Prüfziffer (letzte Ziffer um eins daneben)",
                      falsch,
                      {"Am Eingang: " + Zitat(Urteilstext(falsch, v, offen))}});

    // Takes the first other performance that yields a number for the first seat, then stops, so at
    // most one such card is added.
    for (std::int16_t andere = 0; andere < v.AnzahlAuffuehrungen; ++andere) {
        if (andere == p)
            continue;
        const auto nummer = TicketnummerFuer(v, andere, 0, ersterSitz->platz);
        if (!nummer)
            continue;
        karten.push_back({Kartenart::Falsch,
                          v.Name,
                          AuffuehrungBezeichnung(v, andere),
                          "Karte einer anderen Aufführung, Platz " + std::to_string(ersterSitz->platz),
                          *nummer,
                          {"Am Eingang (" + v.AuffuehrungText1[static_cast<std::size_t>(p)] +
                           "): " + Zitat(Urteilstext(*nummer, v, offen))}});
        break;
    }

    // A genuine ticket of the same block that is not on the sheet yet: the
    // block's seats from the last one down.
    const auto b = static_cast<std::size_t>(ersterSitz->block);
    std::optional<std::string> blockkarte;
    // Starts at the block's last seat and searches down with key digit 1. In the demo's first
    // block (seats 0..119) that is seat 119, then 118, and so on.
    std::int32_t blockplatz = v.BlockErsterPlatz[b] + v.BlockAnzahlPlaetze[b] - 1;
    for (; blockplatz > ersterSitz->platz && !blockkarte; --blockplatz) {
        const auto nummer = TicketnummerFuer(v, p, 1, blockplatz);
        // A number already on the sheet is skipped, so the block card is never a duplicate of a
        // genuine ticket.
        const bool schonDa = nummer && std::any_of(karten.begin(), karten.end(),
                                                   [&](const Bogenkarte& k) { return k.nummer == *nummer; });
        if (nummer && !schonDa) {
            blockkarte = nummer;
            // The break keeps blockplatz at the found seat; leaving through the loop condition
            // would run --blockplatz first and print the wrong seat.
            break;
        }
    }
    if (!blockkarte)
        return karten;
    Kontrolle ohneBlock = offen;
    // A copy of the open check with only this block's admission cleared.
    ohneBlock.BlockZugelassen[b] = false;
    const std::string block = BlockBezeichnung(v, ersterSitz->block);
    karten.push_back(
        {Kartenart::Falsch,
         v.Name,
         auffuehrung,
         block + ", Platz " + std::to_string(blockplatz),
         *blockkarte,
         {"Am Eingang, der " + block + " nicht zulässt:", Zitat(Urteilstext(*blockkarte, v, ohneBlock))}});
    return karten;
}

} // namespace gw
