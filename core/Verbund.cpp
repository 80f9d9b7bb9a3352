#include "Verbund.h"

#include <limits>

namespace gw {

Entscheidung VerbundEinbeziehen(Entscheidung e, std::string_view nummer, const Kontrolle& k,
                                Verbund& verbund) {
    if (k.Musterkartenmodus)
        return e;
    if (e.urteil == Urteil::Ausgetragen) {
        verbund.PlatzFreigeben(e.platz, nummer);
        return e;
    }
    if (e.urteil != Urteil::Gueltig)
        return e;
    if (verbund.PlatzBeanspruchen(e.platz, nummer) != Verbundantwort::Besetzt)
        return e;

    // Held at another door: as a second scan here. The seat byte stays as it
    // is (not in at this station), so the card is asked about again next time.
    e.AnzahlGueltig = k.AnzahlGueltig;
    e.status.reset();
    if (k.AnzahlMehrfach == std::numeric_limits<std::int16_t>::max()) {
        // The multiple count cannot rise: failure F, counted invalid up to its limit.
        e.urteil = Urteil::Fehler;
        if (k.AnzahlUngueltig < std::numeric_limits<std::int16_t>::max())
            e.AnzahlUngueltig = static_cast<std::int16_t>(k.AnzahlUngueltig + 1);
        return e;
    }
    e.AnzahlMehrfach = static_cast<std::int16_t>(k.AnzahlMehrfach + 1);
    e.urteil = Urteil::BereitsGescannt;
    return e;
}

} // namespace gw
