#pragma once
// What the tool's check, protocol, report and sheet commands share: the check
// of a performance set up from a loaded event, and reading its protocol back
// without leaving a trace when that fails.

#include "Werkzeug.h"
#include "core/Kontrolle.h"
#include "core/Veranstaltung.h"

namespace gw::werkzeug {

// An event loaded as the station loads it, and a check of one of its
// performances with fresh arrays and the protocol path set.
struct Pruefung {
    Veranstaltung v;
    Kontrolle k;
};

// Loads EVENT.gwd and takes PERFORMANCE as given on the command line. A
// performance that is no number, or one the event does not have, is a wrong
// call; a file that cannot be loaded a failure. Either way its line is written.
Schritt<Pruefung> PruefungVorbereiten(const Aufruf& aufruf, const std::string& datei,
                                      const std::string& auffuehrung);

// Reads the protocol as the station does. On failure the reason is written,
// the file is closed, and its read-only attribute is as it was before.
bool ProtokollLesenFuerWerkzeug(const Aufruf& aufruf, const Veranstaltung& v, Kontrolle& k);

// A performance's finished check as read back from its protocol, the file
// then put aside read-only: PruefungVorbereiten and ProtokollLesenFuerWerkzeug
// in one.
Schritt<Pruefung> PruefungNachlesen(const Aufruf& aufruf, const std::string& datei,
                                    const std::string& auffuehrung);

} // namespace gw::werkzeug
