#include "Protokollwerkzeug.h"

#include "Werkzeug.h"
#include "protocol/Lesefehlergrund.h"
#include "protocol/Protokoll.h"

#include <limits>
#include <sys/stat.h>

namespace gw::werkzeug {

std::optional<Pruefung> PruefungVorbereiten(const std::string& datei, const std::string& auffuehrung,
                                           std::ostream& fehler) {
    auto v = VeranstaltungLadenFuerWerkzeug(datei, fehler);
    if (!v)
        return std::nullopt;
    const auto p = ZahlArgument(auffuehrung, 0, std::numeric_limits<std::int16_t>::max());
    if (!p || *p >= v->AnzahlAuffuehrungen) {
        fehler << "gatewardensoft-tool: the event has no performance " << auffuehrung << " (it has "
               << v->AnzahlAuffuehrungen << ", counted from 0)\n";
        return std::nullopt;
    }
    Pruefung pr{std::move(*v), {}};
    pr.k.Auffuehrung = static_cast<std::int16_t>(*p);
    pr.k.BlockZugelassen.assign(static_cast<std::size_t>(pr.v.blockAnzahl()), false);
    pr.k.Platzstatus.assign(static_cast<std::size_t>(pr.v.platzAnzahl()), 0);
    pr.k.ProtokollPfad = ProtokollPfadBilden(pr.v.Dateipfad, pr.k.Auffuehrung);
    return pr;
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

std::optional<Pruefung> PruefungNachlesen(const std::string& datei, const std::string& auffuehrung,
                                          std::ostream& fehler) {
    auto pruefung = PruefungVorbereiten(datei, auffuehrung, fehler);
    if (!pruefung || !ProtokollLesenFuerWerkzeug(pruefung->v, pruefung->k, fehler))
        return std::nullopt;
    ProtokollSperren(pruefung->k);
    return pruefung;
}

} // namespace gw::werkzeug
