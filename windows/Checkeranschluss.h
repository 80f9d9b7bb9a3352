#pragma once
// What the checker window needs from the application shell when a check
// ends: the settings store for the recent-checks list, the main window's
// report menu, and the main window itself.

#include <string>

namespace gw {

class Checkeranschluss {
public:
    virtual ~Checkeranschluss() = default;
    // One value in the section "regSettings"; the result is not examined.
    virtual void EinstellungSpeichern(const std::string& name, const std::string& wert) = 0;
    // Rebuilds the report menu from Einstellungen.LetzteKontrollen.
    virtual void ProtokolleAnzeigen() = 0;
    // Shows the main window again (not modal).
    virtual void HauptfensterZeigen() = 0;
};

} // namespace gw
