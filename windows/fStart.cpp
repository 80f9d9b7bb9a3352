/*
 * Runs the setup wizard for a check station. Its pages are group boxes placed at the same spot,
 * and each step hides some pages and shows others, so the visible set of pages is the wizard's
 * state; cmdWeiter_Click and cmdZurueck_Click read it back through Sichtbar. The purpose given to
 * Oeffnen (check an event, sample cards, a report on another file, or the blocks of a running
 * check) decides where the sequence starts and where it ends. Along the way the wizard loads the
 * event file, picks the performance, resumes or creates the protocol, writes the allowed blocks
 * into Kontrolle, tests the scanner and sets the volume, then hands over through Startanschluss.
 * The steps share app_.kontrolle, app_.veranstaltung and app_.Fehlerflag, which the loading steps
 * set and the later steps test.
 */
#include "windows/fStart.h"

#include "app/Anwendung.h"
#include "app/Datumstext.h"
#include "app/Fensterdienste.h"
#include "app/Klartext.h"
#include "app/RegSettings.h"
#include "app/SeriellerScanner.h"
#include "app/Steuerelemente.h"
#include "core/Hersteller.h"
#include "core/Heutepruefung.h"
#include "core/Kartenauswertung.h"
#include "core/Pfade.h"
#include "core/VeranstaltungLaden.h"
#include "core/Wechselmedium.h"
#include "protocol/Protokoll.h"
#include "protocol/ProtokollLaden.h"
#include "sound/Tonausgabe.h"
#include "windows/Dateiauswahl.h"
#include "windows/Scanfeld.h"
#include "windows/Startanschluss.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace gw {

namespace {

// Size of one page. The bottom button row and the window size are derived from these two values.
constexpr int SeitenBreite = 540;
constexpr int SeitenHoehe = 330;
// How often the scanner page pulls the focus back into its test box.
constexpr int FokusIntervall = 5000; // ms

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Word-wrapped label named for lookup; Hinweis and all the page texts build on it.
QLabel* Text(const char* name, const QString& text, QWidget* eltern) {
    QLabel* l = Benannt(Textlabel(text, eltern), name);
    l->setWordWrap(true);
    return l;
}

// An instruction on a panel in the system's tooltip colours.
QLabel* Hinweis(const char* name, const QString& text, QWidget* eltern) {
    QLabel* l = Text(name, text, eltern);
    l->setFrameShape(QFrame::Box);
    l->setMargin(8);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
    l->setPalette(p);
    return l;
}

// With autoDefault off, no button becomes the dialog's default when it gets the focus, so the
// Enter at the end of a scan cannot press a button by itself.
QPushButton* Knopf(const char* name, const QString& text, QWidget* eltern, QStyle::StandardPixmap bild) {
    auto* k = Benannt(new QPushButton(text, eltern), name);
    k->setIcon(eltern->style()->standardIcon(bild));
    k->setAutoDefault(false);
    return k;
}

// The scanner page's picture: a barcode under a scanner's red line.
QPixmap Scannerbild() {
    QPixmap bild(120, 80);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    int x = 10;
    // The list alternates bar and gap: entries at even positions draw a black bar twice their
    // width, entries at odd positions leave white, and every entry moves x on by twice its width
    // plus one pixel.
    for (int i = 0; const int b : {2, 1, 3, 1, 2, 2, 1, 3, 2, 1, 1, 2, 3, 1, 2, 1, 2, 3}) {
        if (i++ % 2 == 0)
            p.drawRect(x, 14, b * 2, 52);
        x += b * 2 + 1;
    }
    p.setPen(QPen(QColor(255, 0, 0), 2));
    // The red line crosses the whole image at y 40, the middle of its 80-pixel height.
    p.drawLine(4, 40, 116, 40);
    return bild;
}

} // namespace

// The flags make a plain window with a title, a system menu and a close box, but no minimize or
// maximize buttons.
fStart::fStart(Anwendung& app, cRegSettings& reg, Startanschluss& anschluss, Dateiauswahl& dateiauswahl,
               const Wechselmedien& wechselmedien, QWidget* parent)
    : QDialog(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      app_(app), reg_(reg), anschluss_(anschluss), dateiauswahl_(dateiauswahl),
      wechselmedien_(wechselmedien) {
    // The filters are installed after Aufbauen because only children that already exist are
    // reached.
    Aufbauen();
    // Load of the window.
    FensterZentrieren(*this);
    // The window sees every key before its controls do (F1, the scanner test).
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

fStart::~fStart() = default;

// Every page starts at the same spot, with the same size and hidden; the event and entrances pages
// then set their own geometry to share that area.
QGroupBox* fStart::Seite(const char* name, const QString& titel) {
    auto* seite = Benannt(new QGroupBox(titel, this), name);
    seite->setGeometry(8, 8, SeitenBreite, SeitenHoehe);
    seite->hide();
    return seite;
}

void fStart::Aufbauen() {
    setObjectName(QStringLiteral("fStart"));
    setWindowTitle(QStringLiteral("Terminal einrichten"));
    // Starts non-modal; Besitzen later makes it modal only while it is owned by the checker
    // window.
    setModal(false);

    // File page.
    fraDateiLaden_ = Seite("fraDateiLaden", QStringLiteral("Karten einer Veranstaltung prüfen"));
    {
        auto* spalte = new QVBoxLayout(fraDateiLaden_);
        spalte->addWidget(
            Hinweis("Label11",
                    QStringLiteral("Bevor Sie Karten einer Veranstaltung prüfen können, müssen Sie "
                                   "zuerst in Billetmachine eine Gatewardensoft-Datei für diese "
                                   "Veranstaltung erstellen. Kopieren Sie die Datei dann auf diesen PC, "
                                   "und öffnen Sie sie."),
                    fraDateiLaden_));
        spalte->addWidget(
            Text("Label8",
                 QStringLiteral("1.) Öffnen Sie Billetmachine, und wählen Sie die Veranstaltung in der "
                                "Veranstaltungsliste, von der Sie Karten kontrollieren wollen."),
                 fraDateiLaden_));
        spalte->addWidget(
            Text("Label7",
                 QStringLiteral("2.) Wählen Sie im Menü 'Veranstaltungen' 'Gatewardensoft-Datei "
                                "speichern'."),
                 fraDateiLaden_));
        spalte->addWidget(
            Text("Label10", QStringLiteral("3.) Kopieren Sie die Gatewardensoft-Datei auf diesen Computer."),
                 fraDateiLaden_));
        spalte->addWidget(
            Text("Label9", QStringLiteral("4.) Öffnen Sie die Gatewardensoft-Datei."), fraDateiLaden_));
        cmdLaden_ = Knopf("cmdLaden", QStringLiteral("Gatewardensoft-Datei öffnen"), fraDateiLaden_,
                          QStyle::SP_DialogOpenButton);
        cmdLaden_->setMinimumHeight(44);
        spalte->addWidget(cmdLaden_, 0, Qt::AlignHCenter);
        spalte->addStretch(1);
    }

    // Event page: the event above, the number of entrances below.
    fraVeranstaltung_ =
        Seite("fraVeranstaltung", QStringLiteral("Karten für folgende Veranstaltung prüfen:"));
    // The event page takes the top 200 px. The entrances page starts at y 216 with height 330 -
    // 208 = 122, so it ends at 338, the same bottom as every other page.
    fraVeranstaltung_->setGeometry(8, 8, SeitenBreite, 200);
    {
        auto* spalte = new QVBoxLayout(fraVeranstaltung_);
        labVeranstaltung_ = Text("labVeranstaltung", QString(), fraVeranstaltung_);
        QFont fett = labVeranstaltung_->font();
        fett.setBold(true);
        fett.setPointSize(fett.pointSize() + 2);
        labVeranstaltung_->setFont(fett);
        txtVeranstInfo_ = Benannt(new QPlainTextEdit(fraVeranstaltung_), "txtVeranstInfo");
        txtVeranstInfo_->setReadOnly(true);
        // The read-only description is drawn on the button colour, so it does not look like a
        // field the operator can type into.
        QPalette knopffarbe = txtVeranstInfo_->palette();
        knopffarbe.setColor(QPalette::Base, knopffarbe.color(QPalette::Button));
        txtVeranstInfo_->setPalette(knopffarbe);
        spalte->addWidget(labVeranstaltung_);
        spalte->addWidget(txtVeranstInfo_, 1);
    }
    fraTerminals_ = Seite(
        "fraTerminals", QStringLiteral("Anzahl der Eingänge, an denen Eintrittskarten kontrolliert werden:"));
    fraTerminals_->setGeometry(8, 216, SeitenBreite, SeitenHoehe - 208);
    {
        auto* spalte = new QVBoxLayout(fraTerminals_);
        // Both radio buttons share one parent and so exclude each other. They also share one name,
        // and only the index property tells them apart.
        optAnzTerminals0_ =
            Benannt(new QRadioButton(QStringLiteral("Ein Eingang"), fraTerminals_), "optAnzTerminals");
        optAnzTerminals1_ =
            Benannt(new QRadioButton(QStringLiteral("Mehrere Eingänge"), fraTerminals_), "optAnzTerminals");
        optAnzTerminals0_->setProperty("index", 0);
        optAnzTerminals1_->setProperty("index", 1);
        optAnzTerminals0_->setChecked(true);
        spalte->addWidget(optAnzTerminals0_);
        spalte->addWidget(optAnzTerminals1_);
        spalte->addStretch(1);
    }

    // Performance page.
    fraAuffuehrung_ = Seite("fraAufführung", QStringLiteral("Aufführung auswählen"));
    {
        auto* spalte = new QVBoxLayout(fraAuffuehrung_);
        spalte->addWidget(
            Text("Label6",
                 QStringLiteral("Wählen Sie die Aufführung in der Liste aus, deren Karten Sie prüfen "
                                "möchten."),
                 fraAuffuehrung_));
        lstAuffuehrungen_ = Benannt(new QListWidget(fraAuffuehrung_), "lstAufführungen");
        lstAuffuehrungen_->setSelectionMode(QAbstractItemView::SingleSelection);
        spalte->addWidget(lstAuffuehrungen_, 1);
    }

    // Resume page.
    fraKontrolleFortsetzen_ = Seite("fraKontrolleFortsetzen", QStringLiteral("Kontrolle fortsetzen"));
    {
        auto* spalte = new QVBoxLayout(fraKontrolleFortsetzen_);
        labKontrolleFortsetzenText_ = Text("labKontrolleFortsetzenText", QString(), fraKontrolleFortsetzen_);
        labKontrolleFortsetzenText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The resume text, which can hold a read error, can be selected with the mouse.
        labKontrolleFortsetzenText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        cmdProtokollNeuErstellen_ =
            Knopf("cmdProtokollNeuErstellen", QStringLiteral("Neue Protokoll-Datei erstellen"),
                  fraKontrolleFortsetzen_, QStyle::SP_FileIcon);
        spalte->addWidget(labKontrolleFortsetzenText_, 1);
        spalte->addWidget(cmdProtokollNeuErstellen_, 0, Qt::AlignLeft);
    }

    // Blocks page.
    fraZugang_ = Seite("fraZugang", QStringLiteral("Zugelassene Karten für diesen Eingang festlegen"));
    {
        auto* spalte = new QVBoxLayout(fraZugang_);
        spalte->addWidget(
            Text("Label1",
                 QStringLiteral("Haken Sie die Blöcke in der Liste an, die diesen Eingang benutzen dürfen:"),
                 fraZugang_));
        lstBloecke_ = Benannt(new QListWidget(fraZugang_), "lstBlöcke");
        spalte->addWidget(lstBloecke_, 1);
        spalte->addWidget(
            Text("Label16",
                 QStringLiteral("Stellen Sie sicher, dass keiner der Blöcke, die an diesem Eingang "
                                "zugelassen sind, noch an einem anderen Eingang zugelassen ist. Jeder "
                                "Block darf nur durch einen Eingang betreten werden, da Karten sonst an "
                                "jedem Eingang 1x gültig sind."),
                 fraZugang_));
    }

    // Scanner page.
    fraScanner_ = Seite("fraScanner", QStringLiteral("Barcode-Scanner testen"));
    {
        auto* raster = new QGridLayout(fraScanner_);
        raster->addWidget(
            Text("Label13", QStringLiteral("1.) Schliessen Sie den Barcode-Scanner an."), fraScanner_), 0, 0);
        raster->addWidget(
            Text("Label14", QStringLiteral("2.) Scannen Sie einen beliebigen Barcode."), fraScanner_), 1, 0);
        txtScanTest_ = Benannt(new QLineEdit(fraScanner_), "txtScanTest");
        ZeilenvorschubFernhalten(*txtScanTest_);
        QFont gross = txtScanTest_->font();
        gross.setPointSize(12);
        gross.setBold(true);
        txtScanTest_->setFont(gross);
        raster->addWidget(txtScanTest_, 2, 0);
        raster->addWidget(Text("Label15",
                               QStringLiteral("3.) Nach dem Scan muss 'Test erfolgreich' erscheinen."),
                               fraScanner_),
                          3, 0);
        auto* Image1 = Benannt(Textlabel(QString(), fraScanner_), "Image1");
        Image1->setPixmap(Scannerbild());
        raster->addWidget(Image1, 0, 1, 4, 1, Qt::AlignCenter);
        raster->addWidget(
            Hinweis("Label5",
                    QStringLiteral("Überprüfen Sie die Scanner-Einstellungen, falls nach dem Scan nicht "
                                   "'Test erfolgreich' angezeigt wird. Der Scanner muss am Ende ein "
                                   "Return, Enter, CrLf oder Cr senden "
                                   "(Scanner-Standardeinstellung)."),
                    fraScanner_),
            4, 0, 1, 2);
        // A scanner in USB serial mode sends its scans over the cable, not as keys.
        auto* seriell = new QHBoxLayout;
        QLabel* labScanner = Text("labScanner", QStringLiteral("Serieller Scanner (USB):"), fraScanner_);
        labScanner->setWordWrap(false);
        seriell->addWidget(labScanner);
        cboScanner_ = Benannt(new QComboBox(fraScanner_), "cboScanner");
        cboScanner_->setFocusPolicy(Qt::NoFocus); // the test scan goes on into txtScanTest
        cboScanner_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        seriell->addWidget(cboScanner_, 1);
        auto* cmdScannerSuchen =
            Knopf("cmdScannerSuchen", QStringLiteral("Suchen"), fraScanner_, QStyle::SP_BrowserReload);
        cmdScannerSuchen->setFocusPolicy(Qt::NoFocus);
        seriell->addWidget(cmdScannerSuchen);
        raster->addLayout(seriell, 5, 0, 1, 2);
        labScannerStatus_ = Text("labScannerStatus", QString(), fraScanner_);
        raster->addWidget(labScannerStatus_, 6, 0, 1, 2);
        raster->setRowStretch(7, 1);
        connect(cmdScannerSuchen, &QPushButton::clicked, this, &fStart::ScannerlisteFuellen);
        connect(cboScanner_, &QComboBox::activated, this, &fStart::ScannerWaehlen);
        if (SeriellerScanner* scanner = app_.dienste.scanner) {
            connect(scanner, &SeriellerScanner::Gescannt, this, &fStart::SeriellerScan);
            connect(scanner, &SeriellerScanner::VerbindungGeaendert, this, &fStart::ScannerzustandZeigen);
        }
    }
    // Created stopped; only fraScanner_anzeigen starts it.
    timFocusAufScanTest_ = Benannt(new QTimer(this), "timFocusAufScanTest");
    timFocusAufScanTest_->setInterval(FokusIntervall);

    // Sound page.
    fraSound_ = Seite("fraSound", QStringLiteral("Akustische Signale"));
    {
        auto* zeile = new QHBoxLayout(fraSound_);
        auto* Frame2 = Benannt(new QGroupBox(QStringLiteral("Lautstärke:"), fraSound_), "Frame2");
        auto* lautstaerke = new QVBoxLayout(Frame2);
        Slider1_ = Benannt(new QSlider(Qt::Vertical, Frame2), "Slider1");
        // Eleven steps, 0 to 10, and both a click in the groove and a page step move the slider by
        // one step.
        Slider1_->setRange(0, 10);
        Slider1_->setPageStep(1);
        Slider1_->setInvertedAppearance(true); // position 0 at the top: loudest
        Slider1_->setTickPosition(QSlider::TicksBothSides);
        Slider1_->setTickInterval(1);
        Slider1_->setToolTip(QStringLiteral("Lautstärkeregler"));
        Slider1_->setMinimumHeight(160);
        lautstaerke->addWidget(Slider1_, 0, Qt::AlignHCenter);

        auto* Frame1 = Benannt(new QGroupBox(QStringLiteral("Töne:"), fraSound_), "Frame1");
        auto* toene = new QGridLayout(Frame1);
        // Each row of the tones box plays one signal, and the signal number is also kept in the
        // button's index property.
        const struct {
            std::int16_t signal;
            const char* text;
        } signale[] = {{SignalGueltig, "Karte gültig"},
                       {SignalUngueltig, "Karte ungültig"},
                       {SignalFalscherEingang, "Falscher Eingang"}};
        int reihe = 0;
        for (const auto& s : signale) {
            auto* cmdPlay = Knopf("cmdPlay", QString(), Frame1, QStyle::SP_MediaPlay);
            cmdPlay->setProperty("index", s.signal);
            cmdPlay->setToolTip(QStringLiteral("Signal spielen"));
            cmdPlay->setFixedWidth(48);
            toene->addWidget(cmdPlay, reihe, 0);
            toene->addWidget(Textlabel(QString::fromUtf8(s.text), Frame1), reihe, 1);
            // The lambda captures the signal by value, so each button keeps its own number after
            // the loop ends.
            connect(cmdPlay, &QPushButton::clicked, this,
                    [this, signal = s.signal] { cmdPlay_Click(signal); });
            ++reihe;
        }
        toene->setRowStretch(reihe, 1);

        auto* rechts = new QVBoxLayout;
        rechts->addWidget(Frame1);
        rechts->addWidget(
            Text("Label4",
                 QStringLiteral("Schalten Sie die Lautsprechen ein, und überprüfen Sie die Soundausgabe."),
                 fraSound_));
        rechts->addStretch(1);
        zeile->addWidget(Frame2);
        zeile->addLayout(rechts, 1);
    }

    // The bottom row, always shown.
    const QString hersteller = Q(std::string(HerstellerAdresse));
    cmdVideo_ = Knopf("cmdVideo", QStringLiteral("Video-Anleitung"), this, QStyle::SP_MediaPlay);
    cmdVideo_->setToolTip(QStringLiteral("Video-Anleitungen auf ") + hersteller + QStringLiteral(" zeigen"));
    cmdHilfe_ = Knopf("cmdHilfe", QStringLiteral("&Hilfe"), this, QStyle::SP_DialogHelpButton);
    cmdHilfe_->setToolTip(QStringLiteral("Hilfe (F1)"));
    cmdZurueck_ = Knopf("cmdZurück", QStringLiteral("&Zurück"), this, QStyle::SP_ArrowBack);
    cmdWeiter_ = Knopf("cmdWeiter", QStringLiteral("&Weiter"), this, QStyle::SP_ArrowForward);
    // The bottom row lies 8 + 330 + 10 = 348 px down; the window is 556 by 348 + 32 + 10 = 390 px.
    const int unten = 8 + SeitenHoehe + 10;
    cmdVideo_->setGeometry(8, unten, 130, 32);
    cmdHilfe_->setGeometry(146, unten, 100, 32);
    // Zurück starts at 548 - 220 = 328 and Weiter at 548 - 106 = 442, so Weiter ends exactly at
    // the pages' right edge.
    cmdZurueck_->setGeometry(SeitenBreite + 8 - 220, unten, 106, 32);
    cmdWeiter_->setGeometry(SeitenBreite + 8 - 106, unten, 106, 32);
    setFixedSize(SeitenBreite + 16, unten + 32 + 10);

    connect(cmdLaden_, &QPushButton::clicked, this, &fStart::cmdLaden_Click);
    connect(cmdWeiter_, &QPushButton::clicked, this, &fStart::cmdWeiter_Click);
    connect(cmdZurueck_, &QPushButton::clicked, this, &fStart::cmdZurueck_Click);
    connect(cmdProtokollNeuErstellen_, &QPushButton::clicked, this, &fStart::cmdProtokollNeuErstellen_Click);
    connect(cmdHilfe_, &QPushButton::clicked, this, &fStart::HilfeZeigen);
    // Opens a page below the manufacturer address through the operator service, not through Qt
    // directly.
    connect(cmdVideo_, &QPushButton::clicked, this,
            [this] { app_.bediener().oeffnen(std::string(HerstellerAdresse) + "/video_anleitungen.htm"); });
    connect(timFocusAufScanTest_, &QTimer::timeout, this, &fStart::timFocusAufScanTest_Timer);
    connect(Slider1_, &QSlider::valueChanged, this, &fStart::Slider1_Change);
}

// ---- Purpose, pages and openers

void fStart::setZweck(const QString& zweck) {
    zweck_ = zweck;
    // The purpose is also stored as the widget property Tag, where code holding only the widget
    // can read it.
    setProperty("Tag", zweck);
}

bool fStart::MehrereEingaenge() const {
    // Only the second radio button is tested; the first one is what unchecked means.
    return optAnzTerminals1_->isChecked();
}

bool fStart::Sichtbar(const QGroupBox* seite) const {
    // isHidden rather than isVisible: a page counts as shown even while the dialog itself is
    // hidden, as it is before show() or after hide() in the same step.
    return !seite->isHidden();
}

void fStart::Ini() {
    for (QGroupBox* seite : {fraDateiLaden_, fraVeranstaltung_, fraTerminals_, fraAuffuehrung_,
                             fraKontrolleFortsetzen_, fraZugang_, fraScanner_, fraSound_})
        seite->hide();
    // The purpose is cleared here, so an opener that calls Ini without setZweck leaves none set.
    txtScanTest_->clear();
    setZweck(QString());
}

// Every opener starts the wizard from the same window, whatever it served
// before: its pages hidden, the purpose set, owned by the checker window for
// the blocks of a running check and by nobody for the main window's purposes.
void fStart::Oeffnen(const QString& zweck, QWidget* besitzer) {
    Ini();
    setZweck(zweck);
    Besitzen(besitzer);
    // Going back is open to every purpose but the blocks of a running check.
    cmdZurueck_->setEnabled(!besitzer);
}

// Owned, the wizard is modal over its owner and stays above it. A wizard
// left owned by the hidden checker window no longer counts as one of the
// program's own windows: with the main window hidden, the next message box
// closing over it would end the program.
void fStart::Besitzen(QWidget* besitzer) {
    setWindowModality(besitzer ? Qt::ApplicationModal : Qt::NonModal);
    // windowHandle is null before the widget has a native window; in that case only the modality
    // is set.
    if (QWindow* fenster = windowHandle())
        fenster->setTransientParent(besitzer ? besitzer->windowHandle() : nullptr);
}

void fStart::VeranstaltungPruefen() {
    Kontrolle& k = app_.kontrolle;
    // A new check starts with fresh counters and without sample-card mode.
    ZaehlerZuruecksetzen(k);
    k.Musterkartenmodus = false;
    Oeffnen(keyVeraPruefen);
    k.Start = 0;
    k.Ende = 0;
    fraDateiLaden_->show();
    // Weiter stays off on the file page until cmdLaden_Click has loaded a file.
    cmdWeiter_->setEnabled(false);
    show();
    activateWindow();
    cmdLaden_->setFocus();
}

void fStart::MusterkartenPruefen() {
    Kontrolle& k = app_.kontrolle;
    ZaehlerZuruecksetzen(k);
    k.Musterkartenmodus = true;
    Oeffnen(keyMusterkarten);
    fraScanner_->show();
    cmdWeiter_->setEnabled(true);
    show();
    activateWindow();
    // Sample cards skip the file, performance and protocol steps and start at the scanner test.
    fraScanner_anzeigen();
}

void fStart::BerichtZuAndererDatei() {
    app_.kontrolle.Musterkartenmodus = false;
    Oeffnen(keyLadenFuerBericht);
    cmdLaden_Click(); // the file dialog opens at once; the wizard shows once a file is loaded
}

void fStart::ZugangWaehlen(QWidget& besitzer) {
    // Modal over the running check: no scan is evaluated while the blocks change.
    Oeffnen(keyVonChecker, &besitzer);
    fraZugang_->show();
    cmdWeiter_->setEnabled(true);
    // On top of the checker window, also where no window manager stacks it
    // there (a door PC that runs the station alone, the checker in full screen).
    QTimer::singleShot(0, this, [this] {
        raise();
        activateWindow();
    });
    // exec returns when the dialog is hidden, which only cmdWeiter_Click does for this purpose
    // after at least one block is ticked; Esc and the close box do nothing here.
    exec();
    // Ownership is dropped at once, so the wizard no longer sits modal over the checker window.
    Besitzen(nullptr);
}

void fStart::ZurueckZumHauptfenster() {
    hide();
    anschluss_.HauptfensterZeigen();
}

// ---- The event file and the performance

void fStart::cmdLaden_Click() {
    // Returns with Fehlerflag set when the dialog was cancelled or the load failed, and with
    // Dateipfad empty when the file was refused.
    VeranstaltungsdateiOeffnen();
    const Veranstaltung& v = app_.veranstaltung;
    if (app_.Fehlerflag) {
        if (zweck_ == keyLadenFuerBericht)
            ZurueckZumHauptfenster();
        return;
    }
    // Every new file starts at the first performance; AuffuehrungWaehlen changes this only when
    // there is more than one.
    app_.kontrolle.Auffuehrung = 0;
    if (v.Dateipfad.empty()) {
        // A refused file: for a report the wizard was never shown, so the
        // main window comes back rather than leaving no window at all.
        if (zweck_ == keyLadenFuerBericht)
            ZurueckZumHauptfenster();
        return;
    }
    if (zweck_ != keyLadenFuerBericht) {
        BloeckeFuellen();
        cmdWeiter_->setEnabled(true);
        labVeranstaltung_->setText(Q(v.Name));
        txtVeranstInfo_->setPlainText(
            Q(v.Beschreibung).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        fraVeranstaltung_->show();
        fraTerminals_->show();
        fraDateiLaden_->hide();
        return;
    }
    // For a report the wizard was not visible up to now; it only appears once a file has loaded.
    show();
    if (v.AnzahlAuffuehrungen > 1) {
        cmdWeiter_->setEnabled(true);
        fraAuffuehrung_anzeigen();
    } else {
        // A single performance needs no choice, and Auffuehrung stays at 0.
        ProtokollVorbereiten();
    }
}

void fStart::VeranstaltungsdateiOeffnen() {
    Veranstaltung& v = app_.veranstaltung;
    Einstellungen& e = app_.einstellungen;
    app_.Fehlerflag = false;
    // A refused date reopens the dialog; so does nothing else.
    for (;;) {
        // The remembered folder is offered only while it still exists; otherwise the dialog opens
        // at its own default.
        const QString ordner =
            IstOrdner(e.OrdnerVeranstaltungsDateien) ? Q(e.OrdnerVeranstaltungsDateien) : QString();
        const QString pfad =
            dateiauswahl_.DateiOeffnen(this, QStringLiteral("Gatewardensoft-Datei öffnen"),
                                       QStringLiteral("Gatewardensoft-Dateien (*.gwd)"), ordner);
        if (pfad.isEmpty()) { // cancelled; for a report cmdLaden_Click goes back to the main window
            v.Dateipfad.clear();
            app_.Fehlerflag = true;
            return;
        }
        // A removable medium ends the loop with Fehlerflag clear but Dateipfad empty, and
        // cmdLaden_Click treats that as a refused file.
        if (!DateiAnnehmen(pfad))
            return;
        // A failed load or a report skips the date question.
        if (app_.Fehlerflag || zweck_ == keyLadenFuerBericht)
            return;
        // Accepted when a performance falls on today or the operator answers Ja; any other answer
        // opens the file dialog again.
        if (HeuteEineAuffuehrung(v, app_.uhr().jetzt()) ||
            app_.bediener().melden(
                VeranstaltungNichtHeuteFrage(v, app_.uhr().jetzt(), Systemdatumsformat())) == Antwort::Ja)
            return;
    }
}

// The chosen file: refused on a removable medium, else its folder is
// remembered and the event loaded. False when it was refused.
bool fStart::DateiAnnehmen(const QString& pfad) {
    Veranstaltung& v = app_.veranstaltung;
    Einstellungen& e = app_.einstellungen;
    // The path is stored first because AufWechselmedium checks the stored string.
    v.Dateipfad = pfad.toStdString();
    if (wechselmedien_.AufWechselmedium(v.Dateipfad)) {
        Meldung m;
        m.text = "Sie dürfen keine Datei laden, die auf einem Wechselmedium gespeichert ist.\r\nBitte "
                 "verschieben Sie "
                 "die Datei auf die Festplatte, und laden Sie diese dann von dort.";
        m.titel = "Wechselmedium";
        m.symbol = Symbol::Information;
        app_.bediener().melden(m);
        v.Dateipfad.clear();
        return false;
    }
    // The folder is remembered and saved even if loading the file fails afterwards.
    e.OrdnerVeranstaltungsDateien = OrdnerVonPfad(v.Dateipfad);
    reg_.cSaveSetting(regSettings, QStringLiteral("regFolderForGWDs"), Q(e.OrdnerVeranstaltungsDateien));
    app_.Fehlerflag = !VeranstaltungLadenUndMelden(v, app_.kontrolle, app_.bediener());
    return true;
}

void fStart::fraAuffuehrung_anzeigen() {
    const Veranstaltung& v = app_.veranstaltung;
    lstAuffuehrungen_->clear();
    // Rows are added in performance order and carry their index in UserRole, so the row number
    // given to setCurrentRow is the performance number.
    for (int p = 0; p < v.AnzahlAuffuehrungen; ++p) {
        auto* zeile = new QListWidgetItem(Q(AuffuehrungBezeichnung(v, static_cast<std::int16_t>(p))),
                                          lstAuffuehrungen_);
        zeile->setData(Qt::UserRole, p);
    }
    lstAuffuehrungen_->setCurrentRow(VorausgewaehlteAuffuehrung(v, app_.uhr().jetzt()));
    fraAuffuehrung_->show();
}

// The performance step: false when the operator stays on the page.
bool fStart::AuffuehrungWaehlen() {
    const QListWidgetItem* zeile = lstAuffuehrungen_->currentItem();
    // Nothing selected: the operator stays on the page.
    if (!zeile)
        return false;
    Kontrolle& k = app_.kontrolle;
    k.Auffuehrung = static_cast<std::int16_t>(zeile->data(Qt::UserRole).toInt());
    const Veranstaltung& v = app_.veranstaltung;
    const double heute = app_.uhr().jetzt();
    // The date is not asked for a report. For a check, a performance on another day is accepted
    // only on the answer Ja, and any other answer keeps the page.
    if (zweck_ != keyLadenFuerBericht &&
        !AmSelbenTag(v.AuffuehrungDatum[static_cast<std::size_t>(k.Auffuehrung)], heute))
        return app_.bediener().melden(
                   AuffuehrungNichtHeuteFrage(v, k.Auffuehrung, heute, Systemdatumsformat())) == Antwort::Ja;
    return true;
}

// ---- The protocol of the chosen performance

void fStart::ProtokollVorbereiten() {
    const Veranstaltung& v = app_.veranstaltung;
    Kontrolle& k = app_.kontrolle;
    // The protocol path depends on both the event file and the chosen performance, so each
    // performance has its own protocol.
    k.ProtokollPfad = ProtokollPfadBilden(v.Dateipfad, k.Auffuehrung);

    if (DateiExistiert(k.ProtokollPfad)) {
        k.ProtokollNeu = false;
        // Resuming a protocol: ProtokollNeu false tells cmdZurueck_Click to put the file aside
        // rather than delete it.
        app_.Fehlerflag = !ProtokollLaden();
        if (zweck_ == keyLadenFuerBericht) {
            // A report only reads the protocol, which is locked before the main window builds the
            // report; after a failed read there is no report.
            ProtokollSperren(k);
            ZurueckZumHauptfenster();
            if (!app_.Fehlerflag)
                anschluss_.BerichtDerNeuestenKontrolle();
            return;
        }
        if (app_.Fehlerflag) {
            // After a failed read Weiter is off; LesefehlerZeigen has already filled the label in
            // red.
            cmdWeiter_->setEnabled(false);
            cmdZurueck_->setFocus();
        } else {
            QPalette p = labKontrolleFortsetzenText_->palette();
            // Back to the normal text colour, because an earlier failed read may have left the
            // label red.
            p.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ButtonText));
            labKontrolleFortsetzenText_->setPalette(p);
            labKontrolleFortsetzenText_->setText(Q(FortsetzenText(k, Systemdatumsformat())));
            cmdProtokollNeuErstellen_->hide();
            cmdWeiter_->setEnabled(true);
            // A check that some block may not enter here ran at several entrances.
            for (int b = 0; b <= v.AnzahlBloecke; ++b) {
                const auto i = static_cast<std::size_t>(b);
                if (i < k.BlockZugelassen.size() && !k.BlockZugelassen[i]) {
                    optAnzTerminals1_->setChecked(true);
                    break;
                }
            }
        }
        fraKontrolleFortsetzen_->show();
    } else {
        // A report without a protocol file has nothing to show, so the operator is told and the
        // main window returns.
        if (zweck_ == keyLadenFuerBericht) {
            Meldung m;
            m.text = "Für diese Veranstaltung wurden noch keine Karten geprüft.";
            m.symbol = Symbol::Information;
            app_.bediener().melden(m);
            ZurueckZumHauptfenster();
            return;
        }
        k.ProtokollNeu = true;
        // If creating the protocol fails, the event pages stay visible and nothing moves on.
        app_.Fehlerflag = !ProtokollErstellen(v, k, app_.bediener(), app_.uhr());
        if (app_.Fehlerflag)
            return;
        if (MehrereEingaenge()) {
            fraZugang_->show();
        } else {
            // One entrance admits every block: the list gets blockAnzahl() entries, all true, and
            // the blocks page is skipped.
            k.BlockZugelassen.assign(static_cast<std::size_t>(v.blockAnzahl()), true);
            fraScanner_anzeigen();
        }
    }
    // Only the pages before the protocol are hidden; the page shown above stays visible.
    fraVeranstaltung_->hide();
    fraTerminals_->hide();
    fraAuffuehrung_->hide();
}

bool fStart::ProtokollLaden() {
    // Read errors reach the resume page through the callback while the protocol is loading.
    return gw::ProtokollLaden(app_.veranstaltung, app_.kontrolle, app_.bediener(),
                              [this](const Ladebericht& b) { LesefehlerZeigen(b); });
}

void fStart::LesefehlerZeigen(const Ladebericht& bericht) {
    // The new-protocol button appears only when the load report says a new file is possible.
    cmdProtokollNeuErstellen_->setVisible(bericht.neuErstellenMoeglich);
    QPalette p = labKontrolleFortsetzenText_->palette();
    p.setColor(QPalette::WindowText, QColor(255, 0, 0));
    labKontrolleFortsetzenText_->setPalette(p);
    labKontrolleFortsetzenText_->setText(Q(bericht.text));
}

void fStart::cmdProtokollNeuErstellen_Click() {
    Meldung frage;
    frage.text =
        "Wollen Sie eine neue Protokoll-Datei erstellen?\r\n\r\nAchtung! Wenn Sie eine neue Protokoll-Datei "
        "erstellen können alle bisher gescannten Karten erneut benutzt werden!";
    frage.titel = "Neue Protokoll-Datei erstellen";
    frage.knoepfe = Knoepfe::JaNeinAbbrechen;
    frage.symbol = Symbol::Kritisch;
    // Nein is preselected, and any answer other than Ja leaves the protocol as it is.
    frage.vorauswahl = Antwort::Nein;
    if (app_.bediener().melden(frage) != Antwort::Ja)
        return;

    Kontrolle& k = app_.kontrolle;
    // The file is closed first so that it can be removed.
    ProtokollDateiSchliessen(k);
    if (const std::error_code fehler = ProtokollEntfernen(k.ProtokollPfad)) {
        Meldung m;
        m.text = "Datei " + k.ProtokollPfad + " kann nicht gelöscht werden!\r\nError: " + fehler.message();
        m.titel = "Protokoll-Datei löschen";
        app_.bediener().melden(m);
        ProtokollVorbereiten(); // the old file is read once more
        return;
    }
    // The file is now gone, so ProtokollVorbereiten creates a new protocol; the resume page is
    // still shown, so cmdWeiter_Click takes that page's branch, hides it and goes on to the blocks
    // or the scanner.
    ProtokollVorbereiten();
    if (!app_.Fehlerflag)
        cmdWeiter_Click();
}

// ---- The blocks

void fStart::BloeckeFuellen() {
    const Veranstaltung& v = app_.veranstaltung;
    // Sorting is switched off while rows are added, so each one is appended and the next is not
    // inserted in the middle of a sorted list.
    lstBloecke_->setSortingEnabled(false);
    lstBloecke_->clear();
    // AnzahlBloecke + 1 rows, numbered from 0, each unticked and carrying its block number in
    // UserRole, because sorting by text breaks the link between row and block.
    for (int b = 0; b <= v.AnzahlBloecke; ++b) {
        auto* zeile = new QListWidgetItem(Q(BlockBezeichnung(v, static_cast<std::int16_t>(b))), lstBloecke_);
        zeile->setData(Qt::UserRole, b);
        zeile->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        zeile->setCheckState(Qt::Unchecked);
    }
    lstBloecke_->setSortingEnabled(true);
    lstBloecke_->sortItems();
}

void fStart::HakenSetzen() {
    const Kontrolle& k = app_.kontrolle;
    for (int r = 0; r < lstBloecke_->count(); ++r) {
        QListWidgetItem* zeile = lstBloecke_->item(r);
        const auto b = static_cast<std::size_t>(zeile->data(Qt::UserRole).toInt());
        // Blocks without an entry in BlockZugelassen are shown unticked.
        zeile->setCheckState(b < k.BlockZugelassen.size() && k.BlockZugelassen[b] ? Qt::Checked
                                                                                  : Qt::Unchecked);
    }
}

// The ticks into Kontrolle.BlockZugelassen; false (after telling the
// operator) when no block is ticked.
bool fStart::HakenUebernehmen() {
    Kontrolle& k = app_.kontrolle;
    int angehakt = 0;
    for (int r = 0; r < lstBloecke_->count(); ++r) {
        const QListWidgetItem* zeile = lstBloecke_->item(r);
        const auto b = static_cast<std::size_t>(zeile->data(Qt::UserRole).toInt());
        // The list grows with false entries, so a row whose block lies past the end can be stored;
        // for example block 7 on a list of 5 grows it to 8.
        if (b >= k.BlockZugelassen.size())
            k.BlockZugelassen.resize(b + 1, false);
        k.BlockZugelassen[b] = zeile->checkState() == Qt::Checked;
        angehakt += k.BlockZugelassen[b] ? 1 : 0;
    }
    if (angehakt > 0)
        return true;
    Meldung m;
    m.text =
        "Sie haben keine Blöcke ausgewählt!\r\n\r\nHaken Sie die Blöcke in der Liste an, die diesen Eingang "
        "benutzen dürfen.";
    m.titel = "Erlaubte Karten für diesen Eingang";
    m.symbol = Symbol::Ausrufezeichen;
    // The message offers the same help topic as the wizard's F1.
    m.hilfeKontext = HilfeKontrolle;
    app_.bediener().melden(m);
    return false;
}

// ---- Weiter and Zurück

void fStart::cmdWeiter_Click() {
    Kontrolle& k = app_.kontrolle;
    // The branches are tested in this order because some pages are visible together: the event
    // page with the entrances page, and the resume page after a protocol is created again.
    if (Sichtbar(fraVeranstaltung_)) {
        // With fewer than two performances Auffuehrung stays at 0, as cmdLaden_Click set it.
        if (app_.veranstaltung.AnzahlAuffuehrungen < 2) {
            ProtokollVorbereiten();
        } else {
            fraAuffuehrung_anzeigen();
            fraVeranstaltung_->hide();
            fraTerminals_->hide();
        }
    } else if (Sichtbar(fraAuffuehrung_)) {
        if (AuffuehrungWaehlen())
            ProtokollVorbereiten();
    } else if (Sichtbar(fraKontrolleFortsetzen_)) {
        if (MehrereEingaenge()) {
            HakenSetzen();
            fraZugang_->show();
        } else {
            fraScanner_anzeigen();
        }
        fraKontrolleFortsetzen_->hide();
    } else if (Sichtbar(fraZugang_)) {
        if (!HakenUebernehmen())
            return;
        if (zweck_ == keyVonChecker) {
            // Hiding ends the exec in ZugangWaehlen.
            hide(); // the checker window carries on with the new blocks
            return;
        }
        fraScanner_anzeigen();
        fraZugang_->hide();
    } else if (Sichtbar(fraScanner_)) {
        timFocusAufScanTest_->stop();
        fraScanner_->hide();
        // setValue emits valueChanged only when the value changes, which then runs Slider1_Change
        // and LautstaerkeStellen.
        Slider1_->setValue(PegelZuStufe(k.Lautstaerke));
        fraSound_->show();
    } else if (Sichtbar(fraSound_)) {
        hide();
        fraSound_->hide();
        if (zweck_ == keyVeraPruefen)
            anschluss_.CheckerUebernehmen(MehrereEingaenge());
        else if (zweck_ == keyMusterkarten)
            anschluss_.MusterkartenUebernehmen();
    }
}

void fStart::cmdZurueck_Click() {
    // For a report, Zurück always goes back to the main window, whatever page is shown.
    if (zweck_ == keyLadenFuerBericht) {
        ZurueckZumHauptfenster();
        return;
    }
    if (Sichtbar(fraSound_)) {
        fraSound_->hide();
        fraScanner_anzeigen();
        return;
    }
    // Where the way back starts: 5 scanner, 4 blocks, 3 resume page.
    int notiz = 0;
    // Each visible page of the three is hidden, and the last one found sets notiz. When the resume
    // and blocks pages are both shown, notiz ends at 3.
    for (auto [seite, nummer] : {std::pair{fraScanner_, 5}, {fraZugang_, 4}, {fraKontrolleFortsetzen_, 3}}) {
        if (Sichtbar(seite)) {
            seite->hide();
            notiz = nummer;
        }
    }
    Kontrolle& k = app_.kontrolle;
    // From the scanner: sample cards return to the main window, several entrances go back to the
    // blocks page, and one entrance falls through to the step before the blocks.
    if (notiz == 5) {
        timFocusAufScanTest_->stop();
        if (zweck_ == keyMusterkarten) {
            ZurueckZumHauptfenster();
            return;
        }
        if (MehrereEingaenge()) {
            fraZugang_->show();
            return;
        }
        notiz = 4;
    }
    if (notiz == 4) {
        // A resumed protocol goes back to its resume page; a new one falls through to giving it
        // up.
        if (!k.ProtokollNeu) {
            fraKontrolleFortsetzen_->show();
            return;
        }
        notiz = 3;
    }
    if (notiz == 3) {
        // A protocol made in this run goes; a resumed one is put aside.
        ProtokollDateiSchliessen(k);
        if (k.ProtokollNeu)
            ProtokollLoeschen(k);
        else
            ProtokollSperren(k);
        // After a failed read Weiter was off; on this page it leads on again.
        cmdWeiter_->setEnabled(true);
        // Back to the performance list when there is a choice, otherwise to the event and
        // entrances pages.
        if (app_.veranstaltung.AnzahlAuffuehrungen > 1) {
            fraAuffuehrung_anzeigen();
        } else {
            fraVeranstaltung_->show();
            fraTerminals_->show();
        }
        return;
    }
    if (Sichtbar(fraAuffuehrung_)) {
        fraAuffuehrung_->hide();
        fraVeranstaltung_->show();
        fraTerminals_->show();
    } else if (Sichtbar(fraVeranstaltung_)) {
        // Back on the file page, Weiter is off until a file is loaded again.
        cmdWeiter_->setEnabled(false);
        fraVeranstaltung_->hide();
        fraTerminals_->hide();
        fraDateiLaden_->show();
    } else if (Sichtbar(fraDateiLaden_)) {
        ZurueckZumHauptfenster();
    }
}

// ---- Scanner and sound

void fStart::fraScanner_anzeigen() {
    // Caps Lock is switched off and the device list is refreshed every time the page appears.
    app_.feststelltaste().FeststelltasteAus();
    ScannerlisteFuellen();
    fraScanner_->show();
    txtScanTest_->clear();
    txtScanTest_->setFocus();
    // From now on the timer pulls the focus back into the test box every 5000 ms.
    timFocusAufScanTest_->start();
}

void fStart::timFocusAufScanTest_Timer() {
    // Once the box is hidden, the timer stops itself, whichever way the page was left.
    if (!txtScanTest_->isVisible()) {
        timFocusAufScanTest_->stop();
        return;
    }
    txtScanTest_->setFocus();
}

void fStart::ScanTestErfolgreich() {
    Meldung m;
    m.text = "Test erfolgreich";
    m.titel = "Scanner testen";
    m.symbol = Symbol::Information;
    app_.bediener().melden(m);
    // With the scanner page still visible, the call below moves on to the sound page.
    cmdWeiter_->setFocus();
    txtScanTest_->clear();
    cmdWeiter_Click();
}

// The choice of the scanner page: the keyboard, every serial device found,
// and the stored one also while it is not plugged in.
void fStart::ScannerlisteFuellen() {
    const SeriellerScanner* scanner = app_.dienste.scanner;
    const QString gewaehlt = Q(app_.einstellungen.ScannerGeraet);
    cboScanner_->clear();
    // The first row stands for the keyboard and carries no device path.
    cboScanner_->addItem(QStringLiteral("Keiner (Scanner arbeitet als Tastatur)"), QString());
    if (scanner) {
        for (const Scannergeraet& g : scanner->GeraeteFinden()) {
            const QString zeile =
                g.beschreibung.isEmpty() ? g.pfad : g.pfad + QStringLiteral(" – ") + g.beschreibung;
            cboScanner_->addItem(zeile, g.pfad);
        }
    }
    // A stored device that was not found is added with a suffix, so the choice stays visible; if
    // findData finds nothing, max with 0 selects the keyboard row.
    if (!gewaehlt.isEmpty() && cboScanner_->findData(gewaehlt) < 0)
        cboScanner_->addItem(gewaehlt + QStringLiteral(" (nicht gefunden)"), gewaehlt);
    cboScanner_->setCurrentIndex(std::max(0, cboScanner_->findData(gewaehlt)));
    // Without a scanner service the list cannot be changed; it still shows the stored choice.
    cboScanner_->setEnabled(scanner != nullptr);
    ScannerzustandZeigen();
}

void fStart::ScannerWaehlen(int zeile) {
    const QString pfad = cboScanner_->itemData(zeile).toString();
    // Only a real change is saved and passed to the scanner; choosing the same row again only
    // refreshes the status.
    if (pfad.toStdString() != app_.einstellungen.ScannerGeraet) {
        app_.einstellungen.ScannerGeraet = pfad.toStdString();
        reg_.cSaveSetting(regSettings, QStringLiteral("regScannerDevice"), pfad);
        if (app_.dienste.scanner)
            app_.dienste.scanner->setGeraet(pfad);
    }
    ScannerzustandZeigen();
    // The focus goes back to the test box, so the next test scan lands there.
    txtScanTest_->setFocus();
}

void fStart::ScannerzustandZeigen() {
    const SeriellerScanner* scanner = app_.dienste.scanner;
    // The keyboard choice or a missing service leaves the status empty.
    if (!scanner || scanner->Geraet().isEmpty())
        labScannerStatus_->clear();
    else if (scanner->Verbunden())
        labScannerStatus_->setText(QStringLiteral("Verbunden: Scannen Sie einen beliebigen Barcode."));
    else if (scanner->Fehlertext().isEmpty())
        labScannerStatus_->setText(
            QStringLiteral("Nicht verbunden – wird neu verbunden, sobald der Scanner da ist."));
    else // a missing device, or no permission to it
        labScannerStatus_->setText(
            QStringLiteral("Nicht verbunden – wird neu verbunden, sobald der Scanner da "
                           "ist.\nFehler: ") +
            scanner->Fehlertext());
}

void fStart::SeriellerScan(const QString&) {
    const QWidget* modal = QApplication::activeModalWidget();
    // The line's content is not checked: any scan passes while the scanner page is shown and no
    // other modal widget is open. The wizard being modal itself, as in ZugangWaehlen, does not
    // block it.
    if (!isVisible() || !Sichtbar(fraScanner_) || (modal && modal != this))
        return;
    ScanTestErfolgreich();
}

void fStart::Slider1_Change(int stufe) {
    // The step is turned into the volume stored in the check, then applied through the mixer and
    // the sound output.
    LautstaerkeStellen(stufe, app_.kontrolle.Lautstaerke, app_.mixer(), app_.ton());
}

void fStart::cmdPlay_Click(std::int16_t signal) {
    app_.ton().SoundAbspielen(signal);
}

void fStart::HilfeZeigen() {
    app_.hilfe().HilfeAnzeigen(this, HilfeKontrolle);
}

// ---- Keys and closing

bool fStart::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (ereignis->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objekt, ereignis);
    const auto* taste = static_cast<QKeyEvent*>(ereignis);
    if (taste->key() == Qt::Key_F1) {
        HilfeZeigen();
        return true;
    }
    // Only the test box handles Enter; on other controls the key passes through unchanged.
    if (objekt == txtScanTest_) {
        // A line feed is dropped; a carriage return completes the test.
        const Scantaste art = ScantasteVon(*taste);
        if (art == Scantaste::Zeilenvorschub)
            return true;
        if (art == Scantaste::Eingabe) {
            ScanTestErfolgreich();
            return true;
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

void fStart::closeEvent(QCloseEvent* ereignis) {
    // The operator's close (close box, window menu) never closes the wizard;
    // it goes back a page where Zurück can. The program ending closes it.
    if (!ereignis->spontaneous()) {
        // A close that the program itself sends goes through.
        QWidget::closeEvent(ereignis);
        return;
    }
    ereignis->ignore();
    // Where Zurück is off, as for the blocks of a running check, the close box does nothing.
    if (cmdZurueck_->isEnabled())
        cmdZurueck_Click();
}

// Esc has no function in the wizard.
void fStart::reject() {}

} // namespace gw
