/*
 * Paints the button's frame without its caption, then draws the caption wrapped and centred in the
 * content area narrowed by 2 pixels on each side, keeping the mnemonic underline.
 */
#include "windows/Umbruchknopf.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace gw {

void Umbruchknopf::paintEvent(QPaintEvent*) {
    QStylePainter maler(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear(); // the frame and bevel only; the caption follows wrapped
    maler.drawControl(QStyle::CE_PushButton, option);

    const QRect innen = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(2, 0, -2, 0);
    maler.drawItemText(innen, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, palette(), isEnabled(),
                       text(), QPalette::ButtonText);
}

} // namespace gw
