#pragma once
// Caps Lock through X11's keyboard extension (XKB) on the display the
// program runs on. Where there is no X11 display (the offscreen platform,
// Wayland without XWayland) it does nothing.

#include "app/Fensterdienste.h"

namespace gw {

class X11Feststelltaste final : public Feststelltaste {
public:
    void FeststelltasteAus() override;
};

} // namespace gw
