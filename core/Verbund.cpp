#include "Verbund.h"

namespace gw {

namespace {

// As the failed protocol write: the file, the system's text, and what the
// failure means at the door.
Meldung nichtGesichert(const Verbund::Schreibfehler& f, const char* folge) {
    Meldung m;
    m.text = "Schwerer Fehler!\r\n\r\nDer Platz kann nicht in die Warteschlange der gemeinsamen Kontrolle "
             "gespeichert werden:\r\n";
    m.text += f.datei;
    m.text += "\r\n\r\nError: ";
    m.text += f.fehler;
    m.text += "\r\n\r\n";
    m.text += folge;
    m.text += "\r\n\r\nBeheben Sie den Fehler!";
    m.titel = "Schwerer Fehler!";
    m.knoepfe = Knoepfe::WiederholenAbbrechen;
    m.symbol = Symbol::Kritisch;
    m.vorauswahl = Antwort::Wiederholen;
    return m;
}

// Repeats the call while it cannot be kept and the operator chooses Retry.
template <typename Aufruf>
Verbundantwort gesichert(Verbund& verbund, Bediener& bediener, const char* folge, Aufruf aufruf) {
    for (;;) {
        const Verbundantwort a = aufruf();
        if (a != Verbundantwort::Ungesichert)
            return a;
        if (bediener.melden(nichtGesichert(verbund.LetzterSchreibfehler(), folge)) != Antwort::Wiederholen)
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
