#include "report/Berichtfeld.h"

#include "report/RtfQt.h"

#include <QKeyEvent>
#include <QMimeData>

namespace gw {

Berichtfeld::Berichtfeld(QWidget* eltern) : QTextEdit(eltern) {
    // Pasted text comes in as text: the clipboard is outside input.
    setAcceptRichText(false);
}

RtfDokument Berichtfeld::Auswahl() const {
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return {};
    return TextdokumentAlsRtf(*document(), c.selectionStart(), c.selectionEnd());
}

QMimeData* Berichtfeld::AuswahlAlsRtf() const {
    auto* daten = new QMimeData;
    daten->setData(QStringLiteral("text/rtf"), QByteArray::fromStdString(RtfSchreiben(Auswahl())));
    return daten;
}

QMimeData* Berichtfeld::createMimeDataFromSelection() const {
    return AuswahlAlsRtf();
}

bool Berichtfeld::event(QEvent* ereignis) {
    // Left unclaimed, Ctrl+C reaches the window's menu command, which also
    // tells the operator what was copied.
    if (ereignis->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(ereignis)->matches(QKeySequence::Copy)) {
        ereignis->ignore();
        return true;
    }
    return QTextEdit::event(ereignis);
}

} // namespace gw
