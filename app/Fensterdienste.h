#pragma once
// Small services the windows share: help, window centring, the close box,
// and switching Caps Lock off. Help and Caps Lock sit behind interfaces so
// that tests can watch them.

#include <cstdint>

class QWidget;

namespace gw {

inline constexpr std::int16_t HilfeStartseite = 10;  // main window
inline constexpr std::int16_t HilfeKontrolle = 9200; // checker, wizard, sample cards

class Hilfe {
public:
    virtual ~Hilfe() = default;
    virtual void HilfeAnzeigen(QWidget* besitzer, std::int16_t kontext) = 0;
};

class Feststelltaste {
public:
    virtual ~Feststelltaste() = default;
    // Switches Caps Lock off when it is locked and not held down.
    virtual void FeststelltasteAus() = 0;
};

// Centres the window on the screen it is on; its size stays.
void FensterZentrieren(QWidget& fenster);
// Takes the close box away; the window's own close handling decides the rest.
bool SchliessenEntfernen(QWidget& fenster);

} // namespace gw
