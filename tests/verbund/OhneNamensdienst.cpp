// gw_ohne_namensdienst PROGRAM [ARGUMENT...]: runs the program where no
// name server answers. In a network and mount namespace of its own (root
// only), /etc/resolv.conf names 127.0.0.1, where a socket takes every
// question and never replies, and /etc/nsswitch.conf asks only the hosts
// file and that name server. Everything else (files, the test server's Unix
// socket) is the caller's; the machine's own files are not touched.

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A file of its own bound over `ziel`, seen in this namespace only.
bool ersetzen(const char* ziel, const std::string& inhalt) {
    char name[] = "/tmp/gw-ohne-namensdienst-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0)
        return false;
    const bool geschrieben = ::write(fd, inhalt.data(), inhalt.size()) == static_cast<ssize_t>(inhalt.size());
    ::close(fd);
    const bool gebunden = geschrieben && ::mount(name, ziel, nullptr, MS_BIND, nullptr) == 0;
    ::unlink(name);
    return gebunden;
}

// A socket on 127.0.0.1 port 53 that is never read: every question waits.
bool stummerNamensdienst(int art) {
    const int s = ::socket(AF_INET, art, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(53);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
           (art != SOCK_STREAM || ::listen(s, 16) == 0);
}

bool loopbackAn() {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    if (s < 0 || ::ioctl(s, SIOCGIFFLAGS, &ifr) != 0)
        return false;
    ifr.ifr_flags = static_cast<short>(ifr.ifr_flags | IFF_UP | IFF_RUNNING);
    const bool an = ::ioctl(s, SIOCSIFFLAGS, &ifr) == 0;
    ::close(s);
    return an;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    if (::unshare(CLONE_NEWNS | CLONE_NEWNET) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        std::perror("unshare");
        return 125;
    }
    if (!ersetzen("/etc/resolv.conf", "nameserver 127.0.0.1\noptions timeout:5 attempts:2\n") ||
        !ersetzen("/etc/nsswitch.conf", "hosts: files dns\n") || !loopbackAn() ||
        !stummerNamensdienst(SOCK_DGRAM) || !stummerNamensdienst(SOCK_STREAM)) {
        std::perror("setting up the silent name server");
        return 125;
    }
    // The sockets stay open in the program (not close-on-exec).
    ::execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    return 127;
}
