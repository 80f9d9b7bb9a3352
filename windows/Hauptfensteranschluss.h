#pragma once
// The windows' link to the application shell: the recent-checks list goes
// into the settings store, the report menu is the main window's, and the main
// window comes back when a check, the sample-card test or a report ends (the
// sample-card and report windows take it as their Hauptfensterrueckkehr).

#include "windows/Checkeranschluss.h"

namespace gw {

class cRegSettings;
class fMain;

class Hauptfensteranschluss final : public Checkeranschluss {
public:
    Hauptfensteranschluss(cRegSettings& reg, fMain& hauptfenster) : reg_(reg), hauptfenster_(hauptfenster) {}

    void KontrolllisteSpeichern(const Kontrollliste& liste) override;
    void ProtokolleAnzeigen() override;
    void VollbildSpeichern(bool vollbild) override;
    void HauptfensterZeigen() override;

private:
    cRegSettings& reg_;
    fMain& hauptfenster_;
};

} // namespace gw
