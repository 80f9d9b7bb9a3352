#pragma once
// What names one shared check on the server: a digest of everything that
// makes the event (name, performances with their dates and identification
// numbers, blocks, key table) and the chosen performance. The event file's
// path and description play no part, so every door's copy of the file
// agrees, and two events never share a check.

#include "core/Veranstaltung.h"

#include <cstdint>
#include <string>

namespace gw::verbund {

// 64 lower-case hexadecimal digits (SHA-256).
std::string KontrollKennung(const Veranstaltung& veranstaltung, std::int16_t auffuehrung);

// What the server learns about the check.
struct Kontrollangaben {
    std::string kennung;       // KontrollKennung
    std::string veranstaltung; // the event's name
    std::string auffuehrung;   // the performance's two texts, joined by ", "
};
Kontrollangaben KontrollangabenBilden(const Veranstaltung& veranstaltung, std::int16_t auffuehrung);

} // namespace gw::verbund
