#pragma once
// What the report of a shared check adds: per station what it did, and the
// seats let in at two stations while one of them decided alone. Filled from
// the server of the shared check; the report only shows it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gw {

struct Stationszahlen {
    std::string station;
    std::int32_t drin = 0;                         // seats it holds now
    std::int32_t eingelassen = 0;                  // scans answered "Karte gültig"
    std::int32_t ausgetragen = 0;                  // scans answered "Karte ausgetragen"
    std::int32_t mehrfach = 0;                     // scans answered "Karte bereits gescannt!"
    std::int32_t scans = 0;                        // every scan of its log
    std::int32_t offline = 0;                      // of them decided while the server was out of reach
    std::optional<double> ersterScan, letzterScan; // local time, days since 1899-12-30
};

// A seat let in at two stations: the first holds it, the other let it in
// while offline and told the server later.
struct Platzkonflikt {
    std::int32_t platz = 0;
    std::string nummer;
    std::string inhaber;
    double zeitInhaber = 0; // local time, days since 1899-12-30
    std::string nachtrag;
    double zeitNachtrag = 0;
};

struct Verbundbericht {
    std::vector<Stationszahlen> stationen; // by name
    std::vector<Platzkonflikt> konflikte;  // in the order the later admissions happened
    std::string fehler; // not empty: the server could not be asked, and the lists are empty
};

} // namespace gw
