#pragma once
// What a station of a shared check has yet to tell the server, kept in a file
// next to its protocol: the scan log of every scan, and the claims and
// releases of seats decided while the server was out of reach. The records
// are sent in the order they were made; a record is on the disk before the
// verdict it belongs to is shown, so a station that is killed or loses power
// sends it at its next start.
//
// Layout: a header of 96 bytes ("GWWarteschlange2", the offset of the first
// record not yet sent as 64-bit little-endian, the check's 64-digit
// identifier, the queue's own random number), then records of a 32-bit
// length, a CRC-32 of the content and the content. A file of the first
// layout (88 bytes of header, without the number) is read as well and begun
// anew in the second once everything in it has been sent.
//
// A record that fails its check (a record cut short by a crash, a damaged
// byte) costs only itself: the records behind it are found again and sent.
// Before anything is cut, the file is kept aside; what was skipped is told
// (Befund). The file is read in bounded pieces and only the records about to
// be sent are held in memory; a file larger than any queue can grow is put
// aside unread.
//
// Not thread-safe: the owner serialises calls.

#include "protocol/Protokoll.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <system_error>
#include <vector>

namespace gw::verbund {

enum class Vorgangsart : std::uint8_t {
    Anspruch = 1,      // a seat admitted
    Freigabe = 2,      // a seat taken out
    Scan = 3,          // one line of the shared scan log
    AlleFreigeben = 4, // every seat of the station freed (after a break)
};

// A seat record is either decided offline (to be sent), or decided by the
// server (online), kept until the server has confirmed it as durable: a
// claim commits without waiting for the server's disk, and one lost in a
// crash of the server is sent again.
struct Vorgang {
    Vorgangsart art = Vorgangsart::Scan;
    std::int64_t kennung = 0; // random; names the record on the server, so a record sent twice counts once
    std::int64_t zeit = 0;    // microseconds since 1970-01-01 00:00 UTC
    std::int32_t platz = -1;
    std::int16_t modus = 0;
    bool offline = false; // decided while the server was out of reach
    std::string station;
    std::string nummer; // the scanned text
    std::string urteil; // the verdict text (scan log only)
    // Online seat records: which of the background's connections the server
    // was reached under (not in the file; 0 once read back: unknown).
    std::uint64_t generation = 0;

    bool operator==(const Vorgang&) const = default;
};

class Warteschlange {
public:
    // Its file calls go through `datei` (the protocol's; tests put faults in there).
    explicit Warteschlange(Dateischicht& datei = SystemDateischicht()) : datei_(datei) {}
    ~Warteschlange();
    Warteschlange(const Warteschlange&) = delete;
    Warteschlange& operator=(const Warteschlange&) = delete;

    // Opens or creates the queue of the check `kennung` and locks it against
    // other processes (a locked file fails with EWOULDBLOCK). Only a regular
    // file is opened, never through a symbolic link (ELOOP). A file of another
    // check, one that is no queue at all or one too large to be one is put
    // aside under its name + "." + the other check's first 16 digits (or
    // "beschaedigt", or "zu-gross"; never over an existing file) and a new one
    // begins.
    std::error_code Oeffnen(const std::string& pfad, const std::string& kennung);
    bool offen() const { return fd_ >= 0; }

    // What Oeffnen found that the operator is to hear of.
    struct Befund {
        std::int64_t uebersprungen = 0; // bytes that failed their check, skipped
        std::string kopie;              // the file as it was found, kept before anything was cut
        std::string beiseite;           // a file that was not this check's queue, put aside
        std::string grund;              // why it was put aside
    };
    const Befund& befund() const { return befund_; }

    // The queue's own random number, made with the file: the same after a
    // restart, another for every other file.
    std::uint64_t Sitzung() const { return sitzung_; }

    // Appends one record; with `sichern` it is on the disk when the call
    // returns. On a failure nothing of it stays in the file. A queue that
    // would grow beyond GroessteDatei takes nothing more (EFBIG).
    std::error_code Anhaengen(const Vorgang& vorgang, bool sichern);

    // How many records have not been sent yet.
    std::size_t Anzahl() const { return anzahl_; }
    bool Leer() const { return anzahl_ == 0; }
    // How many of them claim or release seats decided offline.
    std::size_t OffeneSitzvorgaenge() const { return sitzvorgaenge_; }
    // How many seat records decided online wait for the server's confirmation.
    std::size_t OffeneBestaetigungen() const { return bestaetigungen_; }

    // The oldest records not yet sent, at most `hoechstens`; fewer when more
    // would not fit the memory kept for them. Empty only when none is left.
    std::error_code Vorne(std::size_t hoechstens, std::vector<Vorgang>& vorgaenge);

    // The first `anzahl` records have reached the server (at most as many as
    // Vorne gave). With `sichern` the mark is on the disk before the call
    // returns: after seat records, so that a restart does not send them
    // again behind newer decisions.
    std::error_code Erledigt(std::size_t anzahl, bool sichern);

    // Largest file kept once everything has been sent; beyond it the file is
    // cut back to its header.
    static constexpr std::int64_t Kuerzungsgrenze = 64 * 1024;
    // No queue grows larger: a day of scans at ten doors' pace is a few
    // megabytes.
    static constexpr std::int64_t GroessteDatei = std::int64_t{256} * 1024 * 1024;
    // Records held in memory for sending, and their bytes at most.
    static constexpr std::size_t FensterSaetze = 1000;
    static constexpr std::size_t FensterBytes = 1024 * 1024;

private:
    std::error_code oeffnenVersuchen(const std::string& pfad, const std::string& kennung, bool& beiseiteGelegt);
    std::error_code neuBeginnen(const std::string& kennung);
    std::error_code durchsehen(const std::string& pfad, std::int64_t groesse);
    std::error_code erledigtSchreiben(std::int64_t offset, bool sichern);
    void merken(const Vorgang& vorgang, std::int64_t ende);
    void zaehlen(const Vorgang& vorgang, int schritt);

    struct Eintrag {
        Vorgang vorgang;
        std::int64_t ende; // where the record ends in the file
    };

    Dateischicht& datei_;
    int fd_ = -1;
    std::string kennung_;
    std::int64_t kopf_ = 0;     // the header's size: where records begin
    std::int64_t ende_ = 0;     // where the next record goes
    std::int64_t gelesen_ = 0;  // where the records held in fenster_ end in the file
    std::uint64_t sitzung_ = 0;
    std::size_t anzahl_ = 0;
    std::size_t sitzvorgaenge_ = 0;
    std::size_t bestaetigungen_ = 0;
    std::deque<Eintrag> fenster_; // the oldest records not yet sent
    std::size_t fensterBytes_ = 0;
    Befund befund_;
};

} // namespace gw::verbund
