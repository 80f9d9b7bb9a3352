#include "Verbindung.h"

#include "Namensdienst.h"
#include "Weiche.h"
#include "core/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <netinet/in.h>
#include <linux/tcp.h>
#include <sys/ioctl.h>
#include <poll.h>
#include <sys/socket.h>

namespace gw::verbund {

namespace {

using namespace std::chrono;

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

// libpq keeps a whole answer in memory (a row of any length, any number of
// rows): what the server sends for one statement or one connection is
// counted before libpq takes it in, and a server that sends more than any
// answer of this program can be is cut off.
constexpr std::size_t GroessteAntwort = 16 * 1024 * 1024;

bool zuViel(Fehler& f) {
    f.zeitUeberschritten = false;
    f.sqlstate.clear();
    f.grund = "Der Server hat mehr geschickt, als eine Antwort sein kann; die Verbindung wird getrennt.";
    f.meldung.clear();
    return false;
}

// What libpq has taken from a TCP socket so far (while connecting, before
// the relay is in): what the kernel received, less what still waits in it.
std::size_t angenommen(int fd) {
    tcp_info info{};
    socklen_t laenge = sizeof info;
    int wartend = 0;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &laenge) != 0 ||
        ::ioctl(fd, FIONREAD, &wartend) != 0)
        return 0;
    return static_cast<std::size_t>(info.tcpi_bytes_received) - static_cast<std::size_t>(std::max(wartend, 0));
}

// Waits until libpq can go on, then lets it take in what has come.
bool warten(PGconn* c, bool schreiben, const Frist& frist, Fehler& fehler) {
    switch (WeicheWarten(c, schreiben, frist, GroessteAntwort)) {
    case Weichenstand::Weiter:
        break;
    case Weichenstand::Frist:
        return zeitFehler(fehler, c);
    case Weichenstand::Zuviel:
        return zuViel(fehler);
    case Weichenstand::Leitung:
        return leitungsFehler(fehler, c);
    }
    if (!PQconsumeInput(c))
        return leitungsFehler(fehler, c);
    return true;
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

// The operator's reading of a failed connection attempt.
std::string verbindungsgrund(PGconn* c) {
    if (c && PQconnectionNeedsPassword(c))
        return "Der Server verlangt ein Passwort, es ist aber keines hinterlegt. Tragen Sie es in die "
               "Passwortdatei ~/.pgpass ein oder setzen Sie die Umgebungsvariable PGPASSWORD.";
    if (c && PQconnectionUsedPassword(c))
        return "Die Anmeldung wurde abgelehnt: Benutzername oder Passwort ist falsch.";
    return "Der Server ist nicht erreichbar. Prüfen Sie Rechnername, Port, Datenbank und Benutzer und ob der "
           "Datenbankserver läuft.";
}

// One place to try: a host as the string names it, with the address it was
// looked up to (empty: libpq's own way, for a socket folder) and its port.
struct Ziel {
    std::string host, hostaddr, port;
};

// The entries of a comma-separated list, empty ones too.
std::vector<std::string> liste(const std::string& text) {
    std::vector<std::string> teile;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t komma = text.find(',', pos);
        teile.push_back(text.substr(pos, komma == std::string::npos ? std::string::npos : komma - pos));
        if (komma == std::string::npos)
            return teile;
        pos = komma + 1;
    }
}

std::string umgebung(const char* name) {
    const char* w = std::getenv(name);
    return w ? w : "";
}

// Where to connect, in libpq's order, names looked up: an empty list when no
// name had an address (`namensfehler` then says why). A string that gives
// addresses or a service itself is left to libpq: one entry without overrides.
std::vector<Ziel> zieleSuchen(const std::string& verbindungstext, const Frist& frist, Namensdienst& namen,
                              Fehler& namensfehler) {
    const std::string hostaddr = wert(verbindungstext, "hostaddr");
    if (!hostaddr.empty() || !wert(verbindungstext, "service").empty() || !umgebung("PGHOSTADDR").empty() ||
        !umgebung("PGSERVICE").empty())
        return {Ziel{}};
    std::string host = wert(verbindungstext, "host");
    if (host.empty())
        host = umgebung("PGHOST");
    std::string port = wert(verbindungstext, "port");
    const std::vector<std::string> hosts = liste(host);
    const std::vector<std::string> ports = liste(port);
    // Names are looked up side by side; with several hosts, a name that does
    // not answer keeps at most half the time from the others.
    const auto rest = frist.bis - Zeitgeber::now();
    const Frist namenFrist{hosts.size() > 1 ? Zeitgeber::now() + rest / 2 : frist.bis, frist.abbruch};
    std::vector<Ziel> ziele;
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        const std::string& h = hosts[i];
        const std::string p = ports.size() == hosts.size() ? ports[i] : ports.size() == 1 ? ports[0] : "";
        if (h.empty() || h[0] == '/' || h[0] == '@') {
            ziele.push_back({h, "", p});
            continue;
        }
        const Namensdienst::Antwort a = namen.Aufloesen(h, namenFrist);
        for (const std::string& adresse : a.adressen)
            ziele.push_back({h, adresse, p});
        if (a.ausgang == Namensdienst::Ausgang::KeineAntwort) {
            namensfehler.zeitUeberschritten = true;
            namensfehler.grund = "Der Rechnername \"" + h +
                                 "\" kann nicht rechtzeitig aufgelöst werden: Der Namensdienst antwortet nicht.";
        } else if (a.ausgang == Namensdienst::Ausgang::Unbekannt) {
            namensfehler.grund = "Der Rechnername \"" + h +
                                 "\" kann nicht aufgelöst werden (unbekannt, oder kein Namensdienst erreichbar).";
            namensfehler.meldung = a.meldung;
        }
    }
    return ziele;
}

// One connection attempt at one place, within the deadline.
Verbindung versuchen(const std::string& verbindungstext, const Ziel& ziel, const Frist& frist, Fehler& fehler) {
    // The string comes first and is expanded; what follows overrides it.
    std::vector<const char*> schluessel{"dbname", "client_encoding", "fallback_application_name"};
    std::vector<const char*> werte{verbindungstext.c_str(), "UTF8", "gatewardensoft"};
    const std::pair<const char*, const std::string*> ort[] = {
        {"host", &ziel.host}, {"hostaddr", &ziel.hostaddr}, {"port", &ziel.port}};
    for (const auto& [name, w] : ort)
        if (!w->empty()) {
            schluessel.push_back(name);
            werte.push_back(w->c_str());
        }
    schluessel.push_back(nullptr);
    werte.push_back(nullptr);
    Verbindung c(PQconnectStartParams(schluessel.data(), werte.data(), 1));
    // The server's notices ("already exists, skipping") are nothing for the operator.
    if (c)
        PQsetNoticeProcessor(
            c.get(), [](void*, const char*) {}, nullptr);
    fehler.zeitUeberschritten = false;
    fehler.sqlstate.clear();
    if (!c || PQstatus(c.get()) == CONNECTION_BAD) {
        fehler.grund = verbindungsgrund(c.get());
        fehler.meldung = letzteMeldung(c.get());
        return nullptr;
    }
    PostgresPollingStatusType stand = PGRES_POLLING_WRITING;
    while (stand != PGRES_POLLING_OK) {
        if (stand == PGRES_POLLING_FAILED) {
            fehler.grund = verbindungsgrund(c.get());
            fehler.meldung = letzteMeldung(c.get());
            return nullptr;
        }
        if (!Warten(PQsocket(c.get()), stand == PGRES_POLLING_READING ? POLLIN : POLLOUT, frist)) {
            zeitFehler(fehler, c.get());
            return nullptr;
        }
        stand = PQconnectPoll(c.get());
        if (angenommen(PQsocket(c.get())) > GroessteAntwort) {
            zuViel(fehler);
            return nullptr;
        }
    }
    if (PQsetnonblocking(c.get(), 1) != 0) {
        leitungsFehler(fehler, c.get());
        return nullptr;
    }
    WeicheEinbauen(c.get());
    return c;
}

bool gelungen(const PGresult* r) {
    const auto status = PQresultStatus(r);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// Sends what libpq has buffered, then waits for every result of the
// statement; returns the first failed one, or else the last.
Ergebnis ergebnisAbwarten(PGconn* c, const Frist& frist, Fehler& fehler) {
    NeueAntwort(c);
    for (;;) {
        const int rest = PQflush(c);
        if (rest == 0)
            break;
        if (rest < 0) {
            leitungsFehler(fehler, c);
            return nullptr;
        }
        if (!warten(c, true, frist, fehler))
            return nullptr;
    }
    Ergebnis behalten;
    for (;;) {
        while (PQisBusy(c)) {
            if (!warten(c, false, frist, fehler))
                return nullptr;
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

bool Warten(int fd, short ereignisse, const Frist& frist) {
    if (fd < 0)
        return false;
    for (;;) {
        const auto rest = std::max(Zeitgeber::duration::zero(), frist.bis - Zeitgeber::now());
        const auto sek = duration_cast<seconds>(rest);
        const timespec ts{static_cast<time_t>(sek.count()),
                          static_cast<long>(duration_cast<nanoseconds>(rest - sek).count())};
        pollfd p[2] = {{fd, ereignisse, 0}, {frist.abbruch, POLLIN, 0}};
        const int n = ::ppoll(p, frist.abbruch >= 0 ? 2 : 1, &ts, nullptr);
        if (n > 0)
            return p[1].revents == 0 && p[0].revents != 0;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

Verbindung Verbinden(const std::string& verbindungstext, const Frist& frist, Fehler& fehler, Namensdienst* namen) {
    if (auto f = AngabeUnlesbar(verbindungstext)) {
        fehler = std::move(*f);
        return nullptr;
    }
    Namensdienst eigener;
    Fehler namensfehler;
    const std::vector<Ziel> ziele = zieleSuchen(verbindungstext, frist, namen ? *namen : eigener, namensfehler);
    if (ziele.empty()) {
        fehler = namensfehler;
        return nullptr;
    }
    for (std::size_t i = 0; i < ziele.size(); ++i) {
        // Each place its share of the time left; a host that does not answer
        // keeps none from the next.
        const auto rest = frist.bis - Zeitgeber::now();
        if (rest <= Zeitgeber::duration::zero() && i > 0)
            break;
        const Frist anteil{Zeitgeber::now() + rest / static_cast<long>(ziele.size() - i), frist.abbruch};
        if (Verbindung c = versuchen(verbindungstext, ziele[i], anteil, fehler))
            return c;
    }
    return nullptr;
}

Ergebnis Ausfuehren(PGconn* c, const std::string& sql, const std::vector<std::optional<std::string>>& werte,
                    const Frist& frist, Fehler& fehler) {
    const Parameter p(werte);
    if (!PQsendQueryParams(c, sql.c_str(), p.anzahl(), nullptr, p.zeiger.data(), nullptr, nullptr, 0)) {
        leitungsFehler(fehler, c);
        return nullptr;
    }
    return ergebnisAbwarten(c, frist, fehler);
}

bool Befehle(PGconn* c, const std::string& sql, const Frist& frist, Fehler& fehler) {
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
    // Any password keyword, empty as well: with several, libpq keeps only the last.
    const Optionen optionen = optionenLesen(verbindungstext);
    for (const PQconninfoOption* o = optionen.get(); o && o->keyword; ++o)
        if (std::string_view(o->keyword) == "password" && o->val)
            return true;
    return false;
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
