// Where the station looks for its signals and help, and the wizard's start
// folder on a first run.

#include "app/Datenordner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace gw {
namespace {

// Creates the folder and any missing parents first, then the three empty sound files that the
// lookup looks for; only the presence of the files matters, not their content.
void Signale(const QString& ordner) {
    QDir().mkpath(ordner);
    // Each file is opened for writing and closed again when f goes out of scope, which leaves it
    // empty.
    for (const char* datei : {"valid.wav", "invalid.wav", "wrongentrance.wav"}) {
        QFile f(QDir(ordner).filePath(QString::fromLatin1(datei)));
        // An ASSERT inside a void helper returns only from this helper, so the calling test
        // carries on after the failure is recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
}

// The folders are filled from lowest to highest rank. Each step therefore checks that the newly
// filled folder wins over every folder filled before it: first the system entry, then share, then
// bin itself.
TEST(Datenordner, BeimProgrammVorDerInstallationVorDenSystemordnern) {
    QTemporaryDir wurzel;
    ASSERT_TRUE(wurzel.isValid());
    const QString bin = wurzel.filePath(QStringLiteral("usr/bin"));
    const QString share = wurzel.filePath(QStringLiteral("usr/share/gatewardensoft"));
    const QString xdg = wurzel.filePath(QStringLiteral("xdg"));
    QDir().mkpath(bin);
    // The first system entry is never created, so the lookup has to pass over a missing folder and
    // go on to xdg.
    const QStringList system{wurzel.filePath(QStringLiteral("leer")), xdg};

    EXPECT_EQ(DatenordnerFinden(bin, system), bin); // nowhere: the program's folder, for the message
    Signale(xdg + QStringLiteral("/gatewardensoft"));
    // The result is the application subfolder of the system entry, not the entry itself.
    EXPECT_EQ(DatenordnerFinden(bin, system), xdg + QStringLiteral("/gatewardensoft"));
    Signale(share);
    EXPECT_EQ(DatenordnerFinden(bin, system), share);
    Signale(bin);
    EXPECT_EQ(DatenordnerFinden(bin, system), bin);
}

// With valid.wav removed from bin, the test expects the lookup to skip bin and return share, so a
// folder needs all three files to count.
TEST(Datenordner, EinOrdnerMitNurZweiSignalenZaehltNicht) {
    QTemporaryDir wurzel;
    const QString bin = wurzel.filePath(QStringLiteral("bin"));
    const QString share = wurzel.filePath(QStringLiteral("share/gatewardensoft"));
    Signale(bin);
    QFile::remove(QDir(bin).filePath(QStringLiteral("valid.wav")));
    Signale(share);
    // An empty system list leaves only bin and the share folder beside its parent to search.
    EXPECT_EQ(DatenordnerFinden(bin, {}), share);
}

TEST(Startordner, DerDemoordnerNurWennKeinerGespeichertIstUndDieDemoDaLiegt) {
    QTemporaryDir wurzel;
    const QString demo = wurzel.filePath(QStringLiteral("Demo"));
    QDir().mkpath(demo);

    Einstellungen ohneDemo;
    // The demo folder exists but holds no Demo.gwd yet, so the stored folder is expected to stay
    // empty.
    StartordnerVorbelegen(ohneDemo, demo);
    EXPECT_EQ(ohneDemo.OrdnerVeranstaltungsDateien, "");

    QFile gwd(QDir(demo).filePath(QStringLiteral("Demo.gwd")));
    ASSERT_TRUE(gwd.open(QIODevice::WriteOnly));
    gwd.close();
    Einstellungen erster;
    StartordnerVorbelegen(erster, demo);
    // Once Demo.gwd is there, an empty setting is filled with the demo folder plus a trailing
    // slash.
    EXPECT_EQ(erster.OrdnerVeranstaltungsDateien, demo.toStdString() + "/");

    Einstellungen gespeichert;
    gespeichert.OrdnerVeranstaltungsDateien = "/srv/Veranstaltungen/";
    // A folder that is already stored is kept unchanged, even when the demo is present.
    StartordnerVorbelegen(gespeichert, demo);
    EXPECT_EQ(gespeichert.OrdnerVeranstaltungsDateien, "/srv/Veranstaltungen/");
}

} // namespace
} // namespace gw
