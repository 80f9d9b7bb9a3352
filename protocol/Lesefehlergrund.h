#pragma once
// Why a protocol file cannot be read, in the words the station uses to
// finish "Die Kartenkontrolle kann nicht fortgesetzt werden, ".

#include <string>
#include <system_error>

namespace gw {

// What the operator should see to when the protocol may not be written here.
inline constexpr const char* Zugriffshinweis =
    "Stellen Sie sicher, dass Sie für dieses Verzeichnis Schreibrechte haben und niemand anderes die Datei "
    "momentan benutzt.";

// A protocol of a newer program version: the identifier read carries the
// program's name but not this version.
bool NeuereProtokollversion(std::error_code fehler, const std::string& kennung);

// The reason for a failure of ProtokollLesen; kennung is
// Kontrolle.ProtokollKennung as the read left it. CR LF between lines.
std::string Lesefehlergrund(std::error_code fehler, const std::string& kennung);

} // namespace gw
