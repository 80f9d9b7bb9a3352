/*
 * Gives the protocol's own failures an error category, so they travel in std::error_code beside
 * errno values, and sorts out the system failures that mean the file may not be written here.
 */
#include "Protokoll.h"

namespace gw {

namespace {

class Kategorie final : public std::error_category {
public:
    const char* name() const noexcept override { return "Gatewardensoft-Protokoll"; }
    std::string message(int nummer) const override {
        switch (static_cast<Protokollfehler>(nummer)) {
        case Protokollfehler::FalscheKennnummer:
            return "Falsche Kennnummer";
        case Protokollfehler::FalscheVersion:
            return "Falsche Gatewardensoft-Version";
        case Protokollfehler::DateiFehlt:
            return "File does not exist";
        case Protokollfehler::FalscherIndex:
            return "Falscher Index";
        }
        // A number outside the enum still gets a text.
        return std::string("Fehler ") + std::to_string(nummer);
    }
};

} // namespace

const std::error_category& Protokollkategorie() {
    // A function-local static gives one instance, so comparing categories by address holds.
    static const Kategorie kategorie;
    return kategorie;
}

std::error_code make_error_code(Protokollfehler fehler) {
    return {static_cast<int>(fehler), Protokollkategorie()};
}

// Each std::errc comparison goes through error conditions, so system codes for EACCES, EPERM and
// EROFS match. A Protokollfehler never does.
bool ZugriffVerweigert(std::error_code fehler) {
    return fehler == std::errc::permission_denied || fehler == std::errc::operation_not_permitted ||
           fehler == std::errc::read_only_file_system;
}

} // namespace gw
