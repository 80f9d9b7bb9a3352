#pragma once
// Where the station's files lie besides the program: the three signals and
// the help pages it needs at run time, and the demo event of the first run.

#include "core/Einstellungen.h"

#include <QString>
#include <QStringList>

namespace gw {

// True when the folder holds all three signals: valid.wav, invalid.wav and
// wrongentrance.wav.
bool SignaleVorhanden(const QString& ordner);

// The folder that holds the three signals (and the help pages in hilfe/):
// the first of these that has all three signals, else the program's folder,
// which the start-up then names in its message.
//   - the program's folder: the build tree, or a copied program;
//   - share/gatewardensoft beside the program's bin folder: an installation
//     under any prefix (/usr, /usr/local, /opt/…);
//   - gatewardensoft in each of weitereOrdner: the desktop's data folders
//     ($XDG_DATA_HOME, $XDG_DATA_DIRS) in the station.
QString DatenordnerFinden(const QString& programmOrdner, const QStringList& weitereOrdner);

// The desktop's data folders, in the order they are searched.
QStringList Systemdatenordner();

// Demo under the station's own data folder
// ($XDG_DATA_HOME/Billetmachine/Gatewardensoft/Demo), where scripts/first-run
// writes the demo event.
QString DemoOrdner();

// While no folder for event files is stored, the wizard's file dialog starts
// in the demo folder, when it holds the demo event "Demo.gwd". Nothing is
// stored: the first file the operator opens sets the folder as before.
void StartordnerVorbelegen(Einstellungen& einstellungen, const QString& demoOrdner);

} // namespace gw
