// The sample-card window driven as at the door: keys typed into whatever has
// the focus, help, sound and Caps Lock recorded by the test's services, the
// main window replaced by a recorder. No event file is involved.

#include "AufzeichnendeDienste.h"
#include "FakeBediener.h"
#include "Pseudoterminal.h"

#include "app/Anwendung.h"
#include "app/SeriellerScanner.h"
#include "core/Ticketnummer.h"
#include "tools/Ticketerzeugung.h"
#include "app/Hauptfensterrueckkehr.h"
#include "windows/fMusterkarte.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

#include <memory>

using namespace gw;
using namespace gw::test;

namespace {

// Keys sent here go to whatever widget has the focus, as a scanner's do.
QWidget* const Fokus = nullptr;

// Shows a stand-in main window, noting whether the sample-card window was
// already gone by then.
struct AufzeichnendeRueckkehr : Hauptfensterrueckkehr {
    QWidget hauptfenster;
    // Counts hand-backs. A close that does not come from the window frame must leave this count
    // unchanged.
    int aufrufe = 0;
    // Set by uebernehmen right after the window is built. While it is still null, a hand-back
    // would record the window as not visible.
    QWidget* fenster = nullptr;
    // Starts true, so a test can only see false if the window was really gone when the main window
    // was asked for.
    bool fensterSichtbar = true;
    void HauptfensterZeigen() override {
        ++aufrufe;
        // Read before the main window is shown. A window that is still visible at this point would
        // mean it hands back before hiding itself.
        fensterSichtbar = fenster && fenster->isVisible();
        hauptfenster.show();
    }
};

// Builds a sample card's ticket number for a seat from the two sample keys. The default key digit
// 7 is arbitrary: the row using seat 4000 with digit 0 expects the same verdict, so only the keys
// decide whether a number is a sample card.
QString Musterkarte(std::int32_t platz, int k = 7) {
    return QString::fromStdString(*TicketnummerErzeugen(k, platz, Musterschluessel1, Musterschluessel2));
}

// Both codes are sample codes, of two different seats; the check digit is right.
QString KeineMusterkarte() {
    // Each of the two seat codes comes from a different sample key, so the number is well formed
    // but is not one card. The window is expected to answer "Fehler! Keine Musterkarte?" and not
    // the 14-digit message, so this number must get past the length check.
    std::string n(1, '3');
    n += *PlatzcodeErzeugen(3, Musterschluessel1);
    n += *PlatzcodeErzeugen(4, Musterschluessel2);
    // Pruefziffer is computed over everything built so far and then appended as one ASCII digit.
    // Because of that, the only thing wrong with the number is the mismatch between the two codes.
    n += static_cast<char>('0' + Pruefziffer(n));
    return QString::fromStdString(n);
}

} // namespace

// Each private slot below is one test function. The shared station lives in t and is rebuilt for
// every test after cleanup.
class MusterkarteTest : public QObject {
    Q_OBJECT

    struct Station : AufzeichnendeStation {
        // Members are built before this body runs, so scanner already exists when the app's
        // services are pointed at it. The window then reads its scans through this object.
        Station() { app.dienste.scanner = &scanner; }
        SeriellerScanner scanner; // keyboard only until a test chooses a device
        // Declared before fenster, so it is destroyed after the window that holds a reference to
        // it.
        AufzeichnendeRueckkehr rueckkehr;
        // Declared last, so it is destroyed first, while the app, the scanner and the recorder it
        // refers to still exist.
        std::unique_ptr<fMusterkarte> fenster;
    };
    // Null between tests. uebernehmen builds it on first use;
    // feststelltastenTimerLaeuftAuchVersteckt builds it without showing the window.
    std::unique_ptr<Station> t;

    // Finds a control by object name. qFatal aborts the whole run, so a renamed control fails
    // loudly instead of crashing on a null pointer.
    template <class W = QWidget> W* el(const char* name) const {
        W* w = t->fenster->findChild<W*>(QString::fromUtf8(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QString text(const char* name) const { return el<QLabel>(name)->text(); }
    // The Window colour in the label's palette: the background the window has set, whether or not
    // it is painted.
    QColor hinten(const char* name) const { return el(name)->palette().color(QPalette::Window); }
    // Renders the widget and samples pixel (1,1), just inside the edge. This shows whether the
    // palette colour actually reaches the screen and not only the palette.
    QColor gemalt(const char* name) const { return el(name)->grab().toImage().pixelColor(1, 1); }
    // The application's button colour, which is what an empty result label shows before any scan
    // and again after the window is reopened.
    static QColor Knopfflaeche() { return QApplication::palette().color(QPalette::Button); }

    // The window as the wizard hands over to it, with the focus in
    // txtKartennummer. A main window that came back was in use, and is
    // hidden by then.
    bool uebernehmen() {
        // The window is built only once per test. A second call reuses it, which lets tests check
        // that the same window starts empty when it is handed over again.
        if (!t) {
            t = std::make_unique<Station>();
            t->fenster = std::make_unique<fMusterkarte>(t->app, t->rueckkehr);
            t->rueckkehr.fenster = t->fenster.get();
        }
        // A main window shown by an earlier hand-back is waited on until it is active before it is
        // hidden. If it never becomes active, the hand-over reports failure and the caller's
        // QVERIFY fails.
        if (t->rueckkehr.hauptfenster.isVisible() && !QTest::qWaitForWindowActive(&t->rueckkehr.hauptfenster))
            return false;
        t->rueckkehr.hauptfenster.hide();
        // The entry point the wizard uses. The checks below expect it to show and activate the
        // window with the focus in txtKartennummer.
        t->fenster->MusterkartenUebernehmen();
        // Both must hold: an inactive window, or focus on any other control, makes the hand-over
        // count as failed.
        return QTest::qWaitForWindowActive(t->fenster.get()) &&
               QApplication::focusWidget() == el("txtKartennummer");
    }

    // Types the characters and then Return, as a keyboard-style scanner does. Return is what
    // starts the evaluation.
    void scannen(const QString& eingabe) {
        QTest::keyClicks(Fokus, eingabe);
        QTest::keyClick(Fokus, Qt::Key_Return);
    }

private slots:
    // Destroying the station after every test throws away the recorded sounds, help calls and
    // messages, so the next test starts counting from zero.
    void cleanup() { t.reset(); }

    void serielleScansSindAuchMusterkarten() {
        QVERIFY(uebernehmen());
        // The pseudo terminal is created in a temporary folder, and the process id in its name
        // keeps parallel runs from sharing a device path.
        QTemporaryDir ordner;
        Pseudoterminal geraet(std::filesystem::path(ordner.path().toStdString()) /
                              ("ttyACM-muster-" + std::to_string(::getpid())));
        // From here on scans come over the serial line as well. An empty labScanner means the
        // scanner reports no problem.
        t->scanner.setGeraet(QString::fromStdString(geraet.pfad().string()));
        QCOMPARE(text("labScanner"), QString());

        // The scan arrives as bytes ending in CR LF, with no key events. The window must judge it
        // on its own and leave the focus where it was.
        QVERIFY(geraet.schreiben(Musterkarte(3).toStdString() + "\r\n"));
        // The bytes are read through the event loop, so the result is awaited rather than read at
        // once.
        QTRY_COMPARE(text("labErgebnis"), QStringLiteral("Musterkarte lesbar"));
        QCOMPARE(text("labScan"), Musterkarte(3));
        QCOMPARE(hinten("labErgebnis"), fMusterkarte::Gruen);
        QCOMPARE(t->ton.gespielt, std::vector<std::int16_t>{SignalGueltig});
        QCOMPARE(QApplication::focusWidget(), el("txtKartennummer"));

        // Unplugged: a note, and the keyboard goes on.
        geraet.abziehen();
        // After unplugging, a note about the lost device appears, while typing into the focused
        // field still works.
        QTRY_VERIFY(!text("labScanner").isEmpty());
        scannen(KeineMusterkarte());
        QCOMPARE(text("labErgebnis"), QStringLiteral("Fehler! Keine Musterkarte?"));
        // Reconnecting happens on the scanner's own retry interval. The note is given up to five
        // intervals to clear.
        QVERIFY(geraet.einstecken());
        QTRY_COMPARE_WITH_TIMEOUT(text("labScanner"), QString(),
                                  5 * SeriellerScanner::WiederverbindenIntervall);

        // A hidden window takes no scans.
        el<QPushButton>("cmdOk")->click();
        QVERIFY(geraet.schreiben(Musterkarte(4).toStdString() + "\r"));
        QTest::qWait(300);
        // Two sounds so far: SignalGueltig from the serial scan and SignalUngueltig from the typed
        // non-sample number. A third would mean the hidden window still reacted.
        QCOMPARE(t->ton.gespielt.size(), std::size_t{2});
    }

    // Each row gives what is scanned, the expected text, the background colour and the single
    // signal that must sound.
    void urteile_data() {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("urteil");
        QTest::addColumn<QColor>("farbe");
        QTest::addColumn<int>("signal");
        QTest::newRow("lesbare Musterkarte")
            << Musterkarte(3) << "Musterkarte lesbar" << fMusterkarte::Gruen << int(SignalGueltig);
        // Seat 4000 with key digit 0 still reads as a sample card, because only the sample keys
        // are checked.
        QTest::newRow("Schlüsselziffer und Platz gleich welche")
            << Musterkarte(4000, 0) << "Musterkarte lesbar" << fMusterkarte::Gruen << int(SignalGueltig);
        QTest::newRow("keine Musterkarte") << KeineMusterkarte() << "Fehler! Keine Musterkarte?"
                                           << fMusterkarte::Dunkelrot << int(SignalUngueltig);
        // Return with nothing typed counts as a number of the wrong length, not as no scan at all.
        QTest::newRow("leeres Enter") << QString() << "Zahl ist nicht 14stellig" << fMusterkarte::Dunkelrot
                                     << int(SignalUngueltig);
        // A text barcode fails the length check like any other input that is not 14 digits.
        QTest::newRow("Befehls-Barcode ist Text") << QStringLiteral("MPOVRMX128") << "Zahl ist nicht 14stellig"
                                                 << fMusterkarte::Dunkelrot << int(SignalUngueltig);
    }

    void urteile() {
        QFETCH(QString, eingabe);
        QFETCH(QString, urteil);
        QFETCH(QColor, farbe);
        QFETCH(int, signal);
        QVERIFY(uebernehmen());
        // A copy of the check before the scan, so that counts and seat states can be compared
        // afterwards.
        const Kontrolle vorher = t->app.kontrolle;

        scannen(eingabe);
        // labScan shows exactly what was scanned, including empty or non-numeric input.
        QCOMPARE(text("labScan"), eingabe);
        QCOMPARE(text("labErgebnis"), urteil);
        QCOMPARE(hinten("labErgebnis"), farbe);
        QCOMPARE(gemalt("labErgebnis"), farbe); // what reaches the screen
        // The text stays white on both the green and the dark red background.
        QCOMPARE(el("labErgebnis")->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        QCOMPARE(t->ton.gespielt, std::vector<std::int16_t>{std::int16_t(signal)});
        // The input field is emptied after every verdict, so the next scan does not run into the
        // previous one.
        QCOMPARE(el<QLineEdit>("txtKartennummer")->text(), QString());
        QCOMPARE(QApplication::focusWidget(), el("txtKartennummer"));

        // Nothing of a check changes but the invalid count of an unreadable number.
        const Kontrolle& k = t->app.kontrolle;
        // The sample-card mode stays on after every verdict, good or bad.
        QVERIFY(k.Musterkartenmodus);
        QCOMPARE(k.AnzahlGueltig, vorher.AnzahlGueltig);
        QCOMPARE(k.AnzahlMehrfach, vorher.AnzahlMehrfach);
        QCOMPARE(k.Platzstatus, vorher.Platzstatus);
        // No protocol file is opened by checking sample cards, so the file number stays at -1.
        QCOMPARE(k.ProtokollDateinummer, -1);
        // No verdict asks the operator a question, and the window stays open for the next card.
        QVERIFY(t->bediener.meldungen.empty());
        QVERIFY(t->fenster->isVisible());
    }

    // Scanning the same card twice is not treated as a repeated entry: both times give the
    // readable verdict and the green background.
    void dieselbeKarteZweimalGibtDasselbeUrteil() {
        QVERIFY(uebernehmen());
        for (int mal = 0; mal < 2; ++mal) {
            scannen(Musterkarte(12));
            QCOMPARE(text("labErgebnis"), QStringLiteral("Musterkarte lesbar"));
            QCOMPARE(hinten("labErgebnis"), fMusterkarte::Gruen);
        }
        // One valid signal per scan, in order, with no separate sound for a repeat.
        QCOMPARE(t->ton.gespielt, (std::vector<std::int16_t>{SignalGueltig, SignalGueltig}));
    }

    // Ctrl+J (line feed) and Ctrl+Return must not start an evaluation. Keypad Enter must.
    void zeilenvorschubEntfaelltZiffernblockEnterWertetAus() {
        QVERIFY(uebernehmen());
        const QString karte = Musterkarte(5);
        QTest::keyClicks(Fokus, karte);
        QTest::keyClick(Fokus, Qt::Key_J, Qt::ControlModifier);
        QTest::keyClick(Fokus, Qt::Key_Return, Qt::ControlModifier);
        // The field still holds exactly the card number, so the line feed added no character to
        // it.
        QCOMPARE(el<QLineEdit>("txtKartennummer")->text(), karte);
        QCOMPARE(text("labErgebnis"), QString());
        QVERIFY(t->ton.gespielt.empty());

        // Keypad Enter carries KeypadModifier. It must be judged like Return and produce the same
        // verdict.
        QTest::keyClick(Fokus, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(text("labScan"), karte);
        QCOMPARE(text("labErgebnis"), QStringLiteral("Musterkarte lesbar"));
    }

    // Escape ends the window without a question and hands back to the main window once.
    void escUndBeendenOhneFrageZumHauptfenster() {
        QVERIFY(uebernehmen());
        scannen(Musterkarte(1));
        // Sent to the focused field. The window must still react to it.
        QTest::keyClick(Fokus, Qt::Key_Escape);
        QVERIFY(!t->fenster->isVisible());
        QCOMPARE(t->rueckkehr.aufrufe, 1);
        QVERIFY(!t->rueckkehr.fensterSichtbar); // hidden first, then the main window
        QVERIFY(t->rueckkehr.hauptfenster.isVisible());

        // Shown again, the same window starts empty; "Beenden" ends it likewise.
        QVERIFY(uebernehmen());
        QCOMPARE(text("labScan"), QString());
        QCOMPARE(text("labErgebnis"), QString());
        // The green background from the earlier scan is gone: the label shows the button colour
        // again.
        QCOMPARE(hinten("labErgebnis"), Knopfflaeche());
        // A real mouse click on Beenden, as the operator would make it, ends the window the same
        // way Escape does.
        QTest::mouseClick(el("cmdOk"), Qt::LeftButton);
        QVERIFY(!t->fenster->isVisible());
        QCOMPARE(t->rueckkehr.aufrufe, 2);
        // Neither way of ending asked the operator anything.
        QVERIFY(t->bediener.meldungen.empty());
    }

    // A close from the window frame is turned into Beenden. A close made in code ends the window
    // without handing back.
    void schliessfeldWirktAlsBeendenProgrammendeNicht() {
        QVERIFY(uebernehmen());
        QCloseEvent ereignis;
        // QSpontaneKeyEvent::setSpontaneous marks any event as coming from the window system, so
        // spontaneous() is true, as it is for a click on the frame's close box.
        QSpontaneKeyEvent::setSpontaneous(&ereignis); // as from the window frame
        QApplication::instance()->notify(t->fenster.get(), &ereignis);
        // The event is refused, so Qt itself does not close the window; the window hides itself
        // and hands back.
        QVERIFY(!ereignis.isAccepted());
        QVERIFY(!t->fenster->isVisible());
        QCOMPARE(t->rueckkehr.aufrufe, 1);

        QVERIFY(uebernehmen());
        // close() called in code is not spontaneous. It succeeds and hides the window, but the
        // count stays 1, so ending the program does not bring the main window back.
        QVERIFY(t->fenster->close());
        QVERIFY(!t->fenster->isVisible());
        QCOMPARE(t->rueckkehr.aufrufe, 1);
    }

    // F1 and the Hilfe button both ask for help topic 9200, with this window as the owner.
    void helpKeyAndButtonOpenTopic9200() {
        QVERIFY(uebernehmen());
        QTest::keyClick(Fokus, Qt::Key_F1);
        QTest::mouseClick(el("cmdHilfe"), Qt::LeftButton);
        // One help call per action: two in all.
        QCOMPARE(t->hilfe.aufrufe.size(), std::size_t{2});
        for (const auto& aufruf : t->hilfe.aufrufe) {
            QCOMPARE(aufruf.besitzer, t->fenster.get());
            QCOMPARE(aufruf.kontext, std::int16_t{9200});
        }
        QCOMPARE(QApplication::focusWidget(), el("txtKartennummer"));
        QCOMPARE(el<QLineEdit>("txtKartennummer")->text(), QString()); // F1 typed nothing
    }

    // The Caps Lock timer is created and started with the window, even before the window is shown.
    void feststelltastenTimerLaeuftAuchVersteckt() {
        // The window is built directly, without a hand-over, so it is never shown in this test.
        t = std::make_unique<Station>();
        t->fenster = std::make_unique<fMusterkarte>(t->app, t->rueckkehr);
        auto* timer = el<QTimer>("TimerCAPSLOCK");
        QCOMPARE(timer->interval(), 5000);
        QVERIFY(timer->isActive());
        QVERIFY(!t->fenster->isVisible());
        timer->setInterval(10); // the test does not wait five seconds
        // At least two calls show that the timer repeats, not just that it fired once.
        QTRY_VERIFY(t->feststelltaste.aufrufe >= 2);
    }

    // Title, captions and fonts as the window presents them when freshly handed over.
    void uebergabeZeigtDasLeereFenster() {
        QVERIFY(uebernehmen());
        QCOMPARE(t->fenster->windowTitle(), QStringLiteral("Barcodes auf Musterkarten prüfen"));
        QCOMPARE(el<QGroupBox>("Frame4")->title(), QStringLiteral("Gescannte Musterkarte:"));
        QCOMPARE(text("labKartennummer"), QStringLiteral("Barcode:"));
        QCOMPARE(el<QPushButton>("cmdHilfe")->text(), QStringLiteral("Hilfe (F1)"));
        QCOMPARE(el<QPushButton>("cmdOk")->text(), QStringLiteral("Beenden"));
        QCOMPARE(text("labInfo"),
                 QStringLiteral(
                     "Beim Erstellen einer Veranstaltung können Sie im Kartenlayout-Fenster Musterkarten "
                     "drucken. Diese können Sie nun einscannen, um die Lesbarkeit der Barcodes zu "
                     "prüfen.\r\nEine zu kleine Schriftgrösse und ein schlechter Hintergrund können "
                     "hierbei Probleme bereiten. Jede Musterkarte kann beliebig oft eingelesen werden."));
        // The info text uses the palette's tooltip colours, for both its text and the Shape1
        // background.
        QCOMPARE(el("labInfo")->palette().color(QPalette::WindowText),
                 QApplication::palette().color(QPalette::ToolTipText));
        QCOMPARE(hinten("Shape1"), QApplication::palette().color(QPalette::ToolTipBase));
        QCOMPARE(t->fenster->font().family(), QStringLiteral("Tahoma"));
        // Only the input field and the two result labels are bold, at 12 points.
        for (const char* gross : {"txtKartennummer", "labScan", "labErgebnis"}) {
            QVERIFY2(el(gross)->font().bold(), gross);
            QCOMPARE(el(gross)->font().pointSize(), 12);
        }
        QCOMPARE(el<QLabel>("labScan")->alignment(), Qt::AlignCenter);
        // The result label is plain text, so nothing shown in it is read as markup.
        QCOMPARE(el<QLabel>("labErgebnis")->textFormat(), Qt::PlainText);
        QCOMPARE(el<QLineEdit>("txtKartennummer")->text(), QString());
        QCOMPARE(text("labScan"), QString());
        QCOMPARE(text("labErgebnis"), QString());
        QCOMPARE(hinten("labErgebnis"), Knopfflaeche());
        // The window is not modal, so other windows of the application stay usable while it is
        // open.
        QVERIFY(!t->fenster->isModal());
        // The hand-over switches the app into sample-card mode.
        QVERIFY(t->app.kontrolle.Musterkartenmodus);
    }

    // Scanned text that looks like HTML must be shown as the literal characters.
    void gescanntesMarkupBleibtText() {
        QVERIFY(uebernehmen());
        const QString markup = QStringLiteral("<b>1234</b>");
        scannen(markup);
        QCOMPARE(text("labScan"), markup);
        // labScan is plain text, which is why the markup appears as typed.
        QCOMPARE(el<QLabel>("labScan")->textFormat(), Qt::PlainText);
    }
};

// QTEST_MAIN creates the QApplication and runs each private slot as a test. The moc include is
// needed because the Q_OBJECT class is defined in this file.
QTEST_MAIN(MusterkarteTest)
#include "fMusterkarteTest.moc"
