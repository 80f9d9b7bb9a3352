#pragma once
// gatewardensoft-tool: a command-line companion that produces test numbers
// and event files and shows what the station reads from a file.
//
// Every subcommand is one line in Befehle.def and one file Befehl<Name>.cpp
// that defines its function; the table, the usage text and the argument-count
// check come from that line.

#include "core/Bediener.h"
#include "core/Veranstaltung.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gw::werkzeug {

inline constexpr int ExitErfolg = 0;
inline constexpr int ExitFehler =
    1; // the command could not do its work (a file missing, damaged, unwritable)
inline constexpr int ExitBenutzung = 2; // the call was wrong (a command, an option or an argument)

inline constexpr std::string_view Programm = "gatewardensoft-tool";

struct Aufruf {
    std::string_view befehl;            // the subcommand's name
    std::vector<std::string> argumente; // the words after it
    std::ostream& aus;
    std::ostream& fehler;
};

using Befehlsfunktion = int (*)(const Aufruf&);

struct Befehl {
    std::string_view name;
    std::string_view argumente; // as shown in the usage text
    std::size_t mindestens;     // number of arguments
    std::size_t hoechstens;
    std::string_view zweck;
    Befehlsfunktion ausfuehren;
};

#define GW_BEFEHL(funktion, name, argumente, mindestens, hoechstens, zweck) int funktion(const Aufruf&);
#include "Befehle.def"
#undef GW_BEFEHL

std::span<const Befehl> Befehle();

// Runs the tool with the words after the program name; returns its exit code.
int WerkzeugAusfuehren(const std::vector<std::string>& woerter, std::ostream& aus, std::ostream& fehler);

// Every error of the tool is one line on the error stream, in German like the
// station: "gatewardensoft-tool COMMAND: what was wrong", naming the argument
// or file it was about. The first two return the exit code to end with; a
// note the command goes on after is written the same way.
int Benutzungsfehler(const Aufruf& aufruf, const std::string& was); // ExitBenutzung
int Fehlschlag(const Aufruf& aufruf, const std::string& was);       // ExitFehler
void Hinweisen(const Aufruf& aufruf, const std::string& was);

// A value a step of a command produced, or, when the step failed, the exit
// code its command ends with; the step has written the message then.
template <class T> struct Schritt {
    std::optional<T> wert;
    int ende = ExitFehler;
};

// A whole number given on the command line, within its bounds.
std::optional<std::int64_t> ZahlArgument(std::string_view text, std::int64_t von, std::int64_t bis);
// The message for an argument that is no such number: "Platz „x“ ist keine ganze Zahl von 0 bis 3".
std::string KeineZahl(std::string_view was, std::string_view text, std::int64_t von, std::int64_t bis);

// The station's texts (several lines, CR LF) as one line for the console.
std::string EineZeile(const std::string& text);

// The station's operator at the console: each message is one error line of
// the command, after `bezug` (the file it is about) when one is given.
// Nobody is there to answer, so an OK box is acknowledged and every other
// question (Retry/Cancel) is cancelled.
class Konsolenbediener final : public Bediener {
public:
    explicit Konsolenbediener(const Aufruf& aufruf, std::string bezug = {})
        : aufruf_(aufruf), bezug_(std::move(bezug)) {}
    Antwort melden(const Meldung& meldung) override;
    void piepen() override { gepiept = true; }
    void oeffnen(const std::string&) override {} // the message names the address already

    bool gemeldet = false;
    bool gepiept = false;

private:
    const Aufruf& aufruf_;
    std::string bezug_;
};

// Loads an event file as the station does. On failure one line names the
// file and says what is wrong with it, in the station's words where it has
// them.
std::optional<Veranstaltung> VeranstaltungLadenFuerWerkzeug(const Aufruf& aufruf, const std::string& pfad);

} // namespace gw::werkzeug
