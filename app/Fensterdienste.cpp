/*
 * Window helpers: centring a window on its screen, taking away the close box while dropping close
 * requests from the window system, and opening documents through the desktop. SchliessenEntfernen
 * adds one named event filter per window. The name lets a repeated call find the filter and not
 * add a second one.
 */
#include "app/Fensterdienste.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <QWidget>

namespace gw {

void FensterZentrieren(QWidget& fenster) {
    QScreen* schirm = fenster.screen();
    // A window not yet on a screen falls back to the primary screen; with neither, the window
    // stays where it is.
    if (!schirm)
        schirm = QGuiApplication::primaryScreen();
    if (!schirm)
        return;
    const QRect s = schirm->geometry();
    const QRect f = fenster.frameGeometry();
    // The frame is centred with its decorations, e.g. a screen 1920 wide at x 0 and a frame 800
    // wide give a left edge of 560.
    fenster.move(s.x() + (s.width() - f.width()) / 2, s.y() + (s.height() - f.height()) / 2);
}

namespace {

// Drops close requests that come from outside the program. Those arrive as
// spontaneous events; a close() by the program does not.
class SchliessenSperre final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::Close && ereignis->spontaneous()) {
            ereignis->ignore();
            return true;
        }
        return QObject::eventFilter(ziel, ereignis);
    }
};

constexpr auto SperrenName = "gw_SchliessenSperre";

} // namespace

bool SchliessenEntfernen(QWidget& fenster) {
    Qt::WindowFlags flags = fenster.windowFlags();
    flags |= Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowMinimizeButtonHint;
    flags &= ~Qt::WindowCloseButtonHint;
    const bool sichtbar = fenster.isVisible();
    // The visibility is read before this call because the call hides the window, and it is
    // restored after.
    fenster.setWindowFlags(flags); // hides a visible window
    if (sichtbar)
        fenster.show();
    if (!fenster.findChild<QObject*>(QString::fromLatin1(SperrenName), Qt::FindDirectChildrenOnly)) {
        // The window is the filter's parent, so the filter is deleted with it.
        auto* sperre = new SchliessenSperre(&fenster);
        sperre->setObjectName(QString::fromLatin1(SperrenName));
        fenster.installEventFilter(sperre);
    }
    return true;
}

void DokumentOeffnen(const QString& ziel) {
    // Relative input is resolved against the current working directory and, where it is ambiguous,
    // taken as a local file.
    QDesktopServices::openUrl(QUrl::fromUserInput(ziel, QDir::currentPath(), QUrl::AssumeLocalFile));
}

} // namespace gw
