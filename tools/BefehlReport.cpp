// report EVENT.gwd PERFORMANCE [--text|--csv]: the report of a performance's
// check, byte for byte as the report window's "Speichern unter" writes it:
// the RTF document, its plain text, or the block table. Dates and times in
// the formats of the environment's locale.

#include "Protokollwerkzeug.h"
#include "Werkzeug.h"
#include "app/Datumstext.h"
#include "protocol/Protokoll.h"
#include "report/Bericht.h"
#include "report/Berichtdatei.h"

namespace gw::werkzeug {

int BefehlReport(const Aufruf& aufruf) {
    const auto& a = aufruf.argumente;
    Berichtformat format = Berichtformat::Rtf;
    if (a.size() == 3) {
        if (a[2] == "--text")
            format = Berichtformat::Text;
        else if (a[2] == "--csv")
            format = Berichtformat::Tabelle;
        else
            return Benutzungsfehler(aufruf.fehler);
    }
    auto pruefung = PruefungVorbereiten(a[0], a[1], aufruf.fehler);
    if (!pruefung)
        return ExitFehler;
    const Veranstaltung& v = pruefung->v;
    Kontrolle& k = pruefung->k;
    if (!ProtokollLesenFuerWerkzeug(v, k, aufruf.fehler))
        return ExitFehler;
    ProtokollSperren(k);

    const Systemdatumsformat datum;
    switch (format) {
    case Berichtformat::Rtf:
        aufruf.aus << Dateitext(BerichtRtf(v, k, datum));
        break;
    case Berichtformat::Text:
        aufruf.aus << Dateitext(BerichtKlartext(v, k, datum));
        break;
    case Berichtformat::Tabelle:
        aufruf.aus << BerichtTabelle(v, k);
        break;
    }
    aufruf.aus.flush();
    return aufruf.aus ? ExitErfolg : ExitFehler;
}

} // namespace gw::werkzeug
