// report EVENT.gwd PERFORMANCE [--text|--csv] [--shared CONNINFO]: the
// report of a performance's check, byte for byte as the report window's
// "Speichern unter" writes it: the RTF document, its plain text, or the block
// table. Dates and times in the formats of the environment's locale. With
// --shared, a check that was shared on that server adds its stations and
// conflicts, as the station's report window does.

#include "Protokollwerkzeug.h"
#include "Werkzeug.h"
#include "app/Datumstext.h"
#include "report/Bericht.h"
#include "report/Berichtdatei.h"
#include "verbund/Kennung.h"
#include "verbund/PostgresVerbund.h"
#include "verbund/Stationsverbund.h"
#include "verbund/Verbundbericht.h"

namespace gw::werkzeug {

int BefehlReport(const Aufruf& aufruf) {
    const auto& a = aufruf.argumente;
    Berichtformat format = Berichtformat::Rtf;
    std::optional<std::string> verbindung;
    for (std::size_t i = 2; i < a.size(); ++i) {
        if (a[i] == "--text")
            format = Berichtformat::Text;
        else if (a[i] == "--csv")
            format = Berichtformat::Tabelle;
        else if (a[i] == "--shared" && i + 1 < a.size() && !a[i + 1].empty())
            verbindung = a[++i];
        else if (a[i] == "--shared")
            return Benutzungsfehler(aufruf, "„--shared“ braucht einen Wert: eine Verbindungsangabe");
        else
            return Benutzungsfehler(aufruf, "Unbekannte Option „" + a[i] + "“");
    }
    if (verbindung)
        if (const auto falsch = verbund::VerbindungsangabePruefen(*verbindung))
            return Benutzungsfehler(aufruf, "--shared: " + *falsch);
    const auto pruefung = PruefungNachlesen(aufruf, a[0], a[1]);
    if (!pruefung.wert)
        return pruefung.ende;
    const Veranstaltung& v = pruefung.wert->v;
    const Kontrolle& k = pruefung.wert->k;

    std::optional<Verbundbericht> gemeinsam;
    if (verbindung && format != Berichtformat::Tabelle)
        gemeinsam = verbund::VerbundberichtAbfragen(*verbindung, verbund::KontrollKennung(v, k.Auffuehrung),
                                                    verbund::PostgresVerbund::Hintergrundfrist);
    const Verbundbericht* teil = gemeinsam ? &*gemeinsam : nullptr;

    const Systemdatumsformat datum;
    switch (format) {
    case Berichtformat::Rtf:
        aufruf.aus << Dateitext(BerichtRtf(v, k, datum, teil));
        break;
    case Berichtformat::Text:
        aufruf.aus << Dateitext(BerichtKlartext(v, k, datum, teil));
        break;
    case Berichtformat::Tabelle:
        aufruf.aus << BerichtTabelle(v, k);
        break;
    }
    aufruf.aus.flush();
    return aufruf.aus ? ExitErfolg : Fehlschlag(aufruf, "Der Bericht kann nicht ausgegeben werden");
}

} // namespace gw::werkzeug
