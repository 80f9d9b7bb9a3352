// Opens the report window on a finished check of the demo event, for trying
// the window and for its screenshot. The event file and its protocol go into
// the folder given as the only argument (a temporary one without). "Beenden"
// ends the program.

#include "app/Anwendung.h"
#include "app/QtBediener.h"
#include "core/VeranstaltungLaden.h"
#include "protocol/Protokoll.h"
#include "app/Hauptfensterrueckkehr.h"
#include "report/fBericht.h"
#include "tools/Demoveranstaltung.h"
#include "tools/Veranstaltungsdatei.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cmath>

namespace {

struct Beenden : gw::Hauptfensterrueckkehr {
    void HauptfensterZeigen() override { QApplication::quit(); }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir temporaer;
    const QString ordner = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporaer.path();
    if (!QDir().mkpath(ordner))
        return 1;

    gw::QtBediener bediener;
    gw::Systemuhr uhr;
    gw::Anwendung a{gw::Dienste{&bediener, &uhr}};
    gw::Veranstaltung& v = a.veranstaltung;
    gw::Kontrolle& k = a.kontrolle;
    v.Dateipfad = QDir(ordner).filePath(QStringLiteral("Demo.gwd")).toStdString();
    const double heute = std::floor(uhr.jetzt());
    if (!gw::VeranstaltungsdateiSchreiben(gw::DemoVeranstaltung(heute), "5.09", v.Dateipfad) ||
        !gw::VeranstaltungLaden(v, k, bediener))
        return 1;

    // This evening's check at the north door: the south stalls not admitted.
    k.Auffuehrung = 0;
    k.ProtokollPfad = gw::ProtokollPfadBilden(v.Dateipfad, 0);
    k.BlockZugelassen.assign(k.BlockZugelassen.size(), true);
    k.BlockZugelassen[1] = false;
    for (std::size_t s = 0; s < k.Platzstatus.size(); s += 3)
        k.Platzstatus[s] = s % 7 != 0;
    k.AnzahlGueltig = 0;
    for (const auto status : k.Platzstatus)
        k.AnzahlGueltig = static_cast<std::int16_t>(k.AnzahlGueltig + status);
    k.AnzahlUngueltig = 4;
    k.AnzahlMehrfach = 2;
    k.Start = heute + (18 * 60 + 2) / 1440.0;
    k.Ende = heute + (22 * 60 + 47) / 1440.0;
    if (gw::ProtokollSchreiben(v, k))
        return 1;
    gw::ProtokollSperren(k);
    if (gw::ProtokollLesen(v, k)) {
        gw::ProtokollDateiSchliessen(k);
        return 1;
    }
    gw::ProtokollSperren(k);

    Beenden anschluss;
    gw::fBericht fenster(a, anschluss);
    fenster.TextFuellen();
    fenster.MaximiertZeigen();
    return app.exec();
}
