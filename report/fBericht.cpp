/*
 * Runs the report window around the Berichtfeld editor. TextFuellen builds the report's RTF and
 * CSV from the application's event and check, optionally asking the Verbundbericht source, and
 * loads the RTF into the editor's document. RtfInhalt and Klartextinhalt later read the document
 * back, reusing the built RTF while nothing has been edited. Menu actions save, print, copy and
 * hide the window. An event filter on the central widget keeps the editor laid out with a fixed
 * margin on each resize.
 */
#include "report/fBericht.h"

#include "app/Anwendung.h"
#include "app/Datumstext.h"
#include "report/Bericht.h"
#include "app/Hauptfensterrueckkehr.h"
#include "report/Berichtdatei.h"
#include "report/Berichtdialoge.h"
#include "report/Berichtfeld.h"
#include "report/RtfQt.h"
#include "core/Pfade.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPrinter>
#include <QStandardPaths>
#include <QTextDocument>

namespace gw {

namespace {

constexpr int Rand = 30; // rtfBericht's distance from the window's inner edges
// The smallest width and height rtfBericht is given, however small the window.
constexpr int Mindestgroesse = 100;

QAction* Befehl(QMenu* menue, const char* name, const QString& text, const QKeySequence& taste) {
    QAction* a = menue->addAction(text);
    a->setObjectName(QString::fromUtf8(name));
    a->setShortcut(taste);
    return a;
}

void Trenner(QMenu* menue, const char* name) {
    menue->addSeparator()->setObjectName(QString::fromUtf8(name));
}

} // namespace

fBericht::fBericht(Anwendung& app, Hauptfensterrueckkehr& anschluss, Berichtdialoge* dialoge, QWidget* parent)
    : QMainWindow(parent), app_(app), anschluss_(anschluss) {
    // Without injected dialogs, the window creates and owns QtBerichtdialoge. dialoge_ points at
    // whichever set is used, and injected dialogs are not deleted here.
    if (!dialoge) {
        eigeneDialoge_ = std::make_unique<QtBerichtdialoge>();
        dialoge = eigeneDialoge_.get();
    }
    dialoge_ = dialoge;
    setObjectName(QStringLiteral("fBericht"));
    setWindowTitle(QStringLiteral("Bericht zur Kartenkontrolle"));
    auto* innen = new QWidget(this);
    innen->setObjectName(QStringLiteral("fraInnen"));
    setCentralWidget(innen);
    rtfBericht_ = new Berichtfeld(innen);
    rtfBericht_->setObjectName(QStringLiteral("rtfBericht"));
    // The filter lets Anordnen place rtfBericht whenever the central widget is resized; no layout
    // manager positions it.
    innen->installEventFilter(this);
    MenueBauen();
    resize(800, 600);
}

fBericht::~fBericht() = default;

void fBericht::MenueBauen() {
    QMenu* m_Datei = menuBar()->addMenu(QStringLiteral("Datei"));
    m_Datei->setObjectName(QStringLiteral("m_Datei"));
    connect(Befehl(m_Datei, "m_Datei_SaveAs", QStringLiteral("Speichern unter"),
                   QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, &fBericht::m_Datei_SaveAs_Click);
    Trenner(m_Datei, "m_Datei_Trenn1");
    connect(Befehl(m_Datei, "m_Datei_Print", QStringLiteral("Drucken"), QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, &fBericht::m_Datei_Print_Click);
    Trenner(m_Datei, "m_Datei_Trenn2");
    connect(Befehl(m_Datei, "m_Datei_End", QStringLiteral("Beenden"), QKeySequence(Qt::CTRL | Qt::Key_Q)),
            &QAction::triggered, this, &fBericht::m_Datei_End_Click);

    QMenu* m_Edit = menuBar()->addMenu(QStringLiteral("Bearbeiten"));
    m_Edit->setObjectName(QStringLiteral("m_Edit"));
    connect(Befehl(m_Edit, "m_Edit_Copy", QStringLiteral("Kopieren"), QKeySequence(Qt::CTRL | Qt::Key_C)),
            &QAction::triggered, this, &fBericht::m_Edit_Copy_Click);
}

void fBericht::setVerbundbericht(std::function<std::optional<Verbundbericht>()> quelle) {
    verbundbericht_ = std::move(quelle);
}

void fBericht::setBerichtordnerSpeichern(std::function<void(const std::string&)> speichern) {
    berichtordnerSpeichern_ = std::move(speichern);
}

void fBericht::TextFuellen() {
    const Systemdatumsformat format;
    std::optional<Verbundbericht> verbund;
    if (verbundbericht_) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor); // the server may take a moment
        verbund = verbundbericht_();
        QGuiApplication::restoreOverrideCursor();
    }
    rtf_ = BerichtRtf(app_.veranstaltung, app_.kontrolle, format, verbund ? &*verbund : nullptr);
    tabelle_ = BerichtTabelle(app_.veranstaltung, app_.kontrolle);
    QTextDocument* dokument = rtfBericht_->document();
    // The built RTF is parsed and inserted as text, while rtf_ keeps the exact string for saving.
    RtfInTextdokument(RtfLesen(rtf_), *dokument);
    // Clearing the undo history and the modified flag after the fill keeps the fill itself from
    // counting as an edit. RtfInhalt then returns rtf_ until the operator changes something, and
    // undo cannot step back into the previous report.
    dokument->clearUndoRedoStacks();
    dokument->setModified(false);
    rtfBericht_->moveCursor(QTextCursor::Start);
}

void fBericht::MaximiertZeigen() {
    showMaximized();
    raise();
    activateWindow();
}

std::string fBericht::RtfInhalt() const {
    const QTextDocument& dokument = *rtfBericht_->document();
    if (!dokument.isModified())
        return rtf_;
    // characterCount includes the document's final paragraph separator, so bis excludes it and the
    // last paragraph gets no \par.
    return RtfSchreiben(TextdokumentAlsRtf(dokument, 0, dokument.characterCount() - 1));
}

std::string fBericht::Klartextinhalt() const {
    const QTextDocument& dokument = *rtfBericht_->document();
    // Unlike RtfInhalt, this always reads the document, edited or not.
    return Klartext(TextdokumentAlsRtf(dokument, 0, dokument.characterCount() - 1));
}

// The event's name and the day of the check as the file's name, in the folder
// of the last save while it is there, else in the documents folder (or home).
QString fBericht::Speichervorschlag() const {
    const std::string& gespeichert = app_.einstellungen.OrdnerBerichte;
    QString ordner = QString::fromStdString(gespeichert);
    if (!IstOrdner(gespeichert)) {
        ordner = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (ordner.isEmpty() || !QDir(ordner).exists())
            ordner = QDir::homePath();
    }
    const std::string name = BerichtDateiname(app_.veranstaltung.Name, app_.kontrolle.Start) + ".rtf";
    return QDir(ordner).filePath(QString::fromStdString(name));
}

void fBericht::m_Datei_SaveAs_Click() {
    const auto ziel = dialoge_->SpeichernUnter(this, QStringLiteral("Bericht speichern"),
                                               {QStringLiteral("Text formatiert (*.rtf)"),
                                                QStringLiteral("Text unformatiert (*.txt)"),
                                                QStringLiteral("Tabelle (*.csv)")},
                                               Speichervorschlag());
    if (!ziel)
        return;
    std::string inhalt;
    // The chosen filter's index is read as a Berichtformat, so the order of the filter list must
    // match that enumeration; an index outside it saves nothing.
    switch (static_cast<Berichtformat>(ziel->filter)) {
    case Berichtformat::Rtf:
        inhalt = Dateitext(RtfInhalt());
        break;
    case Berichtformat::Text:
        inhalt = Dateitext(Klartextinhalt());
        break;
    case Berichtformat::Tabelle:
        // The CSV comes from the records, so edits made in rtfBericht never reach it.
        inhalt = tabelle_;
        break;
    default:
        return;
    }
    // encodeName gives the path in the file system's local 8-bit encoding.
    const std::string pfad = QFile::encodeName(ziel->pfad).toStdString();
    const std::error_code fehler = DateiSchreiben(pfad, inhalt);
    if (!fehler) {
        // The next report is saved where this one went.
        app_.einstellungen.OrdnerBerichte = OrdnerVonPfad(pfad);
        if (berichtordnerSpeichern_)
            berichtordnerSpeichern_(app_.einstellungen.OrdnerBerichte);
        return;
    }
    // On failure, the settings keep the old folder and the operator sees the system's error text.
    Meldung m;
    m.text = "Beim Speichern trat folgender Fehler auf:\r\n" + fehler.message();
    m.titel = "Dateifehler";
    m.knoepfe = Knoepfe::Ok;
    m.symbol = Symbol::Kritisch;
    m.vorauswahl = Antwort::Ok;
    app_.bediener().melden(m);
}

void fBericht::m_Datei_Print_Click() {
    QPrinter drucker(QPrinter::HighResolution);
    const bool auswahl = rtfBericht_->textCursor().hasSelection();
    drucker.setPrintRange(auswahl ? QPrinter::Selection : QPrinter::AllPages); // preselected in the dialog
    if (!dialoge_->Drucken(this, drucker, auswahl))
        return;
    // If the operator chose another range in the dialog, the selection is dropped so that the
    // range set below becomes AllPages; the editor loses that selection as a side effect.
    if (auswahl && drucker.printRange() != QPrinter::Selection) {
        QTextCursor c = rtfBericht_->textCursor();
        c.clearSelection();
        rtfBericht_->setTextCursor(c);
    }
    // With a selection only the selection, otherwise the whole document.
    drucker.setPrintRange(rtfBericht_->textCursor().hasSelection() ? QPrinter::Selection
                                                                   : QPrinter::AllPages);
    // With the range set to Selection, only the selected text is printed.
    rtfBericht_->print(&drucker);
}

void fBericht::m_Datei_End_Click() {
    // The window is only hidden, so it and its contents remain for the next TextFuellen.
    hide();
    anschluss_.HauptfensterZeigen();
}

void fBericht::m_Edit_Copy_Click() {
    QClipboard* ablage = QGuiApplication::clipboard();
    if (!ablage)
        return;
    // Clearing first drops whatever the clipboard held before the selection's data from
    // AuswahlAlsRtf is set.
    ablage->clear();
    ablage->setMimeData(rtfBericht_->AuswahlAlsRtf());
    Meldung m;
    m.text = "Der markierte Text wurde in den Zwischenspeicher kopiert.\r\n"
             "Er kann mit Umschalten+Einfügen, Strg+V, oder dem entsprechenden Menüpunkt in andere Programme "
             "(z.B. Word) eingefügt werden.";
    m.titel = "Markierter Text in Zwischenablage kopiert";
    m.knoepfe = Knoepfe::Ok;
    m.symbol = Symbol::Information;
    m.vorauswahl = Antwort::Ok;
    app_.bediener().melden(m);
}

void fBericht::closeEvent(QCloseEvent* ereignis) {
    // The operator's close (title bar, window menu) hides the window as
    // "Beenden" does; the program closing it otherwise may.
    if (ereignis->spontaneous()) {
        ereignis->ignore();
        m_Datei_End_Click();
        return;
    }
    QMainWindow::closeEvent(ereignis);
}

bool fBericht::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == centralWidget() && ereignis->type() == QEvent::Resize)
        Anordnen();
    // The base result is returned, so the resize still reaches the central widget.
    return QMainWindow::eventFilter(objekt, ereignis);
}

void fBericht::Anordnen() {
    const QSize innen = centralWidget()->size();
    // For example, an inner area of 800 × 560 gives 740 × 500 at (30, 30); an inner width of 150
    // gives 90, which is raised to 100.
    rtfBericht_->setGeometry(Rand, Rand, std::max(Mindestgroesse, innen.width() - 2 * Rand),
                             std::max(Mindestgroesse, innen.height() - 2 * Rand));
}

} // namespace gw
