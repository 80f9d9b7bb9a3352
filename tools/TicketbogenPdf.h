#pragma once
// The sheet of test tickets as a PDF file: A4 pages of cards, two columns of
// five, each with the event, the performance, block and seat, a Code 128
// barcode of its number with the number under it, and what the station
// should say. Printed, the cards can be scanned at the station; on the
// screen the barcodes can be scanned there too.

#include "tools/Ticketbogen.h"

#include <string>
#include <vector>

namespace gw {

inline constexpr int KartenJeSeite = 10;

// Writes the cards to pfad. False, with the reason in fehler, when a number
// cannot be encoded or the file cannot be written.
bool TicketbogenSchreiben(const std::vector<Bogenkarte>& karten, const std::string& kopfzeile,
                          const std::string& pfad, std::string& fehler);

} // namespace gw
