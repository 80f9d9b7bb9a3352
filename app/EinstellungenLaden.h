#pragma once
// Reading the station's settings into Einstellungen at start-up, and
// writing the recent-checks list back as a whole. Value names, all in the
// section "regSettings":
//   regFolderForGWDs, regFolderForReports   folders, default empty
//   regButtonLeave, regButtonReset          "1"/"0", default "1": on when the
//                                           numeric value is not 0
//   regScannerDevice                        the serial scanner's device file,
//                                           default empty (keyboard only)
//   regCheckerFullScreen                    "1": the checker window starts in
//                                           full screen; default "0"
//   regSharedConnection, regSharedStation   the shared check: libpq connection
//                                           string (never a password) and the
//                                           station's name; default empty
//   regSharedStationId                      the station's identity in shared
//                                           checks: random, made once and kept
//   regSharedTimeoutMs                      a scan's longest wait for its
//                                           server, 50 to 5000, default 300
//   regLastChecks_File0 .. _File9, _Performance0..9, _Description0..9,
//   _Date0..9                               the ten most recent checks

#include "app/RegSettings.h"
#include "core/Einstellungen.h"
#include "protocol/LetzteKontrollen.h"

namespace gw {

// Fills every field except SoundPfad, which start-up derives from the
// program's folder.
void EinstellungenLaden(const cRegSettings& reg, Einstellungen& einstellungen);

// Saves all ten entries of the recent-checks list, index 0 to 9, each as
// File, Performance (decimal), Description, Date: the forty values in one
// write of the store. True when they reached it; a failure is logged there.
bool LetzteKontrollenSpeichern(cRegSettings& reg, const Kontrollliste& liste);

// Saves the four values of the shared check in one write of the store.
// True when they reached it.
bool GemeinsameKontrolleSpeichern(cRegSettings& reg, const Einstellungen& einstellungen);

// A new random identity of a station (a UUID).
std::string NeueStationskennung();

// The station's identity in shared checks, made once: when there is none
// yet, a new one, saved at once with the other values of the shared check.
// True when the store has it.
bool StationskennungSichern(cRegSettings& reg, Einstellungen& einstellungen);

// The bounds of regSharedTimeoutMs; a value outside them reads as the default.
inline constexpr std::int32_t GemeinsamFristMin = 50;
inline constexpr std::int32_t GemeinsamFristMax = 5000;
inline constexpr std::int32_t GemeinsamFristVorgabe = 300;

// A boolean as the store keeps it: "1" or "0".
inline QString RegWahrheitswert(bool wert) {
    return wert ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace gw
