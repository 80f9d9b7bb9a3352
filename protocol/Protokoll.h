#pragma once
// The protocol file of one performance's check: a header tying it to the
// performance, start and end time, the three counters, one pair per block
// (admitted flag, first seat) and one status byte per seat. Little-endian,
// no padding; positions count from 1 and never pass 32767.
//
// Every open of a protocol file by this program takes an exclusive advisory
// lock (flock) on it; a file locked by another station or process fails to
// open with EACCES, "access denied". Every write that matters for the gate
// reaches the disk before the routine returns.

#include "core/Bediener.h"
#include "core/Datum.h"
#include "core/Kartenauswertung.h"
#include "core/Kontrolle.h"
#include "core/Veranstaltung.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace gw {

inline constexpr std::string_view ProtokollKennungV1 = "GatewardensoftV1.00";

// The failures of ProtokollLesen of its own; everything else comes back as
// the system's error (std::system_category, errno values).
enum class Protokollfehler {
    FalscheKennnummer = 2001,  // "Falsche Kennnummer": another performance
    FalscheVersion = 2002,     // "Falsche Gatewardensoft-Version": not this identifier
    DateiFehlt = 2003,         // "File does not exist"
    FalscherIndex = 2004,      // "Falscher Index": a block's first seat moved
};
const std::error_category& Protokollkategorie();
std::error_code make_error_code(Protokollfehler fehler);

// True when the failure means the file may not be written here: a lock held
// by another process, missing rights, a read-only medium.
bool ZugriffVerweigert(std::error_code fehler);

// The system calls made on an open protocol file. Tests put faults in
// through their own layer; the station uses SystemDateischicht().
class Dateischicht {
public:
    virtual ~Dateischicht() = default;
    // Writes every byte at the offset (counted from 0).
    virtual std::error_code schreiben(int fd, std::span<const std::byte> daten, std::int64_t offset);
    // Reads up to daten.size() bytes at the offset; the count read, short at the end of the file.
    virtual std::error_code lesen(int fd, std::span<std::byte> daten, std::int64_t offset, std::size_t& gelesen);
    // Brings the file's data to the disk (fdatasync).
    virtual std::error_code sichern(int fd);
};
Dateischicht& SystemDateischicht();

// Event path without its last four characters, ".", the performance index
// with at least three digits: Konzert.gwd, 12 -> Konzert.012.
std::string ProtokollPfadBilden(const std::string& veranstaltungsPfad, std::int16_t auffuehrung);

// Opens Kontrolle.ProtokollPfad (created if missing, locked) and writes the
// whole file from memory; the file stays open. No message of its own.
std::error_code ProtokollSchreiben(const Veranstaltung& veranstaltung, Kontrolle& kontrolle,
                                   Dateischicht& datei = SystemDateischicht());

// Kontrolle.Start = now, then ProtokollSchreiben; a failure closes the file
// and asks "Die Protokoll-Datei kann nicht erstellt werden!" Retry/Cancel.
// True on success (the file is open).
bool ProtokollErstellen(const Veranstaltung& veranstaltung, Kontrolle& kontrolle, Bediener& bediener, const Uhr& uhr,
                        Dateischicht& datei = SystemDateischicht());

// Reads the file back into Kontrolle and checks it belongs to the chosen
// performance. Empty on success (the file stays open and locked); else a
// Protokollfehler or the system's error. Fields read before a failure keep
// their new values; the file stays as opened (close it with
// ProtokollDateiSchliessen).
std::error_code ProtokollLesen(const Veranstaltung& veranstaltung, Kontrolle& kontrolle,
                               Dateischicht& datei = SystemDateischicht());

// Writes end time, counters, block pairs and seat bytes, closes the file and makes it
// read-only; "Die Protokoll-Datei kann nicht geschlossen werden!" Retry/Cancel
// on a failure. True on success.
bool ProtokollSchliessen(const Veranstaltung& veranstaltung, Kontrolle& kontrolle, Bediener& bediener, const Uhr& uhr,
                         Dateischicht& datei = SystemDateischicht());

// Closes the open protocol file (and so releases its lock) without writing.
void ProtokollDateiSchliessen(Kontrolle& kontrolle);
// Closes the file and makes it read-only; silent, stops at the first failure.
void ProtokollSperren(Kontrolle& kontrolle);
// Closes the file, makes it writable and deletes it; silent, tries every step.
void ProtokollLoeschen(Kontrolle& kontrolle);
// Makes the protocol file writable and deletes it, so that a new one can be
// made in its place. Empty once the file is gone, else the system's error.
std::error_code ProtokollEntfernen(const std::string& pfad);

// The per-scan update of the file open in Kontrolle.ProtokollDateinummer:
// the seat byte, then the valid count at position 38, then one flush.
//
// A scan that changes no byte on the disk (a card scanned again, a second
// exit) is written all the same but not flushed: the speicher keeps what it
// has brought to the disk of the open file, every seat byte and the count.
// It knows nothing of a file it has not written yet, nor after a failed
// write or flush; its next write there takes every seat byte from memory
// along and flushes, and from then on it knows the disk again. It marks the
// file's offset (unused by every routine here, which address the file by
// position) to tell the open file it knows from one opened anew.
class ProtokollPlatzspeicher : public Platzspeicher {
public:
    ProtokollPlatzspeicher() : datei_(SystemDateischicht()) {}
    explicit ProtokollPlatzspeicher(Dateischicht& datei) : datei_(datei) {}
    std::optional<std::string> ScanSpeichern(const Veranstaltung& veranstaltung, const Kontrolle& kontrolle,
                                             std::int32_t platz) override;

private:
    bool kenntDieDatei(const Veranstaltung& v, int fd, std::int32_t posPlaetze) const;
    std::int64_t marke() const;
    std::error_code allesSpeichern(const Veranstaltung& v, const Kontrolle& k, std::int32_t posPlaetze);
    std::error_code platzSpeichern(const Kontrolle& k, std::int32_t platz, std::int32_t posPlaetze);

    Dateischicht& datei_;
    // What is on the disk of the file open as fd_, as this speicher last
    // flushed it there: the seat bytes from position posPlaetze_ on and the
    // valid count. Holds only while bekannt_.
    bool bekannt_ = false;
    int fd_ = -1;
    std::int32_t posPlaetze_ = 0;
    std::vector<std::byte> plaetze_;
    std::int16_t gueltig_ = 0;
};

} // namespace gw

template <>
struct std::is_error_code_enum<gw::Protokollfehler> : std::true_type {};
