#include "Warteschlange.h"

#include "protocol/Protokoll.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <span>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace gw::verbund {

namespace {

constexpr std::string_view Magie = "GWWarteschlange1";
constexpr std::int64_t PosErledigt = 16;
constexpr std::int64_t PosKennung = 24;
constexpr std::int64_t Kopfgroesse = 88;
constexpr std::size_t KennungLaenge = 64;
constexpr std::uint32_t GroessterInhalt = 64 * 1024;

std::error_code systemfehler(int nummer = errno) {
    return {nummer, std::system_category()};
}

void zahlAnhaengen(std::string& ziel, std::uint64_t wert, int breite) {
    for (int i = 0; i < breite; ++i)
        ziel.push_back(static_cast<char>((wert >> (8 * i)) & 0xFF));
}

std::uint64_t zahlLesen(const char* daten, int breite) {
    std::uint64_t wert = 0;
    for (int i = 0; i < breite; ++i)
        wert |= std::uint64_t{static_cast<unsigned char>(daten[i])} << (8 * i);
    return wert;
}

void textAnhaengen(std::string& ziel, const std::string& text) {
    zahlAnhaengen(ziel, text.size(), 4);
    ziel += text;
}

std::string inhalt(const Vorgang& v) {
    std::string s;
    s.push_back(static_cast<char>(v.art));
    zahlAnhaengen(s, static_cast<std::uint64_t>(v.kennung), 8);
    zahlAnhaengen(s, static_cast<std::uint64_t>(v.zeit), 8);
    zahlAnhaengen(s, static_cast<std::uint32_t>(v.platz), 4);
    zahlAnhaengen(s, static_cast<std::uint16_t>(v.modus), 2);
    s.push_back(v.offline ? 1 : 0);
    textAnhaengen(s, v.station);
    textAnhaengen(s, v.nummer);
    textAnhaengen(s, v.urteil);
    return s;
}

// Reads fields in order; any read past the end makes the whole record bad.
class Leser {
public:
    explicit Leser(std::string_view daten) : daten_(daten) {}
    std::uint64_t zahl(int breite) {
        if (!gut_ || daten_.size() - pos_ < static_cast<std::size_t>(breite)) {
            gut_ = false;
            return 0;
        }
        const std::uint64_t w = zahlLesen(daten_.data() + pos_, breite);
        pos_ += static_cast<std::size_t>(breite);
        return w;
    }
    std::string text() {
        const std::size_t laenge = zahl(4);
        if (!gut_ || daten_.size() - pos_ < laenge) {
            gut_ = false;
            return {};
        }
        std::string t(daten_.substr(pos_, laenge));
        pos_ += laenge;
        return t;
    }
    bool fertig() const { return gut_ && pos_ == daten_.size(); }

private:
    std::string_view daten_;
    std::size_t pos_ = 0;
    bool gut_ = true;
};

std::optional<Vorgang> vorgangLesen(std::string_view daten) {
    Leser l(daten);
    Vorgang v;
    const auto art = l.zahl(1);
    v.kennung = static_cast<std::int64_t>(l.zahl(8));
    v.zeit = static_cast<std::int64_t>(l.zahl(8));
    v.platz = static_cast<std::int32_t>(static_cast<std::uint32_t>(l.zahl(4)));
    v.modus = static_cast<std::int16_t>(static_cast<std::uint16_t>(l.zahl(2)));
    v.offline = l.zahl(1) != 0;
    v.station = l.text();
    v.nummer = l.text();
    v.urteil = l.text();
    if (!l.fertig() || art < 1 || art > 4)
        return std::nullopt;
    v.art = static_cast<Vorgangsart>(art);
    return v;
}

std::uint32_t pruefsumme(std::string_view daten) {
    return static_cast<std::uint32_t>(::crc32(::crc32(0L, Z_NULL, 0),
                                              reinterpret_cast<const Bytef*>(daten.data()),
                                              static_cast<uInt>(daten.size())));
}

// The file calls of the protocol, with their retries after a signal.
std::error_code allesSchreiben(Dateischicht& datei, int fd, std::string_view daten, std::int64_t offset) {
    return datei.schreiben(fd, std::as_bytes(std::span(daten)), offset);
}

// Up to `laenge` bytes; fewer at the end of the file.
std::error_code allesLesen(Dateischicht& datei, int fd, std::string& ziel, std::int64_t offset,
                           std::size_t laenge) {
    ziel.resize(laenge);
    std::size_t gelesen = 0;
    const auto f = datei.lesen(fd, std::as_writable_bytes(std::span(ziel)), offset, gelesen);
    ziel.resize(gelesen);
    return f;
}

bool istSitzvorgang(const Vorgang& v) {
    return v.art != Vorgangsart::Scan;
}

} // namespace

Warteschlange::~Warteschlange() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::error_code Warteschlange::Oeffnen(const std::string& pfad, const std::string& kennung) {
    if (fd_ >= 0)
        return systemfehler(EBUSY);
    if (kennung.size() != KennungLaenge)
        return systemfehler(EINVAL);
    for (int versuch = 0; versuch < 2; ++versuch) {
        fd_ = ::open(pfad.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0)
            return systemfehler();
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            const auto f = systemfehler();
            ::close(fd_);
            fd_ = -1;
            return f;
        }
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            const auto f = systemfehler();
            ::close(fd_);
            fd_ = -1;
            return f;
        }
        if (st.st_size == 0)
            return neuBeginnen(kennung);

        std::string kopf;
        if (const auto f = allesLesen(datei_, fd_, kopf, 0, Kopfgroesse)) {
            ::close(fd_);
            fd_ = -1;
            return f;
        }
        const bool unsere =
            kopf.size() == Kopfgroesse && std::string_view(kopf).substr(0, Magie.size()) == Magie;
        const std::string andere = unsere ? kopf.substr(PosKennung, KennungLaenge) : std::string();
        if (unsere && andere == kennung) {
            std::int64_t erledigt = static_cast<std::int64_t>(zahlLesen(kopf.data() + PosErledigt, 8));
            // A mark outside the file is sent again from the start: the server takes each record once.
            if (erledigt < Kopfgroesse || erledigt > st.st_size)
                erledigt = Kopfgroesse;
            ende_ = erledigt;
            return einlesen(st.st_size);
        }
        // Not this check's queue: put aside, never overwritten.
        const std::string beiseite =
            pfad + "." + (unsere ? andere.substr(0, 16) : std::string("beschaedigt"));
        ::close(fd_);
        fd_ = -1;
        if (::rename(pfad.c_str(), beiseite.c_str()) != 0)
            return systemfehler();
    }
    return systemfehler(EIO);
}

std::error_code Warteschlange::neuBeginnen(const std::string& kennung) {
    std::string kopf(Magie);
    zahlAnhaengen(kopf, Kopfgroesse, 8);
    kopf += kennung;
    auto f = allesSchreiben(datei_, fd_, kopf, 0);
    if (!f)
        f = datei_.sichern(fd_);
    if (f) {
        ::close(fd_);
        fd_ = -1;
        return f;
    }
    ende_ = Kopfgroesse;
    return {};
}

std::error_code Warteschlange::einlesen(std::int64_t groesse) {
    std::string rest;
    if (const auto f = allesLesen(datei_, fd_, rest, ende_, static_cast<std::size_t>(groesse - ende_)))
        return f;
    std::string_view daten(rest);
    while (daten.size() >= 8) {
        const auto laenge = static_cast<std::uint32_t>(zahlLesen(daten.data(), 4));
        const auto summe = static_cast<std::uint32_t>(zahlLesen(daten.data() + 4, 4));
        if (laenge > GroessterInhalt || daten.size() - 8 < laenge)
            break;
        const std::string_view inhalt = daten.substr(8, laenge);
        const auto v = pruefsumme(inhalt) == summe ? vorgangLesen(inhalt) : std::nullopt;
        if (!v)
            break;
        ende_ += 8 + laenge;
        offen_.push_back(*v);
        enden_.push_back(ende_);
        sitzvorgaenge_ += istSitzvorgang(*v) ? 1 : 0;
        daten.remove_prefix(8 + laenge);
    }
    // A record cut short by a crash: its verdict was never shown.
    if (ende_ < groesse && ::ftruncate(fd_, ende_) != 0)
        return systemfehler();
    return {};
}

std::error_code Warteschlange::Anhaengen(const Vorgang& vorgang, bool sichern) {
    if (fd_ < 0)
        return systemfehler(EBADF);
    const std::string daten = inhalt(vorgang);
    if (daten.size() > GroessterInhalt)
        return systemfehler(EMSGSIZE);
    std::string satz;
    zahlAnhaengen(satz, daten.size(), 4);
    zahlAnhaengen(satz, pruefsumme(daten), 4);
    satz += daten;
    auto f = allesSchreiben(datei_, fd_, satz, ende_);
    if (!f && sichern)
        f = datei_.sichern(fd_);
    if (f) {
        // Nothing half-written may be read back as a record.
        [[maybe_unused]] const int egal = ::ftruncate(fd_, ende_);
        return f;
    }
    ende_ += static_cast<std::int64_t>(satz.size());
    offen_.push_back(vorgang);
    enden_.push_back(ende_);
    sitzvorgaenge_ += istSitzvorgang(vorgang) ? 1 : 0;
    return {};
}

std::error_code Warteschlange::erledigtSchreiben(std::int64_t offset, bool sichern) {
    std::string zahl;
    zahlAnhaengen(zahl, static_cast<std::uint64_t>(offset), 8);
    if (const auto f = allesSchreiben(datei_, fd_, zahl, PosErledigt))
        return f;
    if (sichern)
        return datei_.sichern(fd_);
    return {};
}

std::error_code Warteschlange::Erledigt(std::size_t anzahl, bool sichern) {
    if (fd_ < 0)
        return systemfehler(EBADF);
    if (anzahl == 0)
        return {};
    if (anzahl > offen_.size())
        return systemfehler(EINVAL);
    const std::int64_t bis = enden_[anzahl - 1];
    if (const auto f = erledigtSchreiben(bis, sichern))
        return f;
    for (std::size_t i = 0; i < anzahl; ++i) {
        sitzvorgaenge_ -= istSitzvorgang(offen_.front()) ? 1 : 0;
        offen_.pop_front();
        enden_.pop_front();
    }
    if (offen_.empty() && ende_ > Kuerzungsgrenze) {
        // The mark goes back to the header first and reaches the disk, so that
        // no crash leaves a mark behind the end of a shorter file.
        if (const auto f = erledigtSchreiben(Kopfgroesse, true))
            return f;
        if (::ftruncate(fd_, Kopfgroesse) != 0)
            return systemfehler();
        ende_ = Kopfgroesse;
    }
    return {};
}

} // namespace gw::verbund
