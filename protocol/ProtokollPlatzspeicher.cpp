#include "Protokoll.h"

#include "Protokolllayout.h"

#include <array>
#include <cerrno>

namespace gw {

using namespace protokoll;

std::optional<std::string> ProtokollPlatzspeicher::ScanSpeichern(const Veranstaltung& v, const Kontrolle& k,
                                                                 std::int32_t platz) {
    const auto plaetze = PosPlaetze(v);
    if (!plaetze)
        return std::error_code(EOVERFLOW, std::system_category()).message();
    if (platz < 0 || static_cast<std::size_t>(platz) >= k.Platzstatus.size())
        return std::error_code(EINVAL, std::system_category()).message();
    const int fd = k.ProtokollDateinummer;

    // Seat first: whatever a crash leaves between the two writes, the card
    // that was let in stays in. One flush then takes both to the disk; it is
    // the cost of a scan, which waits for the disk once.
    const std::array<std::byte, 1> sitz{
        static_cast<std::byte>(k.Platzstatus[static_cast<std::size_t>(platz)])};
    std::error_code fehler = datei_.schreiben(fd, sitz, std::int64_t{*plaetze} + platz - 1);
    if (!fehler) {
        std::array<std::byte, 2> zaehler{};
        Int16Setzen(zaehler.data(), k.AnzahlGueltig);
        fehler = datei_.schreiben(fd, zaehler, PosGueltig - 1);
    }
    if (!fehler)
        fehler = datei_.sichern(fd);
    if (fehler)
        return fehler.message();
    return std::nullopt;
}

} // namespace gw
