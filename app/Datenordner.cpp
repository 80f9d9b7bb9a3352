/*
 * Finds the folder that holds the three signal files and, on a first run, points the event-file
 * folder at the demo folder. DatenordnerFinden tries its candidates in a fixed order and tests
 * each one with SignaleVorhanden: the program folder, its ../share/gatewardensoft, then
 * gatewardensoft under each extra folder.
 */
#include "app/Datenordner.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace gw {

bool SignaleVorhanden(const QString& ordner) {
    const QDir d(ordner);
    for (const char* datei : {"valid.wav", "invalid.wav", "wrongentrance.wav"})
        if (!QFileInfo(d.filePath(QString::fromLatin1(datei))).isFile())
            return false;
    return true;
}

QString DatenordnerFinden(const QString& programmOrdner, const QStringList& weitereOrdner) {
    QStringList kandidaten{programmOrdner,
                           QDir(programmOrdner).filePath(QStringLiteral("../share/gatewardensoft"))};
    for (const QString& o : weitereOrdner)
        kandidaten << QDir(o).filePath(QStringLiteral("gatewardensoft"));
    for (const QString& k : kandidaten)
        if (SignaleVorhanden(k))
            return QDir::cleanPath(QDir(k).absolutePath());
    return programmOrdner;
}

QStringList Systemdatenordner() {
    return QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
}

QString DemoOrdner() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("Demo"));
}

void StartordnerVorbelegen(Einstellungen& einstellungen, const QString& demoOrdner) {
    // A folder that is already stored wins, and an empty demoOrdner changes nothing.
    if (!einstellungen.OrdnerVeranstaltungsDateien.empty() || demoOrdner.isEmpty())
        return;
    if (QFileInfo(QDir(demoOrdner).filePath(QStringLiteral("Demo.gwd"))).isFile())
        einstellungen.OrdnerVeranstaltungsDateien = QDir(demoOrdner).absolutePath().toStdString() + '/';
}

} // namespace gw
