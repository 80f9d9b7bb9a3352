/*
 * Forwards the checker's requests to the settings store and the main window; bringing the main
 * window back shows, raises and activates it so it comes to the front.
 */
#include "windows/Hauptfensteranschluss.h"

#include "app/EinstellungenLaden.h"
#include "app/RegSettings.h"
#include "app/fMain.h"

namespace gw {

void Hauptfensteranschluss::KontrolllisteSpeichern(const Kontrollliste& liste) {
    LetzteKontrollenSpeichern(reg_, liste);
}

void Hauptfensteranschluss::ProtokolleAnzeigen() { hauptfenster_.mProtokolleAnzeigen(); }

void Hauptfensteranschluss::VollbildSpeichern(bool vollbild) {
    reg_.cSaveSetting(regSettings, QStringLiteral("regCheckerFullScreen"), RegWahrheitswert(vollbild));
}

void Hauptfensteranschluss::HauptfensterZeigen() {
    hauptfenster_.show();
    hauptfenster_.raise();
    hauptfenster_.activateWindow();
}

} // namespace gw
