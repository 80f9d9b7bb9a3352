// ProtokollLesen on arbitrary file contents. The first four bytes of an input
// shape the event (highest block, highest seat, performance); the rest is the
// protocol file.
#include "protocol/Protokoll.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// One scratch file for the whole run, removed at exit. A plain array: it
// must outlive the exit handler.
char Arbeitsdatei[] = "/tmp/fuzz_protokoll-XXXXXX";

const char* arbeitsdatei() {
    static const bool angelegt = [] {
        const int fd = ::mkstemp(Arbeitsdatei);
        if (fd < 0)
            std::abort();
        ::close(fd);
        std::atexit([] { ::unlink(Arbeitsdatei); });
        return true;
    }();
    (void)angelegt;
    return Arbeitsdatei;
}

gw::Veranstaltung veranstaltung(const std::uint8_t* d) {
    gw::Veranstaltung v;
    v.AnzahlBloecke = static_cast<std::int16_t>(d[0] % 8);
    v.AnzahlPlaetze = static_cast<std::int16_t>((d[1] | d[2] << 8) % 4000);
    v.AnzahlAuffuehrungen = 2;
    v.AuffuehrungKennnummer = {0, 4711};
    for (int b = 0; b <= v.AnzahlBloecke; ++b) {
        v.BlockErsterPlatz.push_back(static_cast<std::int16_t>(10 * b));
        v.BlockAnzahlPlaetze.push_back(10);
    }
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    if (groesse < 4)
        return 0;
    const gw::Veranstaltung v = veranstaltung(daten);
    gw::Kontrolle k;
    k.Auffuehrung = static_cast<std::int16_t>(daten[3] % 3); // 2: a performance the event lacks
    k.ProtokollPfad = arbeitsdatei();
    {
        const int fd = ::open(k.ProtokollPfad.c_str(), O_WRONLY | O_TRUNC);
        if (fd < 0 || ::write(fd, daten + 4, groesse - 4) != static_cast<ssize_t>(groesse - 4))
            std::abort();
        ::close(fd);
    }
    const std::error_code fehler = gw::ProtokollLesen(v, k);
    if (!fehler) {
        // A file that reads back gives the check its full arrays and stays open.
        if (k.BlockZugelassen.size() != static_cast<std::size_t>(v.blockAnzahl()) ||
            k.Platzstatus.size() != static_cast<std::size_t>(v.platzAnzahl()) || k.ProtokollDateinummer < 0 ||
            k.ProtokollKennung != gw::ProtokollKennungV1)
            std::abort();
    }
    gw::ProtokollDateiSchliessen(k);
    return 0;
}
