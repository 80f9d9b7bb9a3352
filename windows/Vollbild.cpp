#include "windows/Vollbild.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace gw {

namespace {

// One control's place on the 1920 x 1080 screen, relative to its parent as
// in the normal layout, and the pixel size of its letters there (0: as they
// are). The event and the counters run along the top, the scan and its
// verdict fill the middle, the log and the mode lie below, the volume, the
// commands and the clock on the right.
struct Platz {
    const char* name;
    int index; // the "index" of controls that share a name (optMode), else -1
    QRect ort;
    int schrift;
    int bild; // the size of a button's picture, 0: none
};

const Platz Plan[] = {
    {"fraVeranstaltung", -1, {16, 8, 1612, 196}, 26, 0},
    {"labLabAufführung", -1, {20, 40, 170, 40}, 24, 0},
    {"labAufführung", -1, {190, 40, 870, 40}, 24, 0},
    {"labLabSitzplätze", -1, {1080, 40, 180, 40}, 24, 0},
    {"labSitzplätze", -1, {1260, 40, 332, 40}, 24, 0},
    {"labLabBesucher", -1, {20, 106, 170, 60}, 28, 0},
    {"labBesucher", -1, {190, 92, 260, 90}, 72, 0},
    {"labBesucherGesamt", -1, {460, 106, 300, 60}, 32, 0},
    {"labLabUngültig", -1, {780, 106, 160, 60}, 28, 0},
    {"labUngültig", -1, {940, 92, 240, 90}, 64, 0},
    {"labLabMehrfach", -1, {1196, 106, 160, 60}, 28, 0},
    {"labMehrfach", -1, {1356, 92, 236, 90}, 64, 0},

    {"fraBarcodes", -1, {16, 212, 1612, 628}, 26, 0},
    {"labKartennummer", -1, {20, 44, 130, 56}, 26, 0},
    {"txtBarcode", -1, {150, 40, 1060, 64}, 40, 0},
    {"cmdCheck", -1, {1226, 40, 366, 64}, 26, 0},
    {"shpHintergrund", -1, {20, 116, 1572, 496}, 0, 0},
    {"labScan", -1, {12, 6, 1548, 90}, 64, 0},
    // Two lines of the longest verdict fit at 135 pixels: capitals of 98.
    {"labErgebnis", -1, {12, 100, 1548, 316}, 180, 0},
    {"labErgebnisZusatz", -1, {12, 422, 1548, 68}, 30, 0},

    {"fraLog", -1, {16, 852, 1100, 220}, 22, 0},
    {"labLog", -1, {16, 32, 1068, 182}, 17, 0},
    {"fraMode", -1, {1132, 852, 496, 220}, 22, 0},
    {"optMode", 0, {16, 36, 464, 84}, 24, 32},
    {"optMode", 1, {16, 126, 464, 84}, 24, 32},

    {"fraVolume", -1, {1644, 8, 260, 280}, 22, 0},
    {"Slider1", -1, {100, 40, 60, 228}, 0, 0},
    {"cmdNachPause", -1, {1644, 300, 260, 110}, 22, 0},
    {"cmdZugangÄndern", -1, {1644, 422, 260, 90}, 22, 0},
    {"Line3", -1, {1652, 528, 244, 2}, 0, 0},
    {"labLabDatum", -1, {1652, 540, 100, 34}, 20, 0},
    {"labDatum", -1, {1752, 540, 152, 34}, 20, 0},
    {"labLabUhrzeit", -1, {1652, 578, 100, 34}, 20, 0},
    {"labUhrzeit", -1, {1752, 578, 152, 34}, 20, 0},
    {"labVerbund", -1, {1652, 616, 252, 34}, 20, 0},
    {"labScanner", -1, {1652, 654, 252, 120}, 18, 0},
    {"cmdHilfe", -1, {1644, 870, 260, 84}, 24, 0},
    {"cmdEsc", -1, {1644, 966, 260, 106}, 28, 0},
};

bool Passt(const Platz& p, const QWidget& w) {
    return w.objectName() == QString::fromUtf8(p.name) &&
           (p.index < 0 || w.property("index").toInt() == p.index);
}

template <class F> void FuerJedenPlatz(QWidget& rahmen, F&& tun) {
    for (QWidget* w : rahmen.findChildren<QWidget*>())
        for (const Platz& p : Plan)
            if (Passt(p, *w))
                tun(*w, p);
}

} // namespace

Vollbild::Vollbild(QWidget& rahmen) : rahmen_(rahmen) {
    FuerJedenPlatz(rahmen_, [this](QWidget& w, const Platz&) {
        const auto* knopf = qobject_cast<QAbstractButton*>(&w);
        normal_[&w] = {w.geometry(), w.font(), w.testAttribute(Qt::WA_SetFont),
                       knopf ? knopf->iconSize() : QSize()};
        grundschrift_[&w] = w.font();
    });
}

bool Vollbild::Geplant(const QWidget& w) {
    return std::any_of(std::begin(Plan), std::end(Plan), [&](const Platz& p) { return Passt(p, w); });
}

void Vollbild::Anordnen(QSize bildschirm) {
    const double sx = double(bildschirm.width()) / Entwurf.width();
    const double sy = double(bildschirm.height()) / Entwurf.height();
    const double s = std::min(sx, sy); // letters fit either way
    auto mal = [](int wert, double faktor) { return int(std::lround(wert * faktor)); };
    FuerJedenPlatz(rahmen_, [&](QWidget& w, const Platz& p) {
        w.setGeometry(mal(p.ort.x(), sx), mal(p.ort.y(), sy), mal(p.ort.width(), sx),
                      mal(p.ort.height(), sy));
        if (p.schrift > 0) {
            QFont f = normal_.at(&w).schrift;
            f.setPixelSize(std::max(1, mal(p.schrift, s)));
            w.setFont(f);
            grundschrift_[&w] = f;
        }
        if (auto* knopf = qobject_cast<QAbstractButton*>(&w); knopf && p.bild > 0)
            knopf->setIconSize(QSize(mal(p.bild, s), mal(p.bild, s)));
    });
    aktiv_ = true;
}

void Vollbild::Zuruecksetzen() {
    for (auto& [w, n] : normal_) {
        w->setGeometry(n.ort);
        // A control that took its parent's letters takes them again.
        w->setFont(n.eigeneSchrift ? n.schrift : QFont());
        if (auto* knopf = qobject_cast<QAbstractButton*>(w))
            knopf->setIconSize(n.bild);
        grundschrift_[w] = n.schrift;
    }
    aktiv_ = false;
}

void Vollbild::TextZeigen(QLabel& label, const QString& text) const {
    const auto grund = grundschrift_.find(&label);
    QFont f = grund != grundschrift_.end() ? grund->second : label.font();
    const QRect platz = label.contentsRect();
    const int art = Qt::AlignCenter | (label.wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine);
    auto passt = [&](const QFont& schrift) {
        const QSize noetig = QFontMetrics(schrift).boundingRect(platz, art, text).size();
        return noetig.width() <= platz.width() && noetig.height() <= platz.height();
    };
    if (!passt(f)) {
        // The largest size from half the planned one up that fits; half when none does.
        const bool punkte = f.pointSize() > 0;
        const int geplant = punkte ? f.pointSize() : f.pixelSize();
        auto inGroesse = [&](int g) {
            QFont s = f;
            if (punkte)
                s.setPointSize(g);
            else
                s.setPixelSize(g);
            return s;
        };
        int von = std::max(1, geplant / 2);
        int bis = geplant - 1;
        int beste = von;
        while (von <= bis) {
            const int mitte = (von + bis) / 2;
            if (passt(inGroesse(mitte))) {
                beste = mitte;
                von = mitte + 1;
            } else {
                bis = mitte - 1;
            }
        }
        f = inGroesse(beste);
    }
    label.setFont(f);
    label.setText(text);
}

} // namespace gw
