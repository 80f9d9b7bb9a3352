// sample-ticket SEAT: a sample-card number, decoded with the fixed sample keys.

#include "Werkzeug.h"
#include "core/Ticketnummer.h"
#include "tools/Ticketerzeugung.h"

#include <limits>

namespace gw::werkzeug {

int BefehlSampleTicket(const Aufruf& aufruf) {
    const auto platz = ZahlArgument(aufruf.argumente[0], 0, std::numeric_limits<std::int32_t>::max());
    if (!platz)
        return Benutzungsfehler(aufruf.fehler);
    const auto nummer =
        TicketnummerErzeugen(0, static_cast<std::int32_t>(*platz), Musterschluessel1, Musterschluessel2);
    if (!nummer) {
        aufruf.fehler << "gatewardensoft-tool: no sample-card number decodes to seat " << *platz << '\n';
        return ExitFehler;
    }
    aufruf.aus << *nummer << '\n';
    return ExitErfolg;
}

} // namespace gw::werkzeug
