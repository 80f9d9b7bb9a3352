/*
 * Runs a program as a child through posix_spawn with its stdin, stdout and stderr on pipes, so
 * that a test can feed input, read answers line by line, and collect the rest and the exit status.
 * Kindprozess owns the parent's three pipe ends and the pid until warten reaps it. Its destructor
 * closes stdin, kills and reaps a child not yet reaped, and closes the outputs. Ausfuehren is the
 * one-shot path: write everything, close stdin so the child sees end of file, drain stdout then
 * stderr, then wait.
 */
#pragma once
// gatewardensoft-tool as a real child process, talked to through pipes on
// stdin, stdout and stderr.

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Handed to posix_spawn so that the child inherits the test's current environment, including any
// setenv done just before.
extern char** environ;

namespace gw::test {

class Kindprozess {
public:
    explicit Kindprozess(const std::vector<std::string>& argumente) {
        // A child that died must not take the test with it when we write to it.
        std::signal(SIGPIPE, SIG_IGN);
        int ein[2], aus[2], fehler[2];
        // Close-on-exec: a second child must not hold this one's stdin open.
        if (::pipe2(ein, O_CLOEXEC) != 0 || ::pipe2(aus, O_CLOEXEC) != 0 || ::pipe2(fehler, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t aktionen;
        posix_spawn_file_actions_init(&aktionen);
        posix_spawn_file_actions_adddup2(&aktionen, ein[0], 0);
        posix_spawn_file_actions_adddup2(&aktionen, aus[1], 1);
        posix_spawn_file_actions_adddup2(&aktionen, fehler[1], 2);
        // After the dup2s the child closes all six original ends; a child still holding the write
        // end of its own stdin would never see end of file.
        for (int fd : {ein[0], ein[1], aus[0], aus[1], fehler[0], fehler[1]})
            posix_spawn_file_actions_addclose(&aktionen, fd);
        std::vector<char*> argv;
        for (const auto& a : argumente)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // posix_spawn does no PATH search, so argumente[0] must be a path to the program.
        const int rc = posix_spawn(&pid_, argv[0], &aktionen, nullptr, argv.data(), environ);
        // The parent then closes the child's ends; if it kept the write end of stdout, reads on
        // aus_ would never reach end of file.
        posix_spawn_file_actions_destroy(&aktionen);
        ::close(ein[0]);
        ::close(aus[1]);
        ::close(fehler[1]);
        ein_ = ein[1];
        aus_ = aus[0];
        fehler_ = fehler[0];
        if (rc != 0)
            throw std::runtime_error("posix_spawn");
    }
    ~Kindprozess() {
        eingabeSchliessen();
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {aus_, fehler_})
            if (fd >= 0)
                ::close(fd);
    }
    Kindprozess(const Kindprozess&) = delete;
    Kindprozess& operator=(const Kindprozess&) = delete;

    // Loops over partial writes and retries on EINTR; with SIGPIPE ignored, writing to a child
    // that has exited returns false instead of killing the test.
    bool schreiben(const std::string& text) {
        std::size_t weg = 0;
        while (weg < text.size()) {
            const ssize_t n = ::write(ein_, text.data() + weg, text.size() - weg);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            weg += static_cast<std::size_t>(n);
        }
        return true;
    }
    void eingabeSchliessen() {
        if (ein_ >= 0)
            ::close(ein_);
        ein_ = -1;
    }
    // The next line of stdout without its LF; empty at the end of the output.
    std::optional<std::string> zeileLesen() {
        // Bytes past the first LF stay in gepuffert_ for the next call; at end of output, a last
        // unterminated piece is left there for restAusgabe.
        for (;;) {
            const auto ende = gepuffert_.find('\n');
            if (ende != std::string::npos) {
                std::string zeile = gepuffert_.substr(0, ende);
                gepuffert_.erase(0, ende + 1);
                return zeile;
            }
            char puffer[4096];
            const ssize_t n = ::read(aus_, puffer, sizeof puffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return std::nullopt;
            gepuffert_.append(puffer, static_cast<std::size_t>(n));
        }
    }
    std::string restAusgabe() {
        std::string alles = std::move(gepuffert_);
        gepuffert_.clear();
        alles += allesLesen(aus_);
        return alles;
    }
    std::string fehlerausgabe() { return allesLesen(fehler_); }
    // Exit status, or 128 + signal; with `nutzung` what the child used.
    int warten(rusage* nutzung = nullptr) {
        int status = 0;
        rusage egal{};
        ::wait4(pid_, &status, 0, nutzung ? nutzung : &egal);
        // Marks the child as reaped so the destructor neither kills nor waits again; a death by
        // SIGKILL gives 128 + 9 = 137.
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Does not reap the child; warten must follow.
    void toeten() { ::kill(pid_, SIGKILL); }

private:
    static std::string allesLesen(int fd) {
        std::string text;
        char puffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, puffer, sizeof puffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return text;
            text.append(puffer, static_cast<std::size_t>(n));
        }
    }
    pid_t pid_ = -1;
    int ein_ = -1, aus_ = -1, fehler_ = -1;
    std::string gepuffert_;
};

struct Lauf {
    int rc = -1;
    std::string aus, fehler;
};

// Runs the child to its end with the given input on stdin.
inline Lauf Ausfuehren(const std::vector<std::string>& argumente, const std::string& eingabe = "") {
    Kindprozess kind(argumente);
    kind.schreiben(eingabe);
    kind.eingabeSchliessen();
    Lauf l;
    l.aus = kind.restAusgabe();
    l.fehler = kind.fehlerausgabe();
    l.rc = kind.warten();
    return l;
}

} // namespace gw::test
