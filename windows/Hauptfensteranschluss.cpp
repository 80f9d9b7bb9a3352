#include "windows/Hauptfensteranschluss.h"

#include "app/RegSettings.h"
#include "app/fMain.h"

namespace gw {

void Hauptfensteranschluss::EinstellungSpeichern(const std::string& name, const std::string& wert) {
    reg_.cSaveSetting(regSettings, QString::fromStdString(name), QString::fromStdString(wert));
}

void Hauptfensteranschluss::ProtokolleAnzeigen() { hauptfenster_.mProtokolleAnzeigen(); }

void Hauptfensteranschluss::HauptfensterZeigen() {
    hauptfenster_.show();
    hauptfenster_.raise();
    hauptfenster_.activateWindow();
}

} // namespace gw
