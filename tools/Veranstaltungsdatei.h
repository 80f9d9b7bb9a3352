#pragma once
// Writes event files the way Billetmachine does, for tests, fixtures and the
// demo: Windows-1252, CR LF line ends, the keys scrambled from V5.06 on.

#include "core/Veranstaltung.h"

#include <optional>
#include <string>
#include <string_view>

namespace gw {

// The bytes of the event file of v with the header "Billetmachine V" + version.
// Versions below "5.06" ("5.00", "5.01") carry no performance numbers and
// store the keys in plain; all others ("5.06" .. "5.09", and for tests of the
// header check anything else) have both. The description is split at its CR LF
// into lines; no other text may hold a line break. Empty when the counts of v
// disagree with its arrays or a key has no scrambled form.
std::optional<std::string> VeranstaltungsdateiText(const Veranstaltung& v, std::string_view version);

// The same, written to pfad. False when there is nothing to write or the file
// cannot be written.
bool VeranstaltungsdateiSchreiben(const Veranstaltung& v, std::string_view version, const std::string& pfad);

// A date-time as Billetmachine writes it: #yyyy-mm-dd hh:mm:ss#, #yyyy-mm-dd#
// at midnight, #hh:mm:ss# on the zero day.
std::string DatumsfeldText(double tage);

} // namespace gw
