// Opens the checker window on a prepared check of the demo event, with the
// station's real services: for trying the window at the door and for its
// screenshot. The event file and its protocol go into the folder given as
// the only argument (a temporary one without), and the genuine ticket
// numbers of a few seats are printed, one per line, to be scanned or typed.
// The first seats lie in the blocks admitted here, the last in one that is
// not. Ending the check ends the program; the settings are not touched.
//
// With --shared CONNINFO --station NAME after the folder the window joins a
// check shared with other doors on that PostgreSQL server, as the station
// does when it is set up so: start it twice, each with its own folder, to
// see two doors share one check.

#include "app/Anwendung.h"
#include "app/Hilfeanzeige.h"
#include "app/QtBediener.h"
#include "app/X11Feststelltaste.h"
#include "sound/AlsaMixer.h"
#include "sound/AlsaTonausgabe.h"
#include "tools/Demoveranstaltung.h"
#include "windows/Checkeranschluss.h"
#include "tests/support/VorbereiteteKontrolle.h"
#include "verbund/Stationsverbund.h"
#include "windows/fChecker.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Ending the check ends the demonstration.
struct Beenden : gw::Checkeranschluss {
    void KontrolllisteSpeichern(const gw::Kontrollliste&) override {}
    void ProtokolleAnzeigen() override {}
    void VollbildSpeichern(bool) override {}
    void HauptfensterZeigen() override { QApplication::quit(); }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir temporaer;
    const QString ordner = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporaer.path();
    gw::Einstellungen gemeinsam;
    if (argc == 6 && std::string(argv[2]) == "--shared" && std::string(argv[4]) == "--station") {
        gemeinsam.GemeinsamVerbindung = argv[3];
        gemeinsam.GemeinsamStation = argv[5];
    } else if (argc > 2) {
        std::fprintf(stderr, "usage: gw_checker_vorfuehrung [FOLDER [--shared CONNINFO --station NAME]]\n");
        return 2;
    }
    if (!QDir().mkpath(ordner))
        return 1;

    gw::QtBediener bediener;
    gw::Systemuhr uhr;
    gw::Anwendung anwendung{gw::Dienste{}};
    anwendung.einstellungen.SoundPfad = QDir(ordner).filePath(QStringLiteral("signale/")).toStdString();
    const std::string signale = std::string(GW_SIGNALERZEUGER) + " '" + anwendung.einstellungen.SoundPfad + "'";
    QDir().mkpath(QString::fromStdString(anwendung.einstellungen.SoundPfad));
    if (std::system(signale.c_str()) != 0)
        std::fprintf(stderr, "the signal files could not be made; the checks stay silent\n");
    gw::AlsaTonausgabe ton(anwendung.einstellungen, bediener);
    gw::AlsaMixer mixer;
    mixer.MixerOeffnen();
    gw::Hilfeanzeige hilfe(QStringLiteral(GW_HILFE_ORDNER), bediener);
    gw::X11Feststelltaste feststelltaste;
    bediener.setHilfe(&hilfe);
    anwendung.dienste = {&bediener, &uhr, &ton, &mixer, &hilfe, &feststelltaste};

    Beenden anschluss;
    gw::fChecker fenster(anwendung, anschluss);
    if (!gw::CheckerOeffnen(fenster, anwendung, ordner.toStdString(), gw::DemoVeranstaltung(uhr.jetzt())))
        return 1;
    // This door lets in everything but the south stalls.
    anwendung.kontrolle.BlockZugelassen[1] = false;
    gw::verbund::Stationsverbund verbunddienst(bediener);
    fenster.setVerbund(verbunddienst.Starten(gemeinsam, anwendung.veranstaltung, anwendung.kontrolle));

    const gw::Veranstaltung& v = anwendung.veranstaltung;
    for (std::int32_t platz : {0, 1, 2, 240, 121})
        std::printf("%s\n", gw::KarteFuer(v, 0, platz).c_str());
    std::fflush(stdout);
    const int ergebnis = app.exec();
    fenster.setVerbund(nullptr);
    verbunddienst.Beenden();
    return ergebnis;
}
