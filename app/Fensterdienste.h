#pragma once
// Small services the windows share: help, window centring, the close box,
// opening documents, and switching Caps Lock off. Help and Caps Lock sit
// behind interfaces so that tests can watch them.

#include <cstdint>

class QString;
class QWidget;

namespace gw {

inline constexpr std::int16_t HilfeStartseite = 10;  // main window
inline constexpr std::int16_t HilfeKontrolle = 9200; // checker, wizard, sample cards

class Hilfe {
public:
    virtual ~Hilfe() = default;
    // Shows the help window with its table of contents at the topic of the
    // context number; tells the operator when the help or the topic is missing.
    virtual void HilfeAnzeigen(QWidget* besitzer, std::int16_t kontext) = 0;
};

class Feststelltaste {
public:
    virtual ~Feststelltaste() = default;
    // Switches Caps Lock off when it is locked and not held down.
    virtual void FeststelltasteAus() = 0;
};

// Centres the window on the screen it is on: left = (screen width - window
// width) / 2, likewise top, so a window larger than the screen gets negative
// coordinates. The size stays.
void FensterZentrieren(QWidget& fenster);

// Takes the close box away and makes the window manager's close request
// (close box, Alt+F4, a taskbar's "close") do nothing: such requests are
// dropped before the window sees them. close() called by the program still
// reaches the window's own closeEvent. Always true.
bool SchliessenEntfernen(QWidget& fenster);

// Opens a web address or a file with the desktop's default application;
// the outcome is not examined.
void DokumentOeffnen(const QString& ziel);

} // namespace gw
