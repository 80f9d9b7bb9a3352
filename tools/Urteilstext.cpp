/*
 * Renders the station's own verdict on a ticket number as one line of text, and builds a check
 * state in which every block is admitted and no seat is taken.
 */
#include "tools/Urteilstext.h"

#include "core/Kartenauswertung.h"

namespace gw {

std::string Urteilstext(std::string_view nummer, const Veranstaltung& v, const Kontrolle& k) {
    const Urteilsanzeige a = UrteilZeigen(KarteEntscheiden(nummer, v, k), v, k);
    std::string text = a.haupttext;
    if (a.zusatztext && !a.zusatztext->empty())
        text.append(" / ").append(*a.zusatztext);
    return text;
}

Kontrolle OffeneKontrolle(const Veranstaltung& v, std::int16_t p) {
    Kontrolle k;
    k.Auffuehrung = p;
    k.BlockZugelassen.assign(static_cast<std::size_t>(v.blockAnzahl()), true);
    k.Platzstatus.assign(static_cast<std::size_t>(v.platzAnzahl()), 0);
    return k;
}

} // namespace gw
