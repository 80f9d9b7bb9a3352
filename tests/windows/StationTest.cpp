// The station end to end, as at a door: from the main window through the
// setup wizard to the checker window, tickets scanned, the check ended, and
// then the same check started again and resumed. Only the file dialog and
// the questions are scripted; event file, protocol and settings are real.

#include "AufzeichnendeDienste.h"
#include "Echtfenster.h"
#include "FakeBediener.h"
#include "FakeVerbund.h"
#include "GeskripteteDateiauswahl.h"
#include "VorbereiteteKontrolle.h"

#include "app/Anwendung.h"
#include "app/EinstellungenLaden.h"
#include "app/Programmstart.h"
#include "app/RegSettings.h"
#include "app/fMain.h"
#include "core/Wechselmedium.h"
#include "protocol/Protokoll.h"
#include "tools/Demoveranstaltung.h"
#include "tools/Veranstaltungsdatei.h"
#include "windows/Dateiauswahl.h"
#include "windows/Fensterverbund.h"
#include "windows/fStart.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>
#include <sys/stat.h>

using namespace gw;
using namespace gw::test;

namespace {

QWidget* Fenster(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QString::fromUtf8(name))
            return w;
    return nullptr;
}

template <class W = QWidget>
W* In(const char* fenster, const char* name) {
    QWidget* f = Fenster(fenster);
    W* w = f ? f->findChild<W*>(QString::fromUtf8(name)) : nullptr;
    if (!w)
        qFatal("no %s in %s", name, fenster);
    return w;
}

// A click, and the event loop runs before the operator's next step.
void Klick(const char* fenster, const char* name) {
    QTest::mouseClick(In(fenster, name), Qt::LeftButton);
    QCoreApplication::processEvents();
}

// The wizard's pages that are shown.
QStringList Seiten() {
    QStringList sichtbar;
    for (const QGroupBox* seite : Fenster("fStart")->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        if (!seite->isHidden())
            sichtbar << seite->objectName();
    return sichtbar;
}

// Qt ends a program when its last own window closes, but only while the
// program's event loop runs. A sequence run here runs inside that loop, as in
// the station; every request to end the program is counted and held back, so
// that the test goes on and can say where the station would have vanished.
class Programmlauf : public QObject {
public:
    int beendet = 0;

    void ausfuehren(const std::function<void()>& ablauf) {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [&ablauf] {
            ablauf();
            QApplication::exit(0);
        });
        QApplication::exec();
        qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override {
        if (ziel == qApp && ereignis->type() == QEvent::Quit) {
            ++beendet;
            return true;
        }
        return QObject::eventFilter(ziel, ereignis);
    }
};

} // namespace

class StationTest : public QObject {
    Q_OBJECT

    QTemporaryDir einstellungen_;
    QTemporaryDir programm_;
    QTemporaryDir daten_;
    FakeBediener bediener_;
    StellbareUhr uhr_;
    AufzeichnendeTonausgabe ton_;
    AufzeichnenderMixer mixer_;
    AufzeichnendeHilfe hilfe_;
    ZaehlendeFeststelltaste feststelltaste_;
    GeskripteteDateiauswahl auswahl_;
    KeineWechselmedien medien_;

    // The station started up to its main window, shown.
    struct Gestartet {
        Anwendung app;
        cRegSettings reg;
        Programmstart start;
        explicit Gestartet(StationTest& t)
            : app{Dienste{&t.bediener_, &t.uhr_, &t.ton_, &t.mixer_, &t.hilfe_, &t.feststelltaste_}},
              start(app, reg, t.programm_.path()) {}
        bool starten() {
            if (!start.starten())
                return false;
            start.hauptfenster()->show();
            return true;
        }
    };

    // Scans at the focus, as the scanner types.
    void scannen(const std::string& nummer) {
        QTRY_COMPARE(QApplication::focusWidget(), In("fChecker", "txtBarcode"));
        QWidget* const fokus = nullptr;
        QTest::keyClicks(fokus, QString::fromStdString(nummer));
        QTest::keyClick(fokus, Qt::Key_Return);
    }
    QString ergebnis() { return In<QLabel>("fChecker", "labErgebnis")->text(); }

    // Main window to checker window: several entrances, every block but the south stalls.
    void einrichten(fMain& haupt, const std::string& veranstaltung, bool fortsetzen) {
        auswahl_.pfade.push_back(QString::fromStdString(veranstaltung));
        QTest::mouseClick(haupt.findChild<QPushButton*>(QStringLiteral("cmdLoad")), Qt::LeftButton);
        QVERIFY(haupt.isHidden());
        QVERIFY(Fenster("fStart")->isVisible());
        Klick("fStart", "cmdLaden");
        if (!fortsetzen)
            for (QRadioButton* b : Fenster("fStart")->findChildren<QRadioButton*>(QStringLiteral("optAnzTerminals")))
                if (b->property("index").toInt() == 1)
                    b->click();
        Klick("fStart", "cmdWeiter"); // the performances
        Klick("fStart", "cmdWeiter"); // today's is chosen
        if (fortsetzen) {
            QVERIFY(In<QLabel>("fStart", "labKontrolleFortsetzenText")
                        ->text()
                        .startsWith(QStringLiteral("Von dieser Veranstaltung wurden bereits 1 Karten kontrolliert:")));
            Klick("fStart", "cmdWeiter");
        }
        auto* bloecke = In<QListWidget>("fStart", "lstBlöcke");
        for (int r = 0; r < bloecke->count(); ++r) {
            QListWidgetItem* zeile = bloecke->item(r);
            if (fortsetzen)
                QCOMPARE(zeile->checkState() == Qt::Checked, zeile->data(Qt::UserRole).toInt() != 1);
            else
                zeile->setCheckState(zeile->data(Qt::UserRole).toInt() == 1 ? Qt::Unchecked : Qt::Checked);
        }
        Klick("fStart", "cmdWeiter"); // the scanner test
        QTest::keyClicks(In("fStart", "txtScanTest"), QStringLiteral("1234"));
        QTest::keyClick(In("fStart", "txtScanTest"), Qt::Key_Return); // the sound page follows
        Klick("fStart", "cmdWeiter");
        QVERIFY(Fenster("fStart")->isHidden());
        QVERIFY(Fenster("fChecker")->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(Fenster("fChecker")));
        QVERIFY(haupt.isHidden());
        QVERIFY(In<QPushButton>("fChecker", "cmdZugangÄndern")->isEnabled());
    }

    void wizardNachDenBloecken(const QString& zweck, const std::string& ordner, Bediener& meldungen,
                               Dateiauswahl& dateien, const Programmlauf& lauf) {
        const std::string pfad = ordner + "/Gala.gwd";
        QVERIFY(VeranstaltungsdateiSchreiben(DemoVeranstaltung(uhr_.zeit), "5.09", pfad));
        {
            Gestartet station(*this);
            station.app.dienste.bediener = &meldungen;
            QVERIFY(station.starten());
            Fensterverbund fenster(station.app, station.reg, *station.start.hauptfenster(), dateien, medien_);
            einrichten(*station.start.hauptfenster(), pfad, false);
            scannen(KarteFuer(station.app.veranstaltung, 0, 5));
            bediener_.antworten = {Antwort::Ja};
            Klick("fChecker", "cmdEsc");
        }
        // The program started again; the check resumed and its blocks changed.
        Gestartet station(*this);
        station.app.dienste.bediener = &meldungen;
        QVERIFY(station.starten());
        Anwendung& app = station.app;
        fMain& haupt = *station.start.hauptfenster();
        Fensterverbund fenster(app, station.reg, haupt, dateien, medien_);
        einrichten(haupt, pfad, true);
        QStringList seitenDerBlockwahl;
        QTimer::singleShot(0, [&] { // the blocks page is modal
            seitenDerBlockwahl = Seiten();
            auto* bloecke = In<QListWidget>("fStart", "lstBlöcke");
            for (int r = 0; r < bloecke->count(); ++r)
                bloecke->item(r)->setCheckState(Qt::Checked);
            Klick("fStart", "cmdWeiter");
        });
        Klick("fChecker", "cmdZugangÄndern");
        QCOMPARE(seitenDerBlockwahl, QStringList{QStringLiteral("fraZugang")});
        QVERIFY(Fenster("fStart")->isHidden());
        QVERIFY(std::all_of(app.kontrolle.BlockZugelassen.begin(), app.kontrolle.BlockZugelassen.end(),
                            [](bool b) { return b; }));
        bediener_.antworten = {Antwort::Ja};
        Klick("fChecker", "cmdEsc");
        QVERIFY(haupt.isVisible());
        QCOMPARE(lauf.beendet, 0);

        if (zweck == keyVeraPruefen) {
            Veranstaltung gestern = DemoVeranstaltung(uhr_.zeit - 1);
            gestern.Name = "Gestern";
            gestern.AnzahlAuffuehrungen = 1;
            const std::string gestrig = ordner + "/Gestern.gwd";
            QVERIFY(VeranstaltungsdateiSchreiben(gestern, "5.09", gestrig));
            auswahl_.pfade.push_back(QString::fromStdString(gestrig));
            Klick("fMain", "cmdLoad");
            QCOMPARE(Seiten(), QStringList{QStringLiteral("fraDateiLaden")});
            QVERIFY(In("fStart", "cmdZurück")->isEnabled());
            bediener_.antworten = {Antwort::Ja}; // check it anyway
            Klick("fStart", "cmdLaden");
            QVERIFY(bediener_.meldungen.back().text.starts_with(
                "Die ausgewählte Veranstaltung 'Gestern' findet nicht heute statt"));
            QTest::qWait(20);
            QCOMPARE(lauf.beendet, 0);
            QVERIFY(Fenster("fStart")->isVisible());
            QCOMPARE(Seiten(),
                     (QStringList{QStringLiteral("fraVeranstaltung"), QStringLiteral("fraTerminals")}));
            QCOMPARE(In<QLabel>("fStart", "labVeranstaltung")->text(), QStringLiteral("Gestern"));
            // On to the checker window, as on a first use.
            Klick("fStart", "cmdWeiter");
            QCOMPARE(Seiten(), QStringList{QStringLiteral("fraZugang")});
            In<QListWidget>("fStart", "lstBlöcke")->item(0)->setCheckState(Qt::Checked);
            Klick("fStart", "cmdWeiter");
            QTest::keyClicks(In("fStart", "txtScanTest"), QStringLiteral("1234"));
            QTest::keyClick(In("fStart", "txtScanTest"), Qt::Key_Return);
            QCOMPARE(Seiten(), QStringList{QStringLiteral("fraSound")});
            Klick("fStart", "cmdWeiter");
            QVERIFY(Fenster("fChecker")->isVisible());
            QVERIFY(Fenster("fChecker")->windowTitle().contains(QStringLiteral("Gestern")));
            bediener_.antworten = {Antwort::Ja};
            Klick("fChecker", "cmdEsc");
        } else if (zweck == keyMusterkarten) {
            Klick("fMain", "cmdMusterChecken");
            QCOMPARE(Seiten(), QStringList{QStringLiteral("fraScanner")});
            QTest::keyClicks(In("fStart", "txtScanTest"), QStringLiteral("1234"));
            QTest::keyClick(In("fStart", "txtScanTest"), Qt::Key_Return);
            QCoreApplication::processEvents();
            QCOMPARE(bediener_.meldungen.back().text, std::string("Test erfolgreich"));
            QCOMPARE(Seiten(), QStringList{QStringLiteral("fraSound")});
            Klick("fStart", "cmdWeiter");
            QVERIFY(Fenster("fMusterkarte")->isVisible());
            QTest::keyClick(In("fMusterkarte", "txtKartennummer"), Qt::Key_Escape);
        } else {
            // Tomorrow's performance, never checked, says so; today's shows its report.
            QAction* andereDatei = haupt.findChild<QAction*>(QStringLiteral("m_protokolle_AndereDatei"));
            auswahl_.pfade.push_back(QString::fromStdString(pfad));
            andereDatei->trigger();
            QCoreApplication::processEvents();
            QCOMPARE(Seiten(), QStringList{QStringLiteral("fraAufführung")});
            QVERIFY(In("fStart", "cmdZurück")->isEnabled());
            In<QListWidget>("fStart", "lstAufführungen")->setCurrentRow(1);
            Klick("fStart", "cmdWeiter");
            QCOMPARE(bediener_.meldungen.back().text,
                     std::string("Für diese Veranstaltung wurden noch keine Karten geprüft."));
            QVERIFY(haupt.isVisible());
            auswahl_.pfade.push_back(QString::fromStdString(pfad));
            andereDatei->trigger();
            Klick("fStart", "cmdWeiter");
            QVERIFY(Fenster("fBericht")->isVisible());
            Fenster("fBericht")->findChild<QAction*>(QStringLiteral("m_Datei_End"))->trigger();
        }
        QTest::qWait(20);
        QCOMPARE(lauf.beendet, 0);
        QVERIFY(haupt.isVisible());
    }

private slots:
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, einstellungen_.path());
        for (const char* name : {"valid.wav", "invalid.wav", "wrongentrance.wav"}) {
            QFile f(programm_.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

    void kontrolleVomHauptfensterAusUndIhreFortsetzung() {
        Gestartet station(*this);
        QVERIFY(station.starten());
        Anwendung& app = station.app;
        cRegSettings& reg = station.reg;
        fMain& haupt = *station.start.hauptfenster();
        Fensterverbund fenster(app, reg, haupt, auswahl_, medien_);
        QVERIFY(!haupt.findChild<QMenu*>(QStringLiteral("m_protokolle"))->menuAction()->isVisible());

        const Veranstaltung demo = DemoVeranstaltung(uhr_.zeit);
        const std::string pfad = daten_.filePath(QStringLiteral("Gala.gwd")).toStdString();
        QVERIFY(VeranstaltungsdateiSchreiben(demo, "5.09", pfad));
        einrichten(haupt, pfad, false);

        const std::string nord = KarteFuer(app.veranstaltung, 0, 5);
        const std::string sued = KarteFuer(app.veranstaltung, 0, 130);
        scannen(nord);
        QCOMPARE(ergebnis(), QStringLiteral("Karte gültig"));
        scannen(nord);
        QCOMPARE(ergebnis(), QStringLiteral("Karte bereits gescannt!"));
        scannen(sued);
        QCOMPARE(ergebnis(), QStringLiteral("Falscher Eingang!"));

        // The door's screen: full screen, kept for the next check.
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_F11);
        QTRY_VERIFY(Fenster("fChecker")->isFullScreen());
        bediener_.antworten = {Antwort::Ja};
        Klick("fChecker", "cmdEsc");
        QVERIFY(Fenster("fChecker")->isHidden());
        QVERIFY(haupt.isVisible());
        const std::string protokoll = ProtokollPfadBilden(pfad, 0);
        struct stat st {};
        QVERIFY(::stat(protokoll.c_str(), &st) == 0 && (st.st_mode & 0222) == 0);
        QSettings gespeichert(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Billetmachine"),
                              QStringLiteral("Gatewardensoft"));
        QCOMPARE(gespeichert.value(QStringLiteral("regSettings/regLastChecks_File0")).toString(),
                 QString::fromStdString(pfad));
        QCOMPARE(gespeichert.value(QStringLiteral("regSettings/regLastChecks_Performance0")).toString(),
                 QStringLiteral("0"));
        QCOMPARE(gespeichert.value(QStringLiteral("regSettings/regCheckerFullScreen")).toString(),
                 QStringLiteral("1"));
        auto* berichte = haupt.findChild<QMenu*>(QStringLiteral("m_protokolle"));
        QVERIFY(berichte->menuAction()->isVisible());
        QVERIFY(berichte->actions().at(0)->text().endsWith(QStringLiteral(", Auff. 1")));

        // The same check once more: resumed, the admitted card stays in.
        einrichten(haupt, pfad, true);
        QVERIFY(Fenster("fChecker")->isFullScreen());
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_F11);
        QTRY_VERIFY(!Fenster("fChecker")->isFullScreen());
        QCOMPARE(gespeichert.value(QStringLiteral("regSettings/regCheckerFullScreen")).toString(),
                 QStringLiteral("0"));
        QCOMPARE(In<QLabel>("fChecker", "labBesucher")->text(), QStringLiteral("1"));
        scannen(nord);
        QCOMPARE(ergebnis(), QStringLiteral("Karte bereits gescannt!"));
        scannen(KarteFuer(app.veranstaltung, 0, 6));
        QCOMPARE(ergebnis(), QStringLiteral("Karte gültig"));
        bediener_.antworten = {Antwort::Ja};
        Klick("fChecker", "cmdEsc");
        QVERIFY(haupt.isVisible());

        // Its report from the "Berichte" menu, and back.
        berichte->actions().at(0)->trigger();
        QWidget* bericht = Fenster("fBericht");
        QVERIFY(bericht && bericht->isVisible());
        QVERIFY(bericht->isMaximized());
        QVERIFY(haupt.isHidden());
        const QString text = In<QTextEdit>("fBericht", "rtfBericht")->toPlainText();
        QVERIFY(text.startsWith(QStringLiteral("Bericht zur Kartenkontrolle")));
        QVERIFY(text.contains(QStringLiteral("Besucher (Gültige Karten): 2")));
        QCOMPARE(app.kontrolle.ProtokollDateinummer, -1);
        // Saved under the name proposed, into a folder of the operator's
        // choosing; the next save starts there, also after a new start.
        QString vorgeschlagen, gestartet;
        const QString berichtordner = daten_.path();
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            vorgeschlagen = dialog->findChild<QLineEdit*>()->text();
            dialog->setDirectory(berichtordner);
            dialog->selectFile(vorgeschlagen);
            static_cast<QDialog*>(dialog)->accept();
        });
        bericht->findChild<QAction*>(QStringLiteral("m_Datei_SaveAs"))->trigger();
        QCOMPARE(vorgeschlagen, QStringLiteral("Große Gala – Märchen & Musik 2026-12-05.rtf"));
        QVERIFY(QFile::exists(QDir(berichtordner).filePath(vorgeschlagen)));
        gespeichert.sync();
        QCOMPARE(gespeichert.value(QStringLiteral("regSettings/regFolderForReports")).toString(),
                 berichtordner + QStringLiteral("/"));
        Einstellungen neu;
        EinstellungenLaden(reg, neu);
        QCOMPARE(neu.OrdnerBerichte, berichtordner.toStdString() + "/");
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                gestartet = dialog->directory().absolutePath();
                dialog->reject();
            }
        });
        bericht->findChild<QAction*>(QStringLiteral("m_Datei_SaveAs"))->trigger();
        QCOMPARE(gestartet, berichtordner);
        bericht->findChild<QAction*>(QStringLiteral("m_Datei_End"))->trigger();
        QVERIFY(bericht->isHidden());
        QVERIFY(haupt.isVisible());

        // The report of another check, chosen through the wizard: tomorrow's
        // performance, never checked, says so.
        auswahl_.pfade.push_back(QString::fromStdString(pfad));
        haupt.findChild<QAction*>(QStringLiteral("m_protokolle_AndereDatei"))->trigger();
        QVERIFY(haupt.isHidden());
        In<QListWidget>("fStart", "lstAufführungen")->setCurrentRow(1);
        const std::size_t meldungen = bediener_.meldungen.size();
        Klick("fStart", "cmdWeiter");
        QCOMPARE(bediener_.meldungen.size(), meldungen + 1);
        QCOMPARE(bediener_.meldungen.back().text, std::string("Für diese Veranstaltung wurden noch keine Karten geprüft."));
        QVERIFY(haupt.isVisible());
        // Today's, checked: its report, and the list has it on top.
        auswahl_.pfade.push_back(QString::fromStdString(pfad));
        haupt.findChild<QAction*>(QStringLiteral("m_protokolle_AndereDatei"))->trigger();
        Klick("fStart", "cmdWeiter");
        QVERIFY(bericht->isVisible());
        QVERIFY(haupt.isHidden());
        QCOMPARE(app.einstellungen.LetzteKontrollen[0].File, pfad);
        bericht->findChild<QAction*>(QStringLiteral("m_Datei_End"))->trigger();

        // The event file moved away since: its entry says so and names it.
        QVERIFY(QFile::rename(QString::fromStdString(pfad), daten_.filePath(QStringLiteral("Verschoben.gwd"))));
        berichte->actions().at(0)->trigger();
        QVERIFY(bediener_.meldungen.back().text.starts_with("Die Gatewardensoft-Datei wurde nicht gefunden."));
        QVERIFY(bediener_.meldungen.back().text.ends_with("Datei: " + pfad));
        QVERIFY(haupt.isVisible());
        QVERIFY(bericht->isHidden());
    }

    // A shared check, set up from the hidden menu: started at the hand-over
    // to the checker window, shown there, ended with the check, and asked
    // for the report.
    void gemeinsameKontrolleVomVerstecktenMenueBisZumBericht() {
        Gestartet station(*this);
        QVERIFY(station.starten());
        Anwendung& app = station.app;
        cRegSettings& reg = station.reg;
        fMain& haupt = *station.start.hauptfenster();
        std::vector<std::string> aufrufe;
        FakeVerbunddienst dienst(aufrufe);
        Fensterverbund fenster(app, reg, haupt, auswahl_, medien_, &dienst);

        // The dialog is modal: filled and confirmed once it is up.
        QTimer::singleShot(0, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || dialog->objectName() != QStringLiteral("fVerbund"))
                return;
            dialog->findChild<QLineEdit*>(QStringLiteral("txtVerbindung"))
                ->setText(QStringLiteral("host=saal"));
            dialog->findChild<QLineEdit*>(QStringLiteral("txtStation"))->setText(QStringLiteral("Tür Nord"));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        haupt.findChild<QAction*>(QStringLiteral("m_popup_gemeinsam"))->trigger();
        QCOMPARE(app.einstellungen.GemeinsamVerbindung, std::string("host=saal"));
        QSettings gespeichert(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Billetmachine"),
                              QStringLiteral("Gatewardensoft"));
        QCOMPARE(gespeichert.value(QStringLiteral("regSettings/regSharedStation")).toString(),
                 QStringLiteral("Tür Nord"));
        QCOMPARE(gespeichert.value(QStringLiteral("regSettings/regSharedStationId")).toString(),
                 QString::fromStdString(app.einstellungen.GemeinsamStationsKennung));
        QCOMPARE(app.einstellungen.GemeinsamStationsKennung.size(), std::size_t{36});

        const std::string pfad = daten_.filePath(QStringLiteral("Verbund.gwd")).toStdString();
        QVERIFY(VeranstaltungsdateiSchreiben(DemoVeranstaltung(uhr_.zeit), "5.09", pfad));
        einrichten(haupt, pfad, false);
        QCOMPARE(aufrufe, std::vector<std::string>{"Starten host=saal " + app.veranstaltung.Name});
        QVERIFY(In("fChecker", "labVerbund")->isVisible());
        dienst.verbund.antworten = {Verbundantwort::Besetzt};
        const std::string nord = KarteFuer(app.veranstaltung, 0, 5);
        scannen(nord);
        QCOMPARE(ergebnis(), QStringLiteral("Karte bereits gescannt!"));

        bediener_.antworten = {Antwort::Ja};
        Klick("fChecker", "cmdEsc");
        QVERIFY(haupt.isVisible());
        QCOMPARE(aufrufe.back(), std::string("Beenden"));
        QVERIFY(!In("fChecker", "labVerbund")->isVisibleTo(Fenster("fChecker")));

        dienst.bericht = Verbundbericht{{{"Tür Süd", 1, 1, 0, 0, 1, 0, {}, {}}}, {}, {}};
        haupt.findChild<QMenu*>(QStringLiteral("m_protokolle"))->actions().at(0)->trigger();
        QCOMPARE(aufrufe.back(), std::string("Bericht host=saal"));
        QVERIFY(In<QTextEdit>("fBericht", "rtfBericht")
                    ->toPlainText()
                    .contains(QStringLiteral("\nStation Tür Süd\n")));
        Fenster("fBericht")->findChild<QAction*>(QStringLiteral("m_Datei_End"))->trigger();
    }

    // The wizard served the checker window for its blocks and is then opened
    // again from the main window, for each of its purposes there. The first
    // row is the sequence that once ended the station at a door: a check
    // ended, the program started again, the check resumed, its blocks
    // changed, the check ended, and then an event of yesterday opened with
    // "Ja" to the question whether to check it anyway. Messages and the file
    // dialog come up as real windows, and the station runs its event loop
    // throughout, so a window left owned by the checker would end it.
    void wizardNachDenBloeckenDesCheckers_data() {
        QTest::addColumn<QString>("zweck");
        QTest::newRow("Veranstaltung prüfen") << keyVeraPruefen;
        QTest::newRow("Musterkarten") << keyMusterkarten;
        QTest::newRow("Bericht zu einer anderen Datei") << keyLadenFuerBericht;
    }
    void wizardNachDenBloeckenDesCheckers() {
        QFETCH(QString, zweck);
        QTemporaryDir ordner;
        Meldungsfenster meldungen(bediener_);
        Dateifenster dateien(auswahl_);
        Programmlauf lauf;
        lauf.ausfuehren(
            [&] { wizardNachDenBloecken(zweck, ordner.path().toStdString(), meldungen, dateien, lauf); });
        QCOMPARE(lauf.beendet, 0);
    }

    void musterkartenVomHauptfensterAus() {
        Gestartet station(*this);
        QVERIFY(station.starten());
        Anwendung& app = station.app;
        cRegSettings& reg = station.reg;
        fMain& haupt = *station.start.hauptfenster();
        Fensterverbund fenster(app, reg, haupt, auswahl_, medien_);

        QTest::mouseClick(haupt.findChild<QPushButton*>(QStringLiteral("cmdMusterChecken")), Qt::LeftButton);
        QVERIFY(haupt.isHidden());
        Klick("fStart", "cmdWeiter"); // scanner test skipped
        Klick("fStart", "cmdWeiter"); // sound as it is
        QWidget* muster = Fenster("fMusterkarte");
        QVERIFY(muster && muster->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), In("fMusterkarte", "txtKartennummer"));
        QTest::keyClicks(In("fMusterkarte", "txtKartennummer"), QStringLiteral("02450850731612"));
        QTest::keyClick(In("fMusterkarte", "txtKartennummer"), Qt::Key_Return);
        QCOMPARE(In<QLabel>("fMusterkarte", "labErgebnis")->text(), QStringLiteral("Musterkarte lesbar"));
        QTest::keyClick(In("fMusterkarte", "txtKartennummer"), Qt::Key_Escape);
        QVERIFY(muster->isHidden());
        QVERIFY(haupt.isVisible());
    }
};

QTEST_MAIN(StationTest)
#include "StationTest.moc"
