#include "Protokoll.h"

#include "Protokolllayout.h"

#include "core/Pfade.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gw {

using namespace protokoll;

namespace {

std::error_code systemfehler(int nummer = errno) { return {nummer, std::system_category()}; }

constexpr mode_t Schreibrechte = S_IWUSR | S_IWGRP | S_IWOTH;

// Opens a protocol file for reading and writing and takes its lock. Another
// process holding the lock makes the open fail with EACCES, as a file that
// others are writing must not be written here.
std::error_code sperrendOeffnen(const std::string& pfad, int flags, int& fd) {
    fd = ::open(pfad.c_str(), O_RDWR | O_CLOEXEC | flags, 0666);
    if (fd < 0)
        return systemfehler();
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        const int nummer = errno == EWOULDBLOCK ? EACCES : errno;
        ::close(fd);
        fd = -1;
        return systemfehler(nummer);
    }
    return {};
}

// The directory entry of a new file survives a power failure only once the
// directory itself is on the disk.
std::error_code ordnerSichern(const std::string& pfad) {
    const auto schnitt = pfad.find_last_of('/');
    const std::string ordner = schnitt == std::string::npos ? "." : schnitt == 0 ? "/" : pfad.substr(0, schnitt);
    const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return systemfehler();
    const int rc = ::fsync(fd);
    const int nummer = errno;
    ::close(fd);
    return rc == 0 ? std::error_code() : systemfehler(nummer);
}

std::error_code rechteAendern(const std::string& pfad, bool schreibbar) {
    struct stat st {};
    if (::stat(pfad.c_str(), &st) != 0)
        return systemfehler();
    const mode_t neu = schreibbar ? (st.st_mode | S_IWUSR) : (st.st_mode & ~Schreibrechte);
    if ((neu & 07777) == (st.st_mode & 07777))
        return {};
    if (::chmod(pfad.c_str(), neu & 07777) != 0)
        return systemfehler();
    return {};
}

bool blockZugelassen(const Kontrolle& k, std::size_t b) { return b < k.BlockZugelassen.size() && k.BlockZugelassen[b]; }

// The block pairs: admitted flag (0 or -1) and first seat of each block.
std::vector<std::byte> blockpaare(const Veranstaltung& v, const Kontrolle& k) {
    std::vector<std::byte> daten(4 * static_cast<std::size_t>(v.blockAnzahl()));
    for (std::size_t b = 0; b < static_cast<std::size_t>(v.blockAnzahl()); ++b) {
        Int16Setzen(&daten[4 * b], blockZugelassen(k, b) ? std::int16_t{-1} : std::int16_t{0});
        Int16Setzen(&daten[4 * b + 2], b < v.BlockErsterPlatz.size() ? v.BlockErsterPlatz[b] : std::int16_t{0});
    }
    return daten;
}

// End time and the three counters, which lie side by side from position 30.
std::vector<std::byte> endeUndZaehler(const Kontrolle& k) {
    std::vector<std::byte> daten(PosBloecke - PosEnde);
    DoubleSetzen(&daten[0], k.Ende);
    Int16Setzen(&daten[PosGueltig - PosEnde], k.AnzahlGueltig);
    Int16Setzen(&daten[PosUngueltig - PosEnde], k.AnzahlUngueltig);
    Int16Setzen(&daten[PosMehrfach - PosEnde], k.AnzahlMehrfach);
    return daten;
}

// The block pairs followed by every seat byte, as they lie from position 44.
std::vector<std::byte> bloeckeUndPlaetze(const Veranstaltung& v, const Kontrolle& k) {
    std::vector<std::byte> daten = blockpaare(v, k);
    const auto plaetze = Platzbytes(v, k);
    daten.insert(daten.end(), plaetze.begin(), plaetze.end());
    return daten;
}

std::vector<std::byte> dateiinhalt(const Veranstaltung& v, const Kontrolle& k) {
    std::vector<std::byte> daten(static_cast<std::size_t>(Dateilaenge(v)));
    for (std::size_t i = 0; i < ProtokollKennungV1.size(); ++i)
        daten[i] = static_cast<std::byte>(ProtokollKennungV1[i]);
    const auto p = static_cast<std::size_t>(k.Auffuehrung);
    Int16Setzen(&daten[PosKennnummer - 1], p < v.AuffuehrungKennnummer.size() ? v.AuffuehrungKennnummer[p] : 0);
    DoubleSetzen(&daten[PosStart - 1], k.Start);
    const auto ende = endeUndZaehler(k);
    std::copy(ende.begin(), ende.end(), daten.begin() + (PosEnde - 1));
    const auto rest = bloeckeUndPlaetze(v, k);
    std::copy(rest.begin(), rest.end(), daten.begin() + (PosBloecke - 1));
    return daten;
}

// An event whose file would reach beyond the highest position cannot have
// a protocol; that is known before anything is created.
std::error_code layoutPruefen(const Veranstaltung& v) {
    if (v.AnzahlBloecke < -1 || v.AnzahlPlaetze < -1)
        return systemfehler(EINVAL);
    if (Dateilaenge(v) > HoechstePosition || !PosPlaetze(v))
        return systemfehler(EOVERFLOW);
    return {};
}

Meldung dateifehler(const char* was, const Kontrolle& k, std::error_code fehler) {
    Meldung m;
    m.text = std::string(was) + "\r\n\r\nDatei: " + k.ProtokollPfad + "\r\n\r\nError: " + fehler.message();
    m.titel = "Dateifehler";
    m.knoepfe = Knoepfe::WiederholenAbbrechen;
    m.symbol = Symbol::Kritisch;
    m.vorauswahl = Antwort::Abbrechen;
    return m;
}

// Reads the file once and hands out its fields by position; a field beyond
// 16-bit positions or beyond the end of the file is a failure.
class Leser {
public:
    std::error_code laden(Dateischicht& datei, int fd, std::int64_t laenge) {
        // Nothing of the file lies beyond the highest position. Only the
        // bytes read are ever looked at, so the buffer is not cleared first.
        const auto groesse = static_cast<std::size_t>(std::min<std::int64_t>(laenge, HoechstePosition));
        daten_ = std::make_unique_for_overwrite<std::byte[]>(groesse);
        return datei.lesen(fd, std::span(daten_.get(), groesse), 0, gelesen_);
    }
    std::error_code feld(std::int32_t pos, std::int32_t breite, const std::byte*& anfang) const {
        if (pos < 1 || pos + breite - 1 > HoechstePosition)
            return systemfehler(EOVERFLOW);
        if (static_cast<std::size_t>(pos - 1 + breite) > gelesen_)
            return systemfehler(ENODATA);
        anfang = daten_.get() + (pos - 1);
        return {};
    }
    // Up to breite bytes from pos, as far as the file holds them: vorhanden
    // of them lie at anfang. When they are not all there, the failure is the
    // one feld() gives for the first missing byte.
    std::error_code bereich(std::int32_t pos, std::size_t breite, const std::byte*& anfang,
                            std::size_t& vorhanden) const {
        anfang = daten_.get();
        vorhanden = 0;
        if (pos < 1)
            return systemfehler(EOVERFLOW);
        const auto vor = static_cast<std::size_t>(pos - 1);
        if (vor < gelesen_) {
            anfang = daten_.get() + vor;
            vorhanden = std::min(breite, gelesen_ - vor);
        }
        if (vorhanden == breite)
            return {};
        const std::int64_t fehlend = std::int64_t{pos} + static_cast<std::int64_t>(vorhanden);
        return systemfehler(fehlend > HoechstePosition ? EOVERFLOW : ENODATA);
    }
    // The first bytes of the file as far as it reaches.
    std::string anfang(std::size_t laenge) const {
        const std::size_t n = std::min(laenge, gelesen_);
        return std::string(reinterpret_cast<const char*>(daten_.get()), n);
    }

private:
    std::unique_ptr<std::byte[]> daten_;
    std::size_t gelesen_ = 0;
};

} // namespace

std::string ProtokollPfadBilden(const std::string& veranstaltungsPfad, std::int16_t auffuehrung) {
    const std::size_t laenge = veranstaltungsPfad.size() > 4 ? veranstaltungsPfad.size() - 4 : 0;
    char nummer[16];
    if (auffuehrung < 0)
        std::snprintf(nummer, sizeof nummer, "-%03d", -static_cast<int>(auffuehrung));
    else
        std::snprintf(nummer, sizeof nummer, "%03d", static_cast<int>(auffuehrung));
    return veranstaltungsPfad.substr(0, laenge) + "." + nummer;
}

void ProtokollDateiSchliessen(Kontrolle& k) {
    if (k.ProtokollDateinummer >= 0)
        ::close(k.ProtokollDateinummer);
    k.ProtokollDateinummer = -1;
}

std::error_code ProtokollSchreiben(const Veranstaltung& v, Kontrolle& k, Dateischicht& datei) {
    // A handle still open on the file would hold the lock against this open.
    ProtokollDateiSchliessen(k);
    if (auto fehler = layoutPruefen(v))
        return fehler;
    // Not truncated on opening: the lock must be held before anything changes.
    if (auto fehler = sperrendOeffnen(k.ProtokollPfad, O_CREAT, k.ProtokollDateinummer))
        return fehler;
    const auto inhalt = dateiinhalt(v, k);
    if (auto fehler = datei.schreiben(k.ProtokollDateinummer, inhalt, 0))
        return fehler;
    if (::ftruncate(k.ProtokollDateinummer, static_cast<off_t>(inhalt.size())) != 0)
        return systemfehler();
    if (auto fehler = datei.sichern(k.ProtokollDateinummer))
        return fehler;
    return ordnerSichern(k.ProtokollPfad);
}

bool ProtokollErstellen(const Veranstaltung& v, Kontrolle& k, Bediener& bediener, const Uhr& uhr,
                        Dateischicht& datei) {
    k.Start = uhr.jetzt();
    for (;;) {
        const std::error_code fehler = ProtokollSchreiben(v, k, datei);
        if (!fehler)
            return true;
        ProtokollDateiSchliessen(k);
        if (bediener.melden(dateifehler("Die Protokoll-Datei kann nicht erstellt werden!", k, fehler)) !=
            Antwort::Wiederholen)
            return false;
    }
}

std::error_code ProtokollLesen(const Veranstaltung& v, Kontrolle& k, Dateischicht& datei) {
    if (v.AnzahlBloecke < -1 || v.AnzahlPlaetze < -1)
        return systemfehler(EINVAL);
    if (!DateiExistiert(k.ProtokollPfad))
        return Protokollfehler::DateiFehlt;
    if (auto fehler = rechteAendern(k.ProtokollPfad, true))
        return fehler;
    ProtokollDateiSchliessen(k);
    if (auto fehler = sperrendOeffnen(k.ProtokollPfad, 0, k.ProtokollDateinummer))
        return fehler;

    Leser leser;
    if (auto fehler = leser.laden(datei, k.ProtokollDateinummer, Dateilaenge(v)))
        return fehler;
    // A file too short to hold the identifier is not a protocol file.
    k.ProtokollKennung = leser.anfang(LaengeKennung);
    if (k.ProtokollKennung != ProtokollKennungV1)
        return Protokollfehler::FalscheVersion;

    const auto p = static_cast<std::size_t>(k.Auffuehrung);
    if (k.Auffuehrung < 0 || p >= v.AuffuehrungKennnummer.size())
        return systemfehler(EINVAL);
    const std::byte* f = nullptr;
    if (auto fehler = leser.feld(PosKennnummer, 2, f))
        return fehler;
    if (Int16Lesen(f) != v.AuffuehrungKennnummer[p])
        return Protokollfehler::FalscheKennnummer;

    if (auto fehler = leser.feld(PosStart, 8, f))
        return fehler;
    k.Start = DoubleLesen(f);
    if (auto fehler = leser.feld(PosEnde, 8, f))
        return fehler;
    k.Ende = DoubleLesen(f);
    if (auto fehler = leser.feld(PosGueltig, 2, f))
        return fehler;
    k.AnzahlGueltig = Int16Lesen(f);
    if (auto fehler = leser.feld(PosUngueltig, 2, f))
        return fehler;
    k.AnzahlUngueltig = Int16Lesen(f);
    if (auto fehler = leser.feld(PosMehrfach, 2, f))
        return fehler;
    k.AnzahlMehrfach = Int16Lesen(f);

    k.BlockZugelassen.resize(static_cast<std::size_t>(v.blockAnzahl()), false);
    for (std::int32_t b = 0; b <= v.AnzahlBloecke; ++b) {
        const auto bi = static_cast<std::size_t>(b);
        if (auto fehler = leser.feld(PosBlockZugelassen(b), 2, f))
            return fehler;
        k.BlockZugelassen[bi] = Int16Lesen(f) != 0;
        if (auto fehler = leser.feld(PosBlockErsterPlatz(b), 2, f))
            return fehler;
        if (bi >= v.BlockErsterPlatz.size() || Int16Lesen(f) != v.BlockErsterPlatz[bi])
            return Protokollfehler::FalscherIndex;
    }

    const auto plaetze = PosPlaetze(v);
    if (!plaetze)
        return systemfehler(EOVERFLOW);
    // The seat bytes in one piece. A file cut off among them still fills
    // the seats it holds before the failure is reported.
    const auto plaetzeAnzahl = static_cast<std::size_t>(v.platzAnzahl());
    k.Platzstatus.resize(plaetzeAnzahl, 0);
    std::size_t vorhanden = 0;
    const std::error_code fehler = leser.bereich(*plaetze, plaetzeAnzahl, f, vorhanden);
    // One copy of the whole run: a byte-wise conversion from std::byte is
    // not turned into a block copy by the compiler, and was most of the read.
    if (vorhanden > 0)
        std::memcpy(k.Platzstatus.data(), f, vorhanden);
    return fehler;
}

bool ProtokollSchliessen(const Veranstaltung& v, Kontrolle& k, Bediener& bediener, const Uhr& uhr,
                         Dateischicht& datei) {
    k.Ende = uhr.jetzt();
    // The steps in order; a failed step is repeated on Retry and the rest follow.
    const auto schritt = [&](int nr) -> std::error_code {
        switch (nr) {
        case 0:
            return datei.schreiben(k.ProtokollDateinummer, endeUndZaehler(k), PosEnde - 1);
        case 1:
            if (!PosPlaetze(v))
                return systemfehler(EOVERFLOW);
            // The seat bytes are written again with the blocks: an admission
            // whose per-scan write the operator had to cancel on a failing
            // medium must not stay missing from the file, or the card would
            // be let in once more when the check resumes.
            return datei.schreiben(k.ProtokollDateinummer, bloeckeUndPlaetze(v, k), PosBloecke - 1);
        case 2:
            return datei.sichern(k.ProtokollDateinummer);
        default:
            ProtokollDateiSchliessen(k);
            return rechteAendern(k.ProtokollPfad, false);
        }
    };
    for (int nr = 0; nr < 4;) {
        const std::error_code fehler = schritt(nr);
        if (!fehler) {
            ++nr;
            continue;
        }
        if (bediener.melden(dateifehler("Die Protokoll-Datei kann nicht geschlossen werden!", k, fehler)) !=
            Antwort::Wiederholen) {
            ProtokollDateiSchliessen(k);
            return false;
        }
    }
    return true;
}

void ProtokollSperren(Kontrolle& k) {
    ProtokollDateiSchliessen(k);
    rechteAendern(k.ProtokollPfad, false);
}

void ProtokollLoeschen(Kontrolle& k) {
    ProtokollDateiSchliessen(k);
    ProtokollEntfernen(k.ProtokollPfad);
}

std::error_code ProtokollEntfernen(const std::string& pfad) {
    // A file whose rights cannot be changed may still be deletable.
    rechteAendern(pfad, true);
    if (::unlink(pfad.c_str()) != 0)
        return systemfehler();
    return {};
}

} // namespace gw
