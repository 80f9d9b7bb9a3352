/*
 * Lays out a frameless, fixed-size splash window at absolute positions. A 2-pixel border covers
 * the whole 580 x 290 area, a navy band with the title picture sits on the left, and product name,
 * purpose, version and the manufacturer's address sit on the right. Its timer is created stopped.
 * Once started, it fires once after 2000 ms, hides the splash and shows the main window if one was
 * set.
 */
#include "app/fSplash.h"

#include "app/Klartext.h"

#include "app/Fensterdienste.h"
#include "app/Titelbild.h"
#include "app/Version.h"
#include "core/Hersteller.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

namespace gw {

namespace {

// Places labels by absolute geometry rather than a layout. The object names passed here are ASCII,
// so Latin-1 reads them unchanged.
QLabel* Beschriftung(QWidget* eltern, const char* name, const QString& text, int x, int y, int b, int h) {
    QLabel* l = Textlabel(text, eltern);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(x, y, b, h);
    return l;
}

} // namespace

fSplash::fSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("fSplash"));
    setWindowTitle(QStringLiteral("Billetmachine Gatewardensoft"));
    setFixedSize(580, 290);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* Shape1 = new QFrame(this); // the border
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(0, 0, 580, 290);
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(2);
    auto* Shape2 = new QFrame(this); // the band behind the picture
    Shape2->setObjectName(QStringLiteral("Shape2"));
    // The band starts inside the 2-pixel border: 2 + 286 + 2 = 290 fills the height, and its
    // 176-pixel width ends at x 178.
    Shape2->setGeometry(2, 2, 176, 286);
    Shape2->setAutoFillBackground(true);
    QPalette band = Shape2->palette();
    band.setColor(QPalette::Window, QColor(0, 0, 128));
    Shape2->setPalette(band);

    auto* Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap::fromImage(Titelbild()));
    // The 150-pixel picture runs from x 15 to 165, inside the band that ends at 178.
    Image1->setGeometry(15, 40, 150, 210);

    QLabel* produkt = Beschriftung(this, "lblProductName", QStringLiteral("Billetmachine"), 200, 36, 360, 34);
    QFont f = produkt->font();
    f.setPointSize(18);
    f.setBold(true);
    produkt->setFont(f);
    // f still carries bold from the product name, so this name is bold at 22 points.
    QLabel* name = Beschriftung(this, "Label2", QStringLiteral("Gatewardensoft"), 200, 72, 360, 42);
    f.setPointSize(22);
    name->setFont(f);
    QPalette blau = name->palette();
    blau.setColor(QPalette::WindowText, QColor(0, 0, 128));
    name->setPalette(blau);
    QLabel* zweck =
        Beschriftung(this, "lblCompanyProduct", QStringLiteral("Barcodes auf Billetmachine-Karten prüfen"),
                     200, 122, 360, 24);
    QFont z = zweck->font();
    z.setPointSize(10);
    zweck->setFont(z);

    auto* Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(200, 160, 360, 4);

    QLabel* version = Beschriftung(this, "labVersion", QStringLiteral("Version X.xx.xx"), 200, 176, 360, 22);
    Beschriftung(this, "lblWWW", QString::fromUtf8(HerstellerAdresse.data(), HerstellerAdresse.size()), 200,
                 240, 360, 22);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(2000);
    connect(Timer, &QTimer::timeout, this, &fSplash::Timer_Timer);

    // Load: the version, and the middle of the screen.
    version->setText(VersionsText());
    FensterZentrieren(*this);
}

void fSplash::Timer_Timer() {
    // Stopping first makes the timer fire only once per start.
    Timer->stop();
    hide();
    if (hauptfenster_)
        hauptfenster_->show();
}

} // namespace gw
