#include "Weiche.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <libpq-events.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace gw::verbund {

namespace {

constexpr std::size_t Stueck = 64 * 1024;

struct Weiche {
    int server = -1;           // the connection's real socket
    int innen = -1;            // this side of the pair; libpq has the other under its socket's number
    std::size_t empfangen = 0; // of the present answer
    bool serverZu = false;     // the server closed its side
    std::string hinein;        // from the server, not yet taken by the pair
    std::string hinaus;        // from libpq, not yet taken by the server
    ~Weiche() {
        ::close(server);
        ::close(innen);
    }
};

int ereignis(PGEventId id, void* info, void*) {
    if (id == PGEVT_CONNDESTROY) {
        PGconn* c = static_cast<PGEventConnDestroy*>(info)->conn;
        delete static_cast<Weiche*>(PQinstanceData(c, ereignis));
    }
    return 1;
}

Weiche* weiche(PGconn* c) {
    return static_cast<Weiche*>(PQinstanceData(c, ereignis));
}

bool wiederholen() {
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

// Hands bytes from `von` to `nach` (through `unterwegs`, what `nach` has not
// taken yet) until either side would have to wait; `bewegt` when any went.
// `zu` is set when `von` has closed. With `gezaehlt`, what is read from `von`
// is counted, and nothing more is read beyond `hoechstens`.
Weichenstand weiterreichen(int von, int nach, std::string& unterwegs, bool& bewegt, bool& zu,
                           std::size_t* gezaehlt, std::size_t hoechstens) {
    std::array<char, Stueck> puffer;
    for (;;) {
        if (unterwegs.empty() && !zu) {
            if (gezaehlt && *gezaehlt > hoechstens)
                return Weichenstand::Zuviel;
            const ssize_t n = ::recv(von, puffer.data(), puffer.size(), 0);
            if (n < 0) {
                if (!wiederholen())
                    return Weichenstand::Leitung;
                break;
            }
            if (n == 0) {
                zu = true;
                break;
            }
            if (gezaehlt)
                *gezaehlt += static_cast<std::size_t>(n);
            unterwegs.assign(puffer.data(), static_cast<std::size_t>(n));
        }
        if (unterwegs.empty())
            break;
        const ssize_t n = ::send(nach, unterwegs.data(), unterwegs.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (!wiederholen())
                return Weichenstand::Leitung;
            break;
        }
        unterwegs.erase(0, static_cast<std::size_t>(n));
        bewegt = true;
        if (!unterwegs.empty())
            break;
    }
    return Weichenstand::Weiter;
}

// Moves what can move without waiting, both ways; `bewegt` when anything did.
Weichenstand verschieben(Weiche& w, std::size_t hoechstens, bool& bewegt) {
    bool libpqZu = false; // only when libpq closes the connection, never while it waits
    if (const auto s = weiterreichen(w.innen, w.server, w.hinaus, bewegt, libpqZu, nullptr, 0);
        s != Weichenstand::Weiter)
        return s;
    const bool warZu = w.serverZu;
    const auto s = weiterreichen(w.server, w.innen, w.hinein, bewegt, w.serverZu, &w.empfangen, hoechstens);
    if (w.serverZu && !warZu) {
        // libpq learns it from its own side, and says so in its words.
        ::shutdown(w.innen, SHUT_WR);
        bewegt = true;
    }
    return s;
}

} // namespace

bool WeicheEinbauen(PGconn* c) {
    const int fd = PQsocket(c);
    int paar[2];
    if (fd < 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, paar) != 0)
        return false;
    const int server = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (server < 0 || !PQregisterEventProc(c, ereignis, "gatewardensoft-weiche", nullptr)) {
        for (const int f : {server, paar[0], paar[1]})
            if (f >= 0)
                ::close(f);
        return false;
    }
    auto* w = new Weiche;
    w->server = server;
    w->innen = paar[1];
    PQsetInstanceData(c, ereignis, w);
    // From here on libpq's number is the pair's end; the server's socket is ours.
    ::dup3(paar[0], fd, O_CLOEXEC);
    ::close(paar[0]);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(server, F_SETFL, ::fcntl(server, F_GETFL) | O_NONBLOCK);
    return true;
}

void NeueAntwort(PGconn* c) {
    if (Weiche* w = weiche(c))
        w->empfangen = 0;
}

Weichenstand WeicheWarten(PGconn* c, bool schreiben, const Frist& frist, std::size_t hoechstens) {
    Weiche* w = weiche(c);
    if (!w)
        return Warten(PQsocket(c), static_cast<short>(schreiben ? POLLIN | POLLOUT : POLLIN), frist)
                   ? Weichenstand::Weiter
                   : Weichenstand::Frist;
    for (;;) {
        bool bewegt = false;
        if (const Weichenstand s = verschieben(*w, hoechstens, bewegt); s != Weichenstand::Weiter)
            return s;
        // Something moved, or the pair is full for libpq, or the server is
        // gone (libpq is to read the end and say so): it has to take in first.
        if (bewegt || !w->hinein.empty() || w->serverZu)
            return Weichenstand::Weiter;
        const auto rest = frist.bis - Zeitgeber::now();
        if (rest <= Zeitgeber::duration::zero())
            return Weichenstand::Frist;
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(rest);
        // A side that has nothing to say is left out: poll would report its
        // hang-up again and again.
        pollfd p[3] = {
            {w->serverZu ? -1 : w->server,
             static_cast<short>((w->hinein.empty() && !w->serverZu ? POLLIN : 0) | (w->hinaus.empty() ? 0 : POLLOUT)),
             0},
            {w->innen, static_cast<short>((w->hinaus.empty() ? POLLIN : 0) | (w->hinein.empty() ? 0 : POLLOUT)), 0},
            {frist.abbruch, POLLIN, 0},
        };
        const int n = ::poll(p, frist.abbruch >= 0 ? 3 : 2, static_cast<int>(ms.count()));
        if (n < 0 && errno != EINTR)
            return Weichenstand::Leitung;
        if (n == 0 || (frist.abbruch >= 0 && p[2].revents != 0))
            return Weichenstand::Frist;
    }
}

} // namespace gw::verbund
