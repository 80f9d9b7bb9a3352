#pragma once
// A check made ready for the checker window without going through the setup:
// an event written as an event file into a folder and loaded back from there,
// its protocol file created beside it, every block admitted, and the window
// shown on it. Used by the window tests, the latency harness and the
// screenshot program; the setup wizard does the same steps for real.

#include "core/Veranstaltung.h"

#include <cstdint>
#include <string>

namespace gw {

struct Anwendung;
class fChecker;

// Writes vorlage into ordner as "Veranstaltung.gwd", loads it into
// app.veranstaltung, chooses the performance, admits every block, empties the
// counters and the log and creates the protocol file. True when all of that
// worked; app.Fehlerflag tells the same.
bool KontrolleVorbereiten(Anwendung& app, const std::string& ordner, const Veranstaltung& vorlage,
                          std::int16_t auffuehrung = 0);

// The same, then the checker window filled for the check and shown.
bool CheckerOeffnen(fChecker& fenster, Anwendung& app, const std::string& ordner, const Veranstaltung& vorlage,
                    std::int16_t auffuehrung = 0, bool mehrereEingaenge = true);

// A genuine ticket number of a performance of v for a seat (key digit k).
// Empty when the performance has no keys or the seat cannot be coded.
std::string KarteFuer(const Veranstaltung& v, std::int16_t auffuehrung, std::int32_t platz, int k = 1);

} // namespace gw
