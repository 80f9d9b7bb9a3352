/*
 * Builds two hidden labels and a one-second timer, and fills the labels from a Verbund while one
 * is set: the visitor total across stations, and the server state in grey when connected and in
 * amber when offline. setVerbund shows or hides the labels and starts or stops the timer.
 * Auffrischen also passes any pending message to melden.
 */
#include "windows/Verbundanzeige.h"

#include "app/Klartext.h"
#include "core/Verbund.h"

#include <QLabel>
#include <QTimer>

namespace gw {

namespace {

const QColor Grau{96, 96, 96};
const QColor Bernstein{150, 90, 0};

// Sets the text colour through the label's own palette, so only this label changes.
void Schriftfarbe(QLabel& l, const QColor& farbe) {
    QPalette p = l.palette();
    p.setColor(QPalette::WindowText, farbe);
    l.setPalette(p);
}

} // namespace

Verbundanzeige::Verbundanzeige(QWidget& besucherRahmen, QWidget& fensterRahmen, QObject* eltern,
                               std::function<void(const std::string&)> melden)
    : QObject(eltern), melden_(std::move(melden)) {
    labBesucherGesamt_ = Textlabel(QString(), &besucherRahmen);
    labBesucherGesamt_->setObjectName(QStringLiteral("labBesucherGesamt"));
    labBesucherGesamt_->setGeometry(136, 74, 90, 18);
    labBesucherGesamt_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labBesucherGesamt_->setToolTip(
        QStringLiteral("Besucher im Saal, an allen Stationen der gemeinsamen Kontrolle"));
    Schriftfarbe(*labBesucherGesamt_, Grau);

    labVerbund_ = Textlabel(QString(), &fensterRahmen);
    labVerbund_->setObjectName(QStringLiteral("labVerbund"));
    // Right of the clock: below it the serial scanner's notice has its place.
    labVerbund_->setGeometry(120, 280, 114, 18);
    labVerbund_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Both labels start hidden and take no focus; only setVerbund shows them.
    for (QLabel* l : {labBesucherGesamt_, labVerbund_}) {
        l->setFocusPolicy(Qt::NoFocus);
        l->hide();
    }
    TimerVerbund_ = new QTimer(this);
    TimerVerbund_->setObjectName(QStringLiteral("TimerVerbund"));
    TimerVerbund_->setInterval(Intervall);
    connect(TimerVerbund_, &QTimer::timeout, this, &Verbundanzeige::Auffrischen);
}

void Verbundanzeige::setVerbund(Verbund* verbund) {
    verbund_ = verbund;
    labBesucherGesamt_->setVisible(verbund_ != nullptr);
    labVerbund_->setVisible(verbund_ != nullptr);
    if (verbund_)
        TimerVerbund_->start();
    else
        TimerVerbund_->stop();
    // Refreshes at once instead of waiting up to a second for the first tick; with null,
    // Auffrischen returns without touching the texts.
    Auffrischen();
}

void Verbundanzeige::Auffrischen() {
    if (!verbund_)
        return;
    const auto gesamt = verbund_->BesucherGesamt();
    // An empty total shows a dash, as "gesamt: –", while a total of 312 shows "gesamt: 312".
    labBesucherGesamt_->setText(QStringLiteral("gesamt: ") +
                                (gesamt ? QString::number(*gesamt) : QStringLiteral("–")));
    if (verbund_->Offline()) {
        labVerbund_->setText(QStringLiteral("Server: offline"));
        labVerbund_->setToolTip(
            QStringLiteral("Gemeinsame Kontrolle: Der Server antwortet nicht. Diese Station "
                           "prüft allein und trägt nach, sobald er wieder erreichbar ist."));
        Schriftfarbe(*labVerbund_, Bernstein);
    } else {
        labVerbund_->setText(QStringLiteral("Server: verbunden"));
        labVerbund_->setToolTip(
            QStringLiteral("Gemeinsame Kontrolle: Die Station ist mit dem Server verbunden."));
        Schriftfarbe(*labVerbund_, Grau);
    }
    // melden_ is called only for a non-empty message and only when a handler was given.
    if (const std::string meldung = verbund_->MeldungAbholen(); !meldung.empty() && melden_)
        melden_(meldung);
}

} // namespace gw
