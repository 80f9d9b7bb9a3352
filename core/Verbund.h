#pragma once
// A check shared by the stations at several doors of one hall. The stations
// agree through a server on which seats are in, so that a card admitted at
// one door is not admitted again at another. The scan evaluation asks before
// it admits a card and says when a card has left; everything else of the
// check (block choice, counters, the protocol file) stays with the station.
//
// Without a configured connection there is no Verbund and the station works
// alone.

#include "core/Einstellungen.h"
#include "core/Kartenauswertung.h"
#include "core/Verbundbericht.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gw {

enum class Verbundantwort {
    Erteilt, // the server did it for this station
    Besetzt, // the seat is held by another station (claim), or not by this one (release)
    Offline, // no answer within the bound: decided here alone, kept to be sent later
    // Decided here alone, but what the server is to hear later could not be
    // written to the disk: the scan must not count (Verbund::Schreibfehler says why).
    Ungesichert,
};

class Verbund {
public:
    virtual ~Verbund() = default;
    // Before a card is admitted: takes the seat for this station unless
    // another station holds it. Returns within the configured bound.
    virtual Verbundantwort PlatzBeanspruchen(std::int32_t platz, std::string_view nummer) = 0;
    // After a card has been taken out: frees the seat if this station holds it.
    virtual Verbundantwort PlatzFreigeben(std::int32_t platz, std::string_view nummer) = 0;
    // Every card may come in once more (after a break): the seats this
    // station holds are freed on the server. Returns within the bound.
    virtual Verbundantwort AlleFreigeben() = 0;
    // Every evaluated scan for the shared scan log: the number as scanned,
    // the verdict text shown, the mode (0 entrance, 1 exit). Never waits for
    // the server.
    virtual void ScanMelden(std::string_view nummer, std::string_view urteil, std::int16_t modus) = 0;
    // Visitors inside across every station of the check, as last heard from
    // the server; empty before the first answer.
    virtual std::optional<std::int32_t> BesucherGesamt() const = 0;
    // True while the station decides alone.
    virtual bool Offline() const = 0;

    // Where and why the last claim or release answered Ungesichert could not
    // be kept: the file and the system's text of the failure.
    struct Schreibfehler {
        std::string datei;
        std::string fehler;
    };
    virtual Schreibfehler LetzterSchreibfehler() const = 0;

    // What the operator is to be told since the start or the last call (this
    // station refused by the check, ...), once; empty when there is nothing.
    virtual std::string MeldungAbholen() = 0;
};

// The station's way to its shared checks: starts and ends the one of the
// check that runs at this door, and asks for a report's part.
class Verbunddienst {
public:
    virtual ~Verbunddienst() = default;
    // The shared check of this performance when the settings name a
    // connection, else null. A server out of reach is no failure: the
    // operator is told, and the station decides alone until it answers.
    // The Verbund lives until Beenden.
    virtual Verbund* Starten(const Einstellungen& einstellungen, const Veranstaltung& veranstaltung,
                             const Kontrolle& kontrolle) = 0;
    // The check has ended: the server gets a moment for what it has not heard
    // yet, then the connection closes. The rest is sent at the next start.
    virtual void Beenden() = 0;
    // The stations and conflicts of this performance for its report, when
    // the settings name a connection and the server knows the check as
    // shared; else empty. Waits for the server a few seconds at most.
    virtual std::optional<Verbundbericht> Bericht(const Einstellungen& einstellungen,
                                                  const Veranstaltung& veranstaltung,
                                                  const Kontrolle& kontrolle) = 0;
};

// The shared check's part in one decided scan: a card the station would
// admit whose seat another station holds is answered like a second scan of
// the same card here (row 8, its counter, the seat stays as it is); a card
// taken out frees its seat on the server. Every other verdict passes
// unchanged, and sample cards never reach the server.
//
// A claim or release that can neither reach the server nor be kept for it
// (Ungesichert) is a "Schwerer Fehler!" with Retry and Cancel, asked before
// the verdict is shown; after Cancel the scan fails (F): the card is neither
// let in nor taken out behind the other doors' backs.
Entscheidung VerbundEinbeziehen(Entscheidung entscheidung, std::string_view nummer,
                                const Kontrolle& kontrolle, Verbund& verbund, Bediener& bediener);

// After a break: frees this station's seats on the server, asking Retry and
// Cancel while that can neither reach the server nor be kept for it (after
// Cancel the other doors keep the seats as taken).
void VerbundAlleFreigeben(Verbund& verbund, Bediener& bediener);

} // namespace gw
