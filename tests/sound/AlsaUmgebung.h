#pragma once
// A private ALSA world for one test: HOME, XDG_RUNTIME_DIR and
// XDG_CONFIG_HOME point into a fresh temporary folder (so neither the
// user's ~/.asoundrc nor a running sound server of theirs is seen), an
// optional ~/.asoundrc is written there, and alsa-lib reads its
// configuration afresh.

#include <alsa/asoundlib.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace gw::test {

class AlsaUmgebung {
public:
    AlsaUmgebung() {
        std::string muster = (std::filesystem::temp_directory_path() / "gw-alsa-XXXXXX").string();
        if (!::mkdtemp(muster.data()))
            throw std::runtime_error("mkdtemp");
        ordner_ = muster;
        ::setenv("HOME", ordner_.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", ordner_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (ordner_ / ".config").c_str(), 1);
        ::unsetenv("PULSE_SERVER");
        ::unsetenv("ALSA_CONFIG_PATH");
        Neuladen();
    }
    ~AlsaUmgebung() {
        std::error_code egal;
        std::filesystem::remove_all(ordner_, egal);
        snd_config_update_free_global();
    }
    AlsaUmgebung(const AlsaUmgebung&) = delete;
    AlsaUmgebung& operator=(const AlsaUmgebung&) = delete;

    const std::filesystem::path& ordner() const { return ordner_; }

    void Asoundrc(const std::string& inhalt) {
        std::ofstream(ordner_ / ".asoundrc") << inhalt;
        Neuladen();
    }

    // alsa-lib caches its configuration; hooks (such as "load the sound
    // server's device if it runs") are evaluated again only after this.
    static void Neuladen() { snd_config_update_free_global(); }

private:
    std::filesystem::path ordner_;
};

} // namespace gw::test
