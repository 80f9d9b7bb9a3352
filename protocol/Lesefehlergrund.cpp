/*
 * Picks one reason text by testing the error in a fixed order. Denied access comes first, then the
 * newer-version case, then any other version mismatch, then a missing file. Every other error is
 * reported as a damaged file.
 */
#include "Lesefehlergrund.h"

#include "core/Hersteller.h"
#include "protocol/Protokoll.h"

namespace gw {

bool NeuereProtokollversion(std::error_code fehler, const std::string& kennung) {
    // Only the first 14 bytes of kennung are compared. A shorter or empty kennung never matches.
    return fehler == Protokollfehler::FalscheVersion && kennung.compare(0, 14, "Gatewardensoft") == 0;
}

std::string Lesefehlergrund(std::error_code fehler, const std::string& kennung) {
    if (ZugriffVerweigert(fehler))
        return std::string("da der Zugriff auf die Protokoll-Datei verweigert wurde!\r\n") + Zugriffshinweis;
    if (NeuereProtokollversion(fehler, kennung)) {
        std::string grund = "da die Protokoll-Datei nur von einer neuere Gatewardensoft-Version geöffnet werden "
                            "kann.\r\nInstallieren Sie die neuste Gatewardensoft-Version von ";
        grund += HerstellerAdresse;
        grund += '.';
        return grund;
    }
    // This test also matches the newer-version case, so it must come after it or that text would
    // never be shown.
    if (fehler == Protokollfehler::FalscheVersion)
        return "da die Protokoll-Datei keine Gatewardensoft-Datei ist!";
    if (fehler == Protokollfehler::DateiFehlt)
        return "da die Protokoll-Datei nicht gefunden wurde!";
    return "da die Protokoll-Datei fehlerhaft ist!";
}

} // namespace gw
