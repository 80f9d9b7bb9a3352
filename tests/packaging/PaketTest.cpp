// The Debian package as a newcomer gets it: built by CPack from this build
// folder, unpacked into a throwaway root (no root rights needed), its
// programs' libraries all found, and the installed station started on an X
// server of the test's own with a sound server of its own: it finds its
// signals and its help in the package's data folder, not beside the program.
// And as a distribution takes it: lintian finds nothing to warn about, the
// programs are stripped and their symbols lie in gatewardensoft-dbgsym.

#include "Hintergrundprozess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace gw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path Bauordner = GW_BAUORDNER;

class Paket : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string muster = (fs::temp_directory_path() / "gw-paket-XXXXXX").string();
        ASSERT_NE(::mkdtemp(muster.data()), nullptr);
        ordner_ = muster;
        const auto gepackt =
            test::Befehl("cpack -G DEB --config '" + (Bauordner / "CPackConfig.cmake").string() + "' -B '" +
                         (ordner_ / "cpack").string() + "' 2>&1");
        ASSERT_TRUE(gepackt) << "cpack scheitert";
        for (const auto& e : fs::directory_iterator(ordner_ / "cpack"))
            if (e.path().extension() == ".deb")
                (e.path().filename().string().starts_with("gatewardensoft-dbgsym_") ? dbgsym_ : deb_) =
                    e.path();
        ASSERT_FALSE(deb_.empty()) << *gepackt;
        ASSERT_FALSE(dbgsym_.empty()) << *gepackt;
        wurzel_ = ordner_ / "wurzel";
        ASSERT_TRUE(test::Befehl("dpkg-deb -x '" + deb_.string() + "' '" + wurzel_.string() + "'"));
    }
    static void TearDownTestSuite() {
        std::error_code egal;
        fs::remove_all(ordner_, egal);
    }

    static fs::path ordner_, deb_, dbgsym_, wurzel_;
};

fs::path Paket::ordner_, Paket::deb_, Paket::dbgsym_, Paket::wurzel_;

TEST_F(Paket, NenntDebiansPaketeUndBringtAllesMit) {
    ASSERT_FALSE(deb_.empty());
    const std::string abhaengig = test::Befehl("dpkg-deb -f '" + deb_.string() + "' Depends").value_or("");
    // Qt's plugins come in by name: the linker does not see them.
    for (const char* paket : {"libqt6widgets6", "libqt6serialport6", "libasound2", "libx11-6", "libzint2.11",
                              "qt6-qpa-plugins", "libqt6sql6-sqlite"})
        EXPECT_NE(abhaengig.find(paket), std::string::npos) << paket << " fehlt in: " << abhaengig;

    for (const fs::path& datei :
         {fs::path("usr/bin/gatewardensoft"), fs::path("usr/bin/gatewardensoft-tool"),
          fs::path("usr/share/gatewardensoft/valid.wav"), fs::path("usr/share/gatewardensoft/invalid.wav"),
          fs::path("usr/share/gatewardensoft/wrongentrance.wav"),
          fs::path("usr/share/gatewardensoft/hilfe/inhalt.txt"),
          fs::path("usr/share/applications/example.billetmachine.Gatewardensoft.desktop"),
          fs::path("usr/share/metainfo/example.billetmachine.Gatewardensoft.metainfo.xml"),
          fs::path("usr/share/icons/hicolor/48x48/apps/gatewardensoft.png"),
          fs::path("usr/share/icons/hicolor/256x256/apps/gatewardensoft.png"),
          fs::path("usr/share/man/man1/gatewardensoft.1.gz"),
          fs::path("usr/share/man/man1/gatewardensoft-tool.1.gz"),
          fs::path("usr/share/doc/gatewardensoft/copyright"),
          fs::path("usr/share/doc/gatewardensoft/changelog.gz")})
        EXPECT_TRUE(fs::is_regular_file(wurzel_ / datei)) << datei;

    for (const char* programm : {"gatewardensoft", "gatewardensoft-tool"}) {
        const auto bibliotheken = test::Befehl("ldd '" + (wurzel_ / "usr/bin" / programm).string() + "'");
        ASSERT_TRUE(bibliotheken) << programm;
        EXPECT_EQ(bibliotheken->find("not found"), std::string::npos) << *bibliotheken;
    }
}

TEST_F(Paket, LintianFindetNichtsUndDieSymboleLiegenApart) {
    ASSERT_FALSE(deb_.empty());
    // Sanitizer builds are not what is shipped: their programs are not fortified.
#ifndef GW_SANITIZE
    ASSERT_FALSE(test::ProgrammFinden("lintian").empty()) << "lintian fehlt (scripts/install-deps)";
    // Errors, warnings, and the hardening tags (which lintian files under information).
    const auto befund = test::Befehl("lintian -I --no-tag-display-limit '" + deb_.string() + "' 2>&1; true");
    ASSERT_TRUE(befund);
    std::istringstream zeilen(*befund);
    for (std::string zeile; std::getline(zeilen, zeile);)
        EXPECT_FALSE(zeile.starts_with("E: ") || zeile.starts_with("W: ") ||
                     zeile.find("hardening-") != std::string::npos)
            << zeile;
#endif

    // Each program stripped, its symbols in the dbgsym package under its build id.
    const fs::path symbole = ordner_ / "dbgsym";
    ASSERT_TRUE(test::Befehl("dpkg-deb -x '" + dbgsym_.string() + "' '" + symbole.string() + "'"));
    for (const char* programm : {"gatewardensoft", "gatewardensoft-tool"}) {
        const fs::path datei = wurzel_ / "usr/bin" / programm;
        EXPECT_NE(test::Befehl("file -b '" + datei.string() + "'").value_or("").find(", stripped"),
                  std::string::npos)
            << programm;
        const std::string notizen = test::Befehl("readelf -n '" + datei.string() + "'").value_or("");
        const auto pos = notizen.find("Build ID: ");
        ASSERT_NE(pos, std::string::npos) << programm;
        const std::string id = notizen.substr(pos + 10, notizen.find('\n', pos) - pos - 10);
        const fs::path debug =
            symbole / "usr/lib/debug/.build-id" / id.substr(0, 2) / (id.substr(2) + ".debug");
        EXPECT_TRUE(fs::is_regular_file(debug)) << programm << ": " << debug;
    }
    EXPECT_NE(test::Befehl("dpkg-deb -f '" + dbgsym_.string() + "' Depends").value_or(""), "");
}

// The software centre's pictures are the ones in docs/, published under the homepage.
TEST(Metainfo, JedesBildschirmfotoLiegtInDocs) {
    std::ifstream datei(GW_QUELLORDNER "/packaging/example.billetmachine.Gatewardensoft.metainfo.xml");
    const std::string xml{std::istreambuf_iterator<char>(datei), {}};
    int bilder = 0;
    for (auto pos = xml.find("<image>"); pos != std::string::npos; pos = xml.find("<image>", pos + 1)) {
        const std::string adresse = xml.substr(pos + 7, xml.find("</image>", pos) - pos - 7);
        EXPECT_TRUE(fs::is_regular_file(fs::path(GW_QUELLORDNER "/docs") / fs::path(adresse).filename()))
            << adresse;
        ++bilder;
    }
    EXPECT_GE(bilder, 1);
    EXPECT_NE(xml.find("<p xml:lang=\"de\">"), std::string::npos);
}

// Waits for a shown window whose title is exactly `titel`; its id, or empty.
std::string Fenster(const std::string& anzeige, const std::string& titel,
                    std::chrono::milliseconds hoechstens) {
    std::string id;
    test::WartenBis(
        [&] {
            id = test::Befehl("DISPLAY=" + anzeige + " xdotool search --onlyvisible --name '^" + titel +
                              "$' 2>/dev/null")
                     .value_or("");
            return !id.empty();
        },
        hoechstens);
    return id.substr(0, id.find('\n'));
}

TEST_F(Paket, DasInstallierteProgrammFindetTonUndHilfe) {
    ASSERT_FALSE(deb_.empty());
    for (const char* programm : {"Xvfb", "xdotool", "pulseaudio"})
        ASSERT_FALSE(test::ProgrammFinden(programm).empty()) << programm << " fehlt (scripts/install-deps)";
    const fs::path heim = ordner_ / "heim";
    fs::create_directories(heim);
    fs::permissions(heim, fs::perms::owner_all); // a runtime folder is the user's alone

    // An X server on a display it picks itself.
    test::Hintergrundprozess x;
    const std::string anzeige = test::XServerStarten(x, "1024x768x24", (ordner_ / "xvfb.log").string());
    ASSERT_FALSE(anzeige.empty()) << "Xvfb meldet keine Anzeige";

    // A sound server with a null sink, so that the station has a device.
    const std::vector<std::string> umgebung{"HOME=" + heim.string(),
                                            "XDG_RUNTIME_DIR=" + heim.string(),
                                            "XDG_CONFIG_HOME=" + (heim / "config").string(),
                                            "XDG_DATA_HOME=" + (heim / "data").string(),
                                            "XDG_DATA_DIRS=" + (heim / "keine").string(),
                                            "DISPLAY=" + anzeige,
                                            "QT_QPA_PLATFORM=xcb",
                                            "LANG=C.UTF-8"};
    test::Hintergrundprozess ton;
    ASSERT_TRUE(
        ton.starten({test::ProgrammFinden("pulseaudio"), "-n", "--daemonize=no", "--exit-idle-time=-1",
                     "--use-pid-file=no", "--load=module-native-protocol-unix auth-anonymous=1",
                     "--load=module-null-sink sink_name=nullsink"},
                    umgebung, (ordner_ / "pulseaudio.log").string()));
    ASSERT_TRUE(
        test::WartenBis([&] { return fs::exists(heim / "pulse" / "native") || !ton.laeuft(); }, 10s) &&
        ton.laeuft())
        << "der Tonserver startet nicht";

    test::Hintergrundprozess station;
    ASSERT_TRUE(station.starten({(wurzel_ / "usr/bin/gatewardensoft").string()}, umgebung,
                                (ordner_ / "station.log").string()));
    // The splash has the same title; the main window follows it after two seconds.
    std::string hauptfenster;
    test::WartenBis(
        [&] {
            const std::string id = Fenster(anzeige, "Billetmachine Gatewardensoft", 100ms);
            const std::string geometrie =
                id.empty()
                    ? ""
                    : test::Befehl("DISPLAY=" + anzeige + " xdotool getwindowgeometry " + id).value_or("");
            if (geometrie.find("Geometry: 520x") != std::string::npos)
                hauptfenster = id;
            return !hauptfenster.empty() || !station.laeuft();
        },
        20s);
    EXPECT_TRUE(Fenster(anzeige, "Sounddateien", 0ms).empty()) << "die Signale wurden nicht gefunden";
    EXPECT_TRUE(Fenster(anzeige, "Kein Sound", 0ms).empty());
    ASSERT_FALSE(hauptfenster.empty()) << "kein Hauptfenster, siehe " << ordner_ / "station.log";

    ASSERT_TRUE(
        test::Befehl("DISPLAY=" + anzeige + " xdotool windowfocus --sync " + hauptfenster + " key F1"));
    EXPECT_FALSE(Fenster(anzeige, "Gatewardensoft Hilfe", 10s).empty()) << "die Hilfe erscheint nicht";
    EXPECT_TRUE(Fenster(anzeige, "Hilfetext", 0ms).empty()) << "die Hilfeseiten wurden nicht gefunden";
    EXPECT_TRUE(station.laeuft());

    station.beenden();
    ton.beenden();
    x.beenden();
}

} // namespace
} // namespace gw
