#pragma once
// The program's own tables, in the schema "gatewardensoft" of the database
// the connection names. They are created on first use and brought up to this
// program's version on every start; several stations may start at once.
//
//   schemaversion  one row: the version of the tables
//   kontrolle      one row per shared check: its identifier (Kennung.h), event and performance
//   station        one row per station of a check: its identity, name, the run that
//                  holds the identity and that run's last sign of life
//   platz          one row per seat that is in: station (identity and name), time, ticket number
//   scan           the scan log: station (identity and name), time, number, verdict, mode,
//                  decided offline
//   konflikt       seats admitted at two stations while one of them was offline

#include "Verbindung.h"

#include <optional>

namespace gw::verbund {

inline constexpr int Schemaversion = 2;

// Empty on success; else why not, for the operator. `ziel` below the
// program's version sets up an older layout (for the tests of an upgrade).
std::optional<Fehler> SchemaEinrichten(PGconn* c, Frist frist, int ziel = Schemaversion);

} // namespace gw::verbund
