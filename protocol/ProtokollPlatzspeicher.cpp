#include "Protokoll.h"

#include "Protokolllayout.h"

#include <array>
#include <cerrno>

namespace gw {

using namespace protokoll;

namespace {

// Written and on the disk, or the system's text for what failed.
std::optional<std::string> schreibenUndSichern(Dateischicht& datei, int fd, std::span<const std::byte> daten,
                                               std::int64_t offset) {
    std::error_code fehler = datei.schreiben(fd, daten, offset);
    if (!fehler)
        fehler = datei.sichern(fd);
    if (fehler)
        return fehler.message();
    return std::nullopt;
}

} // namespace

std::optional<std::string> ProtokollPlatzspeicher::ZaehlerSchreiben(const Kontrolle& k) {
    std::array<std::byte, 2> daten{};
    Int16Setzen(daten.data(), k.AnzahlGueltig);
    return schreibenUndSichern(datei_, k.ProtokollDateinummer, daten, PosGueltig - 1);
}

std::optional<std::string> ProtokollPlatzspeicher::PlatzSchreiben(const Veranstaltung& v, const Kontrolle& k,
                                                                  std::int32_t platz) {
    const auto plaetze = PosPlaetze(v);
    if (!plaetze)
        return std::error_code(EOVERFLOW, std::system_category()).message();
    if (platz < 0 || static_cast<std::size_t>(platz) >= k.Platzstatus.size())
        return std::error_code(EINVAL, std::system_category()).message();
    const std::array<std::byte, 1> daten{static_cast<std::byte>(k.Platzstatus[static_cast<std::size_t>(platz)])};
    return schreibenUndSichern(datei_, k.ProtokollDateinummer, daten, std::int64_t{*plaetze} + platz - 1);
}

} // namespace gw
