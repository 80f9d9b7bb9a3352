/*
 * Resolves host names within a deadline by running the blocking system lookup in a detached
 * thread. Callers asking for the same name share one Anfrage through laufend_, which is guarded by
 * m_. The thread stores its answer under the request's mutex and then writes the eventfd that
 * callers poll until their deadline. The shared_ptr keeps the request alive for a thread that
 * outlives its caller.
 */
#include "Namensdienst.h"

#include <algorithm>
#include <netdb.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace gw::verbund {

// One lookup, shared by its thread and whoever waits for it; `signal` is
// readable once it is done.
struct Namensdienst::Anfrage {
    std::mutex m;
    bool fertig = false;
    Antwort antwort;
    // If eventfd fails, signal is negative and the destructor does not close it.
    const int signal = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    ~Anfrage() {
        if (signal >= 0)
            ::close(signal);
    }
};

namespace {

Namensdienst::Antwort nachschlagen(const std::string& name, int flags) {
    addrinfo hinweis{};
    hinweis.ai_family = AF_UNSPEC;
    hinweis.ai_socktype = SOCK_STREAM;
    hinweis.ai_flags = flags;
    addrinfo* liste = nullptr;
    Namensdienst::Antwort a;
    a.ausgang = Namensdienst::Ausgang::Unbekannt;
    if (const int rc = ::getaddrinfo(name.c_str(), nullptr, &hinweis, &liste); rc != 0) {
        a.meldung = ::gai_strerror(rc);
        return a;
    }
    // Each address becomes numeric text; a repeated address is kept once, in first-seen order.
    for (const addrinfo* p = liste; p; p = p->ai_next) {
        char text[NI_MAXHOST] = {};
        if (::getnameinfo(p->ai_addr, p->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0 &&
            std::find(a.adressen.begin(), a.adressen.end(), text) == a.adressen.end())
            a.adressen.emplace_back(text);
    }
    ::freeaddrinfo(liste);
    // A lookup that succeeds without a single printable address still counts as unknown.
    if (!a.adressen.empty())
        a.ausgang = Namensdienst::Ausgang::Gefunden;
    return a;
}

} // namespace

Namensdienst::~Namensdienst() = default;

Namensdienst::Antwort Namensdienst::Aufloesen(const std::string& name, const Frist& frist) {
    // A numeric address is looked up without asking anyone.
    if (Antwort numerisch = nachschlagen(name, AI_NUMERICHOST); numerisch.ausgang == Ausgang::Gefunden)
        return numerisch;
    std::shared_ptr<Anfrage> anfrage;
    {
        std::lock_guard lock(m_);
        // operator[] makes an empty slot for a new name; an existing request is joined instead of
        // starting a second thread.
        std::shared_ptr<Anfrage>& laufend = laufend_[name];
        if (!laufend) {
            laufend = std::make_shared<Anfrage>();
            try {
                std::thread([a = laufend, name] {
                    Antwort antwort = nachschlagen(name, 0);
                    std::lock_guard l(a->m);
                    a->antwort = std::move(antwort);
                    a->fertig = true;
                    const std::uint64_t eins = 1;
                    [[maybe_unused]] const ssize_t egal = ::write(a->signal, &eins, sizeof eins);
                }).detach();
            } catch (const std::system_error&) {
                // If no thread can be started, the empty slot is removed and the default answer,
                // KeineAntwort, is returned.
                laufend_.erase(name);
                return {};
            }
        }
        anfrage = laufend;
    }
    Warten(anfrage->signal, POLLIN, frist);
    Antwort antwort;
    {
        std::lock_guard l(anfrage->m);
        // Deadline passed: KeineAntwort, and the entry stays so that a later call waits on the
        // same lookup.
        if (!anfrage->fertig)
            return {};
        antwort = anfrage->antwort;
    }
    // Done: the next question about this name is asked anew.
    std::lock_guard lock(m_);
    // Erases the entry only if it is still this request, because another caller may already have
    // removed and replaced it.
    if (const auto it = laufend_.find(name); it != laufend_.end() && it->second == anfrage)
        laufend_.erase(it);
    return antwort;
}

} // namespace gw::verbund
