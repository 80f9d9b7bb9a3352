// ticket EVENT.gwd PERFORMANCE SEAT [KEYDIGIT]: a genuine ticket number.

#include "Werkzeug.h"
#include "tools/Ticketerzeugung.h"

#include <limits>

namespace gw::werkzeug {

int BefehlTicket(const Aufruf& aufruf) {
    const auto& a = aufruf.argumente;
    const auto auffuehrung = ZahlArgument(a[1], 0, std::numeric_limits<std::int16_t>::max());
    const auto platz = ZahlArgument(a[2], 0, std::numeric_limits<std::int32_t>::max());
    const auto ziffer = a.size() > 3 ? ZahlArgument(a[3], 0, 3) : std::optional<std::int64_t>{0};
    if (!auffuehrung || !platz || !ziffer)
        return Benutzungsfehler(aufruf.fehler);

    const auto v = VeranstaltungLadenFuerWerkzeug(a[0], aufruf.fehler);
    if (!v)
        return ExitFehler;
    if (*auffuehrung >= v->AnzahlAuffuehrungen) {
        aufruf.fehler << "gatewardensoft-tool: the event has no performance " << *auffuehrung << " (it has "
                      << v->AnzahlAuffuehrungen << ", counted from 0)\n";
        return ExitFehler;
    }
    const auto& paar =
        v->Schluessel[static_cast<std::size_t>(*auffuehrung)][static_cast<std::size_t>(*ziffer)];
    const auto nummer =
        TicketnummerErzeugen(static_cast<int>(*ziffer), static_cast<std::int32_t>(*platz), paar[0], paar[1]);
    if (!nummer) {
        aufruf.fehler << "gatewardensoft-tool: no ticket number decodes to seat " << *platz
                      << " with the keys " << paar[0] << " and " << paar[1] << '\n';
        return ExitFehler;
    }
    aufruf.aus << *nummer << '\n';
    return ExitErfolg;
}

} // namespace gw::werkzeug
