#pragma once
// What the tool's check and protocol commands share: the check of a
// performance set up from a loaded event, and reading its protocol back
// without leaving a trace when that fails.

#include "core/Kontrolle.h"
#include "core/Veranstaltung.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace gw::werkzeug {

// The performance index as given on the command line, checked against the
// event; a message on the error stream when it is not one of its performances.
std::optional<std::int16_t> AuffuehrungArgument(const std::string& text, const Veranstaltung& v, std::ostream& fehler);

// A check of that performance with the arrays of a freshly loaded event and
// the protocol path set.
Kontrolle KontrolleFuer(const Veranstaltung& v, std::int16_t auffuehrung);

// Reads the protocol as the station does. On failure the station's reason is
// on the error stream, the file is closed, and its read-only attribute is as
// it was before.
bool ProtokollLesenFuerWerkzeug(const Veranstaltung& v, Kontrolle& k, std::ostream& fehler);

} // namespace gw::werkzeug
