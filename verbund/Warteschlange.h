#pragma once
// What a station of a shared check has yet to tell the server, kept in a file
// next to its protocol: the scan log of every scan, and the claims and
// releases of seats decided while the server was out of reach. The records
// are sent in the order they were made; a record is on the disk before the
// verdict it belongs to is shown, so a station that is killed or loses power
// sends it at its next start.
//
// Layout: a header of 88 bytes ("GWWarteschlange1", the offset of the first
// record not yet sent as 64-bit little-endian, the check's 64-digit
// identifier), then records of a 32-bit length, a CRC-32 of the content and
// the content. A record cut short by a crash fails its check and is dropped
// with everything behind it: its verdict was never shown.
//
// Not thread-safe: the owner serialises calls.

#include "protocol/Protokoll.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <system_error>

namespace gw::verbund {

enum class Vorgangsart : std::uint8_t {
    Anspruch = 1,      // a seat admitted while offline
    Freigabe = 2,      // a seat taken out while offline
    Scan = 3,          // one line of the shared scan log
    AlleFreigeben = 4, // every seat of the station freed (after a break), decided while offline
};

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
    // other processes (a locked file fails with EWOULDBLOCK). A file of
    // another check, or one that is no queue at all, is put aside under its
    // name + "." + the other check's first 16 digits (or "beschaedigt") and a
    // new one begins.
    std::error_code Oeffnen(const std::string& pfad, const std::string& kennung);
    bool offen() const { return fd_ >= 0; }

    // Appends one record; with `sichern` it is on the disk when the call
    // returns. On a failure nothing of it stays in the file.
    std::error_code Anhaengen(const Vorgang& vorgang, bool sichern);

    // The records not yet sent, oldest first.
    const std::deque<Vorgang>& Offen() const { return offen_; }
    // How many of them claim or release seats.
    std::size_t OffeneSitzvorgaenge() const { return sitzvorgaenge_; }

    // The first `anzahl` records have reached the server. With `sichern` the
    // mark is on the disk before the call returns: after seat records, so
    // that a restart does not send them again behind newer decisions.
    std::error_code Erledigt(std::size_t anzahl, bool sichern);

    // Largest file kept once everything has been sent; beyond it the file is
    // cut back to its header.
    static constexpr std::int64_t Kuerzungsgrenze = 64 * 1024;

private:
    std::error_code neuBeginnen(const std::string& kennung);
    std::error_code einlesen(std::int64_t groesse);
    std::error_code erledigtSchreiben(std::int64_t offset, bool sichern);

    Dateischicht& datei_;
    int fd_ = -1;
    std::int64_t ende_ = 0; // where the next record goes
    std::deque<Vorgang> offen_;
    std::deque<std::int64_t> enden_; // end offset of each record in offen_
    std::size_t sitzvorgaenge_ = 0;
};

} // namespace gw::verbund
