// sample-ticket SEAT: a sample-card number, decoded with the fixed sample keys.

#include "Werkzeug.h"
#include "core/Ticketnummer.h"
#include "tools/Ticketerzeugung.h"

#include <limits>

namespace gw::werkzeug {

int BefehlSampleTicket(const Aufruf& aufruf) {
    // The int32 maximum, so the seat fits the cast below.
    constexpr std::int64_t Hoechstens = std::numeric_limits<std::int32_t>::max();
    const auto platz = ZahlArgument(aufruf.argumente[0], 0, Hoechstens);
    if (!platz)
        return Benutzungsfehler(aufruf, KeineZahl("Platz", aufruf.argumente[0], 0, Hoechstens));
    // Key digit 0 and the fixed sample keys, as in the demo's sample tickets.
    const auto nummer =
        TicketnummerErzeugen(0, static_cast<std::int32_t>(*platz), Musterschluessel1, Musterschluessel2);
    // Some seats have no number under these keys; that is a failure, not a usage error.
    if (!nummer)
        return Fehlschlag(aufruf, "Platz " + std::to_string(*platz) +
                                      ": Keine Musterkarten-Nummer ergibt diesen Platz");
    aufruf.aus << *nummer << '\n';
    return ExitErfolg;
}

} // namespace gw::werkzeug
