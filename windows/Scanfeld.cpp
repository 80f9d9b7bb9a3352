/*
 * Decides how a key press ends a scan and strips line feeds that reach a scanner box.
 */
#include "windows/Scanfeld.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace gw {

Scantaste ScantasteVon(const QKeyEvent& taste) {
    const bool eingabe = taste.key() == Qt::Key_Return || taste.key() == Qt::Key_Enter;
    // Ctrl with Enter is tested first, so it counts as a line feed and never ends a scan.
    if (taste.text() == QStringLiteral("\n") || (eingabe && (taste.modifiers() & Qt::ControlModifier)))
        return Scantaste::Zeilenvorschub;
    if (eingabe || taste.text() == QStringLiteral("\r"))
        return Scantaste::Eingabe;
    return Scantaste::Andere;
}

void ZeilenvorschubFernhalten(QLineEdit& feld) {
    QObject::connect(&feld, &QLineEdit::textChanged, &feld, [&feld](const QString& text) {
        if (!text.contains(QLatin1Char('\n')))
            return;
        const int cursor = feld.cursorPosition();
        // E.g. the text ab, line feed, cd with the cursor at 4 has one line feed before the
        // cursor, so the cursor goes to 3 in abcd.
        const auto davor = static_cast<int>(text.left(cursor).count(QLatin1Char('\n')));
        feld.setText(QString(text).remove(QLatin1Char('\n')));
        feld.setCursorPosition(cursor - davor);
    });
}

} // namespace gw
