#pragma once
// Resuming a check: reading its protocol back with the operator deciding on
// every failure, the texts the setup shows about it, and making room for a
// new protocol when the old one cannot be used.

#include "core/Bediener.h"
#include "core/Datumsformat.h"
#include "core/Kontrolle.h"
#include "core/Veranstaltung.h"
#include "protocol/Protokoll.h"

#include <functional>
#include <string>
#include <system_error>

namespace gw {

// What the setup shows after a failed read: the red explanation, and
// whether the operator may replace the file with a new one (never for a
// protocol of a newer program version or a file that cannot be opened for
// lack of rights).
struct Ladebericht {
    std::string text;
    bool neuErstellenMoeglich = false;
};

Ladebericht LesefehlerBericht(std::error_code fehler, const std::string& kennung, const std::string& pfad);

// Reads Kontrolle.ProtokollPfad with ProtokollLesen. On each failure the
// report goes to zeigen (if given), a protocol of a newer version opens the
// maker's web site, and the operator is asked "Die Protokoll-Datei kann
// nicht geladen werden!" with Retry and Cancel. True once the read succeeds
// (the file stays open); false on Cancel (the file is closed).
bool ProtokollLaden(const Veranstaltung& v, Kontrolle& k, Bediener& bediener,
                    const std::function<void(const Ladebericht&)>& zeigen = {},
                    Dateischicht& datei = SystemDateischicht());

// The text shown when a check is resumed: how many cards were admitted, when
// it started and when it was last ended, and that used cards stay used.
std::string FortsetzenText(const Kontrolle& k, const Datumsformat& format);

} // namespace gw
