#include "app/Anzeigepruefung.h"

#include <X11/Xlib.h>
#include <cstdlib>
#include <string_view>

namespace gw {

namespace {

constexpr std::string_view Rat = "; starten Sie es aus einer Desktop-Sitzung heraus oder unter Xvfb.";

bool gesetzt(const char* wert) {
    return wert != nullptr && *wert != '\0';
}

// The platform asked for on the command line (-platform NAME) or in the environment.
std::string_view plattform(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "-platform" || std::string_view(argv[i]) == "--platform")
            return argv[i + 1];
    const char* umgebung = std::getenv("QT_QPA_PLATFORM");
    return gesetzt(umgebung) ? umgebung : "";
}

} // namespace

std::optional<std::string> AnzeigeFehlt(int argc, char** argv) {
    const std::string_view gewuenscht = plattform(argc, argv);
    if (!gewuenscht.empty() && !gewuenscht.starts_with("xcb"))
        return std::nullopt;
    if (gewuenscht.empty() && gesetzt(std::getenv("WAYLAND_DISPLAY")))
        return std::nullopt;
    const char* anzeige = std::getenv("DISPLAY");
    if (!gesetzt(anzeige))
        return "Gatewardensoft findet keine Anzeige (DISPLAY ist nicht gesetzt)" + std::string(Rat);
    // A connection that opens is what Qt needs; it is closed again at once.
    if (Display* verbindung = XOpenDisplay(anzeige)) {
        XCloseDisplay(verbindung);
        return std::nullopt;
    }
    return "Gatewardensoft erreicht die Anzeige „" + std::string(anzeige) + "“ nicht" + std::string(Rat);
}

} // namespace gw
