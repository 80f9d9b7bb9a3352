#pragma once
// Whether an event or a performance takes place today, and the questions
// the station asks when it does not. The operator is never kept from
// checking on another day: each question lets the check go on with Yes.

#include "core/Bediener.h"
#include "core/Datumsformat.h"
#include "core/Veranstaltung.h"

#include <cstdint>

namespace gw {

// Same calendar day (day, month and year equal), whatever the time.
bool AmSelbenTag(double a, double b);

// True when some performance of the event is on the day of heute.
bool HeuteEineAuffuehrung(const Veranstaltung& v, double heute);

// The row of the performance list chosen in advance: the last performance
// on the day of heute, or 0 when none is.
int VorausgewaehlteAuffuehrung(const Veranstaltung& v, double heute);

// Asked after loading an event none of whose performances is today: the
// one-performance wording names its date, the other today's.
Meldung VeranstaltungNichtHeuteFrage(const Veranstaltung& v, double heute, const Datumsformat& format);

// Asked when the chosen performance p is not today.
Meldung AuffuehrungNichtHeuteFrage(const Veranstaltung& v, std::int16_t p, double heute, const Datumsformat& format);

} // namespace gw
