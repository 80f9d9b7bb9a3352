// The station started where there is no display: one sentence on stderr that
// says what is missing and where to start it, and exit code 1, instead of
// Qt's abort (134) with its own text.

#include "Hintergrundprozess.h"

#include <gtest/gtest.h>

namespace gw {
namespace {

const std::string Rat = "; starten Sie es aus einer Desktop-Sitzung heraus oder unter Xvfb.\n";

TEST(OhneAnzeige, EinSatzUndEndeMitEins) {
    const struct {
        std::string umgebung; // for env(1)
        std::string ausgabe;
    } faelle[] = {
        {"-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM",
         "Gatewardensoft findet keine Anzeige (DISPLAY ist nicht gesetzt)" + Rat},
        {"-u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY=",
         "Gatewardensoft findet keine Anzeige (DISPLAY ist nicht gesetzt)" + Rat},
        // A display nobody serves: nothing listens on :7391 (/tmp/.X11-unix/X7391).
        {"-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:99.0",
         "Gatewardensoft erreicht die Anzeige „:99.0“ nicht" + Rat},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.umgebung);
        const auto lauf =
            test::Befehl("env " + f.umgebung +
                         " XDG_CONFIG_HOME=/nonexistent '" GW_PROGRAMM "' 2>&1 </dev/null; echo \"rc=$?\"");
        ASSERT_TRUE(lauf);
        EXPECT_EQ(*lauf, f.ausgabe + "rc=1\n");
    }
}

} // namespace
} // namespace gw
