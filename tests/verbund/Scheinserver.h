/*
 * Each server opens its listening socket through HoererOeffnen. Scheinserver's constructor then
 * starts a thread in dienen, which accepts one client and runs sitzung until that client leaves.
 * sitzung answers the startup handshake, then reads typed messages. For 'Q' and 'P' it asks the
 * script (Drehbuch) for an Antwort and keeps it, so the later 'D' and 'E' replay it. The
 * destructor shuts both sockets down so the thread's blocking calls return and it can be joined.
 */
#pragma once
// Servers that are none, on TCP ports of 127.0.0.1: one that never answers,
// and a PostgreSQL server that speaks just enough of the wire protocol (no
// TLS, no password; simple and extended queries) to answer every statement
// from a script, however broken or hostile the answer (one connection at a
// time, in a thread of its own).

#include <atomic>
#include <cstdint>
#include <functional>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace gw::test {

// A listening TCP socket on 127.0.0.1, on a port of the system's choice.
inline int HoererOeffnen(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel choose; getsockname reads the chosen port back. If any step fails,
    // port keeps its prior value and the descriptor is still returned.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t laenge = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd, 16) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &laenge) == 0)
        port = ntohs(a.sin_port);
    return fd;
}

// A server that takes connections (the kernel does) and never says a word.
class StummerServer {
public:
    // port_ is declared before fd_, so it is set to 0 first and then overwritten by HoererOeffnen;
    // the other order would reset the port to 0.
    StummerServer() : fd_(HoererOeffnen(port_)) {}
    ~StummerServer() { ::close(fd_); }
    StummerServer(const StummerServer&) = delete;
    StummerServer& operator=(const StummerServer&) = delete;
    std::string verbindung() const { return "host=127.0.0.1 port=" + std::to_string(port_) + " dbname=gw"; }

private:
    int port_ = 0;
    int fd_ = -1;
};

class Scheinserver {
public:
    // One scripted result, sent as text columns.
    struct Antwort {
        std::size_t spalten = 0;                     // 0: a command without rows
        std::vector<std::vector<std::string>> zeilen; // text values
        // Besides: this many rows whose last value has `riesig` bytes, made while sent.
        std::size_t riesigeZeilen = 0;
        std::size_t riesig = 0;
    };
    using Drehbuch = std::function<Antwort(const std::string& sql)>;

    // hoerer_ and port_ are set before the thread starts, so dienen always sees a listening
    // socket.
    explicit Scheinserver(Drehbuch drehbuch) : drehbuch_(std::move(drehbuch)) {
        hoerer_ = HoererOeffnen(port_);
        faden_ = std::thread([this] { dienen(); });
    }
    ~Scheinserver() {
        // ende_ is set first, so that dienen stops looping once accept4 fails on the shut
        // listener. Shutting down the client socket makes its pending recv return 0, which ends
        // sitzung before the join.
        ende_ = true;
        ::shutdown(hoerer_, SHUT_RDWR);
        if (const int k = kunde_.load(); k >= 0)
            ::shutdown(k, SHUT_RDWR);
        faden_.join();
        ::close(hoerer_);
    }
    Scheinserver(const Scheinserver&) = delete;
    Scheinserver& operator=(const Scheinserver&) = delete;

    std::string verbindung() const {
        return "host=127.0.0.1 port=" + std::to_string(port_) + " dbname=gw user=gw sslmode=disable";
    }

private:
    void dienen() {
        while (!ende_) {
            // Only one client is served at a time; further connections wait in the backlog until
            // the current session ends.
            const int k = ::accept4(hoerer_, nullptr, nullptr, SOCK_CLOEXEC);
            if (k < 0)
                return;
            kunde_ = k;
            sitzung(k);
            kunde_ = -1;
            ::close(k);
        }
    }

    // Fills exactly n bytes, or returns false on end of stream or error; n = 0 yields an empty
    // string and true.
    bool lesen(int fd, std::string& ziel, std::size_t n) {
        ziel.resize(n);
        for (std::size_t weg = 0; weg < n;) {
            const ssize_t r = ::recv(fd, ziel.data() + weg, n - weg, 0);
            if (r <= 0)
                return false;
            weg += static_cast<std::size_t>(r);
        }
        return true;
    }
    static bool senden(int fd, const std::string& daten) {
        for (std::size_t weg = 0; weg < daten.size();) {
            // MSG_NOSIGNAL turns a vanished peer into an error return instead of SIGPIPE.
            const ssize_t r = ::send(fd, daten.data() + weg, daten.size() - weg, MSG_NOSIGNAL);
            if (r <= 0)
                return false;
            weg += static_cast<std::size_t>(r);
        }
        return true;
    }
    // Big-endian, as the wire protocol requires.
    static std::string int32(std::uint32_t w) {
        return {static_cast<char>(w >> 24), static_cast<char>(w >> 16), static_cast<char>(w >> 8),
                static_cast<char>(w)};
    }
    static std::string int16(std::uint16_t w) { return {static_cast<char>(w >> 8), static_cast<char>(w)}; }
    // The length counts itself but not the type byte: nachricht('Z', "I") is 'Z', 0,0,0,5, 'I'.
    static std::string nachricht(char typ, const std::string& inhalt) {
        return std::string(1, typ) + int32(static_cast<std::uint32_t>(inhalt.size() + 4)) + inhalt;
    }
    static std::uint32_t zahl(const std::string& d, std::size_t pos) {
        std::uint32_t w = 0;
        for (std::size_t i = 0; i < 4; ++i)
            w = (w << 8) | static_cast<unsigned char>(d[pos + i]);
        return w;
    }

    // Per column: name, table OID 0, attribute 0, type OID 25 (text), size -1, modifier -1, text
    // format.
    static std::string zeilenbeschreibung(const Antwort& a) {
        std::string t = int16(static_cast<std::uint16_t>(a.spalten));
        for (std::size_t i = 0; i < a.spalten; ++i)
            t += "spalte" + std::to_string(i) + '\0' + int32(0) + int16(0) + int32(25) + int16(0xFFFF) +
                 int32(0xFFFFFFFF) + int16(0);
        return nachricht('T', t);
    }
    // The rows and the command's end.
    static bool zeilenSenden(int fd, const Antwort& a) {
        for (const auto& zeile : a.zeilen) {
            std::string d = int16(static_cast<std::uint16_t>(zeile.size()));
            for (const std::string& w : zeile)
                d += int32(static_cast<std::uint32_t>(w.size())) + w;
            if (!senden(fd, nachricht('D', d)))
                return false;
        }
        // The huge value is streamed in 64 KiB pieces, so it is never held whole.
        const std::string stueck(64 * 1024, 'x');
        // The first value huge, the others empty.
        const std::size_t felder = std::max<std::size_t>(a.spalten, 1);
        std::string leer;
        // The felder−1 empty values come first and the huge value last.
        for (std::size_t i = 1; i < felder; ++i)
            leer += int32(0);
        for (std::size_t z = 0; z < a.riesigeZeilen; ++z) {
            // The length covers itself (4), the field count (2), the huge value's length (4), its
            // bytes and the empty fields: spalten 2 and riesig 100 give 4+2+4+100+4 = 114.
            if (!senden(fd, std::string(1, 'D') +
                                int32(static_cast<std::uint32_t>(4 + 2 + 4 + a.riesig + leer.size())) +
                                int16(static_cast<std::uint16_t>(felder)) + leer +
                                int32(static_cast<std::uint32_t>(a.riesig))))
                return false;
            // riesig 150000 is sent as 65536, 65536 and 18928 bytes.
            for (std::size_t weg = 0; weg < a.riesig; weg += stueck.size())
                if (!senden(fd, stueck.substr(0, std::min(stueck.size(), a.riesig - weg))))
                    return false;
        }
        const std::size_t n = a.zeilen.size() + a.riesigeZeilen;
        // With two rows and three huge rows the tag is "SELECT 5"; without columns it is "OK".
        return senden(fd, nachricht('C', (a.spalten ? "SELECT " + std::to_string(n) : std::string("OK")) + '\0'));
    }

    void sitzung(int fd) {
        std::string kopf, inhalt;
        // Startup; a request for TLS or GSS is declined.
        for (;;) {
            // Startup messages have no type byte, only a length and then a code.
            if (!lesen(fd, kopf, 4) || !lesen(fd, inhalt, zahl(kopf, 0) - 4))
                return;
            const std::uint32_t code = zahl(inhalt, 0);
            if (code != 80877103 && code != 80877104)
                break;
            // A single 'N' declines; the client may then send an ordinary startup packet.
            if (!senden(fd, "N"))
                return;
        }
        // Authentication succeeds without a password, then parameter settings, fixed key data and
        // ready-for-query (idle).
        std::string gruss = nachricht('R', int32(0));
        for (const auto& [name, wert] : {std::pair{"server_version", "15.0"}, std::pair{"client_encoding", "UTF8"},
                                         std::pair{"standard_conforming_strings", "on"},
                                         std::pair{"integer_datetimes", "on"}})
            gruss += nachricht('S', std::string(name) + '\0' + wert + '\0');
        gruss += nachricht('K', int32(4242) + int32(1)) + nachricht('Z', "I");
        if (!senden(fd, gruss))
            return;
        // Lives across messages: 'P' stores the script's answer, and the later 'D' and 'E' send
        // it.
        Antwort antwort;
        for (;;) {
            // Regular messages carry a type byte, then the length at offset 1.
            if (!lesen(fd, kopf, 5) || !lesen(fd, inhalt, zahl(kopf, 1) - 4))
                return;
            bool weiter = true;
            switch (kopf[0]) {
            case 'Q':
                // c_str() stops at the query's terminating NUL.
                antwort = drehbuch_(inhalt.c_str());
                weiter = (!antwort.spalten || senden(fd, zeilenbeschreibung(antwort))) && zeilenSenden(fd, antwort) &&
                         senden(fd, nachricht('Z', "I"));
                break;
            case 'P': // name, then the statement
                // Parse holds the statement name, NUL, then the query; this skips past the name.
                antwort = drehbuch_(inhalt.c_str() + std::string(inhalt.c_str()).size() + 1);
                weiter = senden(fd, nachricht('1', ""));
                break;
            case 'B':
                weiter = senden(fd, nachricht('2', ""));
                break;
            case 'D':
                weiter = senden(fd, antwort.spalten ? zeilenbeschreibung(antwort) : nachricht('n', ""));
                break;
            case 'E':
                // Rows and the command's end, but no ready-for-query; that waits for 'S'.
                weiter = zeilenSenden(fd, antwort);
                break;
            case 'S':
                weiter = senden(fd, nachricht('Z', "I"));
                break;
            case 'X':
                return;
            default:
                // Any other message type gets no answer.
                break;
            }
            if (!weiter)
                return;
        }
    }

    Drehbuch drehbuch_;
    int hoerer_ = -1;
    int port_ = 0;
    // Atomic because the destructor reads it from another thread.
    std::atomic<int> kunde_{-1};
    std::atomic<bool> ende_{false};
    std::thread faden_;
};

} // namespace gw::test
