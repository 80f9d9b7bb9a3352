#pragma once
// The report's files: the name "Speichern unter" proposes, what it writes,
// and the writing itself.

#include <string>
#include <string_view>
#include <system_error>

namespace gw {

// The formats of the save dialog, numbered as its filters.
enum class Berichtformat { Rtf = 1, Text = 2, Tabelle = 3 };

// The name proposed for the report of a check, without extension: the
// event's name and the day the check began (YYYY-MM-DD; none while it has
// no start), as a safe file name. Characters that end or split a path or
// that other systems refuse ('/', '\\', ':', '*', '?', '"', '<', '>', '|') become
// '-', control characters a blank; blanks run together, and dots and blanks
// at either end go (a leading dot would hide the file). At most 150 bytes of the
// event's name are kept, cut between characters; "Bericht" stands in for a
// name that leaves nothing.
std::string BerichtDateiname(std::string_view veranstaltung, double beginn);

// Text as the RTF and plain-text files hold it: Windows-1252 (characters it
// cannot hold become '?'), followed by CR LF.
std::string Dateitext(std::string_view utf8);

// Writes the bytes to the file, created or truncated; the system's error on
// failure.
std::error_code DateiSchreiben(const std::string& pfad, std::string_view bytes);

} // namespace gw
