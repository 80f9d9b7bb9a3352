// The checker window driven as at the door: keys typed into whatever has the
// focus, questions answered through the scripted operator, the blink timer
// stepped by hand. The check is a real one: the demo event loaded from its
// file and a protocol file in a temporary folder.

#include "AufzeichnendeDienste.h"
#include "FakeBediener.h"
#include "FakeVerbund.h"
#include "Pseudoterminal.h"

#include "app/Anwendung.h"
#include "app/RegSettings.h"
#include "app/Klartext.h"
#include "app/SeriellerScanner.h"
#include "app/fMain.h"
#include "protocol/Protokoll.h"
#include "tools/Demoveranstaltung.h"
#include "windows/Checkeranschluss.h"
#include "windows/Hauptfensteranschluss.h"
#include "app/Datumstext.h"
#include "tests/support/VorbereiteteKontrolle.h"
#include "windows/Zugangswahl.h"
#include "windows/Vollbild.h"
#include "windows/fChecker.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

using namespace gw;
using namespace gw::test;

namespace {

// Keys sent here go to whatever widget has the focus, as a scanner's do.
QWidget* const Fokus = nullptr;

// Seats of the demo event: block 0 "Parkett [Eingang Nord]" 0..119, block 1
// "Parkett [Eingang Süd]" 120..239, ... 466 seats in all.
constexpr std::int32_t NordPlatz = 5;
constexpr std::int32_t SuedPlatz = 130;

// Records what the checker window asks of its connection, so tests can check what happened and in
// what order. Each call appends a tag to `ablauf`. A save also keeps the saved values. Showing the
// main window also notes whether the checker window was still visible at that moment.
struct Aufzeichnung : Checkeranschluss {
    // Name/value pairs taken from the list at the last save. Tests expect 40 entries, keyed like
    // "regLastChecks_File0".
    std::vector<std::pair<std::string, std::string>> gespeichert;
    std::vector<std::string> ablauf;
    // Set by oeffnen right after the window is built. While it is null, HauptfensterZeigen records
    // false.
    QWidget* fenster = nullptr;
    // Starts true, so a false here can only come from a HauptfensterZeigen call made after the
    // window was already hidden.
    bool fensterSichtbarBeimHauptfenster = true;

    // Overwrites rather than appends, so `gespeichert` holds only the most recent save. `ablauf`
    // still counts every save.
    void KontrolllisteSpeichern(const Kontrollliste& liste) override {
        gespeichert = KontrolllistenWerte(liste);
        ablauf.push_back("speichern");
    }
    void ProtokolleAnzeigen() override { ablauf.push_back("menü"); }
    void VollbildSpeichern(bool vollbild) override { ablauf.push_back(vollbild ? "vollbild" : "normal"); }
    void HauptfensterZeigen() override {
        ablauf.push_back("hauptfenster");
        // A snapshot taken during the call. The test asks whether the checker was hidden before
        // the main window came up, not afterwards.
        fensterSichtbarBeimHauptfenster = fenster && fenster->isVisible();
    }
};

// Stands in for the access choice. Each ZugangWaehlen call pushes the owner widget it was given,
// so a test can check that exactly one call came with the checker window as owner.
struct AufzeichnendeZugangswahl : Zugangswahl {
    std::vector<QWidget*> besitzer;
    void ZugangWaehlen(QWidget& b) override { besitzer.push_back(&b); }
};

// Reads the whole file from disk as raw bytes. If the file cannot be opened, both iterators start
// at end-of-stream and the result is an empty vector.
std::vector<unsigned char> DateiLesen(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Copies sizeof(T) bytes at `offset` in host byte order. If the range runs past the end, it
// returns a zero-initialised T instead, so a short file fails the comparison rather than reading
// out of bounds. Example: Lesen<std::int16_t>(d, 37) needs d.size() >= 39.
template <class T>
T Lesen(const std::vector<unsigned char>& d, std::size_t offset) {
    T wert{};
    if (offset + sizeof(T) <= d.size())
        std::memcpy(&wert, d.data() + offset, sizeof(T));
    return wert;
}

// Builds the expected labLog text. Every line, the last included, ends with CRLF, and empty
// strings become blank lines. So nine entries always give nine CRLFs, however many scans filled
// them.
QString Log(std::initializer_list<QString> zeilen) {
    QString text;
    for (const QString& z : zeilen)
        text += z + QStringLiteral("\r\n");
    return text;
}

} // namespace

// The tests share no window: each builds a fresh Tuer through oeffnen or by hand, and cleanup
// throws it away. Most tests drive the window only through keys, mouse clicks and the scripted
// operator's answers.
class CheckerTest : public QObject {
    Q_OBJECT

    // One check at the door, built afresh for every test.
    struct Tuer : AufzeichnendeStation {
        // Handed to fChecker by reference. Members are destroyed in reverse order, so `fenster`,
        // declared last, is destroyed first, before the recorder, the scanner and the temporary
        // folder it refers to.
        Aufzeichnung anschluss;
        // Holds the protocol file of the check. It is removed together with its contents when the
        // Tuer is destroyed.
        QTemporaryDir ordner;
        SeriellerScanner scanner; // keyboard only until a test chooses a device
        std::unique_ptr<fChecker> fenster;
    };
    // Null between tests. oeffnen or a test replaces it, and cleanup resets it.
    std::unique_ptr<Tuer> t;

    // Looks a child control up by object name. A missing control calls qFatal, which ends the
    // whole run at once, so a renamed control cannot turn into a null pointer that later checks
    // would dereference.
    template <class W = QWidget>
    W* el(const char* name) const {
        W* w = t->fenster->findChild<W*>(QString::fromUtf8(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // Several radio buttons share the object name "optMode" and differ only in their "index"
    // property. This returns the one whose index matches, or aborts the run if none does.
    QRadioButton* optMode(int index) const {
        for (QRadioButton* b : t->fenster->findChildren<QRadioButton*>(QStringLiteral("optMode")))
            if (b->property("index").toInt() == index)
                return b;
        qFatal("no optMode %d", index);
    }
    QString text(const char* name) const { return el<QLabel>(name)->text(); }
    // The colour the widget's palette asks for. gemalt, below, grabs the painted widget and reads
    // pixel (1, 1), so it also catches a palette colour that never reaches the screen, for
    // instance when autoFillBackground is off.
    QColor hinten(const char* name) const { return el(name)->palette().color(QPalette::Window); }
    QColor gemalt(const char* name) const { return el(name)->grab().toImage().pixelColor(1, 1); }
    // Ticket number for a seat in performance 0 of the loaded event, produced by KarteFuer.
    std::string karte(std::int32_t platz) const { return KarteFuer(t->app.veranstaltung, 0, platz); }
    // Reads the file anew on every call, so it shows only what the window has already written to
    // disk, not what it holds in memory.
    std::vector<unsigned char> protokoll() const { return DateiLesen(t->app.kontrolle.ProtokollPfad); }
    // Byte offset of a seat's mark in the protocol file, computed as 43 + 4 * (AnzahlBloecke + 1)
    // + seat. Example: with 3 blocks, seat 5 lies at 43 + 16 + 5 = 64.
    std::size_t platzOffset(std::int32_t platz) const {
        return 43 + 4 * static_cast<std::size_t>(t->app.veranstaltung.AnzahlBloecke + 1) + static_cast<std::size_t>(platz);
    }

    // Builds a fresh door and opens the check. The settings and the scanner pointer are set before
    // the window is constructed and opened, so the window sees them from the start. It returns
    // true only if the folder exists, CheckerOeffnen succeeds, the window becomes active and
    // txtBarcode has the focus.
    bool oeffnen(bool ausgangErlaubt = true, bool nachPauseErlaubt = true, bool mehrereEingaenge = true) {
        t = std::make_unique<Tuer>();
        // With this false, the exit radio button optMode(1) is disabled, and neither F8 nor the
        // exit barcode switches mode (see moduswechsel).
        t->app.einstellungen.ButtonLeave = ausgangErlaubt;
        t->app.einstellungen.ButtonReset = nachPauseErlaubt;
        t->app.dienste.scanner = &t->scanner;
        t->fenster = std::make_unique<fChecker>(t->app, t->anschluss);
        t->anschluss.fenster = t->fenster.get();
        // The chain of && stops at the first failure. A temporary folder that could not be created
        // is never handed to CheckerOeffnen.
        return t->ordner.isValid() &&
               CheckerOeffnen(*t->fenster, t->app, t->ordner.path().toStdString(), DemoVeranstaltung(t->uhr.zeit), 0,
                              mehrereEingaenge) &&
               QTest::qWaitForWindowActive(t->fenster.get()) && QApplication::focusWidget() == el("txtBarcode");
    }

    // Types at whatever has the focus, as the scanner does, and ends with Enter.
    void scannen(const QString& eingabe, Qt::Key ende = Qt::Key_Return) {
        // A failure inside a helper returns only from the helper. The test is still marked failed,
        // but the caller's later checks run on.
        QCOMPARE(QApplication::focusWidget(), el("txtBarcode"));
        QTest::keyClicks(Fokus, eingabe);
        QTest::keyClick(Fokus, ende);
    }
    void scannen(const std::string& eingabe) { scannen(QString::fromStdString(eingabe)); }
    void taste(Qt::Key k) { QTest::keyClick(Fokus, k); }
    // The process id in the name keeps concurrent test runs from opening each other's pseudo
    // terminal. The device lives in the per-test temporary folder.
    std::filesystem::path seriellesGeraet() const {
        return std::filesystem::path(t->ordner.path().toStdString()) /
               ("ttyACM-checker-" + std::to_string(::getpid()));
    }

    // Lives for the whole test case, unlike Tuer, so every test's settings land in the same
    // throwaway folder.
    QTemporaryDir einstellungsOrdner_;

private slots:
    // Runs once, before the first test. The variable must be set before anything opens the
    // settings store, or writes would reach the real user configuration.
    void initTestCase() {
        // The settings store writes below XDG_CONFIG_HOME; keep it away from the user's.
        QVERIFY(einstellungsOrdner_.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(einstellungsOrdner_.path()));
    }
    // Runs after every test, passed or failed. Destroying the Tuer closes the window and deletes
    // the protocol folder.
    void cleanup() { t.reset(); }

    // Runs one scan sequence in which the counters carry over from step to step. After each scan
    // it checks the verdict text and colour, the extra line, the three counters, the last sound,
    // the emptied box and the focus.
    void scanfolgeZeigtUrteileZaehlerUndToene() {
        QVERIFY(oeffnen());
        // With block 1 not admitted here, SuedPlatz (seat 130, in block 1) must produce the
        // wrong-entrance verdict.
        t->app.kontrolle.BlockZugelassen[1] = false; // the south entrance is another door
        const std::string nord = karte(NordPlatz);
        const std::string sued = karte(SuedPlatz);

        struct Schritt {
            Qt::Key vorher; // mode key pressed before the scan, or 0
            std::string eingabe;
            const char* haupttext;
            QColor farbe;
            const char* zusatz;
            bool hervorgehoben;
            // Expected values of labBesucher, labUngültig and labMehrfach after this step, not the
            // change made by it.
            int besucher, ungueltig, mehrfach;
            std::int16_t signal;
        };
        // Traced: nord admitted (1,0,0). Nord again counts as repeated (1,0,1). Thirteen digits
        // counts as invalid (1,1,1). South gets the wrong entrance and changes no counter. F8 then
        // nord checks the card out (0,1,1). Nord again in exit mode: not scanned. F5 then nord
        // admits it again (1,1,1).
        const Schritt schritte[] = {
            {Qt::Key(0), nord, "Karte gültig", fChecker::Gruen, "", false, 1, 0, 0, SignalGueltig},
            {Qt::Key(0), nord, "Karte bereits gescannt!", fChecker::Dunkelrot, "", false, 1, 0, 1, SignalUngueltig},
            {Qt::Key(0), "1234567890123", "Zahl ist nicht 14stellig", fChecker::Dunkelrot, "", false, 1, 1, 1,
             SignalUngueltig},
            {Qt::Key(0), sued, "Falscher Eingang!", fChecker::Dunkelrot, "Parkett [Eingang Süd]", true, 1, 1, 1,
             SignalFalscherEingang},
            {Qt::Key_F8, nord, "Karte ausgetragen", fChecker::Gruen,
             "Die Karten wurde ausgetragen und kann erneut benutzt werden.", false, 0, 1, 1, SignalGueltig},
            {Qt::Key(0), nord, "Karte war nicht gescannt!", fChecker::Dunkelrot,
             "Achtung! Sie sind im Ausgang-Modus, d.h. die gescannten Karten werden ausgetragen und können erneut "
             "benutzt werden!",
             true, 0, 1, 1, SignalUngueltig},
            {Qt::Key_F5, nord, "Karte gültig", fChecker::Gruen, "", false, 1, 1, 1, SignalGueltig},
        };
        for (const Schritt& s : schritte) {
            // Failure label naming the step, since QVERIFY2 shows no values of its own.
            const QByteArray fall = QByteArray("after ") + s.haupttext;
            if (s.vorher)
                taste(s.vorher);
            scannen(s.eingabe);
            QCOMPARE(text("labScan"), QString::fromStdString(s.eingabe));
            // The scan label keeps 12 points in the normal layout. vollbildWaechstMitDemBildschirm
            // checks the same value after returning from full screen.
            QCOMPARE(el("labScan")->font().pointSize(), 12);
            QCOMPARE(text("labErgebnis"), QString::fromUtf8(s.haupttext));
            QVERIFY2(hinten("labErgebnis") == s.farbe, fall);
            // Compares the painted pixel as well as the palette, so a palette colour that is never
            // filled in fails here.
            QVERIFY2(gemalt("labErgebnis") == s.farbe, fall); // what reaches the screen
            QCOMPARE(el<QLabel>("labErgebnis")->palette().color(QPalette::WindowText), QColor(255, 255, 255));
            QCOMPARE(text("labErgebnisZusatz"), QString::fromUtf8(s.zusatz));
            QVERIFY2(el("labErgebnisZusatz")->autoFillBackground() == s.hervorgehoben, fall);
            if (s.hervorgehoben) {
                QCOMPARE(gemalt("labErgebnisZusatz"), fChecker::Dunkelrot);
                QCOMPARE(el("labErgebnisZusatz")->palette().color(QPalette::WindowText), QColor(255, 255, 255));
            } else {
                QCOMPARE(el("labErgebnisZusatz")->palette().color(QPalette::WindowText), QColor(0, 0, 0));
            }
            QCOMPARE(text("labBesucher"), QString::number(s.besucher));
            QCOMPARE(text("labUngültig"), QString::number(s.ungueltig));
            QCOMPARE(text("labMehrfach"), QString::number(s.mehrfach));
            // Only the last sound is compared. The size check after the loop shows there is
            // exactly one sound per step.
            QCOMPARE(t->ton.gespielt.back(), s.signal);
            QCOMPARE(el<QLineEdit>("txtBarcode")->text(), QString());
            QCOMPARE(QApplication::focusWidget(), el("txtBarcode"));
        }
        // Seven steps, seven sounds: the F5 and F8 mode keys play none.
        QCOMPARE(t->ton.gespielt.size(), std::size(schritte));

        // Admissions went into the open protocol file at once.
        const auto datei = protokoll();
        // Nord's mark is 1 after its re-admission in the last step. South's stays 0, because a
        // wrong-entrance verdict writes nothing.
        QCOMPARE(int(datei.at(platzOffset(NordPlatz))), 1);
        QCOMPARE(int(datei.at(platzOffset(SuedPlatz))), 0);
        // The 16-bit value at byte 37 equals the final visitor count of 1.
        QCOMPARE(Lesen<std::int16_t>(datei, 37), std::int16_t{1});
    }

    // The counter colours and the bold fonts are set when the window opens, before any scan could
    // change them.
    void zaehlerfarbenSindFest() {
        QVERIFY(oeffnen());
        QCOMPARE(el("labBesucher")->palette().color(QPalette::WindowText), fChecker::Dunkelgruen);
        QCOMPARE(el("labUngültig")->palette().color(QPalette::WindowText), fChecker::Dunkelrot);
        QCOMPARE(el("labMehrfach")->palette().color(QPalette::WindowText), fChecker::Dunkelrot);
        for (const char* fett : {"labBesucher", "labUngültig", "labMehrfach", "labErgebnis", "labScan", "txtBarcode"})
            QVERIFY2(el(fett)->font().bold(), fett);
        QVERIFY(el("labErgebnis")->font().pointSize() >= 12);
    }

    // labLog holds exactly nine lines, newest first. Only the newest line carries " (neu)", and
    // the oldest falls off at the bottom.
    void logHaeltNeunZeilenNeuesteOben() {
        QVERIFY(oeffnen());
        const QString zahl = QStringLiteral(" Zahl ist nicht 14stellig");
        scannen(QStringLiteral("1"));
        // One scan fills the first line, and the other eight are blank but still end in CRLF.
        QCOMPARE(text("labLog"), Log({"1" + zahl + " (neu)", "", "", "", "", "", "", "", ""}));

        // Scans "2" to "10" make ten in all, so "1" has been pushed out and "2" is the bottom
        // line.
        for (int i = 2; i <= 10; ++i)
            scannen(QString::number(i));
        QCOMPARE(text("labLog"), Log({"10" + zahl + " (neu)", "9" + zahl, "8" + zahl, "7" + zahl, "6" + zahl,
                                      "5" + zahl, "4" + zahl, "3" + zahl, "2" + zahl}));

        // Enter on an empty box evaluates the empty text: its line starts with a blank.
        scannen(QString());
        // zahl plus " (neu)" (6 characters) plus CRLF (2) is zahl.size() + 8 characters. The empty
        // scan contributes nothing ahead of the verdict's leading blank.
        QCOMPARE(text("labLog").left(zahl.size() + 8), zahl + " (neu)\r\n");
        // The empty scan is the eleventh, so "2" has now dropped out and "3" is last.
        QVERIFY(text("labLog").endsWith("3" + zahl + "\r\n"));
        // Scans "1" to "10" and the empty one are all invalid: 11.
        QCOMPARE(text("labUngültig"), QStringLiteral("11"));
    }

    // A rejection starts the 200 ms blink timer. The test steps the slot by hand instead of
    // waiting 20 × 200 ms. Even phases turn the background bright red and odd ones bright yellow,
    // so the twentieth tick (phase 19) ends on yellow and stops the timer.
    void abgelehnteKarteBlinktZwanzigPhasen() {
        QVERIFY(oeffnen());
        auto* timer = el<QTimer>("TimerBlinken");
        QVERIFY(!timer->isActive());
        scannen(QStringLiteral("123"));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 200);
        QCOMPARE(hinten("shpHintergrund"), fChecker::Hellgelb); // the first phase comes with the first tick

        for (int phase = 0; phase < 20; ++phase) {
            QVERIFY2(timer->isActive(), QByteArray::number(phase));
            t->fenster->TimerBlinken_Timer();
            const QColor erwartet = phase % 2 == 0 ? fChecker::Hellrot : fChecker::Hellgelb;
            QVERIFY2(hinten("shpHintergrund") == erwartet, QByteArray::number(phase));
        }
        QVERIFY(!timer->isActive());
        QCOMPARE(gemalt("shpHintergrund"), fChecker::Hellgelb);
    }

    // A second rejection during the blinking restarts the count, and an admission stops it at
    // once.
    void ablehnungWaehrendDesBlinkensBeginntNeuEinlassBeendetEs() {
        QVERIFY(oeffnen());
        auto* timer = el<QTimer>("TimerBlinken");
        scannen(QStringLiteral("123"));
        for (int i = 0; i < 5; ++i)
            t->fenster->TimerBlinken_Timer();
        // Five ticks are phases 0 to 4. Phase 4 is even, so the background is bright red.
        QCOMPARE(hinten("shpHintergrund"), fChecker::Hellrot);

        scannen(QStringLiteral("456"));
        for (int phase = 0; phase < 19; ++phase)
            t->fenster->TimerBlinken_Timer();
        // Had the old count gone on, 5 + 19 = 24 ticks would exceed 20 and the timer would have
        // stopped. Tick 19 of a fresh sequence is phase 18, which is even and red.
        QVERIFY(timer->isActive()); // a whole new sequence of 20, not the rest of the old one
        QCOMPARE(hinten("shpHintergrund"), fChecker::Hellrot);

        scannen(karte(NordPlatz));
        QVERIFY(!timer->isActive());
        QCOMPARE(hinten("shpHintergrund"), fChecker::Hellgelb);
        QCOMPARE(gemalt("shpHintergrund"), fChecker::Hellgelb);

        // After an admission cut it short, the next rejection again begins bright red.
        scannen(QStringLiteral("789"));
        t->fenster->TimerBlinken_Timer();
        // One tick after the new rejection is phase 0, red again, so the admission also reset the
        // phase counter.
        QCOMPARE(hinten("shpHintergrund"), fChecker::Hellrot);
    }

    // Each row gives the start mode (0 entry, 1 exit), either a command barcode or a key, and the
    // mode expected afterwards. Rows with the exit disabled expect mode 0 to stay.
    void moduswechsel_data() {
        QTest::addColumn<bool>("ausgangErlaubt");
        QTest::addColumn<int>("startModus");
        QTest::addColumn<QString>("barcode"); // empty: the key instead
        QTest::addColumn<int>("taste");
        QTest::addColumn<int>("modus");

        QTest::newRow("Ausgangs-Barcode") << true << 0 << "FGJDBBZ578" << 0 << 1;
        QTest::newRow("Ausgangs-Barcode, Ausgang gesperrt") << false << 0 << "FGJDBBZ578" << 0 << 0;
        QTest::newRow("F8") << true << 0 << "" << int(Qt::Key_F8) << 1;
        QTest::newRow("F8, Ausgang gesperrt") << false << 0 << "" << int(Qt::Key_F8) << 0;
        QTest::newRow("Eingangs-Barcode") << true << 1 << "MPOVRMX128" << 0 << 0;
        QTest::newRow("F5") << true << 1 << "" << int(Qt::Key_F5) << 0;
    }

    // First makes one invalid scan, so a scan label, a log line, one invalid count and one sound
    // exist. Then it switches mode by barcode or key and checks that none of these moved.
    void moduswechsel() {
        QFETCH(bool, ausgangErlaubt);
        QFETCH(int, startModus);
        QFETCH(QString, barcode);
        QFETCH(int, taste);
        QFETCH(int, modus);

        QVERIFY(oeffnen(ausgangErlaubt));
        QCOMPARE(optMode(1)->isEnabled(), ausgangErlaubt);
        scannen(QStringLiteral("42"));
        // Sets the model and the radio button together, so the start state is consistent without
        // pressing a mode key, which could itself be under test.
        t->app.kontrolle.Modus = static_cast<std::int16_t>(startModus);
        optMode(startModus)->setChecked(true);
        const QString log = text("labLog");

        if (barcode.isEmpty())
            this->taste(Qt::Key(taste));
        else
            scannen(barcode);

        QCOMPARE(int(t->app.kontrolle.Modus), modus);
        QVERIFY(optMode(modus)->isChecked());
        // A command is no scan: no verdict, log line or counter change.
        QCOMPARE(text("labScan"), QStringLiteral("42"));
        QCOMPARE(text("labLog"), log);
        QCOMPARE(text("labUngültig"), QStringLiteral("1"));
        // The single sound is the one from "42". The mode change added none.
        QCOMPARE(t->ton.gespielt.size(), std::size_t{1});
        QCOMPARE(el<QLineEdit>("txtBarcode")->text(), QString());
        QCOMPARE(QApplication::focusWidget(), el("txtBarcode"));
    }

    // Command barcodes must match exactly: the lower-case spelling is taken as a ticket number, is
    // rejected as invalid, and leaves the exit mode chosen by mouse in place.
    void befehlsBarcodeInAndererSchreibungIstEineKartennummer() {
        QVERIFY(oeffnen());
        QTest::mouseClick(optMode(1), Qt::LeftButton);
        scannen(QStringLiteral("mpovrmx128"));
        QCOMPARE(int(t->app.kontrolle.Modus), 1);
        QCOMPARE(text("labScan"), QStringLiteral("mpovrmx128"));
        QCOMPARE(text("labErgebnis"), QStringLiteral("Zahl ist nicht 14stellig"));
        QCOMPARE(text("labUngültig"), QStringLiteral("1"));
    }

    // Neither Ctrl+J nor Ctrl+Return evaluates the box: the number stays, no counter moves and no
    // sound plays. The keypad Enter then evaluates it like Return.
    void zeilenvorschubEntfaelltZiffernblockEnterWertetAus() {
        QVERIFY(oeffnen());
        const std::string nord = karte(NordPlatz);
        QTest::keyClicks(Fokus, QString::fromStdString(nord));
        QTest::keyClick(Fokus, Qt::Key_J, Qt::ControlModifier);
        QTest::keyClick(Fokus, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(el<QLineEdit>("txtBarcode")->text(), QString::fromStdString(nord));
        QCOMPARE(text("labBesucher"), QStringLiteral("0"));
        QVERIFY(t->ton.gespielt.empty());

        QTest::keyClick(Fokus, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(text("labErgebnis"), QStringLiteral("Karte gültig"));
        QCOMPARE(text("labBesucher"), QStringLiteral("1"));
    }

    // Clicks on the mode button, the volume slider, the log and the frame leave the focus on
    // txtBarcode, so the next scanner keystrokes still land in the box.
    void mausLaesstDenFokusBeimScanner() {
        QVERIFY(oeffnen());
        QTest::mouseClick(optMode(1), Qt::LeftButton);
        QCOMPARE(int(t->app.kontrolle.Modus), 1);
        QCOMPARE(QApplication::focusWidget(), el("txtBarcode"));

        auto* slider = el<QSlider>("Slider1");
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() / 2)); // the handle
        // Clicking the middle of the slider hits the handle at its start value 5 and does not move
        // it.
        QCOMPARE(slider->value(), 5);
        QCOMPARE(QApplication::focusWidget(), el("txtBarcode"));
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() - 3));
        QCOMPARE(QApplication::focusWidget(), el("txtBarcode"));
        QTest::mouseClick(el("labLog"), Qt::LeftButton);
        QTest::mouseClick(el("fraFenster"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), el("txtBarcode"));

        // Esc has no function; the scan after all that still lands.
        taste(Qt::Key_Escape);
        QVERIFY(t->fenster->isVisible());
        scannen(karte(NordPlatz));
        // The mouse click switched to exit mode, so a never-admitted card yields "Karte war nicht
        // gescannt!". The scan was still evaluated after the Escape.
        QCOMPARE(text("labErgebnis"), QStringLiteral("Karte war nicht gescannt!"));
    }

    // No and Cancel must both leave everything as it was. Yes is covered separately.
    void wiedereinlassFragtZuerst_data() {
        QTest::addColumn<int>("antwort");
        QTest::newRow("Nein") << int(Antwort::Nein);
        QTest::newRow("Abbrechen") << int(Antwort::Abbrechen);
    }

    // The answer is queued before the click, because the question is asked while the click is
    // being handled. Afterwards the counters, the log, the exit mode set by F8 and the protocol
    // bytes must be unchanged.
    void wiedereinlassFragtZuerst() {
        QFETCH(int, antwort);
        QVERIFY(oeffnen());
        scannen(karte(NordPlatz));
        taste(Qt::Key_F8);
        const auto vorher = protokoll();
        const QString log = text("labLog");

        t->bediener.antworten.push_back(Antwort(antwort));
        QTest::mouseClick(el("cmdNachPause"), Qt::LeftButton);

        QCOMPARE(t->bediener.meldungen.size(), std::size_t{1});
        const Meldung& frage = t->bediener.meldungen.front();
        QCOMPARE(frage.text, std::string("Wollen Sie wirklich alle Karten erneut einlassen?"));
        QCOMPARE(frage.titel, std::string("Billetmachine Gatewardensoft"));
        QVERIFY(frage.knoepfe == Knoepfe::JaNeinAbbrechen);
        QVERIFY(frage.symbol == Symbol::Kritisch);
        QVERIFY(frage.vorauswahl == Antwort::Nein); // a scan typed into the question answers No
        QCOMPARE(frage.hilfeKontext, 9200);

        QCOMPARE(text("labBesucher"), QStringLiteral("1"));
        QCOMPARE(text("labLog"), log);
        QCOMPARE(int(t->app.kontrolle.Modus), 1);
        // Compares the whole file byte by byte with the copy taken before the question.
        QVERIFY(protokoll() == vorher);
        QCOMPARE(QApplication::focusWidget(), el("txtBarcode"));
    }

    // Builds up state in every counter: two admissions, a repeated card, an invalid "12" and exit
    // mode. Then it confirms re-admission and checks that the screen, the mode and the protocol
    // file all start over.
    void wiedereinlassLaesstJedeKarteNochEinmalEin() {
        QVERIFY(oeffnen());
        const std::string nord = karte(NordPlatz);
        const std::string zweite = karte(NordPlatz + 1);
        scannen(nord);
        scannen(zweite);
        scannen(nord);
        scannen(QStringLiteral("12"));
        taste(Qt::Key_F8);
        t->uhr.zeit += 0.125; // three hours later

        t->bediener.antworten.push_back(Antwort::Ja);
        QTest::mouseClick(el("cmdNachPause"), Qt::LeftButton);

        for (const char* zaehler : {"labBesucher", "labUngültig", "labMehrfach"})
            QCOMPARE(text(zaehler), QStringLiteral("0"));
        QCOMPARE(text("labLog"), QString());
        QCOMPARE(text("labScan"), QString());
        QCOMPARE(text("labErgebnis"), QString());
        // The empty verdict label takes the window background rather than keeping a verdict
        // colour.
        QCOMPARE(hinten("labErgebnis"), hinten("shpHintergrund"));
        QCOMPARE(text("labErgebnisZusatz"), QString());
        QVERIFY(!el("labErgebnisZusatz")->autoFillBackground());
        QCOMPARE(int(t->app.kontrolle.Modus), 0);
        QVERIFY(optMode(0)->isChecked());
        QCOMPARE(QApplication::focusWidget(), el("txtBarcode"));

        // The protocol file is written anew: new start, zero counters, every seat free.
        const auto datei = protokoll();
        // The double at byte 21 is the start time. It matches the clock after the three-hour step,
        // so the file header was rewritten, not kept.
        QCOMPARE(Lesen<double>(datei, 21), t->uhr.zeit);
        // The three 16-bit counters at bytes 37, 39 and 41 are all zero.
        for (std::size_t zaehler : {37u, 39u, 41u})
            QCOMPARE(Lesen<std::int16_t>(datei, zaehler), std::int16_t{0});
        QCOMPARE(int(datei.at(platzOffset(NordPlatz))), 0);
        QCOMPARE(int(datei.at(platzOffset(NordPlatz + 1))), 0);
        // The file ends right after the byte at platzOffset(AnzahlPlaetze), so re-admission
        // rewrote it to its full length.
        QCOMPARE(datei.size(), platzOffset(t->app.veranstaltung.AnzahlPlaetze) + 1);

        // Every card gets in once more, and only once.
        scannen(nord);
        QCOMPARE(text("labErgebnis"), QStringLiteral("Karte gültig"));
        scannen(zweite);
        QCOMPARE(text("labErgebnis"), QStringLiteral("Karte gültig"));
        // After the reset a card still gets in only once: the second nord scan is refused again.
        scannen(nord);
        QCOMPARE(text("labErgebnis"), QStringLiteral("Karte bereits gescannt!"));
        QCOMPARE(text("labBesucher"), QStringLiteral("2"));
        QCOMPARE(int(protokoll().at(platzOffset(NordPlatz))), 1);
    }

    // A check shared with other doors: a seat held elsewhere is a second
    // scan here, the count across doors and the offline mark follow the
    // Verbund without a scan, and re-admission frees this door's seats.
    void gemeinsameKontrolleZeigtZahlUndOfflineMarke() {
        // Tests a shared check through a FakeVerbund that logs every call into `aufrufe` and
        // answers as scripted.
        QVERIFY(oeffnen());
        for (const char* name : {"labBesucherGesamt", "labVerbund"})
            QVERIFY2(!el(name)->isVisibleTo(t->fenster.get()), name); // alone: as always
        std::vector<std::string> aufrufe;
        FakeVerbund verbund(aufrufe);
        // The single scripted answer says another door already holds the seat.
        verbund.antworten = {Verbundantwort::Besetzt};
        t->fenster->setVerbund(&verbund);
        // Before the Verbund has reported a count, the total shows an en dash rather than a
        // number.
        QCOMPARE(text("labBesucherGesamt"), QStringLiteral("gesamt: –"));
        QCOMPARE(text("labVerbund"), QStringLiteral("Server: verbunden"));
        QVERIFY(el("labBesucherGesamt")->isVisible() && el("labVerbund")->isVisible());
        // The widest texts side by side do not run into each other, nor into the scanner's notice.
        const auto nebeneinander = [](const QWidget* links, const QString& linkerText, const QWidget* rechts,
                                      const QString& rechterText) {
            // The left text, starting at the left label's x, must end before the point where the
            // right-aligned right text would begin, and the right text must fit in its label.
            // Example: x 10 + advance 50 = 60 < right edge 300 − advance 120 = 180.
            return links->x() + links->fontMetrics().horizontalAdvance(linkerText) <
                       rechts->geometry().right() - rechts->fontMetrics().horizontalAdvance(rechterText) &&
                   rechts->fontMetrics().horizontalAdvance(rechterText) <= rechts->width();
        };
        // -32768 and 32767 are the widest values a 16-bit counter can show.
        QVERIFY(nebeneinander(el("labBesucher"), QStringLiteral("-32768"), el("labBesucherGesamt"),
                              QStringLiteral("gesamt: 32767")));
        QVERIFY(nebeneinander(el("labUhrzeit"), QStringLiteral(" 23:59:59"), el("labVerbund"),
                              QStringLiteral("Server: verbunden")));
        QVERIFY(!el("labVerbund")->geometry().intersects(el("labScanner")->geometry()));

        const std::string nord = karte(NordPlatz);
        scannen(nord);
        // A seat held elsewhere counts as a repeat here. The visitor count and this door's seat
        // mark stay 0.
        QCOMPARE(text("labErgebnis"), QStringLiteral("Karte bereits gescannt!"));
        QCOMPARE(text("labBesucher"), QStringLiteral("0"));
        QCOMPARE(text("labMehrfach"), QStringLiteral("1"));
        QCOMPARE(int(protokoll().at(platzOffset(NordPlatz))), 0);
        // First the claim for the seat (the 5) with the number, then the report of the scan with
        // its verdict and a 0.
        QCOMPARE(aufrufe, (std::vector<std::string>{"Anspruch 5 " + nord,
                                                    "Scan " + nord + " Karte bereits gescannt! 0"}));

        verbund.besucher = 57;
        verbund.offline = true;
        // No scan happens here: the window must pick up the count and the offline state by itself
        // within 2.5 s.
        QTRY_COMPARE_WITH_TIMEOUT(text("labBesucherGesamt"), QStringLiteral("gesamt: 57"), 2500);
        QCOMPARE(text("labVerbund"), QStringLiteral("Server: offline"));
        const QColor schrift = el("labVerbund")->palette().color(QPalette::WindowText);
        // Offline is shown in neither of the alarm reds and not in bold.
        QVERIFY(schrift != fChecker::Hellrot && schrift != fChecker::Dunkelrot); // calm, no alarm
        QVERIFY(!el<QLabel>("labVerbund")->font().bold());

        // What the Verbund has to tell comes once, as a message.
        const std::size_t vorher = t->bediener.meldungen.size();
        verbund.meldung = "Diese Station wird von der gemeinsamen Kontrolle abgewiesen.";
        // The size check shows the message arrived exactly once, even though the Verbund keeps
        // offering it during the wait.
        QTRY_COMPARE_WITH_TIMEOUT(t->bediener.meldungen.size(), vorher + 1, 2500);
        QCOMPARE(t->bediener.meldungen.back().text, std::string("Diese Station wird von der gemeinsamen Kontrolle "
                                                                "abgewiesen."));
        QCOMPARE(t->bediener.meldungen.back().titel, std::string("Gemeinsame Kontrolle"));

        aufrufe.clear();
        t->bediener.antworten.push_back(Antwort::Ja);
        QTest::mouseClick(el("cmdNachPause"), Qt::LeftButton);
        // With a Verbund attached, re-admission sends a single "Alle frei" call.
        QCOMPARE(aufrufe, std::vector<std::string>{"Alle frei"});

        // Detaching hides both labels. The next scan is judged locally, and `aufrufe` keeps only
        // the "Alle frei".
        t->fenster->setVerbund(nullptr);
        for (const char* name : {"labBesucherGesamt", "labVerbund"})
            QVERIFY2(!el(name)->isVisible(), name);
        scannen(nord);
        QCOMPARE(text("labErgebnis"), QStringLiteral("Karte gültig"));
        QVERIFY(aufrufe.size() == 1);
    }

    // Answering No to the end question keeps the check running as if nothing happened: no
    // connection calls, the protocol file still open, and scanning goes on.
    void beendenMitNeinGehtWeiter() {
        QVERIFY(oeffnen());
        scannen(karte(NordPlatz));
        t->bediener.antworten.push_back(Antwort::Nein);
        QTest::mouseClick(el("cmdEsc"), Qt::LeftButton);

        const Meldung& frage = t->bediener.meldungen.at(0);
        QCOMPARE(frage.text, std::string("Wollen Sie wirklich die Kartenkontolle beenden?\r\n\r\n"
                                         "Die gescannten Karten werden gespeichert, und die Kartenkontrolle kann "
                                         "später fortgesetzt werden."));
        QCOMPARE(frage.titel, std::string("Kartenkontrolle beenden"));
        QVERIFY(frage.knoepfe == Knoepfe::JaNeinAbbrechen);
        QVERIFY(frage.symbol == Symbol::Kritisch);
        QVERIFY(frage.vorauswahl == Antwort::Nein);
        QCOMPARE(frage.hilfeKontext, 9200);

        QVERIFY(t->fenster->isVisible());
        QVERIFY(t->anschluss.ablauf.empty());
        // A non-negative number means the protocol file is still open. After a confirmed end it is
        // -1.
        QVERIFY(t->app.kontrolle.ProtokollDateinummer >= 0);
        scannen(karte(NordPlatz + 1));
        QCOMPARE(text("labBesucher"), QStringLiteral("2"));
    }

    // A confirmed end closes the protocol file, puts this check at the top of the recent-checks
    // list, saves the list, and hands over to the main window.
    void beendenSchliesstDasProtokollUndTraegtEsInDieListeEin() {
        QVERIFY(oeffnen());
        // This entry sits in slot 0 before the end and must move down to slot 1.
        LetzteKontrolle frueher{"/daten/Frueher.gwd", 1, "Frühere Veranstaltung", "01.12.2026"};
        t->app.einstellungen.LetzteKontrollen[0] = frueher;
        scannen(karte(NordPlatz));
        const std::string pfad = t->app.kontrolle.ProtokollPfad;
        // Moves the clock on so that the end time written differs from the start time.
        t->uhr.zeit += 0.1;

        t->bediener.antworten.push_back(Antwort::Ja);
        QTest::mouseClick(el("cmdEsc"), Qt::LeftButton);

        // The protocol: end time written, closed, read-only.
        QCOMPARE(t->app.kontrolle.ProtokollDateinummer, -1);
        QVERIFY(!t->app.Fehlerflag);
        const auto datei = DateiLesen(pfad);
        // The double at byte 29 is the end time, and it equals the advanced clock.
        QCOMPARE(Lesen<double>(datei, 29), t->uhr.zeit);
        QCOMPARE(Lesen<std::int16_t>(datei, 37), std::int16_t{1});
        struct stat st {};
        QCOMPARE(::stat(pfad.c_str(), &st), 0);
        // 0222 masks the write bits of owner, group and others. None may remain set.
        QCOMPARE(st.st_mode & 0222, 0u);

        // The list: this check on top, the earlier one below; all forty values saved.
        const auto& liste = t->app.einstellungen.LetzteKontrollen;
        QCOMPARE(liste[0].File, t->app.veranstaltung.Dateipfad);
        QCOMPARE(liste[0].Performance, std::int16_t{0});
        QCOMPARE(liste[0].Description, t->app.veranstaltung.Name);
        QCOMPARE(liste[0].Date, KurzesDatum(t->uhr.zeit).toStdString());
        QCOMPARE(liste[1].File, frueher.File);
        const auto& werte = t->anschluss.gespeichert;
        // Forty values in groups of four per slot: werte[0] and [1] are slot 0's file and
        // performance, and werte[4] and [5] are slot 1's.
        QCOMPARE(werte.size(), std::size_t{40});
        QVERIFY(werte[0] == std::make_pair(std::string("regLastChecks_File0"), t->app.veranstaltung.Dateipfad));
        QVERIFY(werte[1] == std::make_pair(std::string("regLastChecks_Performance0"), std::string("0")));
        QCOMPARE(werte[4].second, frueher.File);
        QCOMPARE(werte[5].second, std::string("1"));

        // Then the menu, then the window gives way to the main window.
        QVERIFY(t->anschluss.ablauf == (std::vector<std::string>{"speichern", "menü", "hauptfenster"}));
        QVERIFY(!t->anschluss.fensterSichtbarBeimHauptfenster);
        QVERIFY(!t->fenster->isVisible());
    }

    // Uses the real main window and its connection instead of the recorder, so the list must reach
    // QSettings in the configuration folder set by initTestCase, and the main window must show up.
    void beendenSpeichertDieListeUndZeigtDasHauptfenster() {
        QVERIFY(oeffnen());
        cRegSettings reg;
        reg.setCompany(QStringLiteral("Billetmachine"));
        reg.setAppName(QStringLiteral("Gatewardensoft"));
        fMain hauptfenster(t->app, reg, QString());
        Hauptfensteranschluss anschluss(reg, hauptfenster);
        fChecker fenster(t->app, anschluss);
        // The second window takes over the check that oeffnen already prepared, in normal mode.
        fenster.KontrolleUebernehmen(false);
        QVERIFY(QTest::qWaitForWindowActive(&fenster));

        t->bediener.antworten.push_back(Antwort::Ja);
        QTest::mouseClick(fenster.findChild<QWidget*>(QStringLiteral("cmdEsc")), Qt::LeftButton);

        QSettings gespeichert(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Billetmachine"),
                              QStringLiteral("Gatewardensoft"));
        gespeichert.beginGroup(QStringLiteral("regSettings"));
        QCOMPARE(gespeichert.value(QStringLiteral("regLastChecks_File0")).toString(),
                 QString::fromStdString(t->app.veranstaltung.Dateipfad));
        QCOMPARE(gespeichert.value(QStringLiteral("regLastChecks_Performance0")).toString(), QStringLiteral("0"));
        QCOMPARE(gespeichert.value(QStringLiteral("regLastChecks_Description0")).toString(),
                 QString::fromStdString(t->app.veranstaltung.Name));
        QCOMPARE(gespeichert.value(QStringLiteral("regLastChecks_Date0")).toString(), KurzesDatum(t->uhr.zeit));
        // Only the entries that exist are written. Slot 9 stays empty.
        QCOMPARE(gespeichert.value(QStringLiteral("regLastChecks_File9")).toString(), QString());

        QVERIFY(!fenster.isVisible());
        QVERIFY(hauptfenster.isVisible());
        auto* berichte = hauptfenster.findChild<QMenu*>(QStringLiteral("m_protokolle"));
        QVERIFY(berichte && berichte->menuAction()->isVisible());
        // The reports menu is visible, and its first entry names performance 1.
        QVERIFY(berichte->actions().first()->text().endsWith(", Auff. 1"));
    }

    void schliessfeldWirktAlsBeenden() {
        QVERIFY(oeffnen());
        // A spontaneous close event is one the window system sent, as when the close button of the
        // frame is clicked. That is the kind the window answers with the end question.
        auto schliessenDurchBediener = [this] {
            QCloseEvent ereignis;
            QSpontaneKeyEvent::setSpontaneous(&ereignis); // as from the window frame
            QApplication::instance()->notify(t->fenster.get(), &ereignis);
        };
        // Replaces the queue, so exactly one answer is ready for each close.
        t->bediener.antworten = {Antwort::Nein};
        schliessenDurchBediener();
        QCOMPARE(t->bediener.meldungen.size(), std::size_t{1});
        QCOMPARE(t->bediener.meldungen[0].titel, std::string("Kartenkontrolle beenden"));
        QVERIFY(t->fenster->isVisible());
        QCOMPARE(QApplication::focusWidget(), el("txtBarcode"));

        t->bediener.antworten = {Antwort::Ja};
        schliessenDurchBediener();
        QVERIFY(!t->fenster->isVisible());
        QCOMPARE(t->anschluss.ablauf.back(), std::string("hauptfenster"));
        QCOMPARE(t->app.kontrolle.ProtokollDateinummer, -1);
    }

    // A close() from code is not spontaneous. It passes without a question and hides the window.
    void programmendeWirdNichtAbgefangen() {
        QVERIFY(oeffnen());
        QVERIFY(t->fenster->close());
        QVERIFY(t->bediener.meldungen.empty());
        QVERIFY(!t->fenster->isVisible());
    }

    void uebergabeFuelltDasFenster_data() {
        QTest::addColumn<bool>("mehrereEingaenge");
        QTest::newRow("ein Eingang") << false;
        QTest::newRow("mehrere Eingänge") << true;
    }

    // Checks everything the handover shows, with one entrance and with several. With only one
    // entrance, the button to change the entrance is disabled.
    void uebergabeFuelltDasFenster() {
        QFETCH(bool, mehrereEingaenge);
        QVERIFY(oeffnen(true, true, mehrereEingaenge));
        const Veranstaltung& v = t->app.veranstaltung;
        const QString auffuehrung = QString::fromStdString(v.AuffuehrungText1[0] + ", " + v.AuffuehrungText2[0]);
        QCOMPARE(t->fenster->windowTitle(),
                 "Billetmachine Gatewardensoft (" + QString::fromStdString(v.Name) + ", " + auffuehrung + ")");
        // The demo event's name is longer than the frame: shortened with "…",
        // whole in the tooltip; its ampersand is shown as such.
        QString titel = "Veranstaltung: " + QString::fromStdString(v.Name);
        auto* rahmen = el<QGroupBox>("fraVeranstaltung");
        QVERIFY(rahmen->title().endsWith(QChar(0x2026)));
        // The group box doubles '&' so it shows literally instead of marking a shortcut. The title
        // minus its ellipsis must therefore be a prefix of the doubled name.
        QVERIFY(titel.replace(u'&', QStringLiteral("&&")).startsWith(rahmen->title().chopped(1)));
        // The tooltip is built from the plain name, without doubled ampersands.
        QCOMPARE(rahmen->toolTip(), TooltipText("Veranstaltung: " + QString::fromStdString(v.Name)));
        QCOMPARE(text("labAufführung"), auffuehrung);
        QCOMPARE(text("labSitzplätze"), QStringLiteral("466"));
        QCOMPARE(text("labScan"), QStringLiteral("Sie können nun die Eintrittskarten scannen."));
        // Shown whole, not cut off at both ends of the centred label.
        auto* labScan = el<QLabel>("labScan");
        // The opening message must fit inside the label's contents, otherwise centring would cut
        // it at both ends.
        QVERIFY(QFontMetrics(labScan->font()).horizontalAdvance(labScan->text()) <= labScan->contentsRect().width());
        QVERIFY(labScan->font().bold());
        QCOMPARE(text("labErgebnis"), QString());
        QCOMPARE(hinten("labErgebnis"), hinten("shpHintergrund"));
        QVERIFY(!el("labErgebnisZusatz")->autoFillBackground());
        QCOMPARE(el("cmdZugangÄndern")->isEnabled(), mehrereEingaenge);
        QCOMPARE(el<QSlider>("Slider1")->value(), 5);
        QVERIFY(t->mixer.pegel.empty()); // placing the slider at the start level changes nothing
        QVERIFY(t->ton.gespielt.empty());
        QCOMPARE(text("labDatum"), " " + KurzesDatum(t->uhr.zeit));
        QCOMPARE(text("labUhrzeit"), " " + KurzeUhrzeit(t->uhr.zeit));
        // Opening the window calls the caps-lock helper once. Every date tick calls it again.
        QCOMPARE(t->feststelltaste.aufrufe, 1);
        QCOMPARE(optMode(0)->text(), QStringLiteral("Besucher betritt Raum\r\n(F5)"));
        QCOMPARE(optMode(1)->text(), QStringLiteral("Besucher verlässt Raum\r\n(F8)"));
        // The date timer fires every 5000 ms and runs from the moment the window opens.
        QCOMPARE(el<QTimer>("TimerDatum")->interval(), 5000);
        QVERIFY(el<QTimer>("TimerDatum")->isActive());
    }

    // Opens without oeffnen, so the saved counters and volume can be set between preparing the
    // check and handing it to the window.
    void fortgesetzteKontrolleZeigtGespeicherteZaehler() {
        t = std::make_unique<Tuer>();
        t->fenster = std::make_unique<fChecker>(t->app, t->anschluss);
        QVERIFY(KontrolleVorbereiten(t->app, t->ordner.path().toStdString(), DemoVeranstaltung(t->uhr.zeit)));
        t->app.kontrolle.AnzahlGueltig = 17;
        t->app.kontrolle.AnzahlUngueltig = 3;
        t->app.kontrolle.AnzahlMehrfach = 2;
        // Level 65535 puts the slider at 0: the mapping is inverted, and
        // lautstaerkereglerSetztPegelUndSpieltProbe shows slider 10 giving level 0. Restoring a
        // saved level sets no mixer level.
        t->app.kontrolle.Lautstaerke = 65535;
        t->fenster->KontrolleUebernehmen(false);
        QCOMPARE(text("labBesucher"), QStringLiteral("17"));
        QCOMPARE(text("labUngültig"), QStringLiteral("3"));
        QCOMPARE(text("labMehrfach"), QStringLiteral("2"));
        QCOMPARE(el<QSlider>("Slider1")->value(), 0);
        QVERIFY(t->mixer.pegel.empty());
    }

    // Calls the timer slot directly after moving the clock 1.5 days on. The labels follow the
    // clock, and the caps-lock helper runs a second time.
    void uhrzeitTimerZeigtDatumZeitUndSchaltetFeststelltasteAus() {
        QVERIFY(oeffnen());
        t->uhr.zeit += 1.5;
        t->fenster->hide(); // the clock keeps going while the window is hidden
        t->fenster->TimerDatum_Timer();
        QCOMPARE(text("labDatum"), " " + KurzesDatum(t->uhr.zeit));
        QCOMPARE(text("labUhrzeit"), " " + KurzeUhrzeit(t->uhr.zeit));
        QCOMPARE(t->feststelltaste.aufrufe, 2);
        QVERIFY(el<QTimer>("TimerDatum")->isActive());
    }

    // Moving the slider sets the mixer level and plays a sample sound: slider 0 gives 65535 and
    // slider 10 gives 0. Each change plays one sample, two in all here.
    void lautstaerkereglerSetztPegelUndSpieltProbe() {
        QVERIFY(oeffnen());
        auto* slider = el<QSlider>("Slider1");
        slider->setValue(0);
        QCOMPARE(t->app.kontrolle.Lautstaerke, 65535);
        QCOMPARE(t->mixer.pegel, std::vector<std::int32_t>{65535});
        QCOMPARE(t->ton.gespielt, std::vector<std::int16_t>{SignalUngueltig});
        slider->setValue(10);
        QCOMPARE(t->mixer.pegel.back(), 0);
        QCOMPARE(t->ton.gespielt.size(), std::size_t{2});
        QCOMPARE(QApplication::focusWidget(), el("txtBarcode"));
    }

    // F1 and the help button each open help with context 9200, with the window as owner. The
    // entrance button passes the window to the access choice. Afterwards the focus is back in the
    // box.
    void hilfeUndBlockwahlGebenDenFokusZurueck() {
        QVERIFY(oeffnen());
        AufzeichnendeZugangswahl wahl;
        t->fenster->setZugangswahl(&wahl);
        taste(Qt::Key_F1);
        QTest::mouseClick(el("cmdHilfe"), Qt::LeftButton);
        QCOMPARE(t->hilfe.aufrufe.size(), std::size_t{2});
        for (const auto& aufruf : t->hilfe.aufrufe) {
            QCOMPARE(aufruf.besitzer, t->fenster.get());
            QCOMPARE(aufruf.kontext, std::int16_t{9200});
        }
        QTest::mouseClick(el("cmdZugangÄndern"), Qt::LeftButton);
        QCOMPARE(wahl.besitzer, std::vector<QWidget*>{t->fenster.get()});
        QCOMPARE(QApplication::focusWidget(), el("txtBarcode"));
    }

    // A resize to 900 × 620 must snap back to the fixed frame size. The frame then sits centred:
    // for example, a 1920-wide screen and an 800-wide frame give x = 560.
    void normalesFensterPasstZumRahmenUndIstZentriert() {
        QVERIFY(oeffnen());
        t->fenster->resize(900, 620);
        QTRY_COMPARE(t->fenster->size(), QSize(fChecker::RahmenBreite, fChecker::RahmenHoehe));
        QCOMPARE(el("fraFenster")->pos(), QPoint(0, 0));
        QCOMPARE(el("fraFenster")->size(), QSize(fChecker::RahmenBreite, fChecker::RahmenHoehe));
        const QRect schirm = t->fenster->screen()->geometry();
        const QRect aussen = t->fenster->frameGeometry();
        QCOMPARE(aussen.x(), schirm.x() + (schirm.width() - aussen.width()) / 2);
        QCOMPARE(aussen.y(), schirm.y() + (schirm.height() - aussen.height()) / 2);
    }

    // When maximized, the frame keeps its size and sits centred in the larger window. Back in
    // normal mode, it returns to the top left.
    void maximiertesFensterZentriertDenRahmen() {
        QVERIFY(oeffnen());
        t->fenster->showMaximized();
        QTRY_VERIFY(t->fenster->width() > fChecker::RahmenBreite);
        QWidget* rahmen = el("fraFenster");
        QTRY_COMPARE(rahmen->pos(), QPoint((t->fenster->width() - fChecker::RahmenBreite) / 2,
                                            (t->fenster->height() - fChecker::RahmenHoehe) / 2));
        QCOMPARE(rahmen->size(), QSize(fChecker::RahmenBreite, fChecker::RahmenHoehe));

        t->fenster->showNormal();
        QTRY_COMPARE(t->fenster->size(), QSize(fChecker::RahmenBreite, fChecker::RahmenHoehe));
        QCOMPARE(rahmen->pos(), QPoint(0, 0));
    }

    // Scanned text that looks like markup must show as typed in every label, and the log must keep
    // its nine separate lines.
    void markupVomScannerBleibtText() {
        QVERIFY(oeffnen());
        // Labels left to guess would load the picture (here: endless bytes)
        // and draw the font red, with the log run into one line.
        const QString bild = QStringLiteral("<img src=\"/dev/zero\">");
        const QString rot = QStringLiteral("<font color=#ff0000>x</font>");
        for (const QString& eingabe : {bild, rot}) {
            scannen(eingabe);
            QCOMPARE(text("labScan"), eingabe);
        }
        for (QLabel* label : t->fenster->findChildren<QLabel*>())
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
        const QString log = text("labLog");
        QVERIFY(log.startsWith(rot + QStringLiteral(" Zahl ist nicht 14stellig (neu)\r\n") + bild));
        // Nine CRLFs means nine separate lines. Had the markup been rendered, the log would have
        // run into one line.
        QCOMPARE(log.count(QStringLiteral("\r\n")), 9);
        // Shown literally, the text is wider than the 14 digits of a ticket.
        QVERIFY(el<QLabel>("labScan")->sizeHint().width() > QFontMetrics(el("labScan")->font()).horizontalAdvance(QStringLiteral("x")) * 10);
    }

    // Markup in the event's own name, performance text and block names must also show literally:
    // in the title, the performance label, the verdict extra line and, escaped, in the tooltip.
    void markupInDerVeranstaltungBleibtText() {
        t = std::make_unique<Tuer>();
        Veranstaltung v = DemoVeranstaltung(t->uhr.zeit);
        v.Name = "<b>Gala</b> & <img src=\"/dev/zero\">";
        v.AuffuehrungText1[0] = "<i>Abend</i>";
        v.BlockName[1] = "<font color=red>Loge</font>";
        t->fenster = std::make_unique<fChecker>(t->app, t->anschluss);
        QVERIFY(CheckerOeffnen(*t->fenster, t->app, t->ordner.path().toStdString(), v));
        t->app.kontrolle.BlockZugelassen[1] = false;

        QVERIFY(t->fenster->windowTitle().startsWith(
            QStringLiteral("Billetmachine Gatewardensoft (<b>Gala</b> & <img src=\"/dev/zero\">, <i>Abend</i>, ")));
        QVERIFY(text("labAufführung").startsWith(QStringLiteral("<i>Abend</i>, ")));
        const QString titel = QStringLiteral("Veranstaltung: <b>Gala</b> & <img src=\"/dev/zero\">");
        auto* rahmen = el<QGroupBox>("fraVeranstaltung");
        // The title has one extra '&' and one ellipsis, so its size − 2 is the number of
        // characters of the original title shown. Example: "Veranstaltung: <b>Gala</b> && <i…"
        // shows size − 2 original characters.
        QCOMPARE(QString(rahmen->title()).replace(QStringLiteral("&&"), QStringLiteral("&")).remove(QChar(0x2026)),
                 titel.left(rahmen->title().size() - 2));
        QVERIFY(rahmen->toolTip().contains(QStringLiteral("&lt;b&gt;Gala&lt;/b&gt; &amp; &lt;img")));

        // scannen checks the focus first, so the window has to be active before the scan.
        QVERIFY(QTest::qWaitForWindowActive(t->fenster.get()));
        scannen(KarteFuer(t->app.veranstaltung, 0, SuedPlatz));
        QCOMPARE(text("labErgebnisZusatz"), QStringLiteral("<font color=red>Loge</font> [Eingang Süd]"));
        QCOMPARE(el<QLabel>("labErgebnisZusatz")->textFormat(), Qt::PlainText);
    }

    // A name of 60 'W's plus " am Ende" is wider than the frame. The title is cut with an ellipsis
    // and fits, while the tooltip holds the whole name.
    void langerNameWirdGekuerztUndStehtGanzImTooltip() {
        t = std::make_unique<Tuer>();
        Veranstaltung v = DemoVeranstaltung(t->uhr.zeit);
        v.Name = std::string(60, 'W') + " am Ende";
        t->fenster = std::make_unique<fChecker>(t->app, t->anschluss);
        QVERIFY(CheckerOeffnen(*t->fenster, t->app, t->ordner.path().toStdString(), v));
        auto* rahmen = el<QGroupBox>("fraVeranstaltung");
        QVERIFY(rahmen->title().endsWith(QChar(0x2026)));
        QVERIFY(rahmen->fontMetrics().horizontalAdvance(rahmen->title()) < rahmen->width());
        QVERIFY(rahmen->toolTip().contains(QString::fromStdString(v.Name)));
    }

    void eingefuegteZeilenvorschuebeEntfallen() {
        QVERIFY(oeffnen());
        std::string nord = karte(NordPlatz);
        // Puts a line feed after the seventh digit and another at the end. After pasting, the box
        // holds the plain number.
        nord.insert(7, "\n");
        QApplication::clipboard()->setText(QString::fromStdString(nord + "\n"));
        QTest::keyClick(Fokus, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(el<QLineEdit>("txtBarcode")->text(), QString::fromStdString(karte(NordPlatz)));
        taste(Qt::Key_Return);
        QCOMPARE(text("labScan"), QString::fromStdString(karte(NordPlatz)));
        QCOMPARE(text("labErgebnis"), QStringLiteral("Karte gültig"));

        // Set without a paste too, the box is read without them.
        el<QLineEdit>("txtBarcode")->setText(QStringLiteral("1234\n5678"));
        taste(Qt::Key_Return);
        QCOMPARE(text("labScan"), QStringLiteral("12345678"));
    }

    // Feeds the serial scanner through a pseudo terminal. A serial scan is evaluated like Enter in
    // the box, but the keyboard input in the box is left as it was.
    void seriellerScanGehtDenWegDerEingabetaste() {
        QVERIFY(oeffnen());
        Pseudoterminal geraet(seriellesGeraet());
        t->scanner.setGeraet(QString::fromStdString(geraet.pfad().string()));
        QVERIFY(t->scanner.Verbunden());
        const std::string nord = karte(NordPlatz);

        // The keyboard input "12" must survive the serial scan untouched.
        QTest::keyClicks(Fokus, QStringLiteral("12")); // begun at the keyboard, and left there
        QVERIFY(geraet.schreiben(nord + "\r\n"));
        QTRY_COMPARE(text("labErgebnis"), QStringLiteral("Karte gültig"));
        QCOMPARE(text("labScan"), QString::fromStdString(nord));
        QCOMPARE(text("labBesucher"), QStringLiteral("1"));
        QCOMPARE(text("labLog").section(QStringLiteral("\r\n"), 0, 0),
                 QString::fromStdString(nord) + QStringLiteral(" Karte gültig (neu)"));
        QCOMPARE(t->ton.gespielt, std::vector<std::int16_t>{SignalGueltig});
        QCOMPARE(int(protokoll().at(platzOffset(NordPlatz))), 1);
        QCOMPARE(el<QLineEdit>("txtBarcode")->text(), QStringLiteral("12"));
        QCOMPARE(QApplication::focusWidget(), el("txtBarcode"));

        // Command barcodes switch the mode as from the keyboard.
        QVERIFY(geraet.schreiben("FGJDBBZ578\r"));
        QTRY_VERIFY(optMode(1)->isChecked());
        QCOMPARE(t->app.kontrolle.Modus, std::int16_t{1});
        QCOMPARE(t->ton.gespielt.size(), std::size_t{1});

        // While a question is open, or the window is hidden, a scan goes nowhere.
        {
            QDialog frage(t->fenster.get());
            frage.setModal(true);
            frage.show();
            QVERIFY(geraet.schreiben(nord + "\r"));
            QTest::qWait(300);
        }
        t->fenster->hide();
        QVERIFY(geraet.schreiben(nord + "\r"));
        QTest::qWait(300);
        QCOMPARE(t->ton.gespielt.size(), std::size_t{1});
        QCOMPARE(text("labBesucher"), QStringLiteral("1"));
    }

    // Unplugging the scanner shows a notice in labScanner instead of a message box. The keyboard
    // keeps working, and after the device is plugged back in, the notice clears within five
    // reconnect intervals.
    void abgezogenerScannerZeigtEinenRuhigenHinweisUndDieTastaturGehtWeiter() {
        QVERIFY(oeffnen());
        Pseudoterminal geraet(seriellesGeraet());
        t->scanner.setGeraet(QString::fromStdString(geraet.pfad().string()));
        QCOMPARE(text("labScanner"), QString());
        const std::string nord = karte(NordPlatz);

        geraet.abziehen();
        QTRY_VERIFY(!text("labScanner").isEmpty());
        QCOMPARE(text("labScanner"), ScannerHinweis(&t->scanner));
        QVERIFY(t->bediener.meldungen.empty()); // no box to click away at the door
        scannen(nord);
        QCOMPARE(text("labErgebnis"), QStringLiteral("Karte gültig"));

        QVERIFY(geraet.einstecken());
        QTRY_COMPARE_WITH_TIMEOUT(text("labScanner"), QString(),
                                  5 * SeriellerScanner::WiederverbindenIntervall);
        QVERIFY(geraet.schreiben(nord + "\r"));
        // The serial scan after reconnecting is evaluated: nord, already admitted by keyboard,
        // counts as a repeat.
        QTRY_COMPARE(text("labErgebnis"), QStringLiteral("Karte bereits gescannt!"));
        QCOMPARE(QApplication::focusWidget(), el("txtBarcode"));
    }

    // F11 fills the screen, and the controls grow with it: the scan, the
    // counters and the count across doors at least as the screen would let
    // the whole frame grow, the verdict most, its capitals a twelfth of the
    // height of a 1920 x 1080 screen. Every control has its own place there.
    // F11 again brings the normal layout back as it was; each choice is stored.
    // (Run once more on a 1920 x 1080 screen, see CMakeLists.txt.)
    void vollbildWaechstMitDemBildschirm() {
        QVERIFY(oeffnen());
        std::vector<std::string> aufrufe;
        FakeVerbund verbund(aufrufe);
        verbund.besucher = 4321;
        t->fenster->setVerbund(&verbund);
        t->app.kontrolle.BlockZugelassen[1] = false; // the south stalls use another door
        scannen(karte(NordPlatz));
        const char* const wachsend[] = {"labScan", "labBesucher", "labUngültig", "labMehrfach", "labBesucherGesamt"};
        std::map<QString, std::pair<QRect, QFont>> normal;
        for (QWidget* w : el("fraFenster")->findChildren<QWidget*>())
            normal[w->objectName() + w->property("index").toString()] = {w->geometry(), w->font()};
        // QFontInfo gives the pixel size actually used, which works whether a font was set in
        // points or pixels.
        const auto pixel = [](const QWidget* w) { return QFontInfo(w->font()).pixelSize(); };
        std::map<std::string, int> normalePixel;
        for (const char* name : wachsend)
            normalePixel[name] = pixel(el(name));

        taste(Qt::Key_F11);
        QTRY_VERIFY(t->fenster->isFullScreen());
        const QRect schirm = t->fenster->screen()->geometry();
        QTRY_COMPARE(t->fenster->geometry(), schirm);
        QCOMPARE(el("fraFenster")->geometry(), t->fenster->rect());
        QCOMPARE(t->anschluss.ablauf.back(), std::string("vollbild"));
        QVERIFY(t->app.einstellungen.CheckerVollbild);
        QCOMPARE(QApplication::focusWidget(), el("txtBarcode"));
        // In full screen every control in the frame must be placed by Vollbild, lie inside its
        // parent, and overlap none of its siblings.
        for (QWidget* w : el("fraFenster")->findChildren<QWidget*>()) {
            const QByteArray name = w->objectName().toUtf8();
            QVERIFY2(Vollbild::Geplant(*w), name);
            QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), name);
            for (const QWidget* nachbar : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                QVERIFY2(nachbar == w || !nachbar->geometry().intersects(w->geometry()),
                         name + " / " + nachbar->objectName().toUtf8());
        }

        // The frame's own growth factor. For example, a 1920 × 1080 screen and an 800 × 600 frame
        // give min(2.4, 1.8) = 1.8.
        const double faktor = std::min(double(schirm.width()) / fChecker::RahmenBreite,
                                       double(schirm.height()) / fChecker::RahmenHoehe);
        const QFontMetrics normaleUrteilsschrift(normal.at(QStringLiteral("labErgebnis")).second);
        // Admitted, already in, another door's, and the longest verdict (in the exit mode).
        const std::pair<Qt::Key, std::string> scans[] = {{Qt::Key(0), karte(NordPlatz + 1)},
                                                         {Qt::Key(0), karte(NordPlatz + 1)},
                                                         {Qt::Key(0), karte(SuedPlatz)},
                                                         {Qt::Key_F8, karte(NordPlatz + 3)}};
        for (const auto& [vorher, eingabe] : scans) {
            if (vorher)
                taste(vorher);
            scannen(eingabe);
            const auto* urteil = el<QLabel>("labErgebnis");
            const QFontMetrics buchstaben(urteil->font());
            const QByteArray fall = urteil->text().toUtf8();
            QVERIFY2(buchstaben.capHeight() >= normaleUrteilsschrift.capHeight() * faktor, fall);
            if (schirm.size() == QSize(1920, 1080))
                QVERIFY2(buchstaben.capHeight() >= schirm.height() / 12, fall);
            for (const QLabel* l : {urteil, static_cast<const QLabel*>(el<QLabel>("labErgebnisZusatz"))}) {
                const QRect platz = l->contentsRect();
                // Both verdict lines, wrapped and centred, must fit entirely within their labels'
                // contents.
                QVERIFY2(platz.contains(QFontMetrics(l->font()).boundingRect(
                             platz, Qt::AlignCenter | Qt::TextWordWrap, l->text())),
                         fall);
            }
            for (const char* name : wachsend)
                QVERIFY2(pixel(el(name)) >= normalePixel[name] * faktor, name);
            QCOMPARE(text("labScan"), QString::fromStdString(eingabe));
        }
        QCOMPARE(text("labErgebnis"), QStringLiteral("Karte war nicht gescannt!"));
        for (const char* name : {"labBesucher", "labUngültig", "labMehrfach"})
            QVERIFY2(el(name)->fontMetrics().horizontalAdvance(QStringLiteral("12345")) <= el(name)->width(), name);
        QVERIFY(el("labBesucherGesamt")->fontMetrics().horizontalAdvance(text("labBesucherGesamt")) <=
                el("labBesucherGesamt")->width());

        taste(Qt::Key_F11);
        QTRY_VERIFY(!t->fenster->isFullScreen());
        QTRY_COMPARE(t->fenster->size(), QSize(fChecker::RahmenBreite, fChecker::RahmenHoehe));
        QCOMPARE(t->anschluss.ablauf.back(), std::string("normal"));
        QVERIFY(!t->app.einstellungen.CheckerVollbild);
        // F5 undoes the F8 of the loop, so the closing scan gives a normal verdict before the
        // layout is compared with the snapshot.
        taste(Qt::Key_F5);
        scannen(karte(NordPlatz + 2));
        for (QWidget* w : el("fraFenster")->findChildren<QWidget*>()) {
            const auto& [ort, schrift] = normal.at(w->objectName() + w->property("index").toString());
            // Every control gets back exactly the position, size and pixel size it had before full
            // screen.
            QCOMPARE(w->geometry(), ort);
            QCOMPARE(QFontInfo(w->font()).pixelSize(), QFontInfo(schrift).pixelSize());
        }
        QCOMPARE(el("labScan")->font().pointSize(), 12);
    }

    // In full screen the check is left through "Beenden" and its question
    // only: the close keys ask it, Escape does nothing. The next check
    // starts in full screen again, as the settings say.
    void vollbildNurUeberBeenden() {
        // Tests that in full screen the check can only be left by confirming the end question.
        QVERIFY(oeffnen());
        taste(Qt::Key_F11);
        QTRY_VERIFY(t->fenster->isFullScreen());
        taste(Qt::Key_Escape);
        QVERIFY(t->bediener.meldungen.empty());
        const std::pair<Qt::Key, Qt::KeyboardModifiers> schliesstasten[] = {
            {Qt::Key_F4, Qt::AltModifier}, {Qt::Key_W, Qt::ControlModifier},
            {Qt::Key_F4, Qt::ControlModifier}, {Qt::Key_Q, Qt::ControlModifier}};
        for (const auto& [taste, mit] : schliesstasten) {
            QTest::keyClick(Fokus, taste, mit); // answered with the preselected No
            QCOMPARE(t->bediener.meldungen.back().titel, std::string("Kartenkontrolle beenden"));
            QVERIFY(t->fenster->isFullScreen());
        }
        QCOMPARE(t->bediener.meldungen.size(), std::size(schliesstasten));
        QCOMPARE(QApplication::focusWidget(), el("txtBarcode"));

        // Replaces the queue, so this close is answered Yes.
        t->bediener.antworten = {Antwort::Ja};
        QTest::keyClick(Fokus, Qt::Key_F4, Qt::AltModifier);
        QVERIFY(t->fenster->isHidden());
        QCOMPARE(t->anschluss.ablauf.back(), std::string("hauptfenster"));

        ProtokollDateiSchliessen(t->app.kontrolle);
        // Prepares a fresh check in the same folder. Passing true to the handover must bring the
        // window up in full screen again.
        QVERIFY(KontrolleVorbereiten(t->app, t->ordner.path().toStdString(), DemoVeranstaltung(t->uhr.zeit)));
        t->fenster->KontrolleUebernehmen(true);
        QTRY_VERIFY(t->fenster->isFullScreen());
        QCOMPARE(el("fraFenster")->geometry(), t->fenster->rect());
    }

    // Minimum and maximum size both pin the normal window to the frame size. Maximizing lifts that
    // limit, and showNormal must set it again.
    void normalesFensterLaesstSichNichtAufziehen() {
        QVERIFY(oeffnen());
        const QSize rahmen(fChecker::RahmenBreite, fChecker::RahmenHoehe);
        QCOMPARE(t->fenster->minimumSize(), rahmen);
        QCOMPARE(t->fenster->maximumSize(), rahmen);
        t->fenster->showMaximized();
        QTRY_VERIFY(t->fenster->width() > fChecker::RahmenBreite);
        t->fenster->showNormal();
        QTRY_COMPARE(t->fenster->maximumSize(), rahmen);
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(CheckerTest)
#include "fCheckerTest.moc"
