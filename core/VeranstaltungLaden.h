#pragma once
// Loads an event file into the event record and gives the running check
// fresh per-block and per-seat arrays: no block admitted, no seat taken.

#include "Bediener.h"
#include "Kontrolle.h"
#include "Veranstaltung.h"

#include <streambuf>
#include <string_view>

namespace gw {

// What every header of an event file begins with, also those of newer versions.
inline constexpr std::string_view Dateikennung = "Billetmachine";

// Loads the file named by v.Dateipfad. True on success.
// - No readable file there (see IstSichtbareDatei): a beep; v and k stay as they were.
// - A header of a newer version: a message naming the maker's web site, which
//   is then opened. Any other header: "Datei ist keine Billetmachine-Datei!".
// - A read failure after the header (cut-off file, number out of range): no
//   message. What was read so far stays in v; counts and arrays always agree.
bool VeranstaltungLaden(Veranstaltung& v, Kontrolle& k, Bediener& bediener);

// The same for the windows, where every failure is told: no readable file
// there and a file cut off or damaged after its header get a message naming
// the file (no beep); the headers' own messages stay as they are.
bool VeranstaltungLadenUndMelden(Veranstaltung& v, Kontrolle& k, Bediener& bediener);

// The same from an open input (v.Dateipfad is not looked at). Kept apart so
// that the reading can be driven from memory.
bool VeranstaltungLesen(std::streambuf& quelle, Veranstaltung& v, Kontrolle& k, Bediener& bediener);

} // namespace gw
