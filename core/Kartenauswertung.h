#pragma once
// The evaluation of one scanned ticket number: the verdict, the change to the
// running check, and the order in which the verdict is shown, sounded and
// written to the open protocol file.
//
// The decision itself is pure (KarteEntscheiden: number and state in, verdict
// row and state change out); KarteAuswerten applies it and talks to the
// window, the sound and the protocol file through the interfaces below.

#include "core/Anzeige.h"
#include "core/Bediener.h"
#include "core/Kontrolle.h"
#include "core/Veranstaltung.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gw {

class Verbund;

// Where a scan is stored while the check runs. KarteAuswerten calls it once
// for each scan that reaches a seat (verdicts 8 to 11), after the verdict has
// been shown and sounded, with the counters and the seat already changed in
// kontrolle. The station's implementation writes the open protocol file; an
// implementation may as well keep the state somewhere else, as long as it
// keeps this contract:
//
// - ScanSpeichern stores the seat's status byte (kontrolle.Platzstatus of
//   platz) and the valid count (kontrolle.AnzahlGueltig) as they stand, and
//   returns only once both are durable: a power cut after the return loses
//   nothing of this scan.
// - The seat goes first. A crash in between leaves the seat stored with the
//   count of the scan before: the card stays in (it cannot be let in twice),
//   and the count, shown to the operator only, is one step behind.
// - On failure it returns the system's text for it, and the change may be
//   stored in part. The call can be repeated with the same kontrolle (Retry
//   of the "Schwerer Fehler!" question): it writes the whole change again.
class Platzspeicher {
public:
    virtual ~Platzspeicher() = default;
    // Empty once the change is on the disk, else the system's text for the failure.
    virtual std::optional<std::string> ScanSpeichern(const Veranstaltung& veranstaltung,
                                                     const Kontrolle& kontrolle, std::int32_t platz) = 0;
};

struct Auswertungsdienste {
    Ergebnisanzeige& anzeige;
    Signalgeber& signale;
    Bediener& bediener;
    Platzspeicher& speicher;
    Verbund* verbund = nullptr; // the check shared with other doors, if one is configured
};

// The rows of the verdict table, in the order they are tested.
enum class Urteil {
    NichtVierzehnstellig, // 1  "Zahl ist nicht 14stellig"
    KeineZahl,            // 2  "Keine Zahl"
    Nullnummer,           // 3  all digits 0
    PruefzifferFalsch,    // 4
    KeineMusterkarte,     // S1 sample-card mode, the two codes differ
    MusterkarteLesbar,    // S2 sample-card mode, the two codes agree
    CodesVerschieden,     // 5
    KeinBlock,            // 6
    FalscherEingang,      // 7
    BereitsGescannt,      // 8
    Gueltig,              // 9
    Ausgetragen,          // 10
    NichtGescannt,        // 11
    Fehler,               // F  any failure while evaluating (overflow, no key, seat outside the event)
};

// What one scan does: the verdict and the state it leaves behind. Fields that
// the scan does not change keep the values of the state it was decided on.
struct Entscheidung {
    Urteil urteil = Urteil::Fehler;
    std::int32_t PlatzA = 0;
    std::int32_t PlatzB = 0;
    std::int16_t AnzahlGueltig = 0;
    std::int16_t AnzahlUngueltig = 0;
    std::int16_t AnzahlMehrfach = 0;
    std::int32_t platz = -1;           // seat index of rows 7 to 11, else -1
    std::int32_t block = -1;           // block of rows 7 to 11, else -1
    std::optional<std::uint8_t> status; // new status byte of the seat (rows 9 and 10)
};

// How a verdict is shown and sounded.
struct Urteilsanzeige {
    std::string haupttext;
    bool fehler = true;
    std::optional<std::string> zusatztext; // empty optional: the additional text is not shown
    bool hervorheben = false;
    std::int16_t signal = SignalUngueltig;
    bool protokollieren = false; // rows 8 to 11 write the protocol
};

// The verdict of one number against the running check; changes nothing.
Entscheidung KarteEntscheiden(std::string_view nummer, const Veranstaltung& veranstaltung, const Kontrolle& kontrolle);

// Row 8 for a card whose seat was found: it is in already. The multiple count
// rises, the valid count and the seat stay as in kontrolle; a multiple count
// at its limit fails the scan (F).
Entscheidung ZweiterScan(Entscheidung entscheidung, const Kontrolle& kontrolle);

// "Schwerer Fehler!" with Retry and Cancel (Retry preselected) when a scan
// cannot be stored: what could not be stored where, the system's text, and
// what that means at the door (empty: nothing more).
Meldung SchwererFehler(const std::string& was, const std::string& datei, const std::string& fehlertext,
                       const std::string& folge = {});

// Failure F: every change of the evaluation is dropped except the decoded
// seats; the invalid count rises but stays at 32767.
Entscheidung AuswertungFehlgeschlagen(Entscheidung entscheidung, const Kontrolle& kontrolle);

// Texts, highlight, sound and protocol write of a decided verdict. In
// sample-card mode no additional text is shown (the window has none there).
Urteilsanzeige UrteilZeigen(const Entscheidung& entscheidung, const Veranstaltung& veranstaltung,
                            const Kontrolle& kontrolle);

// Evaluates one number as scanned (no trimming): decides, updates the
// counters and the seat, shows the verdict, starts its sound, then stores
// the seat and the valid count (rows 8 to 11) through the Platzspeicher,
// asking "Schwerer Fehler!" Retry/Cancel while that fails.
void KarteAuswerten(std::string_view nummer, const Veranstaltung& veranstaltung, Kontrolle& kontrolle,
                    const Auswertungsdienste& dienste);

// Empties the scan log and sets the three counters to 0.
void ZaehlerZuruecksetzen(Kontrolle& kontrolle);

} // namespace gw
