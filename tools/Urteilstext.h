#pragma once
// The verdict on a ticket number as the station shows it, for the tool's
// lists and sheets: decided by the station's own evaluation, never restated.

#include "core/Kontrolle.h"
#include "core/Veranstaltung.h"

#include <string>
#include <string_view>

namespace gw {

// The main text, then " / " and the additional text when one is shown.
std::string Urteilstext(std::string_view nummer, const Veranstaltung& v, const Kontrolle& k);

// A check of performance p at a door that admits every block, no seat taken.
Kontrolle OffeneKontrolle(const Veranstaltung& v, std::int16_t p);

} // namespace gw
