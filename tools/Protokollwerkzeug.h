#pragma once
// What the tool's check, protocol and report commands share: the check of a
// performance set up from a loaded event, and reading its protocol back
// without leaving a trace when that fails.

#include "core/Kontrolle.h"
#include "core/Veranstaltung.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace gw::werkzeug {

// An event loaded as the station loads it, and a check of one of its
// performances with fresh arrays and the protocol path set.
struct Pruefung {
    Veranstaltung v;
    Kontrolle k;
};

// Loads EVENT.gwd and takes PERFORMANCE as given on the command line; the
// station's message, or one about a performance the event does not have, on
// the error stream when either fails.
std::optional<Pruefung> PruefungVorbereiten(const std::string& datei, const std::string& auffuehrung,
                                           std::ostream& fehler);

// Reads the protocol as the station does. On failure the station's reason is
// on the error stream, the file is closed, and its read-only attribute is as
// it was before.
bool ProtokollLesenFuerWerkzeug(const Veranstaltung& v, Kontrolle& k, std::ostream& fehler);

// A performance's finished check as read back from its protocol, the file
// then put aside read-only: PruefungVorbereiten and ProtokollLesenFuerWerkzeug
// in one, with their messages on the error stream when either fails.
std::optional<Pruefung> PruefungNachlesen(const std::string& datei, const std::string& auffuehrung,
                                          std::ostream& fehler);

} // namespace gw::werkzeug
