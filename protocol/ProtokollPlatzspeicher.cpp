#include "Protokoll.h"

#include "Protokolllayout.h"

#include <array>
#include <cerrno>
#include <cstdint>

#include <unistd.h>

namespace gw {

using namespace protokoll;

namespace {

std::optional<std::string> systemtext(int nummer) { return std::error_code(nummer, std::system_category()).message(); }

std::array<std::byte, 2> zaehlerbytes(const Kontrolle& k) {
    std::array<std::byte, 2> zaehler{};
    Int16Setzen(zaehler.data(), k.AnzahlGueltig);
    return zaehler;
}

} // namespace

std::optional<std::string> ProtokollPlatzspeicher::ScanSpeichern(const Veranstaltung& v, const Kontrolle& k,
                                                                 std::int32_t platz) {
    const auto plaetze = PosPlaetze(v);
    if (!plaetze)
        return systemtext(EOVERFLOW);
    if (platz < 0 || platz >= v.platzAnzahl() || static_cast<std::size_t>(platz) >= k.Platzstatus.size())
        return systemtext(EINVAL);
    const bool bekannt = kenntDieDatei(v, k.ProtokollDateinummer, *plaetze);
    // Until this scan is on the disk, nothing is known of it there: a write
    // or flush that fails may have left the old bytes or the new ones.
    bekannt_ = false;
    const std::error_code fehler = bekannt ? platzSpeichern(k, platz, *plaetze) : allesSpeichern(v, k, *plaetze);
    if (fehler)
        return fehler.message();
    return std::nullopt;
}

// The mark in the file's offset says that this speicher wrote the open file
// last. A file opened anew starts at offset 0; one that another speicher
// wrote carries that one's mark, made from its own address. Marks stay
// below 2^30, an offset that every file system allows.
std::int64_t ProtokollPlatzspeicher::marke() const {
    return 1 + static_cast<std::int64_t>((reinterpret_cast<std::uintptr_t>(this) / alignof(ProtokollPlatzspeicher)) %
                                         0x3FFFFFFF);
}

// The open file as this speicher last left it, with the seats where it wrote them.
bool ProtokollPlatzspeicher::kenntDieDatei(const Veranstaltung& v, int fd, std::int32_t posPlaetze) const {
    return bekannt_ && fd == fd_ && posPlaetze == posPlaetze_ &&
           plaetze_.size() == static_cast<std::size_t>(v.platzAnzahl()) && ::lseek(fd, 0, SEEK_CUR) == marke();
}

// Every seat byte from memory, then the count, then the flush: afterwards
// the disk holds what memory holds, whatever was there before.
std::error_code ProtokollPlatzspeicher::allesSpeichern(const Veranstaltung& v, const Kontrolle& k,
                                                       std::int32_t posPlaetze) {
    const int fd = k.ProtokollDateinummer;
    std::vector<std::byte> alle = Platzbytes(v, k);
    if (auto fehler = datei_.schreiben(fd, alle, posPlaetze - 1))
        return fehler;
    if (auto fehler = datei_.schreiben(fd, zaehlerbytes(k), PosGueltig - 1))
        return fehler;
    if (auto fehler = datei_.sichern(fd))
        return fehler;
    plaetze_ = std::move(alle);
    gueltig_ = k.AnzahlGueltig;
    fd_ = fd;
    posPlaetze_ = posPlaetze;
    bekannt_ = ::lseek(fd, marke(), SEEK_SET) == marke();
    return {};
}

// Seat first: whatever a crash leaves between the two writes, the card that
// was let in stays in. One flush then takes both to the disk, the cost of a
// scan that changes something; one that changes nothing there needs none.
std::error_code ProtokollPlatzspeicher::platzSpeichern(const Kontrolle& k, std::int32_t platz,
                                                       std::int32_t posPlaetze) {
    const int fd = k.ProtokollDateinummer;
    const auto s = static_cast<std::size_t>(platz);
    const std::array<std::byte, 1> sitz{static_cast<std::byte>(k.Platzstatus[s])};
    const bool aufDerPlatte = plaetze_[s] == sitz[0] && gueltig_ == k.AnzahlGueltig;
    if (auto fehler = datei_.schreiben(fd, sitz, std::int64_t{posPlaetze} + platz - 1))
        return fehler;
    if (auto fehler = datei_.schreiben(fd, zaehlerbytes(k), PosGueltig - 1))
        return fehler;
    if (!aufDerPlatte) {
        if (auto fehler = datei_.sichern(fd))
            return fehler;
        plaetze_[s] = sitz[0];
        gueltig_ = k.AnzahlGueltig;
    }
    bekannt_ = true;
    return {};
}

} // namespace gw
