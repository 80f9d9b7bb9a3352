/*
 * Tells whether an event or a chosen performance falls on today's calendar day, and builds the
 * Yes/No/Cancel questions asked when it does not. Two days are compared by converting both values
 * with TageZuDatum and matching day, month and year. Performance dates come from AuffuehrungDatum
 * through a guard that yields day 0 for a missing entry.
 */
#include "core/Heutepruefung.h"

#include "core/Datum.h"

namespace gw {

namespace {

// An index beyond the stored dates gives 0, the zero day 1899-12-30, instead of reading past the
// vector.
double datum(const Veranstaltung& v, std::size_t p) { return p < v.AuffuehrungDatum.size() ? v.AuffuehrungDatum[p] : 0; }

// A negative performance count is treated as none, so the loops below do not run.
std::size_t anzahl(const Veranstaltung& v) {
    return v.AnzahlAuffuehrungen > 0 ? static_cast<std::size_t>(v.AnzahlAuffuehrungen) : 0;
}

Meldung frage(std::string text, const Veranstaltung& v) {
    Meldung m;
    m.text = std::move(text);
    m.titel = v.Name;
    m.knoepfe = Knoepfe::JaNeinAbbrechen;
    m.symbol = Symbol::Kritisch;
    // With No preselected, accepting the default does not go on with the check.
    m.vorauswahl = Antwort::Nein;
    return m;
}

constexpr const char* Nachfrage = "\r\n\r\nWollen Sie wirklich Karten für diese Veranstaltung prüfen?";

} // namespace

bool AmSelbenTag(double a, double b) {
    const Zeitpunkt x = TageZuDatum(a);
    const Zeitpunkt y = TageZuDatum(b);
    return x.tag == y.tag && x.monat == y.monat && x.jahr == y.jahr;
}

bool HeuteEineAuffuehrung(const Veranstaltung& v, double heute) {
    for (std::size_t p = 0; p < anzahl(v); ++p)
        if (AmSelbenTag(datum(v, p), heute))
            return true;
    return false;
}

int VorausgewaehlteAuffuehrung(const Veranstaltung& v, double heute) {
    int zeile = 0;
    // Later matches overwrite earlier ones, so with performances at 14:00 and 20:00 today, the
    // 20:00 row is chosen.
    for (std::size_t p = 0; p < anzahl(v); ++p)
        if (AmSelbenTag(datum(v, p), heute))
            zeile = static_cast<int>(p);
    return zeile;
}

Meldung VeranstaltungNichtHeuteFrage(const Veranstaltung& v, double heute, const Datumsformat& format) {
    // Only exactly one performance names its own date; zero or several performances name today's
    // date instead.
    if (v.AnzahlAuffuehrungen == 1)
        return frage("Die ausgewählte Veranstaltung '" + v.Name + "' findet nicht heute statt, sondern am " +
                         format.LangesDatum(datum(v, 0)) + "!" + Nachfrage,
                     v);
    return frage("Keine der Aufführungen der ausgewählten Veranstaltung '" + v.Name + "' findet heute (" +
                     format.KurzesDatum(heute) + ") statt!" + Nachfrage,
                 v);
}

Meldung AuffuehrungNichtHeuteFrage(const Veranstaltung& v, std::int16_t p, double heute, const Datumsformat& format) {
    // A negative index falls back to day 0, like a missing date.
    const double tag = p >= 0 ? datum(v, static_cast<std::size_t>(p)) : 0;
    return frage("Die ausgewählte Aufführung (" + format.LangesDatum(tag) + ") findet nicht heute statt (" +
                     format.LangesDatum(heute) + ")!\r\n\r\nWollen Sie wirklich Karten für die Aufführung am " +
                     format.KurzesDatum(tag) + " prüfen?",
                 v);
}

} // namespace gw
