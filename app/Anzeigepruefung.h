#pragma once
// Before Qt opens its window system: without a display Qt's X11 platform
// aborts the program with a text of its own. The station says instead, in one
// sentence, what is missing and where to start it.

#include <optional>
#include <string>

namespace gw {

// The sentence to end with when the station has no display to show its
// windows on; nothing when it has one, or when the platform Qt was asked for
// (QT_QPA_PLATFORM or -platform, e.g. offscreen or wayland) is not X11, or a
// Wayland session is named, so Qt finds its way there itself.
std::optional<std::string> AnzeigeFehlt(int argc, char** argv);

} // namespace gw
