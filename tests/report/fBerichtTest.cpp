// The report window on a small check, with the save and print dialogs and
// the operator scripted: what it shows, what it saves, prints and copies,
// and how it goes away. Dates in the German locale (set by the test's
// environment).

#include "report/fBericht.h"

#include "FakeBediener.h"
#include "app/Anwendung.h"
#include "app/Datumstext.h"
#include "report/Bericht.h"
#include "app/Hauptfensterrueckkehr.h"
#include "report/Berichtdatei.h"
#include "report/Berichtdialoge.h"
#include "report/RtfDokument.h"
#include "report/RtfQt.h"
#include "tests/report/Kleinbericht.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QFile>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>
#include <deque>
#include <memory>

using namespace gw;
using namespace gw::test;

namespace {

class Skriptdialoge final : public Berichtdialoge {
public:
    // Each SaveAs call takes the front answer, so a test queues one answer per call it triggers;
    // nullopt acts as Cancel.
    std::deque<std::optional<Speicherziel>> ziele;
    QString titel;
    QStringList filter;
    std::vector<QString> vorschlaege;

    QString pdf;                   // where the print goes; empty: Cancel
    bool nurAuswahl = false;       // the operator's choice in the dialog
    std::optional<bool> angeboten; // whether printing the selection was offered
    bool vorgewaehlt = false;      // and preselected

    std::optional<Speicherziel> SpeichernUnter(QWidget*, const QString& t, const QStringList& f,
                                               const QString& vorschlag) override {
        titel = t;
        filter = f;
        vorschlaege.push_back(vorschlag);
        auto z = ziele.front();
        ziele.pop_front();
        return z;
    }
    // Records whether printing the selection was offered and preselected. With no PDF path it
    // answers Cancel; otherwise it sends the print to that PDF file with the range the script
    // chose.
    bool Drucken(QWidget*, QPrinter& drucker, bool auswahl) override {
        angeboten = auswahl;
        vorgewaehlt = drucker.printRange() == QPrinter::Selection;
        if (pdf.isEmpty())
            return false;
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(pdf);
        drucker.setPrintRange(nurAuswahl ? QPrinter::Selection : QPrinter::AllPages);
        return true;
    }
};

// Counts how often the window hands control back to the main window.
class Zaehlanschluss final : public Hauptfensterrueckkehr {
public:
    int gezeigt = 0;
    void HauptfensterZeigen() override { ++gezeigt; }
};

// An environment variable set for as long as the object lives.
class Umgebung {
public:
    // Remembers the old value and whether the variable was set, so the destructor can restore it
    // or unset it.
    Umgebung(const char* name, const QString& wert)
        : name_(name), alt_(qgetenv(name)), hatte_(qEnvironmentVariableIsSet(name)) {
        qputenv(name, QFile::encodeName(wert));
    }
    ~Umgebung() {
        if (hatte_)
            qputenv(name_, alt_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray alt_;
    bool hatte_;
};

QByteArray Dateiinhalt(const QString& pfad) {
    QFile f(pfad);
    // Returns an empty array when the file cannot be opened, as after a failed save.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Extracts the PDF's text with pdftotext, keeping the layout and writing to standard output, which
// "-" selects. It waits up to 30 seconds and yields empty text if the tool gives no output.
QString PdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Qt Test runs init before and cleanup after every test slot, so each test starts from a fresh
// window on the sample.
class BerichtTest : public QObject {
    Q_OBJECT

    FakeBediener bediener_;
    Skriptdialoge dialoge_;
    Zaehlanschluss anschluss_;
    std::unique_ptr<Anwendung> app_;
    std::unique_ptr<fBericht> fenster_;
    QTemporaryDir ordner_;

    // The report field is found by its object name, the only handle the tests have on it.
    QTextEdit* feld() const { return fenster_->findChild<QTextEdit*>(QStringLiteral("rtfBericht")); }
    QAction* befehl(const char* name) const { return fenster_->findChild<QAction*>(QString::fromUtf8(name)); }
    QString datei(const char* name) const { return ordner_.filePath(QString::fromUtf8(name)); }
    // Uses the system date format, the same one the window uses, so it matches what the window
    // writes under the test's German locale.
    std::string erwartetesRtf() const {
        return BerichtRtf(app_->veranstaltung, app_->kontrolle, Systemdatumsformat());
    }
    // Selects the paragraph that holds the text.
    void absatzWaehlen(const QString& text) {
        // The cursor starts at the paragraph's beginning and moves to its end with the anchor
        // kept, which selects the text but not the paragraph mark.
        const QTextBlock block = feld()->document()->find(text).block();
        QTextCursor c(block);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        feld()->setTextCursor(c);
    }
    // Queues the answer before triggering Save As. The filter number is 1-based in the dialog's
    // list, so 1 is RTF, 2 is text and 3 is the table.
    void speichern(int filter, const QString& pfad) {
        dialoge_.ziele.push_back(Speicherziel{pfad, filter});
        befehl("m_Datei_SaveAs")->trigger();
    }

private slots:
    // The fakes are reset in place, so the addresses handed to the new window are the same members
    // each time. TextFuellen fills the field from app_'s event and check.
    void init() {
        bediener_ = FakeBediener{};
        dialoge_ = Skriptdialoge{};
        anschluss_ = Zaehlanschluss{};
        app_ = std::make_unique<Anwendung>(Dienste{&bediener_});
        auto [v, k] = Kleinveranstaltung();
        app_->veranstaltung = v;
        app_->kontrolle = k;
        fenster_ = std::make_unique<fBericht>(*app_, anschluss_, &dialoge_);
        fenster_->TextFuellen();
    }
    // Destroying the window here keeps it from outliving the Anwendung it was built on, which the
    // next init replaces.
    void cleanup() { fenster_.reset(); }

    void zeigtDenBerichtFormatiert() {
        QCOMPARE(fenster_->windowTitle(), QStringLiteral("Bericht zur Kartenkontrolle"));
        const QTextDocument* d = feld()->document();
        const QString text = d->toPlainText();
        QVERIFY(text.startsWith(
            QStringLiteral("Bericht zur Kartenkontrolle \nKonzert\nErste Zeile\nZweite Zeile\n"
                           "Dritte Zeile\n\nSonntag, 1. März 2026, 18:00:00 - 22:30:00\n")));
        QVERIFY(text.contains(
            QStringLiteral("\nParkett [Reihe 1-20, 4 Plätze]\nAnzahl der gescannten Karten: 3\n")));

        const QTextCharFormat titel = d->begin().begin().fragment().charFormat();
        QCOMPARE(titel.foreground().color(), QColor(0, 0, 128));
        // \fs30 in half-points shows as 15 point in the text control.
        QCOMPARE(titel.fontPointSize(), 15.0);
        QCOMPARE(titel.fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
        const QTextCharFormat name = d->begin().next().begin().fragment().charFormat();
        QCOMPARE(name.fontWeight(), int(QFont::Bold));
        QCOMPARE(name.fontPointSize(), 10.0);
        // The name follows \cf0, so no foreground colour is set on it at all.
        QVERIFY(!name.hasProperty(QTextFormat::ForegroundBrush));
        // Walks the description paragraphs, which follow the name and end in "Zeile", and checks
        // that each starts in italic.
        for (QTextBlock b = d->begin().next().next(); b.text().endsWith(QStringLiteral("Zeile"));
             b = b.next())
            QVERIFY(b.begin().fragment().charFormat().fontItalic());
        // Filling the field does not mark the document as changed.
        QVERIFY(!d->isModified());
        QCOMPARE(fenster_->RtfInhalt(), erwartetesRtf());
        // Every run and paragraph mark comes back from the text control as it went in.
        QVERIFY(TextdokumentAlsRtf(*d, 0, d->characterCount() - 1) == RtfLesen(erwartetesRtf()));
    }

    // Control words in event texts appear in the field as plain characters, not as formatting.
    void veranstaltungstexteErscheinenWoertlich() {
        app_->veranstaltung.Name = "}{\\rtf1\\par\\b Böse\\fs99";
        app_->veranstaltung.Dateipfad = "/daten/Gala\\2026.gwd";
        fenster_->TextFuellen();
        const QString text = feld()->document()->toPlainText();
        QVERIFY(text.contains(QStringLiteral("\n}{\\rtf1\\par\\b Böse\\fs99\n")));
        QVERIFY(text.contains(QStringLiteral("\nGatewardensoft-Datei: /daten/Gala\\2026.gwd\n")));
    }

    // A shared check adds its stations, asked again at each fill; a source
    // that knows no such check leaves the station's own report.
    void gemeinsameKontrolleFolgtDenBloecken() {
        // The source is asked once per fill. One station with 2 in the hall gives a total of 2,
        // and no conflicts give "Keine Konflikte". Once the source answers nullopt, the field
        // falls back to the station's own report.
        int gefragt = 0;
        std::optional<Verbundbericht> antwort =
            Verbundbericht{{{"Tür Nord", 2, 3, 1, 0, 4, 1, {}, {}}}, {}, {}};
        fenster_->setVerbundbericht([&] {
            ++gefragt;
            return antwort;
        });
        fenster_->TextFuellen();
        QCOMPARE(gefragt, 1);
        const QString text = feld()->document()->toPlainText();
        QVERIFY(
            text.contains(QStringLiteral("\nGemeinsame Kontrolle\nBesucher im Saal (alle Stationen): 2\n\n"
                                         "Station Tür Nord\nIm Saal: 2\n")));
        QVERIFY(text.contains(QStringLiteral("\nKeine Konflikte\n")));
        Verbundbericht erwartet = *antwort;
        QCOMPARE(fenster_->RtfInhalt(),
                 BerichtRtf(app_->veranstaltung, app_->kontrolle, Systemdatumsformat(), &erwartet));

        antwort.reset();
        fenster_->TextFuellen();
        QCOMPARE(gefragt, 2);
        QCOMPARE(fenster_->RtfInhalt(), erwartetesRtf());
    }

    // The RTF file is the window's RTF plus a CRLF, and the text file is the plain report in
    // Windows-1252, with ä as byte 0xE4. The table is the CSV exactly as built, and no save
    // produced a message.
    void speichertRtfTextUndTabelle() {
        speichern(1, datei("b.rtf"));
        QCOMPARE(dialoge_.titel, QStringLiteral("Bericht speichern"));
        QCOMPARE(dialoge_.filter, (QStringList{QStringLiteral("Text formatiert (*.rtf)"),
                                               QStringLiteral("Text unformatiert (*.txt)"),
                                               QStringLiteral("Tabelle (*.csv)")}));
        QCOMPARE(Dateiinhalt(datei("b.rtf")).toStdString(), erwartetesRtf() + "\r\n");

        speichern(2, datei("b.txt"));
        const QByteArray text = Dateiinhalt(datei("b.txt"));
        QCOMPARE(text.toStdString(),
                 Dateitext(BerichtKlartext(app_->veranstaltung, app_->kontrolle, Systemdatumsformat())));
        QVERIFY(text.startsWith("Bericht zur Kartenkontrolle \r\nKonzert\r\n"));
        QVERIFY(text.contains("Sitzpl\xe4tze: 108\r\n"));
        QVERIFY(!text.contains('\\') && !text.contains('{'));

        speichern(3, datei("b.csv"));
        QCOMPARE(Dateiinhalt(datei("b.csv")).toStdString(),
                 BerichtTabelle(app_->veranstaltung, app_->kontrolle));
        QVERIFY(bediener_.meldungen.empty());
    }

    // Text that the operator typed at the end is saved: the saved RTF, read back, gives the same
    // plain text as the field, and the title keeps its colour.
    void speichertWasDerBedienerGeaendertHat() {
        QTextCursor c(feld()->document());
        c.movePosition(QTextCursor::End);
        feld()->setTextCursor(c);
        QTest::keyClicks(feld(), QStringLiteral("Kasse: 5 "));
        feld()->insertPlainText(QStringLiteral("€")); // typed keys are ASCII only
        speichern(1, datei("b.rtf"));
        const RtfDokument gelesen = RtfLesen(Dateiinhalt(datei("b.rtf")).toStdString());
        QCOMPARE(QString::fromStdString(Klartext(gelesen)),
                 QString::fromStdString(fenster_->Klartextinhalt()));
        QVERIFY(fenster_->Klartextinhalt().ends_with("\r\n\r\nKasse: 5 €"));
        QCOMPARE(gelesen.absaetze.front().laeufe.front().format.farbe,
                 std::optional<Farbe>(Farbe{0, 0, 128}));
    }

    // "Speichern unter" proposes the event's name and the check's day, at
    // first in the documents folder (home while there is none), then in the
    // folder of the last successful save, which is stored. Cancel and a
    // failed save leave the folder as it was; a folder gone is not proposed.
    void schlaegtNamenUndDenOrdnerDerLetztenSicherungVor() {
        // HOME and XDG_CONFIG_HOME point into a fresh temporary folder, so the documents folder
        // starts out missing until the test creates it. Both variables are restored when the test
        // ends.
        QTemporaryDir heim;
        const Umgebung home("HOME", heim.path());
        const Umgebung konfiguration("XDG_CONFIG_HOME", heim.filePath(QStringLiteral(".config")));
        std::vector<std::string> gespeichert;
        fenster_->setBerichtordnerSpeichern([&](const std::string& o) { gespeichert.push_back(o); });
        const QString name = QStringLiteral("Konzert 2026-03-01.rtf");

        dialoge_.ziele = {std::nullopt};
        befehl("m_Datei_SaveAs")->trigger();
        // With no Documents folder yet, home is proposed.
        QCOMPARE(dialoge_.vorschlaege.back(), QDir(heim.path()).filePath(name));
        QVERIFY(QDir(heim.path()).mkdir(QStringLiteral("Documents")));
        // The save into a missing folder fails, so only the error message follows, and neither the
        // callback nor the settings receive a folder.
        speichern(1, datei("fehlt/b.rtf"));
        QCOMPARE(dialoge_.vorschlaege.back(), heim.filePath(QStringLiteral("Documents/")) + name);
        QCOMPARE(bediener_.meldungen.size(), std::size_t{1}); // the failure, and nothing stored
        QVERIFY(gespeichert.empty());
        QCOMPARE(app_->einstellungen.OrdnerBerichte, std::string());

        // A successful save stores its folder with a trailing slash, both through the callback and
        // in the settings, and the next proposal uses that folder.
        speichern(2, datei("b.txt"));
        const std::string ordner = ordner_.path().toStdString() + "/";
        QCOMPARE(gespeichert, std::vector<std::string>{ordner});
        QCOMPARE(app_->einstellungen.OrdnerBerichte, ordner);
        dialoge_.ziele = {std::nullopt};
        befehl("m_Datei_SaveAs")->trigger();
        QCOMPARE(dialoge_.vorschlaege.back(), QDir(ordner_.path()).filePath(name));

        // A stored folder that no longer exists is passed over in favour of Documents and is not
        // stored again.
        app_->einstellungen.OrdnerBerichte = ordner + "weg/";
        dialoge_.ziele = {std::nullopt};
        befehl("m_Datei_SaveAs")->trigger();
        QCOMPARE(dialoge_.vorschlaege.back(), heim.filePath(QStringLiteral("Documents/")) + name);
        QCOMPARE(gespeichert.size(), std::size_t{1});
    }

    // The real dialog starts in the proposed folder with the proposed name;
    // choosing another format gives the name that format's extension.
    void dialogSchlaegtVorUndFolgtDemFormat() {
        // The real dialog runs modally, so the scripted operator acts from a zero-delay timer,
        // which fires once the dialog's event loop runs.
        QtBerichtdialoge echt;
        QString ordner, name;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* zeile = dialog ? dialog->findChild<QLineEdit*>() : nullptr;
            auto* formate = dialog ? dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) : nullptr;
            // Without the expected widgets the dialog is rejected, so the call returns and the
            // comparisons below fail instead of the test waiting.
            if (!zeile || !formate) {
                if (dialog)
                    dialog->reject();
                return;
            }
            ordner = dialog->directory().absolutePath();
            name = zeile->text();
            formate->setCurrentIndex(1); // as the operator chooses it
            // setCurrentIndex does not emit activated, the signal that an operator's choice sends,
            // so the test emits it by hand.
            emit formate->activated(1);
            static_cast<QDialog*>(dialog)->accept();
        });
        const auto ziel = echt.SpeichernUnter(fenster_.get(), QStringLiteral("Bericht speichern"),
                                              {QStringLiteral("Text formatiert (*.rtf)"),
                                               QStringLiteral("Text unformatiert (*.txt)")},
                                              datei("Konzert 2026-03-01.rtf"));
        QCOMPARE(ordner, ordner_.path());
        QCOMPARE(name, QStringLiteral("Konzert 2026-03-01.rtf"));
        QVERIFY(ziel.has_value());
        // Choosing the second format swapped .rtf for .txt and gave filter 2.
        QCOMPARE(ziel->pfad, datei("Konzert 2026-03-01.txt"));
        QCOMPARE(ziel->filter, 2);
    }

    // Cancel shows nothing. A save into a missing folder reports the system's ENOENT message as a
    // critical message with an OK button.
    void speicherfehlerWirdGemeldetAbbrechenIstStill() {
        dialoge_.ziele.push_back(std::nullopt);
        befehl("m_Datei_SaveAs")->trigger();
        QVERIFY(bediener_.meldungen.empty());

        speichern(1, datei("fehlt/b.rtf"));
        QCOMPARE(bediener_.meldungen.size(), std::size_t{1});
        const Meldung& m = bediener_.meldungen[0];
        QCOMPARE(m.text, std::string("Beim Speichern trat folgender Fehler auf:\r\n") +
                             std::error_code(ENOENT, std::system_category()).message());
        QCOMPARE(m.titel, std::string("Dateifehler"));
        QVERIFY(m.knoepfe == Knoepfe::Ok);
        QVERIFY(m.symbol == Symbol::Kritisch);
    }

    // With no selection, the dialog is not offered printing the selection, and the whole report is
    // printed.
    void drucktDasGanzeOderDieGewaehlteAuswahl() {
        dialoge_.pdf = datei("ganz.pdf");
        befehl("m_Datei_Print")->trigger();
        QCOMPARE(dialoge_.angeboten, std::optional<bool>(false));
        QString text = PdfText(dialoge_.pdf);
        QVERIFY2(text.contains(QStringLiteral("Bericht zur Kartenkontrolle")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Unnummerierter Block ohne Barcodes")));
        QVERIFY(text.contains(QStringLiteral("Sonntag, 1. März 2026")));

        // With a paragraph selected, printing the selection is offered and preselected, and the
        // PDF holds only that paragraph.
        absatzWaehlen(QStringLiteral("Eingang nicht zugelassen"));
        dialoge_.pdf = datei("auswahl.pdf");
        dialoge_.nurAuswahl = true;
        befehl("m_Datei_Print")->trigger();
        QCOMPARE(dialoge_.angeboten, std::optional<bool>(true));
        QVERIFY(dialoge_.vorgewaehlt);
        text = PdfText(dialoge_.pdf);
        QVERIFY2(text.trimmed().startsWith(QStringLiteral("Eingang nicht zugelassen")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Bericht")) && !text.contains(QStringLiteral("Konzert")));

        // Selected, but the operator chose to print everything.
        dialoge_.pdf = datei("alles.pdf");
        dialoge_.nurAuswahl = false;
        befehl("m_Datei_Print")->trigger();
        // Printing everything clears the selection from the field.
        QVERIFY(!feld()->textCursor().hasSelection());
        QVERIFY(PdfText(dialoge_.pdf).contains(QStringLiteral("Bericht zur Kartenkontrolle")));

        // An empty PDF path makes the dialog answer Cancel, which the window passes over without a
        // message.
        dialoge_.pdf.clear(); // Cancel
        befehl("m_Datei_Print")->trigger();
        QVERIFY(bediener_.meldungen.empty());
    }

    void kopiertDieAuswahlNurAlsRtf() {
        // Plain text is on the clipboard beforehand, so finding only text/rtf afterwards shows
        // that the copy replaced it.
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        absatzWaehlen(QStringLiteral("Konzert"));
        fenster_->show();
        feld()->setFocus();
        // The window must be active for Ctrl+C to reach its menu command.
        QVERIFY(QTest::qWaitForWindowActive(fenster_.get()));
        QTest::keyClick(feld(), Qt::Key_C, Qt::ControlModifier); // through the menu command

        const QMimeData* daten = QGuiApplication::clipboard()->mimeData();
        QVERIFY(daten);
        QCOMPARE(daten->formats(), QStringList{QStringLiteral("text/rtf")});
        const RtfDokument kopiert = RtfLesen(daten->data(QStringLiteral("text/rtf")).toStdString());
        QCOMPARE(kopiert.absaetze.size(), std::size_t{1});
        QCOMPARE(kopiert.absaetze[0].laeufe.size(), std::size_t{1});
        // Only the selected name went out, and it is still bold.
        QCOMPARE(kopiert.absaetze[0].laeufe[0].text, std::string("Konzert"));
        QVERIFY(kopiert.absaetze[0].laeufe[0].format.fett);

        QCOMPARE(bediener_.meldungen.size(), std::size_t{1});
        const Meldung& m = bediener_.meldungen[0];
        QCOMPARE(m.text,
                 std::string("Der markierte Text wurde in den Zwischenspeicher kopiert.\r\n"
                             "Er kann mit Umschalten+Einfügen, Strg+V, oder dem entsprechenden Menüpunkt in "
                             "andere Programme (z.B. Word) eingefügt werden."));
        QCOMPARE(m.titel, std::string("Markierter Text in Zwischenablage kopiert"));
        QVERIFY(m.symbol == Symbol::Information);
        QVERIFY(m.knoepfe == Knoepfe::Ok);
    }

    // A close from the close box is refused: the window hides and the main window is shown. The
    // End command does the same and carries Ctrl+Q.
    void schliessenVerstecktUndHoltDasHauptfensterZurueck() {
        fenster_->MaximiertZeigen();
        QVERIFY(fenster_->isVisible());
        QCloseEvent schliessen;
        QSpontaneKeyEvent::setSpontaneous(&schliessen);                // the close box
        QApplication::instance()->notify(fenster_.get(), &schliessen); // sendEvent would unmark it
        // Not accepted, so the window stays alive and is only hidden.
        QVERIFY(!schliessen.isAccepted());
        QVERIFY(!fenster_->isVisible());
        QCOMPARE(anschluss_.gezeigt, 1);

        fenster_->MaximiertZeigen();
        befehl("m_Datei_End")->trigger();
        QVERIFY(!fenster_->isVisible());
        QCOMPARE(anschluss_.gezeigt, 2);
        QCOMPARE(befehl("m_Datei_End")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    }

    // The field keeps a 30-pixel margin on each side, so 700×500 gives 640×440 at 30,30. It does
    // not shrink below 100×100, so at 120×90 it runs past the margin.
    void textfeldBehaeltRaenderUndMindestgroesse() {
        fenster_->show();
        const struct {
            QSize innen;
            QRect ort;
        } faelle[] = {{{700, 500}, {30, 30, 640, 440}}, {{120, 90}, {30, 30, 100, 100}}};
        for (const auto& f : faelle) {
            fenster_->centralWidget()->resize(f.innen);
            QCOMPARE(feld()->geometry(), f.ort);
        }
    }
};

QTEST_MAIN(BerichtTest)
#include "fBerichtTest.moc"
