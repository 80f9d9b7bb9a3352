#pragma once
// What goes on a printed sheet of test tickets for one performance: genuine
// tickets spread over the blocks that carry barcodes, a few sample cards, and
// a few bad cards, each with the verdicts the station gives it. The numbers
// come from the scrambling side (Ticketerzeugung), the verdicts from the
// station's own evaluation (Urteilstext), so the sheet cannot disagree with
// the station.

#include "core/Veranstaltung.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gw {

enum class Kartenart { Echt, Muster, Falsch };

struct Bogenkarte {
    Kartenart art = Kartenart::Echt;
    std::string titel;                 // the event's name; "Musterkarte" for a sample card
    std::string auffuehrung;           // the performance the card is for
    std::string platz;                 // block and seat, or what is wrong with the card
    std::string nummer;                // the 14 digits under the barcode
    std::vector<std::string> erwartet; // what the station says, one situation a line
};

// The cards for performance p: `echte` genuine tickets (fewer when the event
// has fewer seats with barcodes), then three sample cards, then the bad ones:
// a wrong check digit, a ticket of another performance (when there is one),
// and a genuine ticket scanned at a door that does not admit its block.
std::vector<Bogenkarte> TicketbogenKarten(const Veranstaltung& v, std::int16_t p, int echte);

} // namespace gw
