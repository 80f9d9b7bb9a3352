#pragma once
// A throwaway PostgreSQL cluster of Debian's postgresql package for tests and
// benchmarks: initdb in a fresh temporary folder, the server listening only
// on a Unix socket in that folder, run as an unprivileged user (the server
// refuses root: as root the package's "postgres" user runs it), and stopped
// by its process id. Superuser "gw" without a password; the role "kasse"
// must give its password (scram-sha-256), for the tests of a refused login.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <libpq-fe.h>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace gw::test {

class Testdatenbank {
public:
    struct Optionen {
        bool dauerhaft = false; // fsync and synchronous commit as a real server has them
        int verbindungen = 100; // max_connections
        int port = Port;        // the socket's number in its folder
    };

    Testdatenbank() : Testdatenbank(Optionen{}) {}
    explicit Testdatenbank(Optionen optionen) : optionen_(optionen) { bereit_ = einrichten(); }
    // A streaming standby of `primaer` (pg_basebackup), in a folder of its
    // own, running as a hot standby until it is promoted.
    Testdatenbank(const Testdatenbank& primaer, Optionen optionen) : optionen_(optionen) {
        bereit_ = standbyEinrichten(primaer);
    }
    ~Testdatenbank() {
        stoppen();
        std::error_code egal;
        if (!ordner_.empty())
            std::filesystem::remove_all(ordner_, egal);
    }
    Testdatenbank(const Testdatenbank&) = delete;
    Testdatenbank& operator=(const Testdatenbank&) = delete;

    // False when the cluster could not be set up; `fehler` then says why.
    bool bereit() const { return bereit_; }
    std::string fehler;

    // A libpq connection string for the database (user gw unless named).
    std::string verbindung(const std::string& datenbank = "gw", const std::string& benutzer = "gw") const {
        return "host=" + ordner_ + " port=" + std::to_string(optionen_.port) + " dbname=" + datenbank +
               " user=" + benutzer + " connect_timeout=5";
    }
    // Where the server listens: its socket folder and port.
    const std::string& ordner() const { return ordner_; }
    int port() const { return optionen_.port; }

    // A new empty database; its connection string.
    std::string neueDatenbank(const std::string& name) {
        ausfuehren("DROP DATABASE IF EXISTS " + name, "postgres");
        ausfuehren("CREATE DATABASE " + name, "postgres");
        return verbindung(name);
    }

    // Runs SQL as the superuser and returns every row, NULL as an empty optional.
    using Zeilen = std::vector<std::vector<std::optional<std::string>>>;
    Zeilen ausfuehren(const std::string& sql, const std::string& datenbank = "gw") const {
        Zeilen zeilen;
        PGconn* c = PQconnectdb(verbindung(datenbank).c_str());
        PQsetNoticeProcessor(
            c, [](void*, const char*) {}, nullptr);
        if (PQstatus(c) != CONNECTION_OK) {
            const std::string m = PQerrorMessage(c);
            PQfinish(c);
            throw std::runtime_error("connect: " + m);
        }
        PGresult* r = PQexec(c, sql.c_str());
        const auto status = PQresultStatus(r);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            const std::string m = PQresultErrorMessage(r);
            PQclear(r);
            PQfinish(c);
            throw std::runtime_error(sql + ": " + m);
        }
        for (int i = 0; i < PQntuples(r); ++i) {
            auto& zeile = zeilen.emplace_back();
            for (int j = 0; j < PQnfields(r); ++j)
                zeile.push_back(PQgetisnull(r, i, j) ? std::nullopt
                                                     : std::optional<std::string>(PQgetvalue(r, i, j)));
        }
        PQclear(r);
        PQfinish(c);
        return zeilen;
    }
    // The first column of the first row.
    std::string wert(const std::string& sql, const std::string& datenbank = "gw") const {
        const Zeilen z = ausfuehren(sql, datenbank);
        return z.empty() || z[0].empty() || !z[0][0] ? std::string() : *z[0][0];
    }

    // Fast shutdown (SIGINT): connections are cut, and the process is reaped.
    void stoppen() {
        if (pid_ <= 0)
            return;
        fortsetzen();
        ::kill(pid_, SIGINT);
        for (int i = 0; i < 3000; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // A crash: every process of the server killed at once (SIGKILL), so
    // nothing still in its memory reaches the disk.
    void abstuerzen() {
        if (pid_ > 0)
            for (const pid_t kind : kinder())
                ::kill(kind, SIGKILL);
        beendenMit(SIGKILL);
    }
    // An immediate stop (pg_ctl stop -m immediate: SIGQUIT), as a server that
    // fails: no checkpoint, connections cut.
    void sofortStoppen() {
        fortsetzen();
        beendenMit(SIGQUIT);
    }
    // Starts the server again on the same data.
    bool starten() { return serverStarten(); }
    // A server that takes connections and statements but never answers: the
    // server and every process it started stand still.
    void anhalten() { signalAnAlle(SIGSTOP); }
    void fortsetzen() { signalAnAlle(SIGCONT); }

    static constexpr int Port = 5432; // the socket lies in our own folder, so any port will do

private:
    void beendenMit(int signal) {
        if (pid_ <= 0)
            return;
        ::kill(pid_, signal);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    // The server and its children (each backend runs in a session of its own,
    // so they are found through their parent).
    void signalAnAlle(int signal) const {
        if (pid_ <= 0)
            return;
        ::kill(pid_, signal);
        for (const pid_t kind : kinder())
            ::kill(kind, signal);
    }
    std::vector<pid_t> kinder() const {
        std::vector<pid_t> liste;
        std::error_code egal;
        for (const auto& e : std::filesystem::directory_iterator("/proc", egal)) {
            std::ifstream stat(e.path() / "stat");
            std::string zeile;
            if (!std::getline(stat, zeile))
                continue;
            // pid (name) state ppid ...; the name may hold spaces and parentheses.
            const auto klammer = zeile.rfind(')');
            if (klammer == std::string::npos)
                continue;
            std::istringstream rest(zeile.substr(klammer + 1));
            char zustand = 0;
            pid_t eltern = 0;
            rest >> zustand >> eltern;
            if (eltern == pid_)
                liste.push_back(static_cast<pid_t>(std::stol(e.path().filename().string())));
        }
        return liste;
    }

    static std::string programm(const std::string& name) {
        if (const char* bin = std::getenv("GW_PG_BIN"))
            return std::string(bin) + "/" + name;
        // Debian's layout: /usr/lib/postgresql/<version>/bin; the newest one.
        std::string bestes;
        std::error_code egal;
        for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", egal)) {
            const std::string p = (e.path() / "bin" / name).string();
            if (::access(p.c_str(), X_OK) == 0 && p > bestes)
                bestes = p;
        }
        return bestes;
    }

    // Runs `argumente` as the server's user with output into the log; returns the pid.
    pid_t alsServerbenutzer(const std::vector<std::string>& argumente) const {
        std::vector<char*> argv;
        for (const auto& a : argumente)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const std::string log = ordner_ + "/server.log";
        const pid_t pid = ::fork();
        if (pid != 0)
            return pid;
        // Only async-signal-safe calls from here to exec.
        if (uid_ != ::getuid()) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid_) != 0 || ::setuid(uid_) != 0)
                ::_exit(126);
        }
        // A test that is killed (a timeout) takes its server with it; set
        // after setuid, which clears it.
        ::prctl(PR_SET_PDEATHSIG, SIGINT);
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::close(fd);
        }
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0)
            ::dup2(null, 0);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }

    std::string logInhalt() const {
        std::ifstream ein(ordner_ + "/server.log");
        std::stringstream s;
        s << ein.rdbuf();
        return s.str();
    }

    bool einrichten() {
        if (!ordnerAnlegen())
            return false;
        const std::string initdb = programm("initdb");
        if (initdb.empty() || programm("postgres").empty()) {
            fehler = "PostgreSQL server programs not found (package postgresql)";
            return false;
        }
        const pid_t pid = alsServerbenutzer({initdb, "-D", ordner_ + "/data", "-U", "gw", "--auth=trust",
                                             "-E", "UTF8", "--locale=C", "--no-sync", "--no-instructions"});
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            fehler = "initdb failed: " + logInhalt();
            return false;
        }
        // One role with a password; everyone else is trusted on the socket,
        // a standby's replication too.
        std::ofstream(ordner_ + "/data/pg_hba.conf", std::ios::trunc) << "local all kasse scram-sha-256\n"
                                                                         "local all all trust\n"
                                                                         "local replication all trust\n";
        if (!serverStarten())
            return false;
        try {
            ausfuehren("CREATE DATABASE gw", "postgres");
            ausfuehren("CREATE ROLE kasse LOGIN PASSWORD 'geheim'", "postgres");
            ausfuehren("GRANT ALL ON DATABASE gw TO kasse", "postgres");
        } catch (const std::exception& e) {
            fehler = e.what();
            return false;
        }
        return true;
    }

    bool ordnerAnlegen() {
        uid_ = ::getuid();
        gid_ = ::getgid();
        if (uid_ == 0) {
            const passwd* pw = ::getpwnam("postgres");
            if (!pw) {
                fehler = "running as root, and there is no user 'postgres' to run the server";
                return false;
            }
            uid_ = pw->pw_uid;
            gid_ = pw->pw_gid;
        }
        std::string muster = (std::filesystem::temp_directory_path() / "gw-pg-XXXXXX").string();
        if (!::mkdtemp(muster.data())) {
            fehler = "mkdtemp failed";
            return false;
        }
        ordner_ = muster;
        if (::chown(ordner_.c_str(), uid_, gid_) != 0) {
            fehler = "chown of " + ordner_ + " failed";
            return false;
        }
        return true;
    }

    bool standbyEinrichten(const Testdatenbank& primaer) {
        if (!ordnerAnlegen())
            return false;
        const pid_t pid = alsServerbenutzer({programm("pg_basebackup"), "-D", ordner_ + "/data", "-R", "-X",
                                             "stream", "-h", primaer.ordner_, "-p", std::to_string(primaer.port()),
                                             "-U", "gw", "--no-sync", "--checkpoint=fast"});
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            fehler = "pg_basebackup failed: " + logInhalt();
            return false;
        }
        return serverStarten();
    }

    bool serverStarten() {
        std::vector<std::string> a{programm("postgres"),
                                   "-D",
                                   ordner_ + "/data",
                                   "-k",
                                   ordner_,
                                   "-p",
                                   std::to_string(optionen_.port),
                                   "-c",
                                   "listen_addresses=",
                                   "-c",
                                   "max_connections=" + std::to_string(optionen_.verbindungen)};
        if (!optionen_.dauerhaft)
            for (const char* c : {"fsync=off", "synchronous_commit=off", "full_page_writes=off"}) {
                a.push_back("-c");
                a.push_back(c);
            }
        pid_ = alsServerbenutzer(a);
        const std::string ping = verbindung("postgres");
        for (int i = 0; i < 3000; ++i) {
            if (PQping(ping.c_str()) == PQPING_OK)
                return true;
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                fehler = "the server ended at start: " + logInhalt();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        fehler = "the server did not come up: " + logInhalt();
        return false;
    }

    Optionen optionen_;
    std::string ordner_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    pid_t pid_ = -1;
    bool bereit_ = false;
};

} // namespace gw::test
