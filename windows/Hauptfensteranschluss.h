#pragma once
// The windows' link to the application shell: the recent-checks list goes
// into the settings store, the report menu is the main window's, and the main
// window comes back when a check, the sample-card test or a report ends (the
// sample-card window takes it as its Hauptfensterrueckkehr).

#include "report/Berichtanschluss.h"
#include "windows/Checkeranschluss.h"

namespace gw {

class cRegSettings;
class fMain;

class Hauptfensteranschluss final : public Checkeranschluss, public Berichtanschluss {
public:
    Hauptfensteranschluss(cRegSettings& reg, fMain& hauptfenster) : reg_(reg), hauptfenster_(hauptfenster) {}

    void KontrolllisteSpeichern(const Kontrollliste& liste) override;
    void ProtokolleAnzeigen() override;
    void HauptfensterZeigen() override;

private:
    cRegSettings& reg_;
    fMain& hauptfenster_;
};

} // namespace gw
