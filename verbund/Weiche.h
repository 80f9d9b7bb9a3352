#pragma once
// A relay between libpq and the server of a connection, so that what the
// server sends is counted before libpq holds it. libpq keeps a whole answer
// in memory (a row of any length, any number of rows), enlarges its buffer
// to whatever length a message claims, and reads on as long as bytes come;
// nothing in its interface bounds that. Once a connection is made, its
// socket's number is given to one end of a socket pair: libpq talks to that,
// and the waits of this program move the bytes between the pair's other end
// and the real socket, at most 64 KiB at a time, and stop an answer beyond
// its bound. The bytes pass unchanged (TLS as well). The relay lives with
// the connection (libpq's instance data, freed when the connection is).

#include "Verbindung.h"

#include <cstddef>

namespace gw::verbund {

enum class Weichenstand {
    Weiter,   // libpq can go on: input for it, or room for its output
    Frist,    // the deadline passed, or the wait was cut short
    Leitung,  // the line broke
    Zuviel,   // the server sent more for one answer than it may
};

// Puts the relay in after the connection is made; false when it cannot (the
// connection then works without it).
bool WeicheEinbauen(PGconn* c);

// A new answer begins: its count starts at 0.
void NeueAntwort(PGconn* c);

// Waits until libpq can go on, moving bytes meanwhile; at most
// `hoechstens` bytes from the server per answer. Without a relay: a plain
// wait on the socket for reading (and writing, with `schreiben`).
Weichenstand WeicheWarten(PGconn* c, bool schreiben, const Frist& frist, std::size_t hoechstens);

} // namespace gw::verbund
