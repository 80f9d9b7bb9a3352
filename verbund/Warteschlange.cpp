#include "Warteschlange.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <random>
#include <span>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace gw::verbund {

namespace {

constexpr std::string_view Magie1 = "GWWarteschlange1"; // without the queue's number
constexpr std::string_view Magie2 = "GWWarteschlange2";
constexpr std::int64_t PosErledigt = 16;
constexpr std::int64_t PosKennung = 24;
constexpr std::int64_t PosSitzung = 88;
constexpr std::int64_t Kopf1 = 88;
constexpr std::int64_t Kopf2 = 96;
constexpr std::size_t KennungLaenge = 64;
constexpr std::uint32_t GroessterInhalt = 64 * 1024;
constexpr std::int64_t Satzkopf = 8; // length and CRC-32
// Bytes read from the file at once.
constexpr std::size_t Lesestueck = 1024 * 1024;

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
    std::string_view text() {
        const std::size_t laenge = zahl(4);
        if (!gut_ || daten_.size() - pos_ < laenge) {
            gut_ = false;
            return {};
        }
        const std::string_view t = daten_.substr(pos_, laenge);
        pos_ += laenge;
        return t;
    }
    bool fertig() const { return gut_ && pos_ == daten_.size(); }

private:
    std::string_view daten_;
    std::size_t pos_ = 0;
    bool gut_ = true;
};

// The record in `daten`, if it is one; nothing is copied before its shape is right.
std::optional<Vorgang> vorgangLesen(std::string_view daten) {
    Leser l(daten);
    const auto art = l.zahl(1);
    const auto kennung = l.zahl(8);
    const auto zeit = l.zahl(8);
    const auto platz = l.zahl(4);
    const auto modus = l.zahl(2);
    const auto offline = l.zahl(1);
    const std::string_view station = l.text();
    const std::string_view nummer = l.text();
    const std::string_view urteil = l.text();
    if (!l.fertig() || art < 1 || art > 4)
        return std::nullopt;
    Vorgang v;
    v.art = static_cast<Vorgangsart>(art);
    v.kennung = static_cast<std::int64_t>(kennung);
    v.zeit = static_cast<std::int64_t>(zeit);
    v.platz = static_cast<std::int32_t>(static_cast<std::uint32_t>(platz));
    v.modus = static_cast<std::int16_t>(static_cast<std::uint16_t>(modus));
    v.offline = offline != 0;
    v.station = station;
    v.nummer = nummer;
    v.urteil = urteil;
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

// The records between two offsets of the file, read in pieces; a record that
// fails its check is skipped byte by byte until the next one that passes.
class Satzleser {
public:
    Satzleser(Dateischicht& datei, int fd, std::int64_t von, std::int64_t bis)
        : datei_(datei), fd_(fd), pos_(von), bis_(bis) {}

    // The next intact record and where it ends; false at the end or on a
    // read failure (`fehler`).
    bool naechster(Vorgang& vorgang, std::int64_t& ende, std::error_code& fehler) {
        while (pos_ < bis_) {
            if (!holen(pos_, Satzkopf, fehler))
                break;
            const char* kopf = puffer_.data() + (pos_ - anfang_);
            const auto laenge = static_cast<std::uint32_t>(zahlLesen(kopf, 4));
            const auto summe = static_cast<std::uint32_t>(zahlLesen(kopf + 4, 4));
            if (laenge <= GroessterInhalt && holen(pos_, Satzkopf + laenge, fehler)) {
                const std::string_view daten(puffer_.data() + (pos_ - anfang_) + Satzkopf, laenge);
                auto v = vorgangLesen(daten);
                if (v && pruefsumme(daten) == summe) {
                    vorgang = std::move(*v);
                    pos_ += Satzkopf + laenge;
                    ende = pos_;
                    return true;
                }
            }
            if (fehler)
                return false;
            ++pos_;
            ++uebersprungen_;
        }
        if (fehler)
            return false;
        // Too short to be a record: the tail of one cut short.
        uebersprungen_ += bis_ - pos_;
        pos_ = bis_;
        return false;
    }
    std::int64_t uebersprungen() const { return uebersprungen_; }

private:
    // Bytes [pos, pos + n) in the buffer; false when they reach beyond the end.
    bool holen(std::int64_t pos, std::int64_t n, std::error_code& fehler) {
        if (pos + n > bis_)
            return false;
        if (pos >= anfang_ && pos + n <= anfang_ + static_cast<std::int64_t>(puffer_.size()))
            return true;
        const auto laenge =
            static_cast<std::size_t>(std::min(std::max(n, static_cast<std::int64_t>(Lesestueck)), bis_ - pos));
        anfang_ = pos;
        fehler = allesLesen(datei_, fd_, puffer_, pos, laenge);
        return !fehler && static_cast<std::int64_t>(puffer_.size()) >= n;
    }

    Dateischicht& datei_;
    int fd_;
    std::int64_t pos_, bis_;
    std::string puffer_;
    std::int64_t anfang_ = 0; // the buffer's offset in the file
    std::int64_t uebersprungen_ = 0;
};

// A name beside `pfad` that no file has yet: pfad.zusatz, pfad.zusatz.2, ...
std::string freierName(const std::string& pfad, const std::string& zusatz) {
    std::string name = pfad + "." + zusatz;
    struct stat st {};
    for (int n = 2; ::lstat(name.c_str(), &st) == 0 && n < 1000; ++n)
        name = pfad + "." + zusatz + "." + std::to_string(n);
    return name;
}

// Moves the file away without replacing another.
std::error_code beiseiteLegen(const std::string& pfad, const std::string& zusatz, std::string& ziel) {
    ziel = freierName(pfad, zusatz);
    if (::renameat2(AT_FDCWD, pfad.c_str(), AT_FDCWD, ziel.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    // A file system without that flag: a second name, then the first goes.
    if (errno != EINVAL && errno != ENOSYS)
        return systemfehler();
    if (::link(pfad.c_str(), ziel.c_str()) != 0 || ::unlink(pfad.c_str()) != 0)
        return systemfehler();
    return {};
}

// A copy of the first `groesse` bytes, on the disk when the call returns.
std::error_code kopieren(Dateischicht& datei, int fd, std::int64_t groesse, const std::string& ziel) {
    const int aus = ::open(ziel.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (aus < 0)
        return systemfehler();
    std::string stueck;
    std::error_code f;
    for (std::int64_t pos = 0; pos < groesse && !f; pos += static_cast<std::int64_t>(stueck.size())) {
        f = allesLesen(datei, fd, stueck, pos,
                       static_cast<std::size_t>(std::min<std::int64_t>(Lesestueck, groesse - pos)));
        if (!f && stueck.empty())
            break;
        if (!f)
            f = allesSchreiben(datei, aus, stueck, pos);
    }
    if (!f)
        f = datei.sichern(aus);
    ::close(aus);
    if (f)
        ::unlink(ziel.c_str());
    return f;
}

std::uint64_t zufallszahl() {
    std::random_device zufall;
    return (std::uint64_t{zufall()} << 32) | zufall();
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
    kennung_ = kennung;
    // A file put aside makes room for a new one; more than that is a race.
    for (int versuch = 0; versuch < 3; ++versuch) {
        bool beiseiteGelegt = false;
        const std::error_code f = oeffnenVersuchen(pfad, kennung, beiseiteGelegt);
        if (f || !beiseiteGelegt) {
            if (f && fd_ >= 0) {
                ::close(fd_);
                fd_ = -1;
            }
            return f;
        }
    }
    return systemfehler(EIO);
}

std::error_code Warteschlange::oeffnenVersuchen(const std::string& pfad, const std::string& kennung,
                                                bool& beiseiteGelegt) {
    // Never through a link: a link left there could make the station write anywhere.
    fd_ = ::open(pfad.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0)
        return systemfehler();
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0)
        return systemfehler();
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return systemfehler();
    if (!S_ISREG(st.st_mode))
        return systemfehler(ENOTSUP);
    if (st.st_size == 0)
        return neuBeginnen(kennung);

    std::string kopf;
    if (st.st_size <= GroessteDatei) {
        if (const auto f = allesLesen(datei_, fd_, kopf, 0, Kopf2))
            return f;
    }
    const std::string_view magie = std::string_view(kopf).substr(0, Magie2.size());
    const std::int64_t kopfgroesse = magie == Magie2 ? Kopf2 : magie == Magie1 ? Kopf1 : 0;
    const bool unsere = kopfgroesse > 0 && st.st_size >= kopfgroesse;
    const std::string andere = unsere ? kopf.substr(PosKennung, KennungLaenge) : std::string();
    if (unsere && andere == kennung) {
        kopf_ = kopfgroesse;
        sitzung_ = kopf_ == Kopf2 ? zahlLesen(kopf.data() + PosSitzung, 8) : zufallszahl();
        return durchsehen(pfad, st.st_size);
    }
    // Not this check's queue: put aside, never overwritten.
    befund_.grund = st.st_size > GroessteDatei ? "Sie ist größer, als eine Warteschlange werden kann."
                    : unsere                   ? "Sie gehört zu einer anderen Kontrolle."
                                               : "Sie ist keine Warteschlange der gemeinsamen Kontrolle.";
    const std::string zusatz = st.st_size > GroessteDatei ? std::string("zu-gross")
                               : unsere                   ? andere.substr(0, 16)
                                                          : std::string("beschaedigt");
    ::close(fd_);
    fd_ = -1;
    if (const auto f = beiseiteLegen(pfad, zusatz, befund_.beiseite))
        return f;
    beiseiteGelegt = true;
    return {};
}

std::error_code Warteschlange::neuBeginnen(const std::string& kennung) {
    if (sitzung_ == 0)
        sitzung_ = zufallszahl();
    std::string kopf(Magie2);
    zahlAnhaengen(kopf, Kopf2, 8);
    kopf += kennung;
    zahlAnhaengen(kopf, sitzung_, 8);
    auto f = allesSchreiben(datei_, fd_, kopf, 0);
    if (!f && ::ftruncate(fd_, Kopf2) != 0)
        f = systemfehler();
    if (!f)
        f = datei_.sichern(fd_);
    if (f)
        return f;
    kopf_ = ende_ = gelesen_ = Kopf2;
    return {};
}

// Counts the records not yet sent and keeps the first of them for sending;
// what fails its check is skipped, and the file is kept aside first.
std::error_code Warteschlange::durchsehen(const std::string& pfad, std::int64_t groesse) {
    std::string kopf;
    if (const auto f = allesLesen(datei_, fd_, kopf, PosErledigt, 8))
        return f;
    auto erledigt = kopf.size() == 8 ? static_cast<std::int64_t>(zahlLesen(kopf.data(), 8)) : kopf_;
    // A mark outside the file is sent again from the start: the server takes each record once.
    if (erledigt < kopf_ || erledigt > groesse)
        erledigt = kopf_;
    gelesen_ = erledigt;
    Satzleser leser(datei_, fd_, erledigt, groesse);
    Vorgang v;
    std::int64_t ende = erledigt, letztes = erledigt;
    std::error_code f;
    bool halten = true; // the first records are held; the rest is read when its turn comes
    while (leser.naechster(v, ende, f)) {
        zaehlen(v, 1);
        letztes = ende;
        halten = halten && fenster_.size() < FensterSaetze && fensterBytes_ < FensterBytes;
        if (halten)
            merken(v, ende);
    }
    if (f)
        return f;
    ende_ = groesse;
    if (leser.uebersprungen() > 0) {
        befund_.uebersprungen = leser.uebersprungen();
        // Kept as found; only then is a damaged tail cut, so that new
        // records follow the last intact one.
        const std::string kopie = freierName(pfad, "beschaedigt");
        if (!kopieren(datei_, fd_, groesse, kopie)) {
            befund_.kopie = kopie;
            if (letztes < groesse && ::ftruncate(fd_, letztes) == 0)
                ende_ = letztes;
        }
    }
    // The first layout is begun anew in the second once nothing is left to send.
    if (kopf_ == Kopf1 && anzahl_ == 0) {
        if (::ftruncate(fd_, 0) != 0)
            return systemfehler();
        return neuBeginnen(kennung_);
    }
    return {};
}

void Warteschlange::zaehlen(const Vorgang& v, int schritt) {
    anzahl_ += static_cast<std::size_t>(schritt);
    if (istSitzvorgang(v))
        (v.offline ? sitzvorgaenge_ : bestaetigungen_) += static_cast<std::size_t>(schritt);
}

void Warteschlange::merken(const Vorgang& v, std::int64_t ende) {
    fensterBytes_ += v.station.size() + v.nummer.size() + v.urteil.size() + sizeof(Eintrag);
    fenster_.push_back({v, ende});
    gelesen_ = ende;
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
    if (ende_ + static_cast<std::int64_t>(satz.size()) > GroessteDatei)
        return systemfehler(EFBIG);
    auto f = allesSchreiben(datei_, fd_, satz, ende_);
    if (!f && sichern)
        f = datei_.sichern(fd_);
    if (f) {
        // Nothing half-written may be read back as a record.
        [[maybe_unused]] const int egal = ::ftruncate(fd_, ende_);
        return f;
    }
    const bool alleImFenster = gelesen_ == ende_;
    ende_ += static_cast<std::int64_t>(satz.size());
    zaehlen(vorgang, 1);
    // While every record of the file is held, a new one is held too;
    // otherwise it is read from the file when its turn comes.
    if (alleImFenster && fenster_.size() < FensterSaetze && fensterBytes_ < FensterBytes)
        merken(vorgang, ende_);
    return {};
}

std::error_code Warteschlange::Vorne(std::size_t hoechstens, std::vector<Vorgang>& vorgaenge) {
    vorgaenge.clear();
    if (fd_ < 0)
        return systemfehler(EBADF);
    if (fenster_.size() < hoechstens && gelesen_ < ende_) {
        Satzleser leser(datei_, fd_, gelesen_, ende_);
        Vorgang v;
        std::int64_t ende = 0;
        std::error_code f;
        while (fenster_.size() < hoechstens && fensterBytes_ < FensterBytes && leser.naechster(v, ende, f))
            merken(v, ende);
        if (f)
            return f;
        if (fenster_.empty()) {
            // Nothing intact is left behind.
            gelesen_ = ende_;
            anzahl_ = sitzvorgaenge_ = bestaetigungen_ = 0;
        }
    }
    for (std::size_t i = 0; i < std::min(hoechstens, fenster_.size()); ++i)
        vorgaenge.push_back(fenster_[i].vorgang);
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
    if (anzahl > fenster_.size())
        return systemfehler(EINVAL);
    const std::int64_t bis = fenster_[anzahl - 1].ende;
    if (const auto f = erledigtSchreiben(bis, sichern))
        return f;
    for (std::size_t i = 0; i < anzahl; ++i) {
        const Vorgang& v = fenster_.front().vorgang;
        zaehlen(v, -1);
        fensterBytes_ -= v.station.size() + v.nummer.size() + v.urteil.size() + sizeof(Eintrag);
        fenster_.pop_front();
    }
    if (anzahl_ == 0 && kopf_ == Kopf1) {
        if (::ftruncate(fd_, 0) != 0)
            return systemfehler();
        return neuBeginnen(kennung_);
    }
    if (anzahl_ == 0 && ende_ > Kuerzungsgrenze) {
        // The mark goes back to the header first and reaches the disk, so that
        // no crash leaves a mark behind the end of a shorter file.
        if (const auto f = erledigtSchreiben(kopf_, true))
            return f;
        if (::ftruncate(fd_, kopf_) != 0)
            return systemfehler();
        ende_ = gelesen_ = kopf_;
    }
    return {};
}

} // namespace gw::verbund
