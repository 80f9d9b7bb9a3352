// Gatewardensoft: the ticket-checking station. Wires the real services
// (message boxes, ALSA sound and mixer, X11 Caps Lock, the help window, the
// settings file, the file dialog, removable media, the shared check's server)
// into the application object, starts up and ties the windows together.

#include "app/Anwendung.h"
#include "app/Hilfeanzeige.h"
#include "app/Programmstart.h"
#include "app/QtBediener.h"
#include "app/RegSettings.h"
#include "app/Version.h"
#include "app/SysfsWechselmedien.h"
#include "app/Uebersetzung.h"
#include "app/X11Feststelltaste.h"
#include "sound/AlsaMixer.h"
#include "sound/AlsaTonausgabe.h"
#include "verbund/Stationsverbund.h"
#include "windows/Dateiauswahl.h"
#include "windows/Fensterverbund.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Billetmachine"));
    QApplication::setApplicationName(QStringLiteral("Gatewardensoft"));
    QApplication::setApplicationVersion(gw::Versionsnummer());
    const QString programmOrdner = QCoreApplication::applicationDirPath();
    gw::QtTexteAufDeutsch(app);

    gw::QtBediener bediener;
    gw::Systemuhr uhr;
    gw::Anwendung anwendung{gw::Dienste{}};
    gw::AlsaTonausgabe ton(anwendung.einstellungen, bediener);
    gw::AlsaMixer mixer;
    gw::Hilfeanzeige hilfe(QDir(programmOrdner).filePath(QStringLiteral("hilfe")), bediener);
    gw::X11Feststelltaste feststelltaste;
    bediener.setHilfe(&hilfe);
    anwendung.dienste = {&bediener, &uhr, &ton, &mixer, &hilfe, &feststelltaste};

    gw::cRegSettings reg;
    gw::Programmstart start(anwendung, reg, programmOrdner);
    if (!start.starten())
        return start.Endecode();
    gw::QtDateiauswahl dateiauswahl;
    const gw::SysfsWechselmedien wechselmedien;
    gw::verbund::Stationsverbund verbunddienst(bediener); // outlives the windows that use it
    gw::Fensterverbund fenster(anwendung, reg, *start.hauptfenster(), dateiauswahl, wechselmedien,
                               &verbunddienst);
    return app.exec();
}
