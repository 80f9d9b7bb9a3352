#pragma once
// The one application object: the three process-wide records, the failure
// flag, and the services through which the station reaches the operator and
// the platform. Every window gets it by reference.

#include "core/Bediener.h"
#include "core/Datum.h"
#include "core/Einstellungen.h"
#include "core/Kontrolle.h"
#include "core/Veranstaltung.h"

namespace gw {

class Tonausgabe;
class Mixer;
class Hilfe;
class Feststelltaste;
class SeriellerScanner;

// The platform services. A service left empty is stood in for by one that
// does nothing (no sound, no device, no help window, no Caps Lock), so the
// windows call every service without asking whether it is there.
struct Dienste {
    Bediener* bediener = nullptr;
    Uhr* uhr = nullptr;
    Tonausgabe* ton = nullptr;
    Mixer* mixer = nullptr;
    Hilfe* hilfe = nullptr;
    Feststelltaste* feststelltaste = nullptr;
    SeriellerScanner* scanner = nullptr; // none: scans come from the keyboard only
};

struct Anwendung {
    explicit Anwendung(Dienste d) : dienste(d) {}

    Veranstaltung veranstaltung;
    Kontrolle kontrolle;
    Einstellungen einstellungen;
    bool Fehlerflag = false;
    Dienste dienste;

    Bediener& bediener() const { return *dienste.bediener; }
    Uhr& uhr() const { return *dienste.uhr; }
    Tonausgabe& ton() const;
    Mixer& mixer() const;
    Hilfe& hilfe() const;
    Feststelltaste& feststelltaste() const;
};

} // namespace gw
