#pragma once
// The operator's settings, read from the settings store at start-up.

#include <array>
#include <cstdint>
#include <string>

namespace gw {

struct LetzteKontrolle {
    std::string File;              // event file path; empty for an empty entry
    std::int16_t Performance = 0;  // performance index
    std::string Description;       // event name
    std::string Date;              // day the entry was made, short date format
};

struct Einstellungen {
    std::string OrdnerVeranstaltungsDateien;
    std::string OrdnerBerichte;
    bool ButtonLeave = true; // exit mode may be chosen in the checker window
    bool ButtonReset = true; // re-admission after a break may be chosen
    std::array<LetzteKontrolle, 10> LetzteKontrollen; // index 0 the most recent
    std::string SoundPfad; // program folder, always ending in '/'
    std::string ScannerGeraet; // device of a scanner in serial mode; empty: keyboard only
    bool CheckerVollbild = false; // the checker window fills the screen (F11)

    // The check shared with the stations at other doors. Empty connection:
    // the station checks alone.
    std::string GemeinsamVerbindung;     // libpq connection string, never with a password
    std::string GemeinsamStation;        // this station's name among them; empty: the host name
    std::string GemeinsamStationsKennung; // its identity among them: random, made once; empty: none yet
    std::int32_t GemeinsamFristMs = 300; // longest wait of a scan for the server
};

} // namespace gw
