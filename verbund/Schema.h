#pragma once
// The program's own tables, in the schema "gatewardensoft" of the database
// the connection names. They are created on first use and brought up to this
// program's version on every start; several stations may start at once.
//
//   schemaversion  one row: the version of the tables
//   kontrolle      one row per shared check: its identifier (Kennung.h), event and performance
//   platz          one row per seat that is in: station, time, ticket number
//   scan           the scan log: station, time, number, verdict, mode, decided offline
//   konflikt       seats admitted at two stations while one of them was offline

#include "Verbindung.h"

#include <optional>

namespace gw::verbund {

inline constexpr int Schemaversion = 1;

// Empty on success; else why not, for the operator.
std::optional<Fehler> SchemaEinrichten(PGconn* c, Frist frist);

} // namespace gw::verbund
