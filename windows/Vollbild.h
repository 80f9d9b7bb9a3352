#pragma once
// The checker window's full-screen mode, for a screen at the door read from
// across the room. Its fixed frame then fills the screen, and every control
// in it takes its place from a plan drawn for a 1920 x 1080 screen and scaled
// to the real one: places with the screen's width and height, letters with
// the smaller of the two factors. The verdict gets the middle of the screen
// and letters of at least 1/12 of its height; the scanned number, the
// counters and the count across doors grow in proportion. The normal layout
// is kept as the window built it and comes back unchanged.
//
// Labels whose text changes with every scan (the scan, the verdict and its
// additional text) take the letters of the layout in force, made smaller
// only as far as their text needs to fit.

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <map>

class QLabel;
class QWidget;

namespace gw {

class Vollbild {
public:
    // The plan's screen.
    static constexpr QSize Entwurf{1920, 1080};

    // Notes where and how every planned control of the frame stands now:
    // the normal layout.
    explicit Vollbild(QWidget& rahmen);

    // Places the frame's controls for a screen of that size.
    void Anordnen(QSize bildschirm);
    // Puts every control back where and how it was built.
    void Zuruecksetzen();
    bool Aktiv() const { return aktiv_; }

    // Shows the text in the label in the letters the layout gives it, as
    // large as they are planned and as small as the text needs to fit (down
    // to half). The text is plain text, as every label of the station's.
    void TextZeigen(QLabel& label, const QString& text) const;

    // Whether the control has a place in the plan.
    static bool Geplant(const QWidget& w);

private:
    struct Normal {
        QRect ort;
        QFont schrift;
        bool eigeneSchrift;
        QSize bild;
    };

    QWidget& rahmen_;
    std::map<QWidget*, Normal> normal_;
    std::map<const QWidget*, QFont> grundschrift_; // the letters the current layout plans
    bool aktiv_ = false;
};

} // namespace gw
