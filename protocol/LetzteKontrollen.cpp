/*
 * Keeps the list newest first by shifting entries down one place, and flattens it into named
 * string pairs for the settings.
 */
#include "protocol/LetzteKontrollen.h"

#include <cstddef>

namespace gw {

void KontrolleEintragen(Kontrollliste& liste, const LetzteKontrolle& neu) {
    // If the file is found at index 3, entries 0..2 move to 1..3 and entries 4..9 stay. If it is
    // not found, entry 9 is overwritten.
    std::size_t frei = liste.size() - 1; // none of this file yet: the oldest falls off
    for (std::size_t i = 0; i < liste.size(); ++i) {
        if (liste[i].File == neu.File) {
            frei = i;
            break;
        }
    }
    // When frei is 0, the loop does not run and only entry 0 is replaced.
    for (std::size_t j = frei; j >= 1; --j)
        liste[j] = liste[j - 1];
    liste[0] = neu;
}

std::vector<std::pair<std::string, std::string>> KontrolllistenWerte(const Kontrollliste& liste) {
    std::vector<std::pair<std::string, std::string>> werte;
    // Each entry gives four values, 40 pairs in all.
    werte.reserve(liste.size() * 4);
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const std::string nr = std::to_string(i);
        werte.emplace_back("regLastChecks_File" + nr, liste[i].File);
        werte.emplace_back("regLastChecks_Performance" + nr, std::to_string(liste[i].Performance));
        werte.emplace_back("regLastChecks_Description" + nr, liste[i].Description);
        werte.emplace_back("regLastChecks_Date" + nr, liste[i].Date);
    }
    return werte;
}

} // namespace gw
