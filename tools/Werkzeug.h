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
inline constexpr int ExitFehler = 1;
inline constexpr int ExitBenutzung = 2;

struct Aufruf {
    std::vector<std::string> argumente; // the words after the subcommand's name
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

// Writes the usage text to the error stream and returns ExitBenutzung.
int Benutzungsfehler(std::ostream& fehler);

// A whole number given on the command line, within its bounds.
std::optional<std::int64_t> ZahlArgument(std::string_view text, std::int64_t von, std::int64_t bis);

// CR LF line ends of the station's texts as plain LF for the console.
std::string FuerKonsole(std::string text);

// The station's operator at the console: its messages go to the error stream.
// Nobody is there to answer, so an OK box is acknowledged and every other
// question (Retry/Cancel) is cancelled.
class Konsolenbediener final : public Bediener {
public:
    explicit Konsolenbediener(std::ostream& fehler) : fehler_(fehler) {}
    Antwort melden(const Meldung& meldung) override;
    void piepen() override { gepiept = true; }
    void oeffnen(const std::string&) override {} // the message names the address already

    bool gemeldet = false;
    bool gepiept = false;

private:
    std::ostream& fehler_;
};

// Loads an event file as the station does. On failure the station's own
// message (or, where the station has none, a line of the tool's) is on the
// error stream.
std::optional<Veranstaltung> VeranstaltungLadenFuerWerkzeug(const std::string& pfad, std::ostream& fehler);

} // namespace gw::werkzeug
