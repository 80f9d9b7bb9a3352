// ticket EVENT.gwd PERFORMANCE SEAT [KEYDIGIT]: a genuine ticket number.

#include "Protokollwerkzeug.h"
#include "Werkzeug.h"
#include "tools/Ticketerzeugung.h"

#include <limits>

namespace gw::werkzeug {

int BefehlTicket(const Aufruf& aufruf) {
    const auto& a = aufruf.argumente;
    // The upper limit is int32's maximum because the seat is passed to TicketnummerErzeugen as
    // std::int32_t.
    constexpr std::int64_t HoechsterPlatz = std::numeric_limits<std::int32_t>::max();
    const auto platz = ZahlArgument(a[2], 0, HoechsterPlatz);
    if (!platz)
        return Benutzungsfehler(aufruf, KeineZahl("Platz", a[2], 0, HoechsterPlatz));
    // The key digit is optional and defaults to 0; 0..3 selects one of the four key pairs a
    // performance's table holds.
    const auto ziffer = a.size() > 3 ? ZahlArgument(a[3], 0, 3) : std::optional<std::int64_t>{0};
    if (!ziffer)
        return Benutzungsfehler(aufruf, KeineZahl("Schlüsselziffer", a[3], 0, 3));

    // PruefungVorbereiten has already written its message when it fails, so only its exit code is
    // passed on.
    const auto pruefung = PruefungVorbereiten(aufruf, a[0], a[1]);
    if (!pruefung.wert)
        return pruefung.ende;
    const Veranstaltung& v = pruefung.wert->v;
    // The table is indexed first by performance, then by key digit, giving the two keys the number
    // is built with.
    const auto& paar = v.Schluessel[static_cast<std::size_t>(pruefung.wert->k.Auffuehrung)]
                                   [static_cast<std::size_t>(*ziffer)];
    const auto nummer =
        TicketnummerErzeugen(static_cast<int>(*ziffer), static_cast<std::int32_t>(*platz), paar[0], paar[1]);
    // Fails when no six-digit code decodes to this seat under one of the keys.
    if (!nummer)
        return Fehlschlag(aufruf, "Platz " + a[2] +
                                      ": Keine Kartennummer ergibt diesen Platz mit den Schlüsseln " +
                                      std::to_string(paar[0]) + " und " + std::to_string(paar[1]));
    aufruf.aus << *nummer << '\n';
    return ExitErfolg;
}

} // namespace gw::werkzeug
