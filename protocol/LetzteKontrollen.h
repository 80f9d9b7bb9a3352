#pragma once
// The ten most recent checks, newest first: entering a finished check at the
// top, and the values under which the whole list is kept in the settings.

#include "core/Einstellungen.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace gw {

using Kontrollliste = std::array<LetzteKontrolle, 10>;

// Puts the check at index 0. The list holds one entry per event file (File
// compared exactly): that entry, or else the oldest one, makes room, and the
// entries above it move down by one.
void KontrolleEintragen(Kontrollliste& liste, const LetzteKontrolle& neu);

// Every entry as (value name, value), index 0 to 9, each entry in the order
// File, Performance (decimal), Description, Date: regLastChecks_File0, ...
std::vector<std::pair<std::string, std::string>> KontrolllistenWerte(const Kontrollliste& liste);

} // namespace gw
