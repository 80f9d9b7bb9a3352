// The share rule between processes: while one process has a protocol open,
// another one cannot open it for writing. Each case runs a second, forked
// process against the file.
#include "protocol/Protokoll.h"

#include "FakeBediener.h"
#include "Protokollhilfen.h"
#include "tests/core/Testveranstaltung.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace gw {
namespace {

// Runs the function in a child process; its result is the exit status.
int imAnderenProzess(const std::function<int()>& f) {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(f());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

class Sperre : public ::testing::Test {
protected:
    test::Arbeitsordner ordner;
    Veranstaltung v = test::TestVeranstaltung();
    Kontrolle k = test::TestKontrolle(v);
    test::FakeBediener bediener;
    test::FesteUhr uhr;

    void SetUp() override { k.ProtokollPfad = ordner.datei("Konzert.000"); }
    void TearDown() override { ProtokollDateiSchliessen(k); }

    // 0: read; 1: access denied; 2: another failure.
    int lesenImAnderenProzess() {
        return imAnderenProzess([&] {
            Kontrolle r = test::TestKontrolle(v);
            r.ProtokollPfad = k.ProtokollPfad;
            const std::error_code fehler = ProtokollLesen(v, r);
            if (!fehler)
                return 0;
            return fehler == std::errc::permission_denied && ZugriffVerweigert(fehler) ? 1 : 2;
        });
    }
};

TEST_F(Sperre, EinOffenesProtokollIstFuerAndereGesperrt) {
    ASSERT_TRUE(ProtokollErstellen(v, k, bediener, uhr));
    EXPECT_EQ(lesenImAnderenProzess(), 1);

    // Creating it anew from the other process fails too and leaves it as it is.
    const test::Bytes vorher = test::DateiBytes(k.ProtokollPfad);
    const std::string erwartet = "Die Protokoll-Datei kann nicht erstellt werden!\r\n\r\nDatei: " + k.ProtokollPfad +
                                 "\r\n\r\nError: " + std::strerror(EACCES);
    EXPECT_EQ(imAnderenProzess([&] {
                  test::FakeBediener andere;
                  Kontrolle r = test::TestKontrolle(v);
                  r.ProtokollPfad = k.ProtokollPfad;
                  const bool erstellt = ProtokollErstellen(v, r, andere, uhr);
                  return !erstellt && andere.meldungen.size() == 1 && andere.meldungen[0].text == erwartet ? 0 : 1;
              }),
              0);
    EXPECT_EQ(test::DateiBytes(k.ProtokollPfad), vorher);

    // Once the check is ended the other station may resume it.
    ASSERT_TRUE(ProtokollSchliessen(v, k, bediener, uhr));
    EXPECT_EQ(lesenImAnderenProzess(), 0);
}

TEST_F(Sperre, DieSperreEndetMitDemProzess) {
    ASSERT_TRUE(ProtokollErstellen(v, k, bediener, uhr));
    ProtokollDateiSchliessen(k);

    int bereit[2];
    ASSERT_EQ(::pipe(bereit), 0);
    const pid_t halter = ::fork();
    if (halter == 0) {
        Kontrolle r = test::TestKontrolle(v);
        r.ProtokollPfad = k.ProtokollPfad;
        const char zeichen = ProtokollLesen(v, r) ? 'f' : 'o';
        [[maybe_unused]] auto n = ::write(bereit[1], &zeichen, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(bereit[1]);
    char zeichen = 0;
    ASSERT_EQ(::read(bereit[0], &zeichen, 1), 1);
    ::close(bereit[0]);
    ASSERT_EQ(zeichen, 'o');

    Kontrolle r = test::TestKontrolle(v);
    r.ProtokollPfad = k.ProtokollPfad;
    EXPECT_EQ(ProtokollLesen(v, r), std::errc::permission_denied);
    ProtokollDateiSchliessen(r);

    ::kill(halter, SIGKILL);
    ::waitpid(halter, nullptr, 0);
    EXPECT_FALSE(ProtokollLesen(v, r));
    ProtokollDateiSchliessen(r);
}

} // namespace
} // namespace gw
