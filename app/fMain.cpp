/*
 * Builds the main window in code and hands each activity to a std::function member that the caller
 * assigns. Each member is read at click time, so pressing a button whose function is still empty
 * shows a "follows shortly" notice. Form_Load runs the start-up checks after construction and
 * starts the splash timer only when they pass; otherwise it leaves an end code.
 * mProtokolleAnzeigen fills the ten fixed report entries that MenueBauen creates, and eventFilter
 * gives the link and version labels their clicks.
 */
#include "app/fMain.h"

#include "app/Datenordner.h"
#include "app/EinstellungenLaden.h"
#include "app/Fensterdienste.h"
#include "app/Klartext.h"
#include "app/RegSettings.h"
#include "app/Steuerelemente.h"
#include "app/Version.h"
#include "app/fSplash.h"
#include "core/Hersteller.h"
#include "sound/Tonausgabe.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace gw {

namespace {

// Built once from HerstellerAdresse and shared by the link label, the video button and its
// tooltip, and the about box.
const std::string Hersteller(HerstellerAdresse);

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QPushButton* Knopf(const char* name, const QString& text) { return Benannt(new QPushButton(text), name); }

QLabel* Beschriftung(const char* name, const QString& text) { return Benannt(Textlabel(text), name); }

// The object name is read as UTF-8 because some names, such as "m_Hilfe_Über", hold non-ASCII
// letters.
QAction* Eintrag(QMenu* menue, const char* name, const QString& text) {
    QAction* a = menue->addAction(text);
    a->setObjectName(QString::fromUtf8(name));
    return a;
}

} // namespace

// For example "/opt/gw" becomes "/opt/gw/", and "/opt/gw/" is returned as it is.
QString OrdnerMitSchraegstrich(const QString& ordner) {
    return ordner.endsWith(u'/') ? ordner : ordner + u'/';
}

// The grid has seven rows: the text, the two large buttons, video and help side by side, an empty
// stretching row 4, the link caption, then link and version.
fMain::fMain(Anwendung& anwendung, cRegSettings& reg, QString programmOrdner, fSplash* splash,
             QWidget* parent)
    : QMainWindow(parent), a_(anwendung), reg_(reg), programmOrdner_(std::move(programmOrdner)),
      splash_(splash) {
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QStringLiteral("Billetmachine Gatewardensoft"));

    auto* flaeche = new QWidget;
    auto* raster = new QGridLayout(flaeche);
    raster->setContentsMargins(18, 14, 18, 10);
    raster->setVerticalSpacing(10);

    QLabel* labInfo =
        Beschriftung("labInfo", QStringLiteral("Mit Billetmachine Gatewardensoft können Sie Barcodes auf "
                                               "Eintrittskarten prüfen, die mit Billetmachine gedruckt "
                                               "wurden."));
    labInfo->setWordWrap(true);
    raster->addWidget(labInfo, 0, 0, 1, 2);

    cmdLoad_ = Knopf("cmdLoad", QStringLiteral("Karten einer Veranstaltung prüfen"));
    cmdMusterChecken_ = Knopf("cmdMusterChecken", QStringLiteral("Musterkarten prüfen oder Scanner testen"));
    // Both large buttons get the same look: at least 64 pixels high, with a bold font 3 points
    // larger than their default.
    for (QPushButton* gross : {cmdLoad_, cmdMusterChecken_}) {
        gross->setMinimumHeight(64);
        QFont f = gross->font();
        f.setPointSize(f.pointSize() + 3);
        f.setBold(true);
        gross->setFont(f);
    }
    raster->addWidget(cmdLoad_, 1, 0, 1, 2);
    raster->addWidget(cmdMusterChecken_, 2, 0, 1, 2);

    QPushButton* cmdVideo = Knopf("cmdVideo", QStringLiteral("Video-Anleitung"));
    cmdVideo->setToolTip(QStringLiteral("Video-Anleitungen auf ") + Q(Hersteller));
    cmdVideo->setMinimumHeight(36);
    QPushButton* cmdHilfe = Knopf("cmdHilfe", QStringLiteral("Hilfe (F1)"));
    cmdHilfe->setMinimumHeight(36);
    raster->addWidget(cmdVideo, 3, 0);
    raster->addWidget(cmdHilfe, 3, 1);

    auto* Label1 = Beschriftung("Label1", QStringLiteral("Mehr Informationen & Updates:"));
    // Row 4 takes all spare height of the fixed 520 x 400 window, which keeps the link and version
    // rows at the bottom.
    raster->setRowStretch(4, 1);
    raster->addWidget(Label1, 5, 0, 1, 2);
    labLink_ = Beschriftung("labLink", Q(Hersteller));
    labLink_->setToolTip(QStringLiteral("Billetmachine-Homepage aufrufen"));
    labLink_->setCursor(Qt::PointingHandCursor);
    QFont unterstrichen = labLink_->font();
    unterstrichen.setUnderline(true);
    labLink_->setFont(unterstrichen);
    QPalette blau = labLink_->palette();
    blau.setColor(QPalette::WindowText, QColor(0, 0, 192));
    labLink_->setPalette(blau);
    // Labels have no click signal, so their mouse events are routed to eventFilter.
    labLink_->installEventFilter(this);
    raster->addWidget(labLink_, 6, 0);
    // This placeholder is replaced by VersionsText() at the end of a successful Form_Load.
    labVersion_ = Beschriftung("labVersion", QStringLiteral("Version:"));
    labVersion_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labVersion_->installEventFilter(this);
    raster->addWidget(labVersion_, 6, 1);
    setCentralWidget(flaeche);
    setFixedSize(520, 400);

    MenueBauen();

    // The lambdas read the member when clicked, not when connected, so the functions may be
    // assigned after construction.
    connect(cmdLoad_, &QPushButton::clicked, this, [this] { Ausfuehren(VeranstaltungPruefen); });
    connect(cmdMusterChecken_, &QPushButton::clicked, this, [this] { Ausfuehren(MusterkartenPruefen); });
    connect(cmdVideo, &QPushButton::clicked, this,
            [this] { a_.bediener().oeffnen(Hersteller + "/video_anleitungen.htm"); });
    connect(cmdHilfe, &QPushButton::clicked, this, &fMain::HilfeZeigen);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &fMain::HilfeZeigen);
}

// Creates all ten report entries up front with empty text. mProtokolleAnzeigen later gives them
// text and visibility, so it must not run before this.
void fMain::MenueBauen() {
    m_protokolle_ = menuBar()->addMenu(QStringLiteral("Berichte"));
    m_protokolle_->setObjectName(QStringLiteral("m_protokolle"));
    for (int i = 0; i < 10; ++i) {
        QAction* item = Eintrag(m_protokolle_, "m_protokolle_item", QString());
        item->setProperty("Index", i);
        connect(item, &QAction::triggered, this, [this, i] {
            // With no BerichtAusListe set, the empty function makes Ausfuehren show the notice.
            if (BerichtAusListe)
                BerichtAusListe(i);
            else
                Ausfuehren(nullptr);
        });
        m_protokolle_item_[static_cast<std::size_t>(i)] = item;
    }
    m_protokolle_->addSeparator()->setObjectName(QStringLiteral("m_protokolle_trenn"));
    QAction* andere = Eintrag(m_protokolle_, "m_protokolle_AndereDatei",
                              QStringLiteral("Bericht zu einer andere Protokoll-Datei"));
    connect(andere, &QAction::triggered, this, [this] { Ausfuehren(BerichtAndereDatei); });

    QMenu* m_Hilfe = menuBar()->addMenu(QStringLiteral("?"));
    m_Hilfe->setObjectName(QStringLiteral("m_Hilfe"));
    connect(Eintrag(m_Hilfe, "m_Hilfe_Hilfe", QStringLiteral("Hilfe")), &QAction::triggered, this,
            &fMain::HilfeZeigen);
    connect(Eintrag(m_Hilfe, "m_Hilfe_Über", QStringLiteral("Über Gatewardensoft")), &QAction::triggered,
            this, &fMain::m_Hilfe_Ueber_Click);

    // Not in the menu bar: opened by Ctrl + right click on labVersion.
    m_popup_ = new QMenu(QStringLiteral("popup"), this);
    m_popup_->setObjectName(QStringLiteral("m_popup"));
    connect(Eintrag(m_popup_, "m_popup_deaktivieren",
                    QStringLiteral("Knöpfe deaktivieren (Verlassen, Test, Wiedereinlass)")),
            &QAction::triggered, this, &fMain::m_popup_deaktivieren_Click);
    connect(Eintrag(m_popup_, "m_popup_gemeinsam", QStringLiteral("Gemeinsame Kontrolle …")),
            &QAction::triggered, this, [this] { Ausfuehren(GemeinsameKontrolle); });
    Eintrag(m_popup_, "m_popup_esc", QStringLiteral("Abbrechen")); // closing the menu is all it does
}

bool fMain::Form_Load() {
    a_.mixer().MixerOeffnen();
    FensterZentrieren(*this);

    // The program folder gets a trailing '/' and is stored as SoundPfad before the check, so the
    // message below can name it.
    const QString soundOrdner = OrdnerMitSchraegstrich(programmOrdner_);
    a_.einstellungen.SoundPfad = soundOrdner.toStdString();

    if (!SignaleVorhanden(soundOrdner)) {
        a_.bediener().melden({"Die Dateien ''Wrongentrance.wav', 'Invalid.wav' und 'Valid.wav' müssen im "
                              "Verzeichnis " +
                                  a_.einstellungen.SoundPfad +
                                  " liegen.\r\n\r\nStellen Sie die Dateien wieder her, oder installieren Sie "
                                  "Billetmachine Gatewardensoft neu.",
                              "Sounddateien", Knoepfe::Ok, Symbol::Kritisch, Antwort::Ok});
        // End code 1: the signal files are missing.
        endecode_ = 1;
        return false;
    }

    // With no output device the operator decides. The default button is Nein, and any answer but
    // Ja ends the start with end code 0.
    if (a_.ton().AnzahlAusgabegeraete() == 0) {
        const Antwort antwort = a_.bediener().melden(
            {"Keine Soundausgabe möglich, da keine Soundkarte installiert!\r\n\r\nWollen Sie das Programm "
             "trotzdem starten?",
             "Kein Sound", Knoepfe::JaNeinAbbrechen, Symbol::Kritisch, Antwort::Nein});
        if (antwort != Antwort::Ja) {
            endecode_ = 0;
            return false;
        }
    }

    mProtokolleAnzeigen();
    // Reached only after both checks pass, so the splash timer never runs after a failed start.
    if (splash_)
        splash_->Timer->start();
    labVersion_->setText(VersionsText());
    return true;
}

// Entry 0 decides whether the whole menu is shown: when the most recent check has no file,
// "Berichte" disappears from the menu bar. Entries from index 1 on are hidden one by one when
// their file is empty.
void fMain::mProtokolleAnzeigen() {
    const auto& liste = a_.einstellungen.LetzteKontrollen;
    m_protokolle_->menuAction()->setVisible(!liste[0].File.empty());
    for (std::size_t i = 0; i < liste.size(); ++i) {
        const LetzteKontrolle& k = liste[i];
        if (!k.File.empty()) {
            // Text as "Date: Description, Auff. n", with the stored performance index shown from
            // 1, so Performance 0 reads "Auff. 1".
            QString text = Q(k.Date) + QStringLiteral(": ") + Q(k.Description) + QStringLiteral(", Auff. ") +
                           QString::number(k.Performance + 1);
            // An ampersand in an event name is text, not a menu accelerator.
            text.replace(u'&', QStringLiteral("&&"));
            m_protokolle_item_[i]->setText(text);
        }
        if (i > 0)
            m_protokolle_item_[i]->setVisible(!k.File.empty());
    }
}

// An empty function gets an information box instead of a call.
void fMain::Ausfuehren(const std::function<void()>& funktion) {
    if (funktion) {
        funktion();
        return;
    }
    a_.bediener().melden({"Diese Funktion folgt in Kürze.", "Billetmachine Gatewardensoft", Knoepfe::Ok,
                          Symbol::Information, Antwort::Ok});
}

void fMain::HilfeZeigen() {
    a_.hilfe().HilfeAnzeigen(this, HilfeStartseite);
}

void fMain::m_Hilfe_Ueber_Click() {
    a_.bediener().melden({"Billetmachine Gatewardensoft\r\n" + VersionsText().toStdString() +
                              "\r\n\r\nMehr Informationen und Updates unter:\r\n" + Hersteller,
                          "Über", Knoepfe::Ok, Symbol::Information, Antwort::Ok});
}

// Turns off the leave and reset buttons both in the settings in memory and, through cSaveSettings,
// in the stored settings. Nothing here turns them on again.
void fMain::m_popup_deaktivieren_Click() {
    a_.einstellungen.ButtonLeave = false;
    a_.einstellungen.ButtonReset = false;
    reg_.cSaveSettings(regSettings, {{QStringLiteral("regButtonLeave"), RegWahrheitswert(false)},
                                     {QStringLiteral("regButtonReset"), RegWahrheitswert(false)}});
}

bool fMain::eventFilter(QObject* ziel, QEvent* ereignis) {
    if (ereignis->type() == QEvent::MouseButtonPress) {
        auto* maus = static_cast<QMouseEvent*>(ereignis);
        // Masking the keypad flag makes the test require exactly Ctrl; Ctrl+Shift or a plain right
        // click falls through to the base class.
        if (ziel == labVersion_ && maus->button() == Qt::RightButton &&
            (maus->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            // Opens at the cursor's screen position, and returning true keeps the press from
            // reaching the label.
            m_popup_->popup(maus->globalPosition().toPoint());
            return true;
        }
    } else if (ereignis->type() == QEvent::MouseButtonRelease && ziel == labLink_) {
        if (static_cast<QMouseEvent*>(ereignis)->button() == Qt::LeftButton) {
            a_.bediener().oeffnen(Hersteller);
            return true;
        }
    }
    return QMainWindow::eventFilter(ziel, ereignis);
}

void fMain::closeEvent(QCloseEvent* ereignis) {
    // Closing the main window ends the whole program, whatever else is open.
    ereignis->accept();
    // quit leaves the event loop, so app.exec() in main returns.
    QCoreApplication::quit();
}

} // namespace gw
