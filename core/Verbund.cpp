#include "Verbund.h"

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
    return ZweiterScan(e, k);
}

} // namespace gw
