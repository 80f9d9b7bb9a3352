#pragma once
// Qt's own texts (the buttons and labels of the file and print dialogs, the
// standard buttons) in German, as the rest of the station speaks.

class QCoreApplication;

namespace gw {

// Loads Qt's catalogue for the system's language, or the German one where
// the system names none or Qt has none for it, and makes the station's
// locale Qt's default. True when a catalogue loaded.
bool QtTexteAufDeutsch(QCoreApplication& anwendung);

} // namespace gw
