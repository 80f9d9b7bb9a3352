// scripts/first-run, as ./scripts/run calls it: the demo goes into the
// station's data folder once, and a second run leaves everything as the
// user has it.

#include "Hintergrundprozess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace gw {
namespace {

namespace fs = std::filesystem;

std::map<fs::path, std::pair<fs::file_time_type, std::uintmax_t>> Bestand(const fs::path& ordner) {
    std::map<fs::path, std::pair<fs::file_time_type, std::uintmax_t>> bestand;
    for (const auto& e : fs::recursive_directory_iterator(ordner))
        bestand[e.path()] = {e.last_write_time(), e.is_regular_file() ? e.file_size() : 0};
    return bestand;
}

TEST(ErsterLauf, DieDemoKommtEinmalUndBleibtWieDerBenutzerSieHat) {
    std::string muster = (fs::temp_directory_path() / "gw-erster-lauf-XXXXXX").string();
    ASSERT_NE(::mkdtemp(muster.data()), nullptr);
    const fs::path daten = muster;
    const std::string aufruf = "XDG_DATA_HOME='" + daten.string() +
                               "' '" GW_QUELLORDNER "/scripts/first-run' '" + GW_BAUORDNER + "' 2>&1";
    const fs::path demo = daten / "Billetmachine/Gatewardensoft/Demo";

    const auto erster = test::Befehl(aufruf);
    ASSERT_TRUE(erster);
    EXPECT_NE(erster->find(demo.string()), std::string::npos) << *erster;
    for (const char* datei : {"Demo.gwd", "Demo-Tickets.txt", "Demo-Tickets.pdf"})
        EXPECT_GT(fs::file_size(demo / datei), 0u) << datei;

    // The user has worked with it: a check ran, the ticket list is gone.
    std::ofstream(demo / "Demo.gwd.prot") << "scans";
    fs::remove(demo / "Demo-Tickets.txt");
    const auto vorher = Bestand(demo);
    const auto zweiter = test::Befehl(aufruf);
    ASSERT_TRUE(zweiter);
    EXPECT_EQ(*zweiter, "");
    EXPECT_EQ(Bestand(demo), vorher);
    fs::remove_all(daten);
}

} // namespace
} // namespace gw
