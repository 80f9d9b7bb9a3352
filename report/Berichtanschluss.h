#pragma once
// What the report window needs from the application shell: the main window
// back when the report is closed.

namespace gw {

class Berichtanschluss {
public:
    virtual ~Berichtanschluss() = default;
    // Shows the main window again and gives it the focus.
    virtual void HauptfensterZeigen() = 0;
};

} // namespace gw
