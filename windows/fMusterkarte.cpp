/*
 * Runs the sample-card check window, a fixed-size form whose text box takes barcodes (typed and
 * ended by Enter, or delivered whole by the serial scanner) and passes each one to KarteAuswerten
 * in sample-card mode. The window itself is the evaluation's result display and sound source, and
 * a store that always returns no value takes any write request. The constructor first builds the
 * controls, then loads the explanation and starts the Caps Lock timer, and last installs the
 * window as event filter on itself and on every child, so F1, Esc, Enter and the operator's close
 * are all handled here. MusterkartenUebernehmen shows the window again, and cmdOk_Click hides it
 * and brings the main window back.
 */
#include "windows/fMusterkarte.h"

#include "app/Anwendung.h"
#include "app/Hauptfensterrueckkehr.h"
#include "app/Fensterdienste.h"
#include "app/Klartext.h"
#include "app/SeriellerScanner.h"
#include "core/Kartenauswertung.h"
#include "sound/Tonausgabe.h"
#include "windows/Scanfeld.h"
#include "app/Steuerelemente.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace gw {

const QColor fMusterkarte::Gruen{0, 192, 0};
const QColor fMusterkarte::Dunkelrot{192, 0, 0};

namespace {

const QColor Weiss{255, 255, 255};

// Fixed client size. Every control rectangle below is computed from these two values, so changing
// them moves and resizes the controls with it.
constexpr int Breite = 440;
constexpr int Hoehe = 330;

const QString Erklaerung = QStringLiteral(
    "Beim Erstellen einer Veranstaltung können Sie im Kartenlayout-Fenster Musterkarten drucken. "
    "Diese können Sie nun einscannen, um die Lesbarkeit der Barcodes zu prüfen.\r\n"
    "Eine zu kleine Schriftgrösse und ein schlechter Hintergrund können hierbei Probleme "
    "bereiten. Jede Musterkarte kann beliebig oft eingelesen werden.");

// Works on a copy of the widget's palette and sets it back, so only the one role changes and the
// other roles keep their values.
void Faerben(QWidget& w, QPalette::ColorRole rolle, const QColor& farbe) {
    QPalette p = w.palette();
    p.setColor(rolle, farbe);
    w.setPalette(p);
}

// Sample cards are never stored: the evaluation in sample-card mode ends
// before any write, so nothing here is ever asked.
class KeinPlatzspeicher final : public Platzspeicher {
public:
    std::optional<std::string> ScanSpeichern(const Veranstaltung&, const Kontrolle&, std::int32_t) override {
        return std::nullopt;
    }
};

} // namespace

// The order matters: Laden needs labInfo_ and the timer that Aufbauen creates, and the filter loop
// only reaches children that already exist.
fMusterkarte::fMusterkarte(Anwendung& app, Hauptfensterrueckkehr& rueckkehr, QWidget* parent)
    : QWidget(parent), app_(app), rueckkehr_(rueckkehr),
      keinSpeicher_(std::make_unique<KeinPlatzspeicher>()) {
    Aufbauen();
    Laden();
    // The window sees every key before the focused control does, and the
    // operator's close requests.
    installEventFilter(this);
    // A child created after this loop gets no filter, so its keys would skip the F1, Esc and Enter
    // handling below.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

fMusterkarte::~fMusterkarte() = default;

void fMusterkarte::Aufbauen() {
    setObjectName(QStringLiteral("fMusterkarte"));
    setWindowTitle(QStringLiteral("Barcodes auf Musterkarten prüfen"));
    setFont(Tahoma(8));

    auto* Frame4 = Benannt(new QGroupBox(QStringLiteral("Gescannte Musterkarte:"), this), "Frame4",
                                 QRect(8, 6, Breite - 16, 152));
    Benannt(Textlabel(QStringLiteral("Barcode:"), Frame4), "labKartennummer", QRect(12, 30, 60, 20));
    txtKartennummer_ = Benannt(new QLineEdit(Frame4), "txtKartennummer", QRect(76, 26, 220, 28));
    txtKartennummer_->setFont(Tahoma(12, true));
    ZeilenvorschubFernhalten(*txtKartennummer_);
    labScan_ = Benannt(Textlabel(QString(), Frame4), "labScan", QRect(12, 62, Breite - 40, 24));
    labScan_->setFont(Tahoma(12, true));
    labScan_->setAlignment(Qt::AlignCenter);
    labErgebnis_ = Benannt(Textlabel(QString(), Frame4), "labErgebnis", QRect(12, 92, Breite - 40, 48));
    labErgebnis_->setFont(Tahoma(12, true));
    labErgebnis_->setAlignment(Qt::AlignCenter);
    labErgebnis_->setWordWrap(true);
    // Without auto-fill the Window role is not painted, and the green or dark red verdict colour
    // would not show.
    labErgebnis_->setAutoFillBackground(true);
    Faerben(*labErgebnis_, QPalette::WindowText, Weiss);
    // Starts in the button-face colour, the same neutral background MusterkartenUebernehmen
    // restores, until a verdict paints it.
    ErgebnisFaerben(QApplication::palette().color(QPalette::Button));

    // The explanation on the desktop's tooltip colours, framed by Shape1.
    const QPalette tipp = QApplication::palette();
    auto* Shape1 = Benannt(new QFrame(this), "Shape1", QRect(8, 166, Breite - 16, 110));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setAutoFillBackground(true);
    Faerben(*Shape1, QPalette::Window, tipp.color(QPalette::ToolTipBase));
    labInfo_ = Benannt(Textlabel(QString(), Shape1), "labInfo", QRect(8, 4, Breite - 32, 102));
    labInfo_->setWordWrap(true);
    labInfo_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labInfo_->setAutoFillBackground(true);
    Faerben(*labInfo_, QPalette::Window, tipp.color(QPalette::ToolTipBase));
    Faerben(*labInfo_, QPalette::WindowText, tipp.color(QPalette::ToolTipText));

    cmdHilfe_ = Benannt(new QPushButton(QStringLiteral("Hilfe (F1)"), this), "cmdHilfe",
                              QRect(8, Hoehe - 44, 130, 34));
    cmdOk_ = Benannt(new QPushButton(QStringLiteral("Beenden"), this), "cmdOk",
                           QRect(Breite - 138, Hoehe - 44, 130, 34));
    // A calm note while the serial scanner is away; the keyboard goes on.
    labScanner_ =
        Benannt(Textlabel(QString(), this), "labScanner", QRect(146, Hoehe - 46, Breite - 292, 38));
    labScanner_->setAlignment(Qt::AlignCenter);
    labScanner_->setWordWrap(true);
    Faerben(*labScanner_, QPalette::WindowText, QColor(96, 96, 96));

    TimerCAPSLOCK_ = new QTimer(this);
    TimerCAPSLOCK_->setObjectName(QStringLiteral("TimerCAPSLOCK"));
    // 5000 ms, so Caps Lock is switched off again at most five seconds after it was turned on.
    TimerCAPSLOCK_->setInterval(CapslockIntervall);

    // Only the scanner's text box takes the keyboard focus, so no scanned
    // digit lands on a button.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != txtKartennummer_)
            w->setFocusPolicy(Qt::NoFocus);
    // Focus given to the window itself, for example when it is activated, passes on to the text
    // box.
    setFocusProxy(txtKartennummer_);

    connect(cmdHilfe_, &QPushButton::clicked, this, &fMusterkarte::cmdHilfe_Click);
    connect(cmdOk_, &QPushButton::clicked, this, &fMusterkarte::cmdOk_Click);
    connect(TimerCAPSLOCK_, &QTimer::timeout, this, &fMusterkarte::TimerCAPSLOCK_Timer);
    // Without a serial scanner only the keyboard path exists. ScannerzustandZeigen still runs and
    // passes the null pointer to ScannerHinweis.
    if (SeriellerScanner* scanner = app_.dienste.scanner) {
        connect(scanner, &SeriellerScanner::Gescannt, this, &fMusterkarte::SeriellerScan);
        connect(scanner, &SeriellerScanner::VerbindungGeaendert, this, &fMusterkarte::ScannerzustandZeigen);
    }
    ScannerzustandZeigen();

    setFixedSize(Breite, Hoehe);
}

// The window's load: once, at its first use. The Caps Lock timer runs from
// here until the program ends, also while the window is hidden.
void fMusterkarte::Laden() {
    FensterZentrieren(*this);
    labInfo_->setText(Erklaerung);
    TimerCAPSLOCK_->start();
}

void fMusterkarte::MusterkartenUebernehmen() {
    // Set again on every hand-over because the wizard and the checker share app_.kontrolle and may
    // have cleared the flag since the window was last shown.
    app_.kontrolle.Musterkartenmodus = true;
    txtKartennummer_->clear();
    labScan_->clear();
    labErgebnis_->clear();
    ErgebnisFaerben(QApplication::palette().color(QPalette::Button));
    show();
    raise();
    FokusAufKartennummer();
}

void fMusterkarte::SeriellerScan(const QString& zeile) {
    // Any open modal widget, such as a question from the operator service, makes the line be
    // dropped rather than evaluated behind it.
    if (!isVisible() || QApplication::activeModalWidget())
        return;
    Auswerten(zeile);
}

void fMusterkarte::ScannerzustandZeigen() { labScanner_->setText(ScannerHinweis(app_.dienste.scanner)); }

void fMusterkarte::Auswerten(const QString& text) {
    // The raw text is shown before evaluation, so the operator sees what was read even when the
    // evaluation rejects it.
    labScan_->setText(text);
    // Whatever state the records are in, this window judges sample cards
    // only: no seat, no counter of a check, no protocol file.
    app_.kontrolle.Musterkartenmodus = true;
    // KarteAuswerten reports back through this window: the verdict through ErgebnisAnzeigen and
    // the sounds through SoundAbspielen. The cast reaches the private Signalgeber base, which is
    // only possible inside the class, and keinSpeicher_ answers any storage call.
    KarteAuswerten(
        text.toStdString(), app_.veranstaltung, app_.kontrolle,
        Auswertungsdienste{*this, static_cast<Signalgeber&>(*this), app_.bediener(), *keinSpeicher_});
    FokusAufKartennummer();
}

void fMusterkarte::ErgebnisAnzeigen(const std::string& text, bool fehler) {
    labErgebnis_->setText(QString::fromStdString(text));
    ErgebnisFaerben(fehler ? Dunkelrot : Gruen);
}

// Additional text from the evaluation is dropped here, because the window has no control for it.
void fMusterkarte::ErgebnisZusatzAnzeigen(const std::string&, bool) {}

void fMusterkarte::ErgebnisFaerben(const QColor& hinten) {
    Faerben(*labErgebnis_, QPalette::Window, hinten);
}

void fMusterkarte::SoundAbspielen(std::int16_t signal) {
    // repaint, unlike update, paints labErgebnis at once instead of at the next event-loop pass,
    // so the text and colour are already drawn when the sound is played.
    labErgebnis_->repaint();
    app_.ton().SoundAbspielen(signal);
}

void fMusterkarte::cmdHilfe_Click() {
    app_.hilfe().HilfeAnzeigen(this, HilfeKontrolle);
    // Help may take the focus, so it is put back into the text box for the next scan.
    FokusAufKartennummer();
}

void fMusterkarte::cmdOk_Click() {
    // Only hidden, never destroyed, so the next MusterkartenUebernehmen reuses the same widgets,
    // connections and timer.
    hide();
    rueckkehr_.HauptfensterZeigen();
}

void fMusterkarte::TimerCAPSLOCK_Timer() {
    app_.feststelltaste().FeststelltasteAus();
}

void fMusterkarte::FokusAufKartennummer() {
    // A hidden window is not activated, so a late call cannot bring it forward.
    if (!isVisible())
        return;
    // A widget in an inactive window does not get keyboard focus, so the window is activated
    // first.
    if (!isActiveWindow())
        activateWindow();
    txtKartennummer_->setFocus(Qt::OtherFocusReason);
}

bool fMusterkarte::eventFilter(QObject* objekt, QEvent* ereignis) {
    // A close from the operator (close box, window menu, Alt+F4) ends
    // sample-card checking as "Beenden" does; the program or the session
    // ending closes the window as usual.
    if (objekt == this && ereignis->type() == QEvent::Close && ereignis->spontaneous()) {
        // The close is refused, so the widget stays alive; cmdOk_Click hides it instead.
        ereignis->ignore();
        cmdOk_Click();
        return true;
    }
    if (ereignis->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objekt, ereignis);
    const auto* taste = static_cast<QKeyEvent*>(ereignis);
    // F1 and Esc are caught on every child, not only on the text box.
    if (taste->key() == Qt::Key_F1) {
        cmdHilfe_Click();
        return true;
    }
    if (taste->key() == Qt::Key_Escape) {
        cmdOk_Click();
        return true;
    }
    if (objekt == txtKartennummer_) {
        switch (ScantasteVon(*taste)) {
        case Scantaste::Zeilenvorschub: // dropped; it never evaluates
            return true;
        case Scantaste::Eingabe: {
            // The box is emptied before evaluation, so the next scan starts on an empty box even
            // if evaluation opens a dialog.
            const QString text = txtKartennummer_->text(); // as scanned, nothing trimmed
            txtKartennummer_->clear();
            Auswerten(text);
            return true;
        }
        case Scantaste::Andere:
            break;
        }
    }
    return QWidget::eventFilter(objekt, ereignis);
}

} // namespace gw
