#pragma once
// The connection to the server of a shared check (libpq). Every wait is
// bounded by a deadline, so the station never waits for the server longer
// than it has decided to. Statements take their values as parameters only;
// no text from outside is ever part of the SQL.

#include <chrono>
#include <libpq-fe.h>
#include <poll.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gw::verbund {

using Zeitgeber = std::chrono::steady_clock;

// A deadline, and what may end a wait before it: a descriptor that becomes
// readable when its owner shuts down (-1: none).
struct Frist {
    Zeitgeber::time_point bis;
    int abbruch = -1;
};

inline Frist FristIn(std::chrono::milliseconds dauer, int abbruch = -1) {
    return {Zeitgeber::now() + dauer, abbruch};
}

// Waits until `fd` is ready for `ereignisse` (poll's); false when the
// deadline passed, the wait was ended or failed.
bool Warten(int fd, short ereignisse, const Frist& frist);

struct PgVerbindungSchliessen {
    void operator()(PGconn* c) const { PQfinish(c); }
};
using Verbindung = std::unique_ptr<PGconn, PgVerbindungSchliessen>;

struct PgErgebnisFreigeben {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Ergebnis = std::unique_ptr<PGresult, PgErgebnisFreigeben>;

// Why a connection or a statement failed.
struct Fehler {
    std::string grund;    // for the operator, German
    std::string meldung;  // libpq's or the server's own words
    std::string sqlstate; // the server's error code when it refused a statement
    bool zeitUeberschritten = false;
};

// The failure on one line: the reason, and the words in brackets.
std::string Einzeilig(const Fehler& fehler);
// The failure for a message box: the reason, and the words in a paragraph
// of their own ("Meldung: …").
std::string Meldungstext(const Fehler& fehler);

class Namensdienst;

// Connects within the deadline, host names looked up included (through
// `namen`, else a lookup of its own); the connection is non-blocking
// afterwards and talks UTF-8. The hosts of a string that names several
// (host=a,b) are tried in their order, each address of a name in turn, with
// a share of the time left, until one takes the connection (as
// target_session_attrs asks: a standby is passed by for read-write).
Verbindung Verbinden(const std::string& verbindungstext, const Frist& frist, Fehler& fehler,
                     Namensdienst* namen = nullptr);

// One statement with its values as text parameters (NULL for an empty
// optional). Null on failure. A statement the server refused (`sqlstate` set)
// leaves the connection usable; after a missed deadline or a broken line it
// is to be closed.
Ergebnis Ausfuehren(PGconn* c, const std::string& sql, const std::vector<std::optional<std::string>>& werte,
                    const Frist& frist, Fehler& fehler);
// Statements without parameters, several separated by ';'.
bool Befehle(PGconn* c, const std::string& sql, const Frist& frist, Fehler& fehler);

// The first column of the first row as a number; empty without one.
std::optional<std::int64_t> ErsteZahl(const PGresult* r);

// Why libpq cannot read a connection string ("Die Verbindungsangabe ist
// fehlerhaft.", and its own words); empty when it can.
std::optional<Fehler> AngabeUnlesbar(const std::string& verbindungstext);

// True when the connection string can be read and carries a password
// keyword (the key "password", empty or not, or one inside a postgresql://
// address).
bool EnthaeltPasswort(const std::string& verbindungstext);

// Text that PostgreSQL accepts as it is: valid UTF-8 without NUL bytes;
// anything else becomes U+FFFD.
std::string AlsServertext(std::string_view text);

} // namespace gw::verbund
