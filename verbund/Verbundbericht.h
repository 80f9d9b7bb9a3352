#pragma once
// The shared check's part of a report, asked from its server: per station
// what it did, and the conflicts.

#include "core/Verbundbericht.h"

#include <chrono>
#include <optional>
#include <string>

namespace gw::verbund {

// The figures of the check `kennung` (KontrollKennung). Empty when the
// server knows no such check: it was never shared. When the server cannot be
// asked within `frist`, a report with only `fehler` set.
std::optional<Verbundbericht> VerbundberichtAbfragen(const std::string& verbindung,
                                                     const std::string& kennung,
                                                     std::chrono::milliseconds frist);

// Microseconds since 1970 as local time in days since 1899-12-30.
double LokaleTage(std::int64_t mikrosekunden);

} // namespace gw::verbund
