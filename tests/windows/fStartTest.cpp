// The setup wizard driven page by page as an operator would: the file dialog
// and removable media scripted, questions answered through the scripted
// operator, event files and protocols real ones in a temporary folder.

#include "AufzeichnendeDienste.h"
#include "FakeBediener.h"
#include "GeskripteteDateiauswahl.h"
#include "Pseudoterminal.h"

#include "app/Anwendung.h"
#include "app/Datumstext.h"
#include "app/RegSettings.h"
#include "app/SeriellerScanner.h"
#include "app/SysfsWechselmedien.h"
#include "core/Hersteller.h"
#include "protocol/Protokoll.h"
#include "tools/Demoveranstaltung.h"
#include "tools/Veranstaltungsdatei.h"
#include "windows/Dateiauswahl.h"
#include "windows/Startanschluss.h"
#include "windows/fStart.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace gw;
using namespace gw::test;

namespace {

// Every page the wizard has, in this order. seiten() walks this list, so both sides of a
// comparison list visible pages in this order, for example fraVeranstaltung before fraTerminals.
const QStringList AlleSeiten{QStringLiteral("fraDateiLaden"),          QStringLiteral("fraVeranstaltung"),
                             QStringLiteral("fraTerminals"),           QStringLiteral("fraAufführung"),
                             QStringLiteral("fraKontrolleFortsetzen"), QStringLiteral("fraZugang"),
                             QStringLiteral("fraScanner"),             QStringLiteral("fraSound")};

// Records each hand-over as one string in order, so tests can compare the whole sequence of where
// the wizard led.
struct Aufzeichnung : Startanschluss {
    std::vector<std::string> ablauf;
    void HauptfensterZeigen() override { ablauf.push_back("hauptfenster"); }
    // The flag for several entrances chooses between the two strings, so the single-entrance path
    // records "checker einer".
    void CheckerUebernehmen(bool mehrere) override { ablauf.push_back(mehrere ? "checker mehrere" : "checker einer"); }
    void MusterkartenUebernehmen() override { ablauf.push_back("musterkarten"); }
    void BerichtDerNeuestenKontrolle() override { ablauf.push_back("bericht"); }
};

// The machine's serial devices as the test lays them out.
struct Seriell : SeriellerScanner {
    // The devices that GeraeteFinden reports, set by the test instead of being looked up on the
    // machine.
    QList<Scannergeraet> geraete;
    QList<Scannergeraet> GeraeteFinden() const override { return geraete; }
};

// Reshapes the demo event to one performance per entry in tage. Every per-performance vector is
// resized to that count.
Veranstaltung mitAuffuehrungen(double heute, std::vector<double> tage) {
    Veranstaltung v = DemoVeranstaltung(heute);
    const auto n = tage.size();
    v.AnzahlAuffuehrungen = static_cast<std::int16_t>(n);
    v.AuffuehrungDatum = tage;
    v.AuffuehrungText1.resize(n);
    v.AuffuehrungText2.resize(n);
    v.AuffuehrungKennnummer.resize(n);
    // New performances copy the first key, so the demo event must have at least one.
    v.Schluessel.resize(n, v.Schluessel[0]);
    for (std::size_t i = 0; i < n; ++i) {
        v.AuffuehrungText1[i] = "Aufführung " + std::to_string(i + 1);
        // The day value is cut to an integer for the text, so 2.9 gives "Tag 2".
        v.AuffuehrungText2[i] = "Tag " + std::to_string(static_cast<int>(tage[i]));
        // Identification numbers count up from 200: 200, 201, 202 for three performances.
        v.AuffuehrungKennnummer[i] = static_cast<std::int16_t>(200 + i);
    }
    return v;
}

// Reads the file as raw bytes. A file that cannot be opened gives an empty string.
std::string dateiText(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// True only if stat succeeds and no write bit is set for anyone. A missing file counts as not
// read-only.
bool schreibgeschuetzt(const std::string& pfad) {
    struct stat st {};
    return ::stat(pfad.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

class StartTest : public QObject {
    Q_OBJECT

    struct Aufbau : AufzeichnendeStation {
        // Members are built before this body runs, so scanner exists when the app is pointed at
        // it.
        Aufbau() { app.dienste.scanner = &scanner; }
        Seriell scanner;
        cRegSettings reg;
        Aufzeichnung anschluss;
        GeskripteteDateiauswahl auswahl;
        // No removable media by default. A test may swap this before the wizard is built, since
        // the wizard keeps the object it is given.
        std::unique_ptr<Wechselmedien> medien = std::make_unique<KeineWechselmedien>();
        // Holds the event files and protocols of one test and is removed with the setup.
        QTemporaryDir ordner;
        // Declared last, so the wizard is destroyed before the objects it refers to.
        std::unique_ptr<fStart> fenster;
    };
    std::unique_ptr<Aufbau> t;
    // Lives for the whole test case, so the settings written by every test go into one temporary
    // folder.
    QTemporaryDir einstellungsOrdner_;

    // The wizard is built on first use with whatever media object is current at that moment.
    fStart& wizard() {
        if (!t->fenster)
            t->fenster = std::make_unique<fStart>(t->app, t->reg, t->anschluss, t->auswahl, *t->medien);
        return *t->fenster;
    }
    // Looking up a control builds the wizard if it does not exist yet. qFatal ends the run if the
    // name is unknown.
    template <class W = QWidget>
    W* el(const char* name) {
        W* w = wizard().findChild<W*>(QString::fromUtf8(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // All entrance-count buttons share one object name and differ only in their index property.
    QRadioButton* optAnzTerminals(int index) {
        for (QRadioButton* b : wizard().findChildren<QRadioButton*>(QStringLiteral("optAnzTerminals")))
            if (b->property("index").toInt() == index)
                return b;
        qFatal("no optAnzTerminals %d", index);
    }
    // Uses isHidden rather than isVisible, so the pages the wizard chose are reported even while
    // the wizard window itself is not shown.
    QStringList seiten() {
        QStringList sichtbar;
        for (const QString& name : AlleSeiten)
            if (!el<QGroupBox>(name.toUtf8().constData())->isHidden())
                sichtbar << name;
        return sichtbar;
    }
    void klick(const char* name) { QTest::mouseClick(el(name), Qt::LeftButton); }
    QString text(const char* name) { return el<QLabel>(name)->text(); }
    QStringList zeilen(const char* liste) {
        QStringList z;
        auto* l = el<QListWidget>(liste);
        for (int r = 0; r < l->count(); ++r)
            z << l->item(r)->text();
        return z;
    }
    // Indexed by each item's block number from UserRole, not by row, because the rows are sorted
    // by text; row 0 holds block 3 in the demo. The block numbers are taken to run from 0 to count
    // − 1.
    std::vector<bool> haken() {
        auto* l = el<QListWidget>("lstBlöcke");
        std::vector<bool> h(static_cast<std::size_t>(l->count()));
        for (int r = 0; r < l->count(); ++r)
            h[static_cast<std::size_t>(l->item(r)->data(Qt::UserRole).toInt())] = l->item(r)->checkState() == Qt::Checked;
        return h;
    }
    // Ticks exactly the given block numbers and unticks all others; an empty set unticks every
    // block.
    void haken(const std::set<int>& bloecke) {
        auto* l = el<QListWidget>("lstBlöcke");
        for (int r = 0; r < l->count(); ++r)
            l->item(r)->setCheckState(bloecke.count(l->item(r)->data(Qt::UserRole).toInt()) ? Qt::Checked
                                                                                              : Qt::Unchecked);
    }
    // The titles of all messages so far, in the order they were asked.
    std::vector<std::string> titel() const {
        std::vector<std::string> t_;
        for (const Meldung& m : t->bediener.meldungen)
            t_.push_back(m.titel);
        return t_;
    }

    // Writes the event into the folder and queues it for the file dialog.
    std::string bereitstellen(const Veranstaltung& v, const char* name = "Gala.gwd") {
        const std::string pfad = t->ordner.filePath(QString::fromUtf8(name)).toStdString();
        if (!VeranstaltungsdateiSchreiben(v, "5.09", pfad))
            qFatal("cannot write %s", pfad.c_str());
        t->auswahl.pfade.push_back(QString::fromStdString(pfad));
        return pfad;
    }
    std::string protokollpfad(const std::string& veranstaltung, std::int16_t p = 0) {
        // Performance 0 unless another is given, so each performance gets its own protocol path.
        return ProtokollPfadBilden(veranstaltung, p);
    }
    // A check of the event as the station would have left it when ended.
    void frueherePruefung(const Veranstaltung& v, const std::string& pfad, std::int16_t p, std::vector<bool> bloecke,
                          std::int16_t gueltig) {
        // A check state as it would stand at the end: its performance, its admitted blocks, every
        // seat at status 0 and the given valid count.
        Kontrolle k;
        k.Auffuehrung = p;
        k.BlockZugelassen = std::move(bloecke);
        k.Platzstatus.assign(static_cast<std::size_t>(v.platzAnzahl()), 0);
        k.AnzahlGueltig = gueltig;
        k.ProtokollPfad = protokollpfad(pfad, p);
        // Its own clock and operator keep this setup from adding messages to the ones the test
        // records.
        StellbareUhr uhr;
        FakeBediener b;
        // Only a copy receives the file path, so the caller's event stays unchanged.
        Veranstaltung geladen = v;
        geladen.Dateipfad = pfad;
        QVERIFY(ProtokollErstellen(geladen, k, b, uhr));
        // The protocol is closed a little after it was created, so the end time differs from the
        // start time.
        uhr.zeit += 0.125;
        QVERIFY(ProtokollSchliessen(geladen, k, b, uhr));
    }
    QString gespeichertesGeraet() const {
        // What the wizard stored as the scanner device, read back from the settings the wizard
        // writes.
        return t->reg.cGetSetting(RegWurzel::HKEY_CURRENT_USER, regSettings, QStringLiteral("regScannerDevice"));
    }
    // The check of an event today, loaded up to its event page.
    void bisZurVeranstaltung(const Veranstaltung& v) {
        bereitstellen(v);
        wizard().VeranstaltungPruefen();
        klick("cmdLaden");
        // Loading a file whose performance is today shows the event and the entrance choice
        // without asking anything.
        QCOMPARE(seiten(), (QStringList{QStringLiteral("fraVeranstaltung"), QStringLiteral("fraTerminals")}));
    }

private slots:
    void initTestCase() {
        // Runs once. Pointing XDG_CONFIG_HOME at the temporary folder keeps settings written by
        // the tests out of the user's own configuration.
        QVERIFY(einstellungsOrdner_.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(einstellungsOrdner_.path()));
    }
    void init() {
        // A fresh setup for each test, so files, recorded messages and the wizard never carry over
        // between tests.
        t = std::make_unique<Aufbau>();
        // The names under which settings are stored and read back.
        t->reg.setCompany(QStringLiteral("Billetmachine"));
        t->reg.setAppName(QStringLiteral("Gatewardensoft"));
        QVERIFY(t->ordner.isValid());
    }
    void cleanup() {
        // Closes any protocol the check left open before the setup and its temporary folder are
        // destroyed.
        if (t)
            ProtokollDateiSchliessen(t->app.kontrolle);
        t.reset();
    }

    void veranstaltungPruefenVorUndZurueck() {
        const Veranstaltung v = DemoVeranstaltung(t->uhr.zeit); // today and tomorrow
        const std::string pfad = bereitstellen(v);
        fStart& w = wizard();
        w.VeranstaltungPruefen();
        QCOMPARE(w.windowTitle(), QStringLiteral("Terminal einrichten"));
        QCOMPARE(w.Zweck(), QStringLiteral("keyVeraPrüfen"));
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraDateiLaden")});
        // Weiter stays off until a file has been loaded.
        QVERIFY(!el("cmdWeiter")->isEnabled());
        QVERIFY(el("cmdZurück")->isEnabled());

        klick("cmdLaden");
        // One entry per dialog opening, holding the folder it started in; empty while no folder is
        // remembered.
        QCOMPARE(t->auswahl.ordner, std::vector<QString>{QString()}); // no folder remembered yet
        QCOMPARE(t->auswahl.titel[0], QStringLiteral("Gatewardensoft-Datei öffnen | Gatewardensoft-Dateien (*.gwd)"));
        QCOMPARE(seiten(), (QStringList{QStringLiteral("fraVeranstaltung"), QStringLiteral("fraTerminals")}));
        QCOMPARE(text("labVeranstaltung"), QString::fromStdString(v.Name));
        // The description's CR LF line ends become LF in the text field.
        QCOMPARE(el<QPlainTextEdit>("txtVeranstInfo")->toPlainText(),
                 QString::fromStdString(v.Beschreibung).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QVERIFY(el("cmdWeiter")->isEnabled());
        QVERIFY(t->bediener.meldungen.empty()); // a performance is today: no question
        const std::string ordner = t->ordner.path().toStdString() + "/";
        // The folder of the loaded file is remembered with a trailing slash, both in the settings
        // and in the stored value.
        QCOMPARE(t->app.einstellungen.OrdnerVeranstaltungsDateien, ordner);
        QCOMPARE(t->reg.cGetSetting(RegWurzel::HKEY_CURRENT_USER, regSettings, QStringLiteral("regFolderForGWDs")),
                 QString::fromStdString(ordner));
        // Blocks sorted by their text, each with its index, none ticked.
        QCOMPARE(zeilen("lstBlöcke"),
                 (QStringList{QStringLiteral("Balkon [Treppenhaus Ost]"), QStringLiteral("Loge"),
                              QStringLiteral("Parkett [Eingang Nord]"), QStringLiteral("Parkett [Eingang Süd]"),
                              QStringLiteral("Rollstuhlplätze"), QStringLiteral("Stehplätze [ohne Platznummer]")}));
        // The first row is block 3: the list is sorted by text and each item keeps its block
        // number.
        QCOMPARE(el<QListWidget>("lstBlöcke")->item(0)->data(Qt::UserRole).toInt(), 3);
        QVERIFY(haken() == std::vector<bool>(6, false));

        klick("cmdWeiter");
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraAufführung")});
        QCOMPARE(zeilen("lstAufführungen"),
                 (QStringList{QString::fromStdString(v.AuffuehrungText1[0] + ", " + v.AuffuehrungText2[0]),
                              QString::fromStdString(v.AuffuehrungText1[1] + ", " + v.AuffuehrungText2[1])}));
        // The row of today's performance is preselected: row 0 here.
        QCOMPARE(el<QListWidget>("lstAufführungen")->currentRow(), 0);

        // One entrance, no protocol yet: a new one, every block admitted, the scanner test.
        klick("cmdWeiter");
        // Weiter on the performance page already creates the protocol file and marks it as new.
        const std::string protokoll = protokollpfad(pfad);
        QVERIFY(std::filesystem::exists(protokoll));
        QVERIFY(t->app.kontrolle.ProtokollNeu);
        QVERIFY(t->app.kontrolle.BlockZugelassen == std::vector<bool>(6, true));
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraScanner")});
        // On the scanner page a timer keeps moving the focus to the test field, and Caps Lock has
        // been checked once.
        QVERIFY(el<QTimer>("timFocusAufScanTest")->isActive());
        QCOMPARE(t->feststelltaste.aufrufe, 1);

        // Back from the scanner test: the protocol just made goes, the performance is chosen afresh.
        klick("cmdZurück");
        QVERIFY(!std::filesystem::exists(protokoll));
        // Leaving the scanner page stops the focus timer.
        QVERIFY(!el<QTimer>("timFocusAufScanTest")->isActive());
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraAufführung")});

        klick("cmdWeiter");
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraScanner")});
        QTest::keyClicks(el("txtScanTest"), QStringLiteral("4711"));
        QTest::keyClick(el("txtScanTest"), Qt::Key_J, Qt::ControlModifier); // a line feed completes nothing
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraScanner")});
        // Return completes the scanner test with an information message. The field is emptied and
        // the sound page follows.
        QTest::keyClick(el("txtScanTest"), Qt::Key_Return);
        QCOMPARE(t->bediener.meldungen.back().text, std::string("Test erfolgreich"));
        QCOMPARE(t->bediener.meldungen.back().titel, std::string("Scanner testen"));
        QCOMPARE(t->bediener.meldungen.back().symbol, Symbol::Information);
        QCOMPARE(el<QLineEdit>("txtScanTest")->text(), QString());
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraSound")});
        QCOMPARE(el<QSlider>("Slider1")->value(), 5); // 32768

        klick("cmdZurück");
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraScanner")});
        klick("cmdWeiter");
        klick("cmdWeiter");
        // The last Weiter closes the wizard and hands over to a checker with a single entrance.
        // The recreated protocol exists and is open.
        QVERIFY(w.isHidden());
        QCOMPARE(t->anschluss.ablauf, std::vector<std::string>{"checker einer"});
        QVERIFY(std::filesystem::exists(protokoll));
        QVERIFY(t->app.kontrolle.ProtokollDateinummer >= 0);
    }

    void zurueckVonDenErstenSeitenZumHauptfenster() {
        bisZurVeranstaltung(DemoVeranstaltung(t->uhr.zeit));
        klick("cmdWeiter");
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraAufführung")});
        klick("cmdZurück");
        QCOMPARE(seiten(), (QStringList{QStringLiteral("fraVeranstaltung"), QStringLiteral("fraTerminals")}));
        // The close box acts as Zurück.
        QCloseEvent schliessen;
        QSpontaneKeyEvent::setSpontaneous(&schliessen);
        QApplication::instance()->notify(&wizard(), &schliessen);
        // From the event page, the close box leads to the file page, which again needs a file
        // before Weiter works.
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraDateiLaden")});
        QVERIFY(!el("cmdWeiter")->isEnabled());
        QVERIFY(wizard().isVisible());
        klick("cmdZurück");
        // Zurück on the file page ends the wizard and brings back the main window.
        QVERIFY(wizard().isHidden());
        QCOMPARE(t->anschluss.ablauf, std::vector<std::string>{"hauptfenster"});
    }

    void eineAuffuehrungMehrereEingaenge() {
        const Veranstaltung v = mitAuffuehrungen(t->uhr.zeit, {t->uhr.zeit});
        bisZurVeranstaltung(v);
        const std::string protokoll = protokollpfad(t->app.veranstaltung.Dateipfad);
        // Index 1 chooses several entrances. With a single performance there is no performance
        // page, so the block page follows at once.
        optAnzTerminals(1)->click();
        klick("cmdWeiter"); // no performance page
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraZugang")});
        QVERIFY(haken() == std::vector<bool>(6, false));

        klick("cmdWeiter");
        // With no block ticked, Weiter asks a single question and stays on the block page.
        QCOMPARE(t->bediener.meldungen.size(), std::size_t{1});
        const Meldung& keine = t->bediener.meldungen[0];
        QCOMPARE(keine.text, std::string("Sie haben keine Blöcke ausgewählt!\r\n\r\nHaken Sie die Blöcke in der "
                                         "Liste an, die diesen Eingang benutzen dürfen."));
        QCOMPARE(keine.titel, std::string("Erlaubte Karten für diesen Eingang"));
        QCOMPARE(keine.symbol, Symbol::Ausrufezeichen);
        // The question carries help topic 9200.
        QCOMPARE(keine.hilfeKontext, 9200);
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraZugang")});

        haken({0, 3});
        klick("cmdWeiter");
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraScanner")});
        // Ticking blocks 0 and 3 admits exactly those blocks.
        QVERIFY(t->app.kontrolle.BlockZugelassen == (std::vector<bool>{true, false, false, true, false, false}));

        klick("cmdZurück"); // several entrances: the blocks again
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraZugang")});
        klick("cmdZurück"); // a new check: its protocol goes, the event page follows
        QVERIFY(!std::filesystem::exists(protokoll));
        QCOMPARE(seiten(), (QStringList{QStringLiteral("fraVeranstaltung"), QStringLiteral("fraTerminals")}));
    }

    void fortsetzenStelltEingaengeUndHakenWiederHer() {
        const Veranstaltung v = DemoVeranstaltung(t->uhr.zeit);
        const std::string pfad = t->ordner.filePath(QStringLiteral("Gala.gwd")).toStdString();
        // An earlier check of performance 1 that admitted all blocks except 1 and 3, with 120
        // valid cards.
        frueherePruefung(v, pfad, 1, {true, false, true, false, true, true}, 120);
        bisZurVeranstaltung(v);
        // Before resuming, a single entrance is chosen.
        QVERIFY(optAnzTerminals(0)->isChecked());
        klick("cmdWeiter");
        el<QListWidget>("lstAufführungen")->setCurrentRow(1);
        t->bediener.antworten = {Antwort::Ja}; // tomorrow's performance, on purpose
        klick("cmdWeiter");
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraKontrolleFortsetzen")});
        const QString fortsetzen = text("labKontrolleFortsetzenText");
        QVERIFY(fortsetzen.startsWith(
            QStringLiteral("Von dieser Veranstaltung wurden bereits 120 Karten kontrolliert:\r\nStart: ")));
        // The start time shown is the clock time at which the earlier protocol was created.
        QVERIFY(fortsetzen.contains(LangesDatum(t->uhr.zeit) + QStringLiteral(", ") + LangeUhrzeit(t->uhr.zeit)));
        // When the check can be resumed, there is no button to make a new protocol, and Weiter
        // stays on.
        QVERIFY(el("cmdProtokollNeuErstellen")->isHidden());
        QVERIFY(el("cmdWeiter")->isEnabled());
        // The loaded protocol counts as resumed, not new.
        QVERIFY(!t->app.kontrolle.ProtokollNeu);
        QVERIFY(optAnzTerminals(1)->isChecked()); // a block was not admitted here

        klick("cmdWeiter");
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraZugang")});
        // The ticks of the earlier check are restored block by block.
        QVERIFY(haken() == (std::vector<bool>{true, false, true, false, true, true}));
        klick("cmdZurück");
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraKontrolleFortsetzen")});
        klick("cmdZurück"); // the resumed protocol is put aside, read-only
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraAufführung")});
        // The file number returns to -1 once the protocol is closed.
        QCOMPARE(t->app.kontrolle.ProtokollDateinummer, -1);
        QVERIFY(schreibgeschuetzt(protokollpfad(pfad, 1)));
    }

    // Four broken protocols: foreign content, a newer format, a damaged file, and a file locked by
    // another process. ersetzbar says whether the hint and the new-protocol button appear;
    // herstellerseite says whether a page is opened for the operator.
    void lesefehlerErklaerenSich_data() {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<bool>("sperren");
        QTest::addColumn<QString>("grund");
        QTest::addColumn<bool>("ersetzbar");
        QTest::addColumn<bool>("herstellerseite");
        QTest::newRow("fremd") << QByteArray("Liebe Besucher,\r\nhier ist keine Protokoll-Datei.") << false
                                 << QStringLiteral("da die Protokoll-Datei keine Gatewardensoft-Datei ist!") << true
                                 << false;
        QTest::newRow("neuer") << QByteArray("GatewardensoftV2.00\x01\x02", 21) << false
                               << QStringLiteral("da die Protokoll-Datei nur von einer neuere Gatewardensoft-Version "
                                                 "geöffnet werden kann.")
                               << false << true;
        QTest::newRow("beschaedigt") << QByteArray("GatewardensoftV1.00\x65\x00", 21) << false
                                 << QStringLiteral("da die Protokoll-Datei fehlerhaft ist!") << true << false;
        QTest::newRow("belegt") << QByteArray() << true
                                << QStringLiteral("da der Zugriff auf die Protokoll-Datei verweigert wurde!") << false
                                << false;
    }

    void lesefehlerErklaerenSich() {
        QFETCH(QByteArray, inhalt);
        QFETCH(bool, sperren);
        QFETCH(QString, grund);
        QFETCH(bool, ersetzbar);
        QFETCH(bool, herstellerseite);
        const Veranstaltung v = DemoVeranstaltung(t->uhr.zeit);
        const std::string pfad = t->ordner.filePath(QStringLiteral("Gala.gwd")).toStdString();
        const std::string protokoll = protokollpfad(pfad);
        int andere = -1;
        // The earlier check leaves its protocol read-only, so it is made writable before the test
        // opens it.
        if (sperren) { // another station is checking this performance
            frueherePruefung(v, pfad, 0, std::vector<bool>(6, true), 3);
            ::chmod(protokoll.c_str(), 0644);
            andere = ::open(protokoll.c_str(), O_RDWR | O_CLOEXEC);
            // The exclusive non-blocking lock held by the test makes the wizard's own attempt fail
            // with access denied.
            QVERIFY(andere >= 0 && ::flock(andere, LOCK_EX | LOCK_NB) == 0);
        } else {
            // For the other rows, the content is written to where the protocol is expected.
            std::ofstream(protokoll, std::ios::binary) << inhalt.toStdString();
        }
        bisZurVeranstaltung(v);
        klick("cmdWeiter");
        // Abbrechen answers the retry-or-cancel question that the failed load asks.
        t->bediener.antworten = {Antwort::Abbrechen};
        klick("cmdWeiter");
        // The lock is released only after the wizard has tried and failed.
        if (andere >= 0)
            ::close(andere);

        QCOMPARE(seiten(), QStringList{QStringLiteral("fraKontrolleFortsetzen")});
        const QString erklaerung = text("labKontrolleFortsetzenText");
        QVERIFY(erklaerung.startsWith(QStringLiteral("Von dieser Veranstaltung wurden bereits Karten kontrolliert und "
                                                     "die gescannten Karten in folgender Protokoll-Datei "
                                                     "gespeichert:\r\n") +
                                      QString::fromStdString(protokoll) +
                                      QStringLiteral("\r\n\r\nDie Kartenkontrolle kann nicht fortgesetzt werden, ") +
                                      grund));
        // The hint about not being able to fix the error appears only when the file may be
        // replaced.
        QCOMPARE(erklaerung.contains(QStringLiteral("Falls Sie den Fehler nicht beheben können")), ersetzbar);
        // The explanation is shown in pure red.
        QCOMPARE(el<QLabel>("labKontrolleFortsetzenText")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(el("cmdProtokollNeuErstellen")->isHidden(), !ersetzbar);
        // Weiter stays off, since the check cannot go on with this protocol.
        QVERIFY(!el("cmdWeiter")->isEnabled());
        QCOMPARE(t->bediener.meldungen.size(), std::size_t{1});
        QVERIFY(t->bediener.meldungen[0].text.starts_with("Die Protokoll-Datei kann nicht geladen werden!\r\n\r\nFehler: "));
        // The single question is titled with the protocol path and offers retry or cancel.
        QCOMPARE(t->bediener.meldungen[0].titel, protokoll);
        QCOMPARE(t->bediener.meldungen[0].knoepfe, Knoepfe::WiederholenAbbrechen);
        // Only the newer-format file opens a page for the operator.
        QCOMPARE(t->bediener.geoeffnet.size(), std::size_t{herstellerseite ? 1u : 0u});
        QCOMPARE(t->app.kontrolle.ProtokollDateinummer, -1);

        // Back, and Weiter leads on again from the performance page.
        klick("cmdZurück");
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraAufführung")});
        // Going back clears the error: Weiter works again on the performance page.
        QVERIFY(el("cmdWeiter")->isEnabled());
    }

    // A cut-off event file (the first 400 bytes of the demo) is told with its
    // path, and the file page stays; for a report the main window comes back.
    void abgeschnitteneDateiWirdGemeldet() {
        const std::string pfad = bereitstellen(DemoVeranstaltung(t->uhr.zeit));
        // Cutting the file to 400 bytes leaves a header but not the rest of the event.
        std::filesystem::resize_file(pfad, 400);
        wizard().VeranstaltungPruefen();
        klick("cmdLaden");
        QCOMPARE(t->bediener.meldungen.size(), std::size_t{1});
        const Meldung& m = t->bediener.meldungen[0];
        QVERIFY(m.text.starts_with("Die Gatewardensoft-Datei ist beschädigt oder unvollständig"));
        QVERIFY(m.text.find("Datei: " + pfad) != std::string::npos);
        QCOMPARE(m.titel, std::string("Gatewardensoft-Datei öffnen"));
        QVERIFY(wizard().isVisible());
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraDateiLaden")});
        QVERIFY(!el("cmdWeiter")->isEnabled());

        // After the failure, an intact file loads normally from the same page.
        bereitstellen(DemoVeranstaltung(t->uhr.zeit), "Ganz.gwd");
        klick("cmdLaden");
        QCOMPARE(seiten(), (QStringList{QStringLiteral("fraVeranstaltung"), QStringLiteral("fraTerminals")}));

        // The cut-off file is queued again, this time for the report.
        t->auswahl.pfade.push_back(QString::fromStdString(pfad));
        // This time the refusal hides the wizard and hands back to the main window.
        wizard().BerichtZuAndererDatei();
        QCOMPARE(t->bediener.meldungen.size(), std::size_t{2});
        QVERIFY(t->bediener.meldungen[1].text.starts_with("Die Gatewardensoft-Datei ist beschädigt"));
        QVERIFY(wizard().isHidden());
        QCOMPARE(t->anschluss.ablauf, std::vector<std::string>{"hauptfenster"});
    }

    void neueProtokollDateiNurNachJa() {
        const Veranstaltung v = mitAuffuehrungen(t->uhr.zeit, {t->uhr.zeit});
        const std::string pfad = t->ordner.filePath(QStringLiteral("Gala.gwd")).toStdString();
        const std::string protokoll = protokollpfad(pfad);
        const std::string fremd = "Liebe Besucher, keine Protokoll-Datei.";
        // Content that is not a protocol is placed where the protocol is expected, so loading it
        // fails and offers a new protocol.
        std::ofstream(protokoll, std::ios::binary) << fremd;
        bisZurVeranstaltung(v);
        t->bediener.antworten = {Antwort::Abbrechen};
        klick("cmdWeiter");
        QVERIFY(!el("cmdProtokollNeuErstellen")->isHidden());

        // Both Nein and Abbrechen leave the file byte for byte as it was. The question preselects
        // Nein.
        for (Antwort antwort : {Antwort::Nein, Antwort::Abbrechen}) {
            t->bediener.antworten = {antwort};
            klick("cmdProtokollNeuErstellen");
            QCOMPARE(t->bediener.meldungen.back().titel, std::string("Neue Protokoll-Datei erstellen"));
            QCOMPARE(t->bediener.meldungen.back().vorauswahl, Antwort::Nein);
            QCOMPARE(dateiText(protokoll), fremd);
            QCOMPARE(seiten(), QStringList{QStringLiteral("fraKontrolleFortsetzen")});
        }

        t->bediener.antworten = {Antwort::Ja};
        klick("cmdProtokollNeuErstellen");
        // Ja replaces the file with a new protocol and goes straight on to the scanner page.
        QVERIFY(dateiText(protokoll).starts_with("GatewardensoftV1.00"));
        QVERIFY(t->app.kontrolle.ProtokollNeu);
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraScanner")}); // moved on at once
    }

    void wechselmediumWirdAbgelehnt() {
        // A sysfs tree of the test's own in which the folder's device is a USB stick.
        namespace fs = std::filesystem;
        const fs::path wurzel = t->ordner.filePath(QStringLiteral("sysfs")).toStdString();
        struct stat st {};
        // The device numbers of the temporary folder's file system are what the lookup starts
        // from.
        QVERIFY(::stat(t->ordner.path().toUtf8().constData(), &st) == 0);
        // A disk marked removable, with one partition below it, inside a test-owned copy of the
        // sysfs layout.
        const fs::path stick = wurzel / "devices/usb1/1-1/block/sdb";
        fs::create_directories(stick / "sdb1");
        std::ofstream(stick / "removable") << "1\n";
        std::ofstream(stick / "sdb1/partition") << "1\n";
        fs::create_directories(wurzel / "dev/block");
        // As in /sys/dev/block, a link named major:minor leads to the partition, so the folder's
        // device resolves to the removable disk.
        fs::create_directory_symlink(stick / "sdb1",
                                     wurzel / "dev/block" / (std::to_string(major(st.st_dev)) + ":" +
                                                            std::to_string(minor(st.st_dev))));
        // The second path points to a file that does not exist, so no mount information is read.
        t->medien = std::make_unique<SysfsWechselmedien>(wurzel, wurzel / "keine-mountinfo");
        // A folder set beforehand, to show that a refused file does not replace it.
        t->app.einstellungen.OrdnerVeranstaltungsDateien = "/vorher/";

        bereitstellen(DemoVeranstaltung(t->uhr.zeit));
        wizard().VeranstaltungPruefen();
        klick("cmdLaden");
        QCOMPARE(t->bediener.meldungen.size(), std::size_t{1});
        QCOMPARE(t->bediener.meldungen[0].text,
                 std::string("Sie dürfen keine Datei laden, die auf einem Wechselmedium gespeichert ist.\r\nBitte "
                             "verschieben Sie die Datei auf die Festplatte, und laden Sie diese dann von dort."));
        QCOMPARE(t->bediener.meldungen[0].titel, std::string("Wechselmedium"));
        QCOMPARE(t->bediener.meldungen[0].symbol, Symbol::Information);
        // Nothing is loaded, the remembered folder stays, and the file page remains.
        QVERIFY(t->app.veranstaltung.Dateipfad.empty());
        QCOMPARE(t->app.einstellungen.OrdnerVeranstaltungsDateien, std::string("/vorher/"));
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraDateiLaden")});
    }

    void gestrigeVeranstaltungFragtUndNeinOeffnetDenDialogNeu() {
        const double heute = t->uhr.zeit;
        const Veranstaltung gestern = mitAuffuehrungen(heute, {heute - 1});
        bereitstellen(gestern);
        wizard().VeranstaltungPruefen();
        // Ja answers the question about an event that is not today, so the event page follows.
        t->bediener.antworten = {Antwort::Ja};
        klick("cmdLaden");
        QCOMPARE(t->bediener.meldungen.size(), std::size_t{1});
        QCOMPARE(t->bediener.meldungen[0].text,
                 "Die ausgewählte Veranstaltung '" + gestern.Name + "' findet nicht heute statt, sondern am " +
                     LangesDatum(heute - 1).toStdString() +
                     "!\r\n\r\nWollen Sie wirklich Karten für diese Veranstaltung prüfen?");
        QCOMPARE(t->bediener.meldungen[0].titel, gestern.Name);
        QCOMPARE(seiten(), (QStringList{QStringLiteral("fraVeranstaltung"), QStringLiteral("fraTerminals")}));

        // No: the dialog opens again, in the folder just remembered; cancelling it leaves the file page.
        klick("cmdZurück");
        // The same file and then an empty path are queued. The empty path makes the reopened
        // dialog return nothing.
        bereitstellen(gestern);
        t->auswahl.pfade.push_back(QString());
        t->bediener.antworten = {Antwort::Nein};
        klick("cmdLaden");
        // Three dialog openings: the first load, the second load, and the reopening after Nein.
        QCOMPARE(t->auswahl.ordner.size(), std::size_t{3});
        // The reopened dialog starts in the folder remembered from the first load.
        QCOMPARE(t->auswahl.ordner[2], t->ordner.path() + QStringLiteral("/"));
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraDateiLaden")});
        QVERIFY(t->app.veranstaltung.Dateipfad.empty());
    }

    void auffuehrungenDieNichtHeuteSind() {
        const double heute = t->uhr.zeit;
        // None of three today: the question names today; row 0 is chosen.
        bereitstellen(mitAuffuehrungen(heute, {heute - 2, heute - 1, heute + 1}));
        wizard().VeranstaltungPruefen();
        t->bediener.antworten = {Antwort::Ja};
        klick("cmdLaden");
        QVERIFY(t->bediener.meldungen.at(0).text.starts_with(
            "Keine der Aufführungen der ausgewählten Veranstaltung '" + t->app.veranstaltung.Name + "' findet heute (" +
            KurzesDatum(heute).toStdString() + ") statt!"));
        klick("cmdWeiter");
        // With no performance today, row 0 is preselected.
        QCOMPARE(el<QListWidget>("lstAufführungen")->currentRow(), 0);
        t->bediener.antworten = {Antwort::Nein};
        // Nein on the performance question keeps the performance page.
        klick("cmdWeiter");
        QCOMPARE(t->bediener.meldungen.back().text,
                 "Die ausgewählte Aufführung (" + LangesDatum(heute - 2).toStdString() + ") findet nicht heute statt (" +
                     LangesDatum(heute).toStdString() + ")!\r\n\r\nWollen Sie wirklich Karten für die Aufführung am " +
                     KurzesDatum(heute - 2).toStdString() + " prüfen?");
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraAufführung")});

        // Yesterday, today, tomorrow: no question on loading, today's row chosen; tomorrow's asks.
        klick("cmdZurück");
        // Two steps back: performance page to event page, then event page to file page.
        klick("cmdZurück");
        const std::size_t bisher = t->bediener.meldungen.size();
        // Today plus 0.05 counts as today, so loading asks nothing.
        bereitstellen(mitAuffuehrungen(heute, {heute - 1, heute + 0.05, heute + 1}));
        klick("cmdLaden");
        QCOMPARE(t->bediener.meldungen.size(), bisher);
        klick("cmdWeiter");
        // Today's performance is preselected: row 1.
        QCOMPARE(el<QListWidget>("lstAufführungen")->currentRow(), 1);
        el<QListWidget>("lstAufführungen")->setCurrentRow(2);
        // Abbrechen on tomorrow's performance keeps the page, but the chosen performance is
        // already recorded as 2.
        t->bediener.antworten = {Antwort::Abbrechen};
        klick("cmdWeiter");
        QCOMPARE(t->bediener.meldungen.size(), bisher + 1);
        QCOMPARE(t->app.kontrolle.Auffuehrung, std::int16_t{2});
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraAufführung")});

        // Two today: the later row.
        klick("cmdZurück");
        klick("cmdZurück");
        // With two performances today, the later one, row 1, is preselected.
        bereitstellen(mitAuffuehrungen(heute, {heute - 0.1, heute + 0.1, heute + 3}));
        klick("cmdLaden");
        klick("cmdWeiter");
        QCOMPARE(el<QListWidget>("lstAufführungen")->currentRow(), 1);
    }

    void berichtUeberDenAssistenten() {
        const double heute = t->uhr.zeit;
        const Veranstaltung v = mitAuffuehrungen(heute, {heute - 30}); // long past: no question
        const std::string pfad = bereitstellen(v);
        // A single past performance with no protocol gives one information message, creates no
        // file, and hands back to the main window.
        wizard().BerichtZuAndererDatei();
        QCOMPARE(t->bediener.meldungen.size(), std::size_t{1});
        QCOMPARE(t->bediener.meldungen[0].text, std::string("Für diese Veranstaltung wurden noch keine Karten geprüft."));
        QCOMPARE(t->bediener.meldungen[0].symbol, Symbol::Information);
        QVERIFY(!std::filesystem::exists(protokollpfad(pfad)));
        QCOMPARE(t->anschluss.ablauf, std::vector<std::string>{"hauptfenster"});

        // Now an earlier check with 7 valid cards exists for performance 0.
        frueherePruefung(v, pfad, 0, std::vector<bool>(6, true), 7);
        t->anschluss.ablauf.clear();
        bereitstellen(v);
        wizard().BerichtZuAndererDatei();
        // The message count stays 1: a report on an existing protocol asks nothing.
        QCOMPARE(t->bediener.meldungen.size(), std::size_t{1});
        // The main window comes back first and then the report, with the protocol read in and
        // closed read-only.
        QCOMPARE(t->anschluss.ablauf, (std::vector<std::string>{"hauptfenster", "bericht"}));
        QCOMPARE(t->app.kontrolle.AnzahlGueltig, std::int16_t{7});
        QCOMPARE(t->app.kontrolle.ProtokollDateinummer, -1);
        QVERIFY(schreibgeschuetzt(protokollpfad(pfad)));
        QVERIFY(wizard().isHidden());

        // Several performances: the choice first, never a question; Zurück returns.
        t->anschluss.ablauf.clear();
        // With several performances, the wizard shows the choice and asks nothing.
        bereitstellen(mitAuffuehrungen(heute, {heute - 30, heute - 29}));
        wizard().BerichtZuAndererDatei();
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraAufführung")});
        QVERIFY(wizard().isVisible());
        klick("cmdZurück");
        QCOMPARE(t->anschluss.ablauf, std::vector<std::string>{"hauptfenster"});
        QCOMPARE(t->bediener.meldungen.size(), std::size_t{1});

        // A cancelled dialog returns as well, and so does a refused file.
        t->anschluss.ablauf.clear();
        // No path is queued, so the dialog returns nothing and the wizard hands back.
        wizard().BerichtZuAndererDatei();
        QCOMPARE(t->anschluss.ablauf, std::vector<std::string>{"hauptfenster"});
        // Reports every path as being on removable media.
        struct Ueberall : Wechselmedien {
            bool AufWechselmedium(const std::string&) const override { return true; }
        };
        t->medien = std::make_unique<Ueberall>();
        // The old wizard kept the replaced media object, so it is destroyed and the next wizard()
        // builds one with the new object.
        t->fenster.reset();
        t->anschluss.ablauf.clear();
        bereitstellen(v);
        wizard().BerichtZuAndererDatei();
        QCOMPARE(t->bediener.meldungen.back().titel, std::string("Wechselmedium"));
        QCOMPARE(t->anschluss.ablauf, std::vector<std::string>{"hauptfenster"});
        QVERIFY(wizard().isHidden());
    }

    void musterkartenTestenScannerUndTon() {
        fStart& w = wizard();
        // Sample-card mode starts on the scanner page with Weiter already on.
        w.MusterkartenPruefen();
        QVERIFY(t->app.kontrolle.Musterkartenmodus);
        QCOMPARE(w.Zweck(), QStringLiteral("keyMusterkarten"));
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraScanner")});
        QVERIFY(el("cmdWeiter")->isEnabled());
        klick("cmdWeiter");
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraSound")});

        // The volume follows the slider, with a sample; the play buttons sound their signal.
        auto* slider = el<QSlider>("Slider1");
        // Slider steps map to levels: 0 to 65535, 10 to 0, 5 to 32768. Each change sets the
        // check's volume and the mixer, and plays the invalid signal as a sample.
        for (auto [stufe, pegel] : {std::pair{0, 65535}, {10, 0}, {5, 32768}}) {
            slider->setValue(stufe);
            QCOMPARE(t->app.kontrolle.Lautstaerke, pegel);
            QCOMPARE(t->mixer.pegel.back(), pegel);
            QCOMPARE(t->ton.gespielt.back(), SignalUngueltig);
        }
        t->ton.gespielt.clear();
        // The play buttons are found in order and sound the valid, invalid and wrong-entrance
        // signals in turn.
        for (QPushButton* play : w.findChildren<QPushButton*>(QStringLiteral("cmdPlay")))
            play->click();
        QCOMPARE(t->ton.gespielt, (std::vector<std::int16_t>{SignalGueltig, SignalUngueltig, SignalFalscherEingang}));

        // Weiter on the sound page hands over to the sample-card window.
        klick("cmdWeiter");
        QCOMPARE(t->anschluss.ablauf, std::vector<std::string>{"musterkarten"});

        w.MusterkartenPruefen();
        // Zurück on the first page of this mode ends the wizard and returns to the main window.
        klick("cmdZurück");
        QVERIFY(w.isHidden());
        QCOMPARE(t->anschluss.ablauf.back(), std::string("hauptfenster"));
    }

    void seriellerScannerWirdAufDerScannerseiteGewaehltUndGetestet() {
        Pseudoterminal geraet(std::filesystem::path(t->ordner.path().toStdString()) /
                              ("ttyACM-wizard-" + std::to_string(::getpid())));
        const QString pfad = QString::fromStdString(geraet.pfad().string());
        // Two devices, one without a description. With the keyboard-only entry first, the list has
        // three entries.
        t->scanner.geraete = {{QStringLiteral("/dev/ttyS0"), QString()},
                              {pfad, QStringLiteral("Datalogic Gryphon")}};
        fStart& w = wizard();
        w.MusterkartenPruefen();
        auto* cbo = el<QComboBox>("cboScanner");
        QCOMPARE(cbo->count(), 3);
        QCOMPARE(cbo->currentIndex(), 0); // keyboard only, until one is chosen
        // A device with a description is shown as the path, an en dash and the description.
        QCOMPARE(cbo->itemText(2), pfad + QStringLiteral(" – Datalogic Gryphon"));
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), el("txtScanTest"));

        cbo->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, so the test emits it as an operator's choice
        // would.
        emit cbo->activated(2);
        // The choice is kept in the settings, stored, and connected at once. The focus stays in
        // the test field.
        QCOMPARE(t->app.einstellungen.ScannerGeraet, pfad.toStdString());
        QCOMPARE(gespeichertesGeraet(), pfad);
        QVERIFY(t->scanner.Verbunden());
        QCOMPARE(text("labScannerStatus"),
                 QStringLiteral("Verbunden: Scannen Sie einen beliebigen Barcode."));
        QCOMPARE(QApplication::focusWidget(), el("txtScanTest"));

        // A scan over the cable completes the test as Enter does.
        QVERIFY(geraet.schreiben("4711\r\n"));
        QTRY_COMPARE(titel(), std::vector<std::string>{"Scanner testen"});
        QCOMPARE(t->bediener.meldungen.back().text, std::string("Test erfolgreich"));
        QCOMPARE(seiten(), QStringList{QStringLiteral("fraSound")});
        QVERIFY(geraet.schreiben("4711\r")); // elsewhere than the scanner page it tests nothing
        QTest::qWait(200);
        // Still only the one scanner-test message.
        QCOMPARE(t->bediener.meldungen.size(), std::size_t{1});

        // Stored but unplugged, the device stays in the list and says so.
        geraet.abziehen();
        QTRY_VERIFY(!t->scanner.Verbunden());
        // The device disappears from the list. Going back from the sound page rebuilds the choice,
        // and the stored device is shown as not found.
        t->scanner.geraete.removeLast();
        klick("cmdZurück");
        QCOMPARE(cbo->currentText(), pfad + QStringLiteral(" (nicht gefunden)"));
        QVERIFY(text("labScannerStatus")
                    .startsWith(QStringLiteral("Nicht verbunden – wird neu verbunden, sobald der Scanner da ist.")));
        // Choosing keyboard-only clears the stored device, the scanner's device and the status
        // line.
        cbo->setCurrentIndex(0);
        emit cbo->activated(0);
        QCOMPARE(gespeichertesGeraet(), QString());
        QCOMPARE(t->scanner.Geraet(), QString());
        QCOMPARE(text("labScannerStatus"), QString());
    }

    void bloeckeAusDerLaufendenKontrolle() {
        const Veranstaltung v = mitAuffuehrungen(t->uhr.zeit, {t->uhr.zeit});
        bisZurVeranstaltung(v);
        klick("cmdWeiter");
        QWidget checker;
        checker.show();
        // The wizard is modal now; drive it from the event loop, check afterwards.
        std::vector<QStringList> gesehen;
        bool zurueckAn = true;
        // ZugangWaehlen blocks in its own loop, so the steps run from a zero timer inside that
        // loop. Results are collected and checked after it returns.
        QTimer::singleShot(0, this, [&] {
            gesehen.push_back(seiten());
            // Zurück is disabled while blocks are chosen during a running check.
            zurueckAn = el("cmdZurück")->isEnabled();
            QCloseEvent schliessen; // the close box does nothing here
            QSpontaneKeyEvent::setSpontaneous(&schliessen);
            QApplication::instance()->notify(&wizard(), &schliessen);
            gesehen.push_back(seiten());
            haken({});
            klick("cmdWeiter"); // refused: nothing ticked
            gesehen.push_back(seiten());
            haken({2, 5});
            klick("cmdWeiter");
        });
        wizard().ZugangWaehlen(checker);
        QVERIFY(wizard().isHidden());
        QVERIFY(!zurueckAn);
        // Three snapshots, all on the block page: at the start, after the close box, and after the
        // refused Weiter.
        QCOMPARE(gesehen.size(), std::size_t{3});
        for (const QStringList& s : gesehen)
            QCOMPARE(s, QStringList{QStringLiteral("fraZugang")});
        QCOMPARE(t->bediener.meldungen.back().titel, std::string("Erlaubte Karten für diesen Eingang"));
        // Blocks 2 and 5 are admitted, and nothing was handed over, since the checker is already
        // running.
        QVERIFY(t->app.kontrolle.BlockZugelassen == (std::vector<bool>{false, false, true, false, false, true}));
        QVERIFY(t->anschluss.ablauf.empty());
    }

    void hilfeUndVideoAnleitung() {
        fStart& w = wizard();
        w.VeranstaltungPruefen();
        // F1 on any control of the wizard opens the same help as the button: topic 9200, owned by
        // the wizard.
        QTest::keyClick(el("cmdLaden"), Qt::Key_F1);
        klick("cmdHilfe");
        QCOMPARE(t->hilfe.aufrufe.size(), std::size_t{2});
        for (const auto& aufruf : t->hilfe.aufrufe) {
            QCOMPARE(aufruf.besitzer, static_cast<QWidget*>(&w));
            QCOMPARE(aufruf.kontext, std::int16_t{9200});
        }
        klick("cmdVideo");
        // The video button opens a page at the maker's address, and its tooltip names that
        // address.
        QCOMPARE(t->bediener.geoeffnet, std::vector<std::string>{std::string(HerstellerAdresse) + "/video_anleitungen.htm"});
        QCOMPARE(el("cmdVideo")->toolTip(),
                 QStringLiteral("Video-Anleitungen auf ") + QString::fromUtf8(HerstellerAdresse.data(), HerstellerAdresse.size()) +
                     QStringLiteral(" zeigen"));
    }
};

// Creates the QApplication and runs each private slot as a test. The moc include belongs to the
// Q_OBJECT class defined in this file.
QTEST_MAIN(StartTest)
#include "fStartTest.moc"
