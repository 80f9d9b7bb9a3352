#include "Protokollwerkzeug.h"

#include "Werkzeug.h"
#include "protocol/Lesefehlergrund.h"
#include "protocol/Protokoll.h"

#include <limits>
#include <sys/stat.h>

namespace gw::werkzeug {

std::optional<std::int16_t> AuffuehrungArgument(const std::string& text, const Veranstaltung& v,
                                                std::ostream& fehler) {
    const auto p = ZahlArgument(text, 0, std::numeric_limits<std::int16_t>::max());
    if (!p || *p >= v.AnzahlAuffuehrungen) {
        fehler << "gatewardensoft-tool: the event has no performance " << text << " (it has "
               << v.AnzahlAuffuehrungen << ", counted from 0)\n";
        return std::nullopt;
    }
    return static_cast<std::int16_t>(*p);
}

Kontrolle KontrolleFuer(const Veranstaltung& v, std::int16_t auffuehrung) {
    Kontrolle k;
    k.Auffuehrung = auffuehrung;
    k.BlockZugelassen.assign(static_cast<std::size_t>(v.blockAnzahl()), false);
    k.Platzstatus.assign(static_cast<std::size_t>(v.platzAnzahl()), 0);
    k.ProtokollPfad = ProtokollPfadBilden(v.Dateipfad, auffuehrung);
    return k;
}

bool ProtokollLesenFuerWerkzeug(const Veranstaltung& v, Kontrolle& k, std::ostream& fehler) {
    struct stat st {};
    const bool warGesperrt = ::stat(k.ProtokollPfad.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
    const std::error_code lesefehler = ProtokollLesen(v, k);
    if (!lesefehler)
        return true;
    if (warGesperrt)
        ProtokollSperren(k);
    else
        ProtokollDateiSchliessen(k);
    fehler << FuerKonsole(Lesefehlergrund(lesefehler, k.ProtokollKennung)) << '\n';
    return false;
}

} // namespace gw::werkzeug
