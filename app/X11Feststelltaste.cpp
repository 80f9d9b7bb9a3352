#include "app/X11Feststelltaste.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// clang-format off
// Xlib last: its macros (None, Bool, Status, ...) clash with Qt's headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
// clang-format on

namespace gw {

void X11Feststelltaste::FeststelltasteAus() {
    if (!qGuiApp)
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Under the offscreen platform the interface exists but has no display.
    Display* anzeige = x11 ? x11->display() : nullptr;
    if (!anzeige)
        return;

    XkbStateRec zustand;
    if (XkbGetState(anzeige, XkbUseCoreKbd, &zustand) != Success || !(zustand.locked_mods & LockMask))
        return;

    // Held down: the operator is pressing it right now; leave it to them.
    const KeyCode taste = XKeysymToKeycode(anzeige, XK_Caps_Lock);
    char gedrueckt[32] = {};
    XQueryKeymap(anzeige, gedrueckt);
    if (taste != 0 && (gedrueckt[taste / 8] & (1 << (taste % 8))))
        return;

    XkbLockModifiers(anzeige, XkbUseCoreKbd, LockMask, 0);
    XFlush(anzeige);
}

} // namespace gw
