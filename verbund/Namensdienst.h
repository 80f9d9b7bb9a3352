#pragma once
// Host names looked up with a deadline. The system's lookup (getaddrinfo)
// waits as long as the name servers let it (20 s and more when none
// answers) and cannot be interrupted, so every lookup runs in a thread of
// its own; the caller waits for it no longer than its deadline, and a
// lookup still running when the next one for the same name is asked for is
// waited for again instead of started twice. A thread left behind ends by
// itself when the system's lookup gives up.

#include "Verbindung.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace gw::verbund {

class Namensdienst {
public:
    enum class Ausgang {
        Gefunden,     // `adressen` holds the name's addresses
        Unbekannt,    // the name has no address, or no name service could say
        KeineAntwort, // no answer within the deadline
    };
    struct Antwort {
        Ausgang ausgang = Ausgang::KeineAntwort;
        std::vector<std::string> adressen; // numeric, in the order the system gave them
        std::string meldung;               // the system's words when it found none
    };

    Namensdienst() = default;
    ~Namensdienst();
    Namensdienst(const Namensdienst&) = delete;
    Namensdienst& operator=(const Namensdienst&) = delete;

    // The addresses of `name` (a numeric address is its own), waiting no
    // longer than the deadline.
    Antwort Aufloesen(const std::string& name, const Frist& frist);

private:
    struct Anfrage;
    std::mutex m_;
    std::map<std::string, std::shared_ptr<Anfrage>> laufend_;
};

} // namespace gw::verbund
