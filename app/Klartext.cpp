/*
 * Shows outside text literally: labels in plain-text mode, tooltips as escaped rich text with
 * their line breaks kept.
 */
#include "app/Klartext.h"

#include <QLabel>

namespace gw {

QLabel* Textlabel(const QString& text, QWidget* eltern) {
    auto* label = new QLabel(eltern);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QString TooltipText(const QString& text) {
    QString zeilen = text.toHtmlEscaped();
    // CRLF is replaced before LF, so each Windows line break gives one <br> and not two.
    zeilen.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    zeilen.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<qt>") + zeilen + QStringLiteral("</qt>");
}

} // namespace gw
