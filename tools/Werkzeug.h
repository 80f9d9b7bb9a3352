#pragma once
// gatewardensoft-tool: a command-line companion that produces test numbers
// and event files and shows what the station reads from a file.
//
// Every subcommand is one line in Befehle.def and one file Befehl<Name>.cpp
// that defines its function; the table, the usage text and the argument-count
// check come from that line.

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

// Loads an event file as the station does. On failure the station's own
// message (or, where the station has none, a line of the tool's) is on the
// error stream.
std::optional<Veranstaltung> VeranstaltungLadenFuerWerkzeug(const std::string& pfad, std::ostream& fehler);

} // namespace gw::werkzeug
