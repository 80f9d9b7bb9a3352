#pragma once
// The report's files: what "Speichern unter" writes, and the writing itself.

#include <string>
#include <string_view>
#include <system_error>

namespace gw {

// The formats of the save dialog, numbered as its filters.
enum class Berichtformat { Rtf = 1, Text = 2, Tabelle = 3 };

// Text as the RTF and plain-text files hold it: Windows-1252 (characters it
// cannot hold become '?'), followed by CR LF.
std::string Dateitext(std::string_view utf8);

// Writes the bytes to the file, created or truncated; the system's error on
// failure.
std::error_code DateiSchreiben(const std::string& pfad, std::string_view bytes);

} // namespace gw
