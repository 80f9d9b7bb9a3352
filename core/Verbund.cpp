#include "Verbund.h"

namespace gw {

namespace {

// Repeats the call while it cannot be kept and the operator chooses Retry.
template <typename Aufruf>
Verbundantwort gesichert(Verbund& verbund, Bediener& bediener, const char* folge, Aufruf aufruf) {
    for (;;) {
        const Verbundantwort a = aufruf();
        if (a != Verbundantwort::Ungesichert)
            return a;
        // As a failed protocol write.
        const Verbund::Schreibfehler f = verbund.LetzterSchreibfehler();
        if (bediener.melden(SchwererFehler("Der Platz kann nicht in die Warteschlange der gemeinsamen Kontrolle "
                                           "gespeichert werden",
                                           f.datei, f.fehler, folge)) != Antwort::Wiederholen)
            return a;
    }
}

} // namespace

Entscheidung VerbundEinbeziehen(Entscheidung e, std::string_view nummer, const Kontrolle& k,
                                Verbund& verbund, Bediener& bediener) {
    if (k.Musterkartenmodus)
        return e;
    if (e.urteil == Urteil::Ausgetragen) {
        const auto a = gesichert(verbund, bediener, "Die Karte wird nicht ausgetragen.",
                                 [&] { return verbund.PlatzFreigeben(e.platz, nummer); });
        return a == Verbundantwort::Ungesichert ? AuswertungFehlgeschlagen(e, k) : e;
    }
    if (e.urteil != Urteil::Gueltig)
        return e;
    const auto a = gesichert(verbund, bediener, "Die Karte wird nicht eingelassen.",
                             [&] { return verbund.PlatzBeanspruchen(e.platz, nummer); });
    if (a == Verbundantwort::Ungesichert)
        return AuswertungFehlgeschlagen(e, k);
    if (a != Verbundantwort::Besetzt)
        return e;

    // Held at another door: as a second scan here. The seat byte stays as it
    // is (not in at this station), so the card is asked about again next time.
    return ZweiterScan(e, k);
}

void VerbundAlleFreigeben(Verbund& verbund, Bediener& bediener) {
    gesichert(verbund, bediener, "Die anderen Eingänge halten die Plätze dieser Station weiter für belegt.",
              [&] { return verbund.AlleFreigeben(); });
}

} // namespace gw
