// Caps Lock and the window manager's close request on a real X server: the
// test starts its own Xvfb on a free display (Xvfb picks it and reports it
// through -displayfd), runs the program's X11 connection against it, and
// stops it by its process id. Locking and pressing the key, and sending the
// close request, are done on a second connection of the test, as the
// keyboard and a window manager would.

#include "FakeBediener.h"
#include "Hintergrundprozess.h"
#include "app/Fensterdienste.h"
#include "app/Hilfeanzeige.h"
#include "app/X11Feststelltaste.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// clang-format off
// Xlib last: its macros (None, Bool, Status, ...) clash with Qt's and GoogleTest's headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
// clang-format on

namespace gw {
namespace {

using namespace std::chrono_literals;

class XServer : public ::testing::Environment {
public:
    void SetUp() override {
        const std::string xvfb = test::ProgrammFinden("Xvfb");
        ASSERT_FALSE(xvfb.empty()) << "Xvfb fehlt (scripts/install-deps installiert xvfb)";
        const std::string protokoll = (std::filesystem::temp_directory_path() / "gw-xvfb.log").string();
        const std::string anzeige = test::XServerStarten(server_, "640x480x24", protokoll);
        ASSERT_FALSE(anzeige.empty()) << "Xvfb meldet keine Anzeige, siehe " << protokoll;
        ::setenv("DISPLAY", anzeige.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        app_ = std::make_unique<QApplication>(argc_, argv_);
        test_ = XOpenDisplay(nullptr);
        ASSERT_NE(test_, nullptr);
    }
    void TearDown() override {
        if (test_)
            XCloseDisplay(test_);
        app_.reset();
        server_.beenden();
    }

    static Display* test_; // the test's own connection

private:
    test::Hintergrundprozess server_;
    int argc_ = 1;
    char name_[16] = "xvfb_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

Display* XServer::test_ = nullptr;

bool Gesperrt() {
    XkbStateRec s;
    XkbGetState(XServer::test_, XkbUseCoreKbd, &s);
    return s.locked_mods & LockMask;
}

void Sperren(bool an) {
    XkbLockModifiers(XServer::test_, XkbUseCoreKbd, LockMask, an ? LockMask : 0);
    XSync(XServer::test_, False);
}

void Taste(const char* wie) {
    const std::string xdotool = test::ProgrammFinden("xdotool");
    ASSERT_FALSE(xdotool.empty()) << "xdotool fehlt (scripts/install-deps installiert es)";
    ASSERT_TRUE(test::Befehl(xdotool + " " + wie + " Caps_Lock"));
    XSync(XServer::test_, False);
}

TEST(Feststelltaste, EingerastetWirdSieEinmalGeloest) {
    ASSERT_NE(XServer::test_, nullptr);
    X11Feststelltaste taste;
    Sperren(true);
    ASSERT_TRUE(Gesperrt());
    taste.FeststelltasteAus();
    EXPECT_TRUE(test::WartenBis([] { return !Gesperrt(); }, 2s));
    taste.FeststelltasteAus(); // already off: stays off
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(Gesperrt());
}

TEST(Feststelltaste, GedrueckteTasteBleibtUnberuehrt) {
    ASSERT_NE(XServer::test_, nullptr);
    X11Feststelltaste taste;
    Sperren(false);
    Taste("keydown"); // pressing locks it, and it is held
    ASSERT_TRUE(Gesperrt());
    taste.FeststelltasteAus();
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(Gesperrt());
    Taste("keyup");
    ASSERT_TRUE(Gesperrt());
    taste.FeststelltasteAus(); // released now: switched off
    EXPECT_TRUE(test::WartenBis([] { return !Gesperrt(); }, 2s));
}

class ZaehlendesFenster : public QWidget {
public:
    int schliessversuche = 0;

protected:
    void closeEvent(QCloseEvent* e) override {
        ++schliessversuche;
        e->accept();
    }
};

void EreignisseAbarbeiten(std::chrono::milliseconds dauer) {
    const auto ende = std::chrono::steady_clock::now() + dauer;
    while (std::chrono::steady_clock::now() < ende) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(5ms);
    }
}

// What a window manager sends when the close box or Alt+F4 is used.
void FensterSchliessenLassen(QWidget& w) {
    Display* d = XServer::test_;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<Window>(w.winId());
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
    XSync(d, False);
    EreignisseAbarbeiten(300ms);
}

// The functions a window manager is allowed to offer, from _MOTIF_WM_HINTS;
// empty when the window does not restrict them.
std::optional<unsigned long> ErlaubteFunktionen(QWidget& w) {
    Display* d = XServer::test_;
    const Atom hinweise = XInternAtom(d, "_MOTIF_WM_HINTS", False);
    Atom typ = 0;
    int format = 0;
    unsigned long anzahl = 0, rest = 0;
    unsigned char* daten = nullptr;
    std::optional<unsigned long> funktionen;
    if (XGetWindowProperty(d, static_cast<Window>(w.winId()), hinweise, 0, 5, False, AnyPropertyType, &typ,
                           &format, &anzahl, &rest, &daten) == Success &&
        daten && format == 32 && anzahl >= 2) {
        const auto* werte = reinterpret_cast<unsigned long*>(daten);
        constexpr unsigned long MwmHintsFunctions = 1;
        if (werte[0] & MwmHintsFunctions)
            funktionen = werte[1];
    }
    if (daten)
        XFree(daten);
    return funktionen;
}

TEST(SchliessenEntfernen, DasFensterBietetKeinSchliessenUndUeberstehtDenFensterverwalter) {
    ASSERT_NE(XServer::test_, nullptr);
    // Without the service, the same request closes a window: the request is real.
    ZaehlendesFenster gewoehnlich;
    gewoehnlich.show();
    EreignisseAbarbeiten(200ms);
    FensterSchliessenLassen(gewoehnlich);
    ASSERT_FALSE(gewoehnlich.isVisible());

    ZaehlendesFenster fenster;
    fenster.show();
    ASSERT_TRUE(SchliessenEntfernen(fenster));
    EreignisseAbarbeiten(200ms);
    constexpr unsigned long MwmFuncClose = 32;
    const auto funktionen = ErlaubteFunktionen(fenster);
    ASSERT_TRUE(funktionen.has_value()) << "das Fenster schränkt seine Funktionen nicht ein";
    EXPECT_FALSE(*funktionen & MwmFuncClose);

    FensterSchliessenLassen(fenster);
    EXPECT_TRUE(fenster.isVisible());
    EXPECT_EQ(fenster.schliessversuche, 0);
    EXPECT_TRUE(fenster.close()); // the program itself still can
    EXPECT_EQ(fenster.schliessversuche, 1);
}

// The window an X window is a transient of (its owner), or 0.
Window Besitzer(Window w) {
    Window besitzer = 0;
    return XGetTransientForHint(XServer::test_, w, &besitzer) ? besitzer : 0;
}

// Help asked for from a window with a scanner's text box: the help stays
// above that window, and what the scanner types next still lands in the box.
TEST(Hilfe, DasHilfefensterLaesstDieTastaturBeimFensterDasSieZeigt) {
    ASSERT_NE(XServer::test_, nullptr);
    const std::string xdotool = test::ProgrammFinden("xdotool");
    ASSERT_FALSE(xdotool.empty()) << "xdotool fehlt (scripts/install-deps installiert es)";
    const auto ordner = std::filesystem::temp_directory_path() / ("gw-hilfe-" + std::to_string(::getpid()));
    std::filesystem::create_directories(ordner);
    std::ofstream(ordner / "inhalt.txt") << "9200 | kontrolle.html | Kontrolle\n";
    std::ofstream(ordner / "kontrolle.html") << "<h1>Kontrolle</h1>";

    QWidget fenster;
    auto* txtBarcode = new QLineEdit(&fenster);
    (new QVBoxLayout(&fenster))->addWidget(txtBarcode);
    fenster.show();
    EreignisseAbarbeiten(200ms);
    fenster.activateWindow();
    txtBarcode->setFocus();
    EreignisseAbarbeiten(200ms);
    ASSERT_TRUE(txtBarcode->hasFocus());

    test::FakeBediener bediener;
    Hilfeanzeige hilfe(QString::fromStdString(ordner.string()), bediener);
    hilfe.HilfeAnzeigen(&fenster, HilfeKontrolle);
    EreignisseAbarbeiten(300ms);
    ASSERT_TRUE(hilfe.fenster() && hilfe.fenster()->isVisible());
    EXPECT_EQ(Besitzer(static_cast<Window>(hilfe.fenster()->winId())), static_cast<Window>(fenster.winId()));

    ASSERT_TRUE(test::Befehl(xdotool + " type --delay 5 12345678901234"));
    EreignisseAbarbeiten(300ms);
    EXPECT_EQ(txtBarcode->text(), QStringLiteral("12345678901234"));
    EXPECT_TRUE(bediener.meldungen.empty());
    std::filesystem::remove_all(ordner);
}

} // namespace
} // namespace gw

// On a real X server Qt talks to the session bus; libdbus keeps a buffer for
// the life of the process, which LeakSanitizer would report at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new gw::XServer); // not set up when only listing the tests
    return RUN_ALL_TESTS();
}
