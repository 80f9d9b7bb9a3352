/*
 * Draws the ticket picture with QPainter. Titelbild paints it at its own 150 x 210 size, and
 * Symbolbild scales it by height onto a square and centres it sideways. Both go through
 * KarteMalen, so the splash picture and the icon always match.
 */
#include "app/Titelbild.h"

#include <QPainter>
#include <QPainterPath>

namespace gw {

namespace {

constexpr int Breite = 150;
constexpr int Hoehe = 210;

// The ticket in its own 150 x 210 coordinates.
void KarteMalen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath karte;
    karte.addRoundedRect(QRectF(10, 5, 130, 200), 10, 10);
    p.fillPath(karte, QColor(255, 250, 230));
    p.setPen(QPen(QColor(120, 90, 30), 2));
    p.drawPath(karte);

    // Perforation of the stub.
    p.setPen(QPen(QColor(120, 90, 30), 2, Qt::DotLine));
    p.drawLine(QPointF(14, 150), QPointF(136, 150));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    p.drawRect(QRectF(26, 22, 98, 10));
    p.setBrush(QColor(0, 128, 0));
    p.drawRect(QRectF(26, 40, 60, 6));
    p.drawRect(QRectF(26, 52, 78, 6));

    // Barcode: bar widths from a fixed pattern.
    static constexpr int Breiten[] = {2, 1, 1, 3, 1, 2, 2, 1, 3, 1, 1, 2, 1,
                                      1, 2, 3, 1, 2, 1, 1, 2, 1, 3, 1, 2, 1};
    p.setBrush(Qt::black);
    qreal x = 28;
    bool strich = true;
    // The widths alternate bar, gap, bar, starting with a bar. Their 42 units of 1.6 px run from x
    // 28 to 95.2.
    for (int b : Breiten) {
        if (strich)
            p.drawRect(QRectF(x, 76, b * 1.6, 56));
        x += b * 1.6;
        strich = !strich;
    }
    p.setBrush(QColor(192, 0, 0));
    p.drawEllipse(QPointF(75, 178), 12, 12);
}

} // namespace

QImage Titelbild() {
    QImage bild(Breite, Hoehe, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; clearing it to transparent keeps the area outside the
    // rounded card see-through.
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    KarteMalen(p);
    return bild;
}

QImage Symbolbild(int seite) {
    QImage bild(seite, seite, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    const qreal massstab = static_cast<qreal>(seite) / Hoehe;
    // For side 64 the scale is 64/210 ≈ 0.305 and the ticket is ≈ 45.7 px wide, so it is shifted ≈
    // 9.1 px right.
    p.translate((seite - Breite * massstab) / 2, 0);
    p.scale(massstab, massstab);
    KarteMalen(p);
    return bild;
}

} // namespace gw
