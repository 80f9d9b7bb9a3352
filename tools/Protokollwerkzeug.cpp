/*
 * Sets up the check of one performance for the tool's commands and reads back that performance's
 * protocol. PruefungVorbereiten parses the performance, loads the event, sizes the Kontrolle
 * arrays from it and derives the protocol path. PruefungNachlesen adds a read through
 * ProtokollLesenFuerWerkzeug and then locks the file. Results travel as a Schritt: an empty wert
 * carries its exit code in ende, and the message has already been written.
 */
#include "Protokollwerkzeug.h"

#include "protocol/Lesefehlergrund.h"
#include "protocol/Protokoll.h"

#include <limits>
#include <sys/stat.h>

namespace gw::werkzeug {

Schritt<Pruefung> PruefungVorbereiten(const Aufruf& aufruf, const std::string& datei,
                                      const std::string& auffuehrung) {
    // Capped at int16's maximum because the number is stored in Kontrolle::Auffuehrung as
    // std::int16_t.
    constexpr std::int64_t Hoechstens = std::numeric_limits<std::int16_t>::max();
    const auto p = ZahlArgument(auffuehrung, 0, Hoechstens);
    if (!p)
        return {{}, Benutzungsfehler(aufruf, KeineZahl("Aufführung", auffuehrung, 0, Hoechstens))};
    auto v = VeranstaltungLadenFuerWerkzeug(aufruf, datei);
    // The loader reports its own error; only the exit code is returned here.
    if (!v)
        return {{}, ExitFehler};
    // Performances are counted from 0, so an event with 2 performances rejects "2".
    if (*p >= v->AnzahlAuffuehrungen)
        return {{},
                Benutzungsfehler(aufruf, datei + ": Die Veranstaltung hat keine Aufführung " + auffuehrung +
                                             " (sie hat " + std::to_string(v->AnzahlAuffuehrungen) +
                                             ", gezählt ab 0)")};
    Pruefung pr{std::move(*v), {}};
    pr.k.Auffuehrung = static_cast<std::int16_t>(*p);
    // Arrays sized from the loaded event: every block not admitted and every seat's status 0.
    pr.k.BlockZugelassen.assign(static_cast<std::size_t>(pr.v.blockAnzahl()), false);
    pr.k.Platzstatus.assign(static_cast<std::size_t>(pr.v.platzAnzahl()), 0);
    pr.k.ProtokollPfad = ProtokollPfadBilden(pr.v.Dateipfad, pr.k.Auffuehrung);
    return {std::move(pr), ExitErfolg};
}

bool ProtokollLesenFuerWerkzeug(const Aufruf& aufruf, const Veranstaltung& v, Kontrolle& k) {
    struct stat st {};
    // Records before the read whether the file existed with its owner-write bit clear. A missing
    // file makes stat fail and counts as not locked.
    const bool warGesperrt = ::stat(k.ProtokollPfad.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
    const std::error_code lesefehler = ProtokollLesen(v, k);
    if (!lesefehler)
        return true;
    // On failure the file's state is restored: a file that was read-only is locked again, and any
    // other is only closed.
    if (warGesperrt)
        ProtokollSperren(k);
    else
        ProtokollDateiSchliessen(k);
    // A missing protocol gets its own message, because it means the performance was never checked,
    // not that the file is damaged.
    if (lesefehler == Protokollfehler::DateiFehlt)
        Fehlschlag(aufruf, k.ProtokollPfad + ": Aufführung " + std::to_string(k.Auffuehrung) +
                               " ist noch nicht kontrolliert worden (keine Protokoll-Datei)");
    else
        Fehlschlag(aufruf, k.ProtokollPfad + ": Die Protokoll-Datei kann nicht gelesen werden, " +
                               Lesefehlergrund(lesefehler, k.ProtokollKennung));
    return false;
}

Schritt<Pruefung> PruefungNachlesen(const Aufruf& aufruf, const std::string& datei,
                                    const std::string& auffuehrung) {
    auto pruefung = PruefungVorbereiten(aufruf, datei, auffuehrung);
    if (!pruefung.wert)
        return pruefung;
    if (!ProtokollLesenFuerWerkzeug(aufruf, pruefung.wert->v, pruefung.wert->k))
        return {{}, ExitFehler};
    // Only after a successful read is the protocol set read-only.
    ProtokollSperren(pruefung.wert->k);
    return pruefung;
}

} // namespace gw::werkzeug
