#pragma once
// What the checker window needs from the application shell: when a check
// ends, the settings store for the recent-checks list, the main window's
// report menu and the main window itself; the store also keeps whether the
// window runs in full screen.

#include "protocol/LetzteKontrollen.h"
#include "app/Hauptfensterrueckkehr.h"

namespace gw {

class Checkeranschluss : public Hauptfensterrueckkehr {
public:
    virtual ~Checkeranschluss() = default;
    // Saves the whole recent-checks list in one write of the settings store;
    // the result is not examined.
    virtual void KontrolllisteSpeichern(const Kontrollliste& liste) = 0;
    // Rebuilds the report menu from Einstellungen.LetzteKontrollen.
    virtual void ProtokolleAnzeigen() = 0;
    // Stores whether the checker window starts in full screen; the result
    // is not examined.
    virtual void VollbildSpeichern(bool vollbild) = 0;
};

} // namespace gw
