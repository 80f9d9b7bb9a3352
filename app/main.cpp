// Gatewardensoft: the ticket-checking station. Wires the real services
// (message boxes, ALSA sound and mixer, X11 Caps Lock, the help window, the
// settings file, the file dialog, removable media, a serial scanner, the
// shared check's server) into the application object, starts up and ties the
// windows together.

#include "app/Anwendung.h"
#include "app/Anzeigepruefung.h"
#include "app/Datenordner.h"
#include "app/Hilfeanzeige.h"
#include "app/Programmstart.h"
#include "app/QtBediener.h"
#include "app/RegSettings.h"
#include "app/SeriellerScanner.h"
#include "app/SysfsWechselmedien.h"
#include "app/Titelbild.h"
#include "app/Uebersetzung.h"
#include "app/Version.h"
#include "app/X11Feststelltaste.h"
#include "sound/AlsaMixer.h"
#include "sound/AlsaTonausgabe.h"
#include "verbund/Stationsverbund.h"
#include "windows/Dateiauswahl.h"
#include "windows/Fensterverbund.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <cstdio>

int main(int argc, char** argv) {
    // Qt would abort (134) with its own text; the station says what to do and ends with 1.
    if (const auto fehlt = gw::AnzeigeFehlt(argc, argv)) {
        std::fprintf(stderr, "%s\n", fehlt->c_str());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Billetmachine"));
    QApplication::setApplicationName(QStringLiteral("Gatewardensoft"));
    QApplication::setApplicationVersion(gw::Versionsnummer());
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(gw::Symbolbild(256))));
    // The signals and the help lie beside the program, or in the data folder
    // of an installation.
    const QString datenOrdner =
        gw::DatenordnerFinden(QCoreApplication::applicationDirPath(), gw::Systemdatenordner());
    gw::QtTexteAufDeutsch(app);

    gw::QtBediener bediener;
    gw::Systemuhr uhr;
    gw::Anwendung anwendung{gw::Dienste{}};
    gw::AlsaTonausgabe ton(anwendung.einstellungen, bediener);
    gw::AlsaMixer mixer;
    gw::Hilfeanzeige hilfe(QDir(datenOrdner).filePath(QStringLiteral("hilfe")), bediener);
    gw::X11Feststelltaste feststelltaste;
    gw::SeriellerScanner scanner;
    bediener.setHilfe(&hilfe);
    anwendung.dienste = {&bediener, &uhr, &ton, &mixer, &hilfe, &feststelltaste};
    anwendung.dienste.scanner = &scanner;

    gw::cRegSettings reg;
    gw::Programmstart start(anwendung, reg, datenOrdner);
    if (!start.starten())
        return start.Endecode();
    gw::StartordnerVorbelegen(anwendung.einstellungen, gw::DemoOrdner());
    scanner.setGeraet(QString::fromStdString(anwendung.einstellungen.ScannerGeraet));
    gw::QtDateiauswahl dateiauswahl;
    const gw::SysfsWechselmedien wechselmedien;
    gw::verbund::Stationsverbund verbunddienst(bediener); // outlives the windows that use it
    gw::Fensterverbund fenster(anwendung, reg, *start.hauptfenster(), dateiauswahl, wechselmedien,
                               &verbunddienst);
    return app.exec();
}
