/*
 * Builds and runs the checker window: Aufbauen places every control at fixed pixel positions
 * inside fraFenster_ and wires the signals, Laden centres the window and applies the settings, and
 * KontrolleUebernehmen fills it from app_.veranstaltung and app_.kontrolle before showing it.
 * Every scan takes one path through Pruefen, whether it is typed and ended with Enter, clicked
 * with cmdCheck or sent by the serial scanner. Pruefen handles the two command barcodes and hands
 * any other number to KarteAuswerten, with this window as the result display and the sound
 * signaller. It then refreshes the counters, the shared-check display and the nine-slot log ring
 * kept in Kontrolle. An event filter on the window and its children routes function keys, close
 * keys, Enter and the operator's close requests. Anordnen keeps the frame fitted to the normal,
 * maximised or full-screen state, and anordnend_ guards it against re-entry.
 */
#include "windows/fChecker.h"

#include "app/Anwendung.h"
#include "app/Datumstext.h"
#include "app/Fensterdienste.h"
#include "app/Klartext.h"
#include "app/SeriellerScanner.h"
#include "core/Kartenauswertung.h"
#include "core/Verbund.h"
#include "protocol/LetzteKontrollen.h"
#include "protocol/Protokoll.h"
#include "sound/Tonausgabe.h"
#include "windows/Checkeranschluss.h"
#include "windows/Scanfeld.h"
#include "app/Steuerelemente.h"
#include "windows/Umbruchknopf.h"
#include "windows/Verbundanzeige.h"
#include "windows/Vollbild.h"
#include "windows/Zugangswahl.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QTimer>

namespace gw {

// Gruen and Dunkelrot colour labErgebnis_ for an accepted and a rejected card, Hellgelb is the
// resting background of shpHintergrund_ and Hellrot its blink phase, and Dunkelgruen colours the
// visitor counter's text.
const QColor fChecker::Dunkelrot{192, 0, 0};
const QColor fChecker::Gruen{0, 192, 0};
const QColor fChecker::Dunkelgruen{0, 128, 0};
const QColor fChecker::Hellgelb{255, 255, 192};
const QColor fChecker::Hellrot{255, 0, 0};

namespace {

const QColor Weiss{255, 255, 255};
const QColor Schwarz{0, 0, 0};
// Linux desktops have no desktop colour of their own; this is the one shown
// around the frame when the window is maximised.
const QColor Desktopfarbe{58, 110, 165};

// Together with BlinkPhasen this gives 20 ticks of 200 ms, so a rejection blinks for 4 s,
// alternating Hellrot and Hellgelb and ending on Hellgelb.
constexpr int BlinkIntervall = 200; // ms per phase
constexpr int BlinkPhasen = 20;
// The date and time are refreshed every 5 s, so the clock shown can lag by up to that long, and
// Caps Lock is switched off at the same rate.
constexpr int UhrIntervall = 5000;
// This is the number of slots in Kontrolle.LogEintraege; Pruefen and LogAnzeigen both count round
// it modulo this value.
constexpr int LogZeilen = 9;

// The keys that close a window or a program: Alt+F4, Ctrl+W, Ctrl+F4, Ctrl+Q.
bool Schliesstaste(const QKeyEvent& taste) {
    // The keypad flag is masked off, and the rest must match exactly: Ctrl+Shift+W or Ctrl+Alt+F4
    // are not close keys.
    const Qt::KeyboardModifiers mit = taste.modifiers() & ~Qt::KeypadModifier;
    if (mit == Qt::AltModifier)
        return taste.key() == Qt::Key_F4;
    if (mit == Qt::ControlModifier)
        return taste.key() == Qt::Key_W || taste.key() == Qt::Key_F4 || taste.key() == Qt::Key_Q;
    return false;
}

// Compared with the whole scanned text, case-sensitive and untrimmed; these do the same as F5 and
// F8.
const QString Eingangsbefehl = QStringLiteral("MPOVRMX128");
const QString Ausgangsbefehl = QStringLiteral("FGJDBBZ578");

// Serves both the fixed captions and the value labels that are filled later; the object name and
// rectangle are applied by Benannt.
QLabel* Beschriftung(QWidget* eltern, const char* name, const QString& text, QRect ort) {
    return Benannt(Textlabel(text, eltern), name, ort);
}

} // namespace

fChecker::fChecker(Anwendung& app, Checkeranschluss& anschluss, QWidget* parent)
    : QWidget(parent), app_(app), anschluss_(anschluss) {
    // The window owns a protocol-backed store as its default, so that speicher_ is never null,
    // even after setPlatzspeicher(nullptr).
    protokollspeicher_ = std::make_unique<ProtokollPlatzspeicher>();
    speicher_ = protokollspeicher_.get();
    // Aufbauen must run first, because Laden changes the radio buttons and the reset button that
    // it creates.
    Aufbauen();
    Laden();
    // The window sees every key before the focused control does, and the
    // operator's close requests before the close box's removal drops them.
    installEventFilter(this);
    // Only the children that exist after Aufbauen receive the filter; these include txtBarcode_,
    // whose Enter key the filter turns into a check.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

fChecker::~fChecker() = default;

void fChecker::setZugangswahl(Zugangswahl* wahl) { zugangswahl_ = wahl; }

void fChecker::setPlatzspeicher(Platzspeicher* speicher) {
    // A null store falls back to the owned protocol store rather than leaving Pruefen without one.
    speicher_ = speicher ? speicher : protokollspeicher_.get();
}

void fChecker::setVerbund(Verbund* verbund) {
    verbund_ = verbund;
    // The display receives the same pointer, null included, so it follows whether a shared check
    // is set.
    verbundanzeige_->setVerbund(verbund);
}

// Only the palette changes; a QLabel paints its Window colour only while autoFillBackground is on,
// which is why labErgebnis_ and labErgebnisZusatz_ switch it on and ErgebnisbereichLeeren switches
// the extra line's fill off again.
void fChecker::Faerben(QWidget& w, const QColor& hinten, const QColor& schrift) {
    QPalette p = w.palette();
    p.setColor(QPalette::Window, hinten);
    p.setColor(QPalette::WindowText, schrift);
    w.setPalette(p);
}

void fChecker::Aufbauen() {
    setObjectName(QStringLiteral("fChecker"));
    setWindowTitle(QStringLiteral("Billetmachine Gatewardensoft"));
    setFont(Tahoma(8));
    // The outer window shows Desktopfarbe, which is visible only around the centred frame when the
    // window is maximised, since in normal state the client area fits the frame exactly.
    QPalette aussen = palette();
    aussen.setColor(QPalette::Window, Desktopfarbe);
    setPalette(aussen);
    setAutoFillBackground(true);

    // All controls below sit at absolute positions in this 699 x 335 frame; Vollbild scales them
    // later in full screen.
    fraFenster_ = Benannt(new QFrame(this), "fraFenster", QRect(0, 0, RahmenBreite, RahmenHoehe));
    // Inside the frame the controls keep the usual window colour.
    QPalette innen = QApplication::palette();
    innen.setColor(QPalette::Window, innen.color(QPalette::Window));
    fraFenster_->setPalette(innen);
    fraFenster_->setAutoFillBackground(true);

    // Left: the event, the counters, the mode and the clock.
    fraVeranstaltung_ = Benannt(new QGroupBox(QStringLiteral("Veranstaltung: VeranstName"), fraFenster_),
                                      "fraVeranstaltung", QRect(6, 2, 232, 134));
    Beschriftung(fraVeranstaltung_, "labLabAufführung", QStringLiteral("Aufführung:"), QRect(8, 20, 80, 16));
    labAuffuehrung_ = Beschriftung(fraVeranstaltung_, "labAufführung", QString(), QRect(88, 20, 138, 32));
    labAuffuehrung_->setWordWrap(true);
    labAuffuehrung_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Beschriftung(fraVeranstaltung_, "labLabSitzplätze", QStringLiteral("Sitzplätze:"), QRect(8, 54, 80, 16));
    labSitzplaetze_ = Beschriftung(fraVeranstaltung_, "labSitzplätze", QString(), QRect(88, 54, 138, 16));
    Beschriftung(fraVeranstaltung_, "labLabBesucher", QStringLiteral("Besucher:"), QRect(8, 74, 80, 18));
    labBesucher_ = Beschriftung(fraVeranstaltung_, "labBesucher", QStringLiteral("0"), QRect(88, 74, 138, 18));
    Beschriftung(fraVeranstaltung_, "labLabUngültig", QStringLiteral("Ungültig:"), QRect(8, 94, 80, 18));
    labUngueltig_ = Beschriftung(fraVeranstaltung_, "labUngültig", QStringLiteral("0"), QRect(88, 94, 138, 18));
    Beschriftung(fraVeranstaltung_, "labLabMehrfach", QStringLiteral("Mehrfach:"), QRect(8, 114, 80, 18));
    labMehrfach_ = Beschriftung(fraVeranstaltung_, "labMehrfach", QStringLiteral("0"), QRect(88, 114, 138, 18));
    for (QLabel* zaehler : {labBesucher_, labUngueltig_, labMehrfach_})
        zaehler->setFont(Tahoma(10, true));
    Faerben(*labBesucher_, QApplication::palette().color(QPalette::Window), Dunkelgruen);
    Faerben(*labUngueltig_, QApplication::palette().color(QPalette::Window), Dunkelrot);
    Faerben(*labMehrfach_, QApplication::palette().color(QPalette::Window), Dunkelrot);

    auto* fraMode = Benannt(new QGroupBox(QStringLiteral("Modus:"), fraFenster_), "fraMode",
                                  QRect(6, 140, 232, 98));
    // Both mode buttons carry the object name "optMode"; they are told apart by their "index"
    // property and their button-group id.
    optMode0_ = Benannt(new QRadioButton(QStringLiteral("Besucher betritt Raum (F5)"), fraMode), "optMode",
                              QRect(10, 18, 214, 36));
    optMode1_ = Benannt(new QRadioButton(QStringLiteral("Besucher verlässt Raum (F8)"), fraMode), "optMode",
                              QRect(10, 56, 214, 36));
    optMode0_->setProperty("index", 0);
    optMode1_->setProperty("index", 1);
    optMode0_->setToolTip(QStringLiteral("Karte wird entwertet und kann nicht nochmal benutzt werden"));
    optMode1_->setToolTip(QStringLiteral("Karte kann nochmal benutzt werden"));
    optMode0_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    optMode1_->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    // The group ids 0 and 1 are the values ModusWaehlen writes into Kontrolle.Modus; idClicked
    // passes the id straight through.
    optMode_ = new QButtonGroup(this);
    optMode_->addButton(optMode0_, 0);
    optMode_->addButton(optMode1_, 1);
    optMode0_->setChecked(true);

    auto* Line3 = Benannt(new QFrame(fraFenster_), "Line3", QRect(8, 246, 228, 2));
    Line3->setFrameShape(QFrame::HLine);
    Line3->setFrameShadow(QFrame::Sunken);
    Beschriftung(fraFenster_, "labLabDatum", QStringLiteral("Datum:"), QRect(12, 258, 60, 18));
    labDatum_ = Beschriftung(fraFenster_, "labDatum", QString(), QRect(74, 258, 160, 18));
    Beschriftung(fraFenster_, "labLabUhrzeit", QStringLiteral("Uhrzeit:"), QRect(12, 280, 60, 18));
    labUhrzeit_ = Beschriftung(fraFenster_, "labUhrzeit", QString(), QRect(74, 280, 160, 18));
    // A calm note while the serial scanner is away; the keyboard goes on.
    labScanner_ = Beschriftung(fraFenster_, "labScanner", QString(), QRect(12, 302, 224, 30));
    labScanner_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Faerben(*labScanner_, QApplication::palette().color(QPalette::Window), QColor(96, 96, 96));

    // Middle: the scanner's input and the verdict, then the log.
    auto* fraBarcodes = Benannt(new QGroupBox(QStringLiteral("Gescannte Karte:"), fraFenster_), "fraBarcodes",
                                      QRect(244, 2, 312, 186));
    Beschriftung(fraBarcodes, "labKartennummer", QStringLiteral("Barcode:"), QRect(8, 24, 52, 20));
    txtBarcode_ = Benannt(new QLineEdit(fraBarcodes), "txtBarcode", QRect(60, 20, 166, 28));
    txtBarcode_->setFont(Tahoma(12, true));
    cmdCheck_ = Benannt(new QPushButton(QStringLiteral("Checken"), fraBarcodes), "cmdCheck",
                              QRect(230, 20, 74, 28));

    // The colour of this frame is the verdict's background, set by HintergrundFaerben;
    // ErgebnisbereichLeeren copies it into labErgebnis_, so an empty verdict blends into it.
    shpHintergrund_ = Benannt(new QFrame(fraBarcodes), "shpHintergrund", QRect(8, 54, 296, 126));
    shpHintergrund_->setAutoFillBackground(true);
    Faerben(*shpHintergrund_, Hellgelb, Schwarz);
    labScan_ = Beschriftung(shpHintergrund_, "labScan", QString(), QRect(4, 2, 288, 24));
    labScan_->setFont(Tahoma(12, true));
    labScan_->setAlignment(Qt::AlignCenter);
    // Larger than the rest, so that the verdict can be read from two metres.
    labErgebnis_ = Beschriftung(shpHintergrund_, "labErgebnis", QString(), QRect(4, 28, 288, 54));
    labErgebnis_->setFont(Tahoma(16, true));
    labErgebnis_->setAlignment(Qt::AlignCenter);
    labErgebnis_->setWordWrap(true);
    labErgebnis_->setAutoFillBackground(true);
    Faerben(*labErgebnis_, Dunkelrot, Weiss);
    labErgebnisZusatz_ = Beschriftung(shpHintergrund_, "labErgebnisZusatz", QString(), QRect(4, 84, 288, 40));
    labErgebnisZusatz_->setAlignment(Qt::AlignCenter);
    labErgebnisZusatz_->setWordWrap(true);
    labErgebnisZusatz_->setAutoFillBackground(true);
    Faerben(*labErgebnisZusatz_, Dunkelrot, Schwarz);

    auto* fraLog = Benannt(new QGroupBox(QStringLiteral("Log der gescannten Karten:"), fraFenster_), "fraLog",
                                 QRect(244, 190, 312, 143));
    labLog_ = Beschriftung(fraLog, "labLog", QString(), QRect(8, 18, 300, 122));
    labLog_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labLog_->setToolTip(
        QStringLiteral("Liste der zuletzt gescannten Karten. Die aktuelle Karte ist der oberste Eintrag."));

    // Right: volume and the commands.
    auto* fraVolume = Benannt(new QGroupBox(QStringLiteral("Lautstärke:"), fraFenster_), "fraVolume",
                                    QRect(562, 2, 131, 124));
    // The steps 0 to 10 are converted from k.Lautstaerke by PegelZuStufe and back by
    // LautstaerkeStellen in Slider1_Change.
    Slider1_ = Benannt(new QSlider(Qt::Vertical, fraVolume), "Slider1", QRect(50, 20, 32, 98));
    Slider1_->setRange(0, 10);
    Slider1_->setPageStep(1);
    Slider1_->setInvertedAppearance(true); // position 0 at the top: loudest
    Slider1_->setTickPosition(QSlider::TicksBothSides);
    Slider1_->setTickInterval(1);
    Slider1_->setToolTip(QStringLiteral("Lautstärkeregler"));

    // The enabled state of this button comes from the settings in Laden.
    cmdNachPause_ =
        Benannt(new Umbruchknopf(QStringLiteral("Alle Karten wieder 1x einlassen (z.B. nach Pause)"), fraFenster_),
                      "cmdNachPause", QRect(562, 132, 131, 52));
    cmdZugangAendern_ = Benannt(new Umbruchknopf(QStringLiteral("Zugelassene Karten ändern"), fraFenster_),
                                      "cmdZugangÄndern", QRect(562, 190, 131, 40));
    cmdZugangAendern_->setToolTip(
        QStringLiteral("Wählen, mit welchen Karten dieser Eingang benutzt werden darf"));
    cmdHilfe_ = Benannt(new QPushButton(QStringLiteral("Hilfe (F1)"), fraFenster_), "cmdHilfe",
                              QRect(562, 252, 131, 34));
    cmdEsc_ = Benannt(new QPushButton(QStringLiteral("Beenden"), fraFenster_), "cmdEsc",
                            QRect(562, 294, 131, 36));

    // This timer is not started here; only ErgebnisAnzeigen starts it, on a rejected card.
    TimerBlinken_ = new QTimer(this);
    TimerBlinken_->setObjectName(QStringLiteral("TimerBlinken"));
    TimerDatum_ = new QTimer(this);
    TimerDatum_->setObjectName(QStringLiteral("TimerDatum"));
    // The first display does not wait for the 5 s tick, because KontrolleUebernehmen calls
    // TimerDatum_Timer directly.
    TimerDatum_->start(UhrIntervall);
    // The shared-check display reports its messages through the operator dialog, with a single OK
    // button.
    verbundanzeige_ = new Verbundanzeige(*fraVeranstaltung_, *fraFenster_, this, [this](const std::string& text) {
        app_.bediener().melden({text, "Gemeinsame Kontrolle", Knoepfe::Ok, Symbol::Ausrufezeichen, Antwort::Ok});
    });
    // Must come after every control has been placed, since the positions it records here are the
    // ones Zuruecksetzen restores.
    vollbild_ = std::make_unique<Vollbild>(*fraFenster_); // notes the layout above as the normal one

    // Only the scanner's text box takes the keyboard focus: a click on any
    // other control leaves it there, so no scanned digit lands elsewhere.
    for (QWidget* w : fraFenster_->findChildren<QWidget*>())
        if (w != txtBarcode_)
            w->setFocusPolicy(Qt::NoFocus);
    // With txtBarcode_ as focus proxy, giving focus to the window itself also puts it in the
    // barcode box.
    setFocusProxy(txtBarcode_);

    ZeilenvorschubFernhalten(*txtBarcode_);
    connect(cmdCheck_, &QPushButton::clicked, this, &fChecker::cmdCheck_Click);
    connect(optMode_, &QButtonGroup::idClicked, this, &fChecker::ModusWaehlen);
    connect(Slider1_, &QSlider::valueChanged, this, &fChecker::Slider1_Change);
    connect(cmdNachPause_, &QPushButton::clicked, this, &fChecker::cmdNachPause_Click);
    connect(cmdZugangAendern_, &QPushButton::clicked, this, &fChecker::cmdZugangAendern_Click);
    connect(cmdHilfe_, &QPushButton::clicked, this, &fChecker::cmdHilfe_Click);
    connect(cmdEsc_, &QPushButton::clicked, this, &fChecker::cmdEsc_Click);
    connect(TimerBlinken_, &QTimer::timeout, this, &fChecker::TimerBlinken_Timer);
    connect(TimerDatum_, &QTimer::timeout, this, &fChecker::TimerDatum_Timer);
    // Without a serial scanner only the keyboard path through txtBarcode_ remains.
    if (SeriellerScanner* scanner = app_.dienste.scanner) {
        connect(scanner, &SeriellerScanner::Gescannt, this, &fChecker::SeriellerScan);
        connect(scanner, &SeriellerScanner::VerbindungGeaendert, this, &fChecker::ScannerzustandZeigen);
    }
    // Called once here, so that labScanner_ holds text before any VerbindungGeaendert arrives.
    ScannerzustandZeigen();

    resize(RahmenBreite, RahmenHoehe);
}

void fChecker::Laden() {
    FensterZentrieren(*this);
    SchliessenEntfernen(*this);
    // Disabling the leave button also blocks the F8 key and the exit barcode, because both check
    // optMode1_->isEnabled().
    optMode1_->setEnabled(app_.einstellungen.ButtonLeave);
    cmdNachPause_->setEnabled(app_.einstellungen.ButtonReset);
    // The mode texts are set again with a line break, which puts the key on a second line in the
    // 36-pixel-high buttons.
    optMode0_->setText(QStringLiteral("Besucher betritt Raum\r\n(F5)"));
    optMode1_->setText(QStringLiteral("Besucher verlässt Raum\r\n(F8)"));
}

void fChecker::KontrolleUebernehmen(bool mehrereEingaenge) {
    const Veranstaltung& v = app_.veranstaltung;
    const Kontrolle& k = app_.kontrolle;
    // Only the display is reset here; the counters and the log entries stay in Kontrolle.
    txtBarcode_->clear();
    vollbild_->TextZeigen(*labScan_, QStringLiteral("Sie können nun die Eintrittskarten scannen."));
    ErgebnisbereichLeeren();
    // Every hand-over starts in entry mode, written into k.Modus as well.
    ModusWaehlen(0);
    // The label is cleared, but k.LogEintraege keeps its entries; the next scan shows them again
    // above the new one.
    labLog_->clear();

    const QString auffuehrung = QString::fromStdString(AuffuehrungBezeichnung(v, k.Auffuehrung));
    setWindowTitle(QStringLiteral("Billetmachine Gatewardensoft (") + QString::fromStdString(v.Name) +
                   QStringLiteral(", ") + auffuehrung + QStringLiteral(")"));
    VeranstaltungstitelSetzen(QString::fromStdString(v.Name));
    labAuffuehrung_->setText(auffuehrung);
    labSitzplaetze_->setText(QString::number(v.Sitzplaetze));
    ZaehlerAnzeigen();
    // setValue emits valueChanged only when the step differs from the slider's current position;
    // only then does Slider1_Change apply the level.
    Slider1_->setValue(PegelZuStufe(k.Lautstaerke));
    cmdZugangAendern_->setEnabled(mehrereEingaenge);

    TimerDatum_Timer();
    // A door PC set to full screen starts every check in it.
    if (app_.einstellungen.CheckerVollbild)
        VollbildZeigen();
    else
        show();
    // Runs after show, because FokusAufBarcode does nothing while the window is hidden.
    FokusAufBarcode();
}

void fChecker::VeranstaltungstitelSetzen(const QString& name) {
    // A long name is shortened with "…" to the frame's width and shown whole
    // in the tooltip; an ampersand in it is text, not a keyboard mnemonic.
    veranstaltungsname_ = name;
    const QString ganz = QStringLiteral("Veranstaltung: ") + name;
    // 12 pixels are kept free for the group box border; with the frame's 232-pixel width, 220
    // pixels remain for the title.
    const int platz = fraVeranstaltung_->width() - 12;
    const QString gekuerzt = fraVeranstaltung_->fontMetrics().elidedText(ganz, Qt::ElideRight, platz);
    // The ampersands are doubled after eliding, so that the width is measured on the text as it is
    // displayed.
    fraVeranstaltung_->setTitle(QString(gekuerzt).replace(u'&', QStringLiteral("&&")));
    // The tooltip is empty when nothing was cut off.
    fraVeranstaltung_->setToolTip(gekuerzt == ganz ? QString() : TooltipText(ganz));
}

void fChecker::ErgebnisbereichLeeren() {
    labErgebnis_->clear();
    // White text over the background colour keeps the empty verdict invisible until
    // ErgebnisAnzeigen colours it.
    Faerben(*labErgebnis_, shpHintergrund_->palette().color(QPalette::Window), Weiss);
    labErgebnisZusatz_->clear();
    labErgebnisZusatz_->setAutoFillBackground(false);
}

// ---- Scanning

void fChecker::cmdCheck_Click() {
    // As scanned, nothing trimmed (the box holds no line feed).
    const QString text = txtBarcode_->text();
    // Cleared before Pruefen, so the box is empty for the next scan even if the evaluation opens a
    // question.
    txtBarcode_->clear();
    Pruefen(text);
}

void fChecker::SeriellerScan(const QString& zeile) {
    if (!isVisible() || QApplication::activeModalWidget())
        return;
    Pruefen(zeile);
}

void fChecker::ScannerzustandZeigen() { labScanner_->setText(ScannerHinweis(app_.dienste.scanner)); }

void fChecker::Pruefen(const QString& text) {
    // Two command barcodes switch the mode from the scanner.
    if (text == Eingangsbefehl) {
        // A command barcode is neither evaluated nor logged.
        ModusWaehlen(0);
        return;
    }
    if (text == Ausgangsbefehl) {
        // With the leave mode disabled, the exit barcode only restores the focus.
        if (optMode1_->isEnabled())
            ModusWaehlen(1);
        else
            FokusAufBarcode();
        return;
    }

    // The scanned text is shown before the evaluation, so it stands above whatever verdict
    // follows.
    vollbild_->TextZeigen(*labScan_, text);
    const std::string nummer = text.toStdString();
    Kontrolle& k = app_.kontrolle;
    // The window passes itself twice: as the result display and as the signaller. The cast to the
    // private base is allowed inside a member. During this call the evaluation writes the verdict
    // through ErgebnisAnzeigen and plays its sound through SoundAbspielen.
    KarteAuswerten(
        nummer, app_.veranstaltung, k,
        Auswertungsdienste{*this, static_cast<Signalgeber&>(*this), app_.bediener(), *speicher_, verbund_});
    ZaehlerAnzeigen();
    verbundanzeige_->Auffrischen();

    // A position outside 0..8, for example one taken from a stored check, restarts at slot 0
    // instead of indexing outside the ring.
    if (k.LogPosition < 0 || k.LogPosition >= LogZeilen)
        k.LogPosition = 0;
    // The entry combines the number with the verdict text that the evaluation has just put into
    // labErgebnis_.
    k.LogEintraege[static_cast<std::size_t>(k.LogPosition)] = nummer + " " + labErgebnis_->text().toStdString();
    // The log is drawn before the position advances, so that LogPosition still points at the
    // newest entry.
    LogAnzeigen();
    // The position then moves on to the oldest slot, which the next scan overwrites; for example
    // slot 8 is followed by slot 0.
    k.LogPosition = static_cast<std::int16_t>((k.LogPosition + 1) % LogZeilen);
    FokusAufBarcode();
}

void fChecker::LogAnzeigen() {
    const Kontrolle& k = app_.kontrolle;
    const int p = k.LogPosition;
    std::string log;
    // Newest first, marked; then backwards round the ring to the oldest.
    for (int n = 0; n < LogZeilen; ++n) {
        // With p = 2 this visits slots 2, 1, 0, 8, 7, 6, 5, 4, 3: the newest entry first, the
        // oldest last.
        const int slot = (p - n + LogZeilen) % LogZeilen;
        log += k.LogEintraege[static_cast<std::size_t>(slot)];
        // slot equals p only when n is 0, so only the top line carries the mark.
        if (slot == p)
            log += " (neu)";
        log += "\r\n";
    }
    labLog_->setText(QString::fromStdString(log));
}

void fChecker::ZaehlerAnzeigen() {
    const Kontrolle& k = app_.kontrolle;
    labBesucher_->setText(QString::number(k.AnzahlGueltig));
    labUngueltig_->setText(QString::number(k.AnzahlUngueltig));
    labMehrfach_->setText(QString::number(k.AnzahlMehrfach));
}

void fChecker::ErgebnisAnzeigen(const std::string& text, bool fehler) {
    vollbild_->TextZeigen(*labErgebnis_, QString::fromStdString(text));
    // Stopping first means that an accepted card after a rejected one ends the blinking at once
    // and gets the yellow background.
    TimerBlinken_->stop();
    if (!fehler) {
        Faerben(*labErgebnis_, Gruen, Weiss);
        HintergrundFaerben(Hellgelb);
        return;
    }
    Faerben(*labErgebnis_, Dunkelrot, Weiss);
    // Every rejected card starts a whole sequence, also during a running one.
    BlinkZaehler_ = 0;
    TimerBlinken_->start(BlinkIntervall);
}

void fChecker::ErgebnisZusatzAnzeigen(const std::string& text, bool hervorheben) {
    vollbild_->TextZeigen(*labErgebnisZusatz_, QString::fromStdString(text));
    // When highlighted, the line has a dark red fill with white text; otherwise it has no fill,
    // and its black text shows over shpHintergrund_'s colour.
    labErgebnisZusatz_->setAutoFillBackground(hervorheben);
    Faerben(*labErgebnisZusatz_, Dunkelrot, hervorheben ? Weiss : Schwarz);
}

void fChecker::SoundAbspielen(std::int16_t signal) {
    // repaint paints at once, unlike update, which waits for the event loop, so the verdict is
    // visible before the sound starts.
    shpHintergrund_->repaint();
    app_.ton().SoundAbspielen(signal);
}

void fChecker::HintergrundFaerben(const QColor& farbe) { Faerben(*shpHintergrund_, farbe, Schwarz); }

void fChecker::TimerBlinken_Timer() {
    // Even counts show Hellrot and odd counts show Hellgelb; at count 19 the yellow phase is shown
    // and the timer stops.
    HintergrundFaerben(BlinkZaehler_ % 2 == 0 ? Hellrot : Hellgelb);
    if (BlinkZaehler_ >= BlinkPhasen - 1) {
        TimerBlinken_->stop();
        BlinkZaehler_ = 0;
    } else {
        ++BlinkZaehler_;
    }
}

void fChecker::TimerDatum_Timer() {
    const double jetzt = app_.uhr().jetzt();
    // KurzesDatum and KurzeUhrzeit both read the same instant, so the date and the time always
    // agree with each other.
    labDatum_->setText(QStringLiteral(" ") + KurzesDatum(jetzt));
    labUhrzeit_->setText(QStringLiteral(" ") + KurzeUhrzeit(jetzt));
    // Caps Lock is switched off on every tick as well, so it stays on for at most one interval.
    app_.feststelltaste().FeststelltasteAus();
}

// ---- Mode, volume, commands

void fChecker::ModusWaehlen(int index) {
    (index == 0 ? optMode0_ : optMode1_)->setChecked(true);
    // setChecked does not emit idClicked, so a call from a key or a barcode does not come back
    // here.
    app_.kontrolle.Modus = static_cast<std::int16_t>(index);
    FokusAufBarcode();
}

void fChecker::Slider1_Change(int stufe) {
    // The focus returns only when LautstaerkeStellen reports true.
    if (LautstaerkeStellen(stufe, app_.kontrolle.Lautstaerke, app_.mixer(), app_.ton()))
        FokusAufBarcode();
}

bool fChecker::FrageBestaetigt(const std::string& text, const std::string& titel) {
    Meldung frage;
    frage.text = text;
    frage.titel = titel;
    frage.knoepfe = Knoepfe::JaNeinAbbrechen;
    frage.symbol = Symbol::Kritisch;
    // Only the answer Ja confirms; Nein and Abbrechen both return false.
    frage.vorauswahl = Antwort::Nein; // a scan typed into the question answers No
    frage.hilfeKontext = HilfeKontrolle;
    return app_.bediener().melden(frage) == Antwort::Ja;
}

void fChecker::cmdNachPause_Click() {
    if (!FrageBestaetigt("Wollen Sie wirklich alle Karten erneut einlassen?", "Billetmachine Gatewardensoft")) {
        FokusAufBarcode();
        return;
    }
    const Veranstaltung& v = app_.veranstaltung;
    Kontrolle& k = app_.kontrolle;
    // Every seat of the event goes back to status 0, so every card is admitted again once.
    k.Platzstatus.assign(static_cast<std::size_t>(v.platzAnzahl()), 0);
    ZaehlerZuruecksetzen(k);
    if (verbund_) // this door's seats are free for the other doors too
        VerbundAlleFreigeben(*verbund_, app_.bediener());

    txtBarcode_->clear();
    labScan_->clear();
    ErgebnisbereichLeeren();
    labLog_->clear();

    // The file is written anew: now as its start, zero counters, every seat free.
    ProtokollDateiSchliessen(k);
    // Fehlerflag records whether the new protocol could be created; the display has already been
    // reset whatever the outcome.
    app_.Fehlerflag = !ProtokollErstellen(v, k, app_.bediener(), app_.uhr());

    ZaehlerAnzeigen();
    ModusWaehlen(0);
    FokusAufBarcode();
}

void fChecker::cmdZugangAendern_Click() {
    // Without a chooser set, the button only returns the focus.
    if (zugangswahl_)
        zugangswahl_->ZugangWaehlen(*this); // modal: no scan is evaluated meanwhile
    FokusAufBarcode();
}

void fChecker::cmdHilfe_Click() {
    app_.hilfe().HilfeAnzeigen(this, HilfeKontrolle);
    FokusAufBarcode();
}

void fChecker::cmdEsc_Click() {
    if (!FrageBestaetigt("Wollen Sie wirklich die Kartenkontolle beenden?\r\n\r\n"
                         "Die gescannten Karten werden gespeichert, und die Kartenkontrolle kann später "
                         "fortgesetzt werden.",
                         "Kartenkontrolle beenden")) {
        FokusAufBarcode();
        return;
    }
    // The list and the main window follow whatever the close reported.
    app_.Fehlerflag = !ProtokollSchliessen(app_.veranstaltung, app_.kontrolle, app_.bediener(), app_.uhr());
    // The check is listed even when closing the protocol failed; the flag above carries that
    // outcome.
    ProtokollInListe();
    // Hidden before the main window appears; any FokusAufBarcode call after this point does
    // nothing.
    hide();
    anschluss_.HauptfensterZeigen();
}

void fChecker::ProtokollInListe() { gw::ProtokollInListe(app_, anschluss_); }

void ProtokollInListe(Anwendung& app, Checkeranschluss& anschluss) {
    LetzteKontrolle neu;
    neu.File = app.veranstaltung.Dateipfad;
    neu.Performance = app.kontrolle.Auffuehrung;
    neu.Description = app.veranstaltung.Name;
    // The listing date is today's date from the application clock, not the performance's date.
    neu.Date = KurzesDatum(app.uhr().jetzt()).toStdString();
    KontrolleEintragen(app.einstellungen.LetzteKontrollen, neu);
    anschluss.KontrolllisteSpeichern(app.einstellungen.LetzteKontrollen);
    anschluss.ProtokolleAnzeigen();
}

void fChecker::FokusAufBarcode() {
    // Hidden, the window must not take the focus from the main window or a dialog.
    if (!isVisible())
        return;
    // Activating the window brings the focus back into it after a modal question or help closed
    // elsewhere.
    if (!isActiveWindow())
        activateWindow();
    txtBarcode_->setFocus(Qt::OtherFocusReason);
}

// ---- Keys, closing, layout

bool fChecker::eventFilter(QObject* objekt, QEvent* ereignis) {
    // A close from the operator (close box, window menu, Alt+F4) means
    // "Beenden" with its question; the program or the session ending closes
    // the window as usual.
    if (objekt == this && ereignis->type() == QEvent::Close && ereignis->spontaneous()) {
        // Ignoring the event keeps the window open if the question is answered No; on Yes,
        // cmdEsc_Click hides the window itself.
        ereignis->ignore();
        cmdEsc_Click();
        return true;
    }
    if (ereignis->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objekt, ereignis);
    const auto* taste = static_cast<QKeyEvent*>(ereignis);
    // In full screen there is no window frame: the close keys end the check
    // as "Beenden" does, question included.
    if (isFullScreen() && Schliesstaste(*taste)) {
        // In normal state Alt+F4 goes to the window manager instead and comes back as a
        // spontaneous close event, handled above.
        cmdEsc_Click();
        return true;
    }
    // These keys work whichever child receives them; F8 is consumed even while the leave mode is
    // disabled.
    switch (taste->key()) {
    case Qt::Key_F1:
        cmdHilfe_Click();
        return true;
    case Qt::Key_F11:
        VollbildUmschalten();
        return true;
    case Qt::Key_F5:
        ModusWaehlen(0);
        return true;
    case Qt::Key_F8:
        if (optMode1_->isEnabled())
            ModusWaehlen(1);
        return true;
    default:
        break;
    }
    // Enter and line feed are treated specially only in the barcode box; everywhere else the key
    // goes on as usual.
    if (objekt == txtBarcode_) {
        switch (ScantasteVon(*taste)) {
        case Scantaste::Zeilenvorschub: // dropped; it never evaluates
            return true;
        case Scantaste::Eingabe:
            cmdCheck_Click();
            return true;
        case Scantaste::Andere:
            break;
        }
    }
    return QWidget::eventFilter(objekt, ereignis);
}

void fChecker::resizeEvent(QResizeEvent* ereignis) {
    // The layout is fitted after the base handling, to the size in force now.
    QWidget::resizeEvent(ereignis);
    Anordnen();
}

void fChecker::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    Anordnen();
}

void fChecker::changeEvent(QEvent* ereignis) {
    QWidget::changeEvent(ereignis);
    // Only changes of the window state can change the layout here.
    if (ereignis->type() != QEvent::WindowStateChange)
        return;
    Anordnen();
    // Full screen is left by F11 or "Beenden" only, not by the window
    // manager's keys for minimising or restoring.
    if (app_.einstellungen.CheckerVollbild && isVisible() && !isFullScreen())
        QTimer::singleShot(0, this, [this] {
            // The condition is checked again, because the window may have been hidden or switched
            // by F11 before the deferred call ran.
            if (app_.einstellungen.CheckerVollbild && isVisible() && !isFullScreen())
                VollbildZeigen();
        });
}

void fChecker::VollbildZeigen() {
    // Without a window manager nobody else makes the window as large as the
    // screen: it takes the screen's size itself first, the normal layout's
    // snapping back held off meanwhile.
    if (const QScreen* bildschirm = screen()) {
        // The flag stops the resize from setGeometry from running Anordnen, whose normal-state
        // branch would fix the window to the frame size again.
        anordnend_ = true;
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setGeometry(bildschirm->geometry());
        anordnend_ = false;
    }
    // showFullScreen runs even without a screen.
    showFullScreen();
}

void fChecker::VollbildUmschalten() {
    const bool vollbild = !isFullScreen();
    // The setting is cleared before showNormal, so that changeEvent does not put the window
    // straight back into full screen.
    app_.einstellungen.CheckerVollbild = vollbild;
    anschluss_.VollbildSpeichern(vollbild);
    if (vollbild)
        VollbildZeigen();
    else
        showNormal();
    FokusAufBarcode();
}

void fChecker::Anordnen() {
    // A minimised window keeps its layout; a call made while a layout is already running returns
    // at once.
    if (anordnend_ || (windowState() & Qt::WindowMinimized))
        return;
    anordnend_ = true;
    if (windowState() & Qt::WindowFullScreen) {
        // The frame fills the screen and its controls grow with it.
        setMinimumSize(0, 0);
        // The limits set by setFixedSize in normal state are lifted first, or the window could not
        // grow to the screen.
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        fraFenster_->setGeometry(rect());
        vollbild_->Anordnen(size());
        TexteEinpassen();
        anordnend_ = false;
        return;
    }
    if (vollbild_->Aktiv()) {
        // After full screen, the controls go back to the recorded normal positions, and the frame
        // to its fixed size.
        vollbild_->Zuruecksetzen();
        fraFenster_->resize(RahmenBreite, RahmenHoehe);
        TexteEinpassen();
    }
    if (windowState() & Qt::WindowMaximized) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // Example: with a client area of 1024 x 768 the frame sits at (162, 216); the integer
        // division drops the half pixel.
        fraFenster_->move((width() - RahmenBreite) / 2, (height() - RahmenHoehe) / 2);
    } else {
        // The client area fits the frame exactly, and the window sits in the
        // middle of the screen, whatever changed its size.
        fraFenster_->move(0, 0);
        const QSize rahmen(RahmenBreite, RahmenHoehe);
        // Example: with decorations of 16 x 39 pixels, the outer size is 715 x 374, and on a 1920
        // x 1080 screen the window is moved to (602, 353), since move places the outer frame.
        const QSize aussen = frameGeometry().size() - size() + rahmen;
        // Fixed: the window manager offers no border to drag.
        setFixedSize(rahmen);
        // Without a screen the window keeps its position.
        if (const QScreen* bildschirm = screen()) {
            const QRect b = bildschirm->geometry();
            move(b.x() + (b.width() - aussen.width()) / 2, b.y() + (b.height() - aussen.height()) / 2);
        }
    }
    anordnend_ = false;
}

// The texts that depend on the room they have, fitted again to the layout in force.
void fChecker::TexteEinpassen() {
    // The title is elided again for the frame's current width, and each verdict text is passed
    // through TextZeigen again with its own content.
    VeranstaltungstitelSetzen(veranstaltungsname_);
    for (QLabel* l : {labScan_, labErgebnis_, labErgebnisZusatz_})
        vollbild_->TextZeigen(*l, l->text());
}

} // namespace gw
