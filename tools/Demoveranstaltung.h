#pragma once
// A small event to try the station with: two performances (today and
// tomorrow), blocks of different sizes and kinds, German texts with umlauts.

#include "core/Veranstaltung.h"

namespace gw {

// heute: the present moment in days since 1899-12-30; only its day counts.
// Today's performance is at 19:30, tomorrow's at 18:00.
Veranstaltung DemoVeranstaltung(double heute);

} // namespace gw
