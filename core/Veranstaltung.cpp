/*
 * Builds display names from the event's parallel vectors, giving empty text instead of failing for
 * an index out of range.
 */
#include "Veranstaltung.h"

namespace gw {

std::string BlockBezeichnung(const Veranstaltung& v, std::int16_t b) {
    if (b < 0 || static_cast<std::size_t>(b) >= v.BlockName.size())
        return {};
    const std::string& zusatz =
        static_cast<std::size_t>(b) < v.BlockZusatz.size() ? v.BlockZusatz[b] : std::string{};
    if (zusatz.empty())
        return v.BlockName[b];
    return v.BlockName[b] + " [" + zusatz + "]";
}

std::string AuffuehrungBezeichnung(const Veranstaltung& v, std::int16_t p) {
    const auto i = static_cast<std::size_t>(p);
    if (p < 0 || i >= v.AuffuehrungText1.size() || i >= v.AuffuehrungText2.size())
        return {};
    return v.AuffuehrungText1[i] + ", " + v.AuffuehrungText2[i];
}

} // namespace gw
