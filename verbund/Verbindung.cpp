#include "Verbindung.h"

#include "core/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

namespace gw::verbund {

namespace {

using namespace std::chrono;

// Waits until the socket is ready for `ereignisse`; false when the deadline
// passed or the wait failed.
bool warten(int fd, short ereignisse, Frist frist) {
    if (fd < 0)
        return false;
    for (;;) {
        const auto rest = std::max(Zeitgeber::duration::zero(), frist - Zeitgeber::now());
        const auto s = duration_cast<seconds>(rest);
        const timespec ts{static_cast<time_t>(s.count()),
                          static_cast<long>(duration_cast<nanoseconds>(rest - s).count())};
        pollfd p{fd, ereignisse, 0};
        const int n = ::ppoll(&p, 1, &ts, nullptr);
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// libpq's and the server's texts end in a line break.
std::string ohneZeilenende(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string letzteMeldung(PGconn* c) {
    return ohneZeilenende(c ? PQerrorMessage(c) : "out of memory");
}

bool zeitFehler(Fehler& f, PGconn* c) {
    f.zeitUeberschritten = true;
    f.sqlstate.clear();
    f.grund = "Der Server hat nicht rechtzeitig geantwortet.";
    f.meldung = letzteMeldung(c);
    return false;
}

bool leitungsFehler(Fehler& f, PGconn* c) {
    f.zeitUeberschritten = false;
    f.sqlstate.clear();
    f.grund = "Die Verbindung zum Server ist unterbrochen.";
    f.meldung = letzteMeldung(c);
    return false;
}

struct PgOptionenFreigeben {
    void operator()(PQconninfoOption* o) const { PQconninfoFree(o); }
};
using Optionen = std::unique_ptr<PQconninfoOption, PgOptionenFreigeben>;

// libpq's reading of a connection string: null when it cannot read it, and
// then `grund` holds libpq's words.
Optionen optionenLesen(const std::string& verbindungstext, std::string* grund = nullptr) {
    char* fehler = nullptr;
    Optionen optionen(PQconninfoParse(verbindungstext.c_str(), &fehler));
    if (grund)
        *grund = ohneZeilenende(fehler ? fehler : "");
    PQfreemem(fehler);
    return optionen;
}

// The value of a key that is set; empty when the string cannot be read or
// does not set it.
std::string wert(const std::string& verbindungstext, std::string_view schluessel) {
    const Optionen optionen = optionenLesen(verbindungstext);
    for (const PQconninfoOption* o = optionen.get(); o && o->keyword; ++o)
        if (o->keyword == schluessel && o->val)
            return o->val;
    return {};
}

// The host names of a connection string that are looked up in the DNS
// (not socket folders).
std::vector<std::string> rechnernamen(const std::string& verbindungstext) {
    std::vector<std::string> namen;
    const std::string liste = wert(verbindungstext, "host");
    std::size_t pos = 0;
    while (pos < liste.size()) {
        const std::size_t ende = std::min(liste.find(',', pos), liste.size());
        const std::string name = liste.substr(pos, ende - pos);
        if (!name.empty() && name[0] != '/' && name[0] != '@')
            namen.push_back(name);
        pos = ende + 1;
    }
    return namen;
}

bool rechnerUnbekannt(const std::string& name) {
    addrinfo hinweis{};
    hinweis.ai_socktype = SOCK_STREAM;
    addrinfo* ergebnis = nullptr;
    const int rc = ::getaddrinfo(name.c_str(), nullptr, &hinweis, &ergebnis);
    if (ergebnis)
        ::freeaddrinfo(ergebnis);
    // EAI_AGAIN too: without a reachable name service the name is as good as unknown.
    return rc == EAI_NONAME || rc == EAI_FAIL || rc == EAI_AGAIN
#ifdef EAI_NODATA
           || rc == EAI_NODATA
#endif
        ;
}

// The operator's reading of a failed connection attempt.
std::string verbindungsgrund(PGconn* c, const std::string& verbindungstext) {
    if (c && PQconnectionNeedsPassword(c))
        return "Der Server verlangt ein Passwort, es ist aber keines hinterlegt. Tragen Sie es in die "
               "Passwortdatei ~/.pgpass ein oder setzen Sie die Umgebungsvariable PGPASSWORD.";
    if (c && PQconnectionUsedPassword(c))
        return "Die Anmeldung wurde abgelehnt: Benutzername oder Passwort ist falsch.";
    for (const std::string& name : rechnernamen(verbindungstext))
        if (rechnerUnbekannt(name))
            return "Der Rechnername \"" + name +
                   "\" kann nicht aufgelöst werden (unbekannt, oder kein "
                   "Namensdienst erreichbar).";
    return "Der Server ist nicht erreichbar. Prüfen Sie Rechnername, Port, Datenbank und Benutzer und ob der "
           "Datenbankserver läuft.";
}

bool gelungen(const PGresult* r) {
    const auto status = PQresultStatus(r);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// Sends what libpq has buffered, then waits for every result of the
// statement; returns the first failed one, or else the last.
Ergebnis ergebnisAbwarten(PGconn* c, Frist frist, Fehler& fehler) {
    for (;;) {
        const int rest = PQflush(c);
        if (rest == 0)
            break;
        if (rest < 0) {
            leitungsFehler(fehler, c);
            return nullptr;
        }
        if (!warten(PQsocket(c), POLLIN | POLLOUT, frist)) {
            zeitFehler(fehler, c);
            return nullptr;
        }
        if (!PQconsumeInput(c)) {
            leitungsFehler(fehler, c);
            return nullptr;
        }
    }
    Ergebnis behalten;
    for (;;) {
        while (PQisBusy(c)) {
            if (!warten(PQsocket(c), POLLIN, frist)) {
                zeitFehler(fehler, c);
                return nullptr;
            }
            if (!PQconsumeInput(c)) {
                leitungsFehler(fehler, c);
                return nullptr;
            }
        }
        Ergebnis r(PQgetResult(c));
        if (!r)
            break;
        // The first failure is the one to report; statements after it did not run.
        if (!behalten || gelungen(behalten.get()))
            behalten = std::move(r);
    }
    if (!behalten) {
        leitungsFehler(fehler, c);
        return nullptr;
    }
    if (!gelungen(behalten.get())) {
        if (PQstatus(c) == CONNECTION_BAD) {
            leitungsFehler(fehler, c);
            return nullptr;
        }
        fehler.zeitUeberschritten = false;
        const char* zustand = PQresultErrorField(behalten.get(), PG_DIAG_SQLSTATE);
        fehler.sqlstate = zustand ? zustand : "";
        fehler.grund = "Der Server hat die Anweisung abgelehnt.";
        fehler.meldung = ohneZeilenende(PQresultErrorMessage(behalten.get()));
        return nullptr;
    }
    return behalten;
}

struct Parameter {
    std::vector<std::string> texte;
    std::vector<const char*> zeiger;
    explicit Parameter(const std::vector<std::optional<std::string>>& werte) {
        texte.reserve(werte.size());
        for (const auto& w : werte)
            texte.push_back(w ? AlsServertext(*w) : std::string());
        for (std::size_t i = 0; i < werte.size(); ++i)
            zeiger.push_back(werte[i] ? texte[i].c_str() : nullptr);
    }
    int anzahl() const { return static_cast<int>(zeiger.size()); }
};

} // namespace

std::string Einzeilig(const Fehler& f) {
    return f.meldung.empty() ? f.grund : f.grund + " (" + f.meldung + ")";
}

std::string Meldungstext(const Fehler& f) {
    return f.meldung.empty() ? f.grund : f.grund + "\r\n\r\nMeldung: " + f.meldung;
}

Verbindung Verbinden(const std::string& verbindungstext, Frist frist, Fehler& fehler) {
    // The string comes first and is expanded; what follows overrides it.
    const char* schluessel[] = {"dbname", "client_encoding", "fallback_application_name", nullptr};
    const char* werte[] = {verbindungstext.c_str(), "UTF8", "gatewardensoft", nullptr};
    if (auto f = AngabeUnlesbar(verbindungstext)) {
        fehler = std::move(*f);
        return nullptr;
    }
    Verbindung c(PQconnectStartParams(schluessel, werte, 1));
    // The server's notices ("already exists, skipping") are nothing for the operator.
    if (c)
        PQsetNoticeProcessor(
            c.get(), [](void*, const char*) {}, nullptr);
    if (!c || PQstatus(c.get()) == CONNECTION_BAD) {
        fehler.grund = verbindungsgrund(c.get(), verbindungstext);
        fehler.meldung = letzteMeldung(c.get());
        return nullptr;
    }
    PostgresPollingStatusType stand = PGRES_POLLING_WRITING;
    while (stand != PGRES_POLLING_OK) {
        if (stand == PGRES_POLLING_FAILED) {
            fehler.zeitUeberschritten = false;
            fehler.grund = verbindungsgrund(c.get(), verbindungstext);
            fehler.meldung = letzteMeldung(c.get());
            return nullptr;
        }
        if (!warten(PQsocket(c.get()), stand == PGRES_POLLING_READING ? POLLIN : POLLOUT, frist)) {
            zeitFehler(fehler, c.get());
            return nullptr;
        }
        stand = PQconnectPoll(c.get());
    }
    if (PQsetnonblocking(c.get(), 1) != 0) {
        leitungsFehler(fehler, c.get());
        return nullptr;
    }
    return c;
}

Ergebnis Ausfuehren(PGconn* c, const std::string& sql, const std::vector<std::optional<std::string>>& werte,
                    Frist frist, Fehler& fehler) {
    const Parameter p(werte);
    if (!PQsendQueryParams(c, sql.c_str(), p.anzahl(), nullptr, p.zeiger.data(), nullptr, nullptr, 0)) {
        leitungsFehler(fehler, c);
        return nullptr;
    }
    return ergebnisAbwarten(c, frist, fehler);
}

bool Befehle(PGconn* c, const std::string& sql, Frist frist, Fehler& fehler) {
    if (!PQsendQuery(c, sql.c_str())) {
        leitungsFehler(fehler, c);
        return false;
    }
    return ergebnisAbwarten(c, frist, fehler) != nullptr;
}

std::optional<std::int64_t> ErsteZahl(const PGresult* r) {
    if (!r || PQntuples(r) < 1 || PQnfields(r) < 1 || PQgetisnull(r, 0, 0))
        return std::nullopt;
    const std::string_view text = PQgetvalue(r, 0, 0);
    std::int64_t zahl = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), zahl);
    if (fehler != std::errc() || ende != text.data() + text.size())
        return std::nullopt;
    return zahl;
}

std::optional<Fehler> AngabeUnlesbar(const std::string& verbindungstext) {
    Fehler f;
    if (optionenLesen(verbindungstext, &f.meldung))
        return std::nullopt;
    f.grund = "Die Verbindungsangabe ist fehlerhaft.";
    return f;
}

bool EnthaeltPasswort(const std::string& verbindungstext) {
    return !wert(verbindungstext, "password").empty();
}

std::string AlsServertext(std::string_view text) {
    std::string aus;
    aus.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto zeichen = utf8::lesen(text, i);
        // The server takes no NUL in a text; neither it nor a malformed byte gets through.
        utf8::anhaengen(aus, zeichen && *zeichen != 0 ? *zeichen : U'\uFFFD');
    }
    return aus;
}

} // namespace gw::verbund
