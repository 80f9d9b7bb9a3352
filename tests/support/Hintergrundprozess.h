#pragma once
// A helper program that a test starts and stops by its process id (a sound
// server, an X server), and the commands it runs to look at them. Programs
// are looked up in PATH; a missing one is reported by name so that the
// test can fail with a clear message.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace gw::test {

// Full path of a program in PATH, or empty.
inline std::string ProgrammFinden(const std::string& name) {
    const char* pfad = std::getenv("PATH");
    std::string rest = pfad ? pfad : "/usr/bin:/bin";
    std::size_t pos = 0;
    while (pos <= rest.size()) {
        const std::size_t ende = rest.find(':', pos);
        const std::string ordner =
            rest.substr(pos, ende == std::string::npos ? std::string::npos : ende - pos);
        const std::string kandidat = (ordner.empty() ? "." : ordner) + "/" + name;
        if (::access(kandidat.c_str(), X_OK) == 0)
            return kandidat;
        if (ende == std::string::npos)
            break;
        pos = ende + 1;
    }
    return {};
}

class Hintergrundprozess {
public:
    Hintergrundprozess() = default;
    Hintergrundprozess(const Hintergrundprozess&) = delete;
    Hintergrundprozess& operator=(const Hintergrundprozess&) = delete;
    ~Hintergrundprozess() { beenden(); }

    // Starts the program with the current environment plus `umgebung`
    // ("NAME=value"); its output goes to `protokoll` (a file path). The
    // descriptor `weitergeben` (if >= 0) is passed on as descriptor 3.
    bool starten(const std::vector<std::string>& argumente, const std::vector<std::string>& umgebung,
                 const std::string& protokoll, int weitergeben = -1) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string eintrag = *e;
            const std::string name = eintrag.substr(0, eintrag.find('='));
            bool ersetzt = false;
            for (const std::string& u : umgebung)
                ersetzt = ersetzt || u.substr(0, u.find('=')) == name;
            if (!ersetzt)
                env.push_back(eintrag);
        }
        env.insert(env.end(), umgebung.begin(), umgebung.end());
        std::vector<char*> argv, envp;
        for (const std::string& a : argumente)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);

        posix_spawn_file_actions_t aktionen;
        posix_spawn_file_actions_init(&aktionen);
        posix_spawn_file_actions_addopen(&aktionen, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&aktionen, 1, protokoll.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        posix_spawn_file_actions_adddup2(&aktionen, 1, 2);
        if (weitergeben >= 0)
            posix_spawn_file_actions_adddup2(&aktionen, weitergeben, 3);
        const int fehler = posix_spawn(&pid_, argv[0], &aktionen, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&aktionen);
        if (fehler != 0)
            pid_ = -1;
        return pid_ > 0;
    }

    // True while the process has not ended.
    bool laeuft() {
        if (pid_ <= 0)
            return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }

    // SIGTERM, then SIGKILL after two seconds; always reaps the process.
    void beenden() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// Starts Xvfb in `server` on a display it picks itself and reports through
// -displayfd, with one screen of the given size ("1024x768x24"), its output
// in `protokoll`. The display (":N"), or empty when Xvfb is missing or names
// no display within ten seconds.
inline std::string XServerStarten(Hintergrundprozess& server, const std::string& bildschirm,
                                  const std::string& protokoll) {
    const std::string xvfb = ProgrammFinden("Xvfb");
    int rohr[2];
    if (xvfb.empty() || ::pipe(rohr) != 0)
        return {};
    const bool gestartet = server.starten(
        {xvfb, "-displayfd", "3", "-screen", "0", bildschirm, "-nolisten", "tcp"}, {}, protokoll, rohr[1]);
    ::close(rohr[1]);
    std::string nummer;
    pollfd p{rohr[0], POLLIN, 0};
    char c = 0;
    while (gestartet && ::poll(&p, 1, 10000) > 0 && ::read(rohr[0], &c, 1) == 1 && c != '\n')
        nummer += c;
    ::close(rohr[0]);
    return nummer.empty() ? std::string() : ":" + nummer;
}

// Runs a shell command and returns its standard output, or nothing when it
// failed.
inline std::optional<std::string> Befehl(const std::string& befehl) {
    FILE* p = ::popen(befehl.c_str(), "r");
    if (!p)
        return std::nullopt;
    std::string ausgabe;
    char puffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(puffer, 1, sizeof puffer, p)) > 0)
        ausgabe.append(puffer, n);
    const int status = ::pclose(p);
    if (status != 0)
        return std::nullopt;
    return ausgabe;
}

// Waits until `bedingung` holds, checking every 20 ms; false after `hoechstens`.
template <typename F> bool WartenBis(F bedingung, std::chrono::milliseconds hoechstens) {
    const auto ende = std::chrono::steady_clock::now() + hoechstens;
    while (!bedingung()) {
        if (std::chrono::steady_clock::now() > ende)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace gw::test
