#pragma once
// What a window that the main window gave way to needs when it ends: the
// main window shown again. The checker, sample-card and report windows
// hide themselves and then call it.

namespace gw {

class Hauptfensterrueckkehr {
public:
    virtual ~Hauptfensterrueckkehr() = default;
    // Shows the main window again (not modal).
    virtual void HauptfensterZeigen() = 0;
};

} // namespace gw
