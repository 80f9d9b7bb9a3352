// Start-up, splash and main window, driven through the real widgets on the
// offscreen platform. The operator is the scripted FakeBediener; sound,
// mixer and help are recording fakes; settings live in a temporary folder.

#include "AufzeichnendeDienste.h"
#include "FakeBediener.h"
#include "app/Anwendung.h"
#include "app/EinstellungenLaden.h"
#include "app/Programmstart.h"
#include "app/RegSettings.h"
#include "app/fMain.h"
#include "app/fSplash.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace gw;

namespace {

// The fixed start of the missing-sound message; the test appends the program folder and the
// closing sentences to it.
const std::string Sounddateien =
    "Die Dateien ''Wrongentrance.wav', 'Invalid.wav' und 'Valid.wav' müssen im Verzeichnis ";

} // namespace

// init gives each test slot fresh temporary folders and a new Anwendung. The fakes are members
// reused across slots: init resets the operator, sound and help fakes, but not mixer,
// feststelltaste or uhr.
class HauptfensterTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> einstellungsOrdner;
    // Holds the sound files, and its path is handed to Programmstart as the program folder.
    std::unique_ptr<QTemporaryDir> programmOrdner;
    test::FakeBediener bediener;
    test::AufzeichnendeTonausgabe ton;
    test::AufzeichnenderMixer mixer;
    test::AufzeichnendeHilfe hilfe;
    test::ZaehlendeFeststelltaste feststelltaste;
    test::StellbareUhr uhr;
    // Declared after the fakes, so it is destroyed before them. This matters because Dienste holds
    // pointers to those members.
    std::unique_ptr<Anwendung> anwendung;
    std::unique_ptr<cRegSettings> reg;
    std::unique_ptr<Programmstart> start;

    // Dienste receives pointers to the member fakes, so the fakes outlive each Anwendung.
    // Programmstart is then built on the new Anwendung and the new settings object.
    void NeueAnwendung() {
        anwendung =
            std::make_unique<Anwendung>(Dienste{&bediener, &uhr, &ton, &mixer, &hilfe, &feststelltaste});
        reg = std::make_unique<cRegSettings>();
        start = std::make_unique<Programmstart>(*anwendung, *reg, programmOrdner->path());
    }

    // QVERIFY inside a void helper returns only from the helper, so the caller goes on even if a
    // file could not be created.
    void SoundsAnlegen(const QStringList& namen) {
        for (const QString& n : namen) {
            QFile f(programmOrdner->filePath(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

    // Starts up with all sound files and one output device; returns the main window.
    fMain* Gestartet() {
        SoundsAnlegen({"valid.wav", "invalid.wav", "wrongentrance.wav"});
        // Returns nullptr when start-up stops, for example when the operator declines to start
        // without a sound device.
        if (!start->starten())
            return nullptr;
        start->hauptfenster()->show();
        return start->hauptfenster();
    }

    // Finds a child of the main window by object name; the result is null if the child is missing
    // or has another type, which the name checks rely on.
    template <typename T> T* Element(const char* name) {
        return start->hauptfenster()->findChild<T*>(QString::fromUtf8(name));
    }

    // Collects just the texts of the messages the fake operator was shown, in order.
    std::vector<std::string> Texte() const {
        std::vector<std::string> t;
        for (const Meldung& m : bediener.meldungen)
            t.push_back(m.text);
        return t;
    }

private slots:
    void init() {
        einstellungsOrdner = std::make_unique<QTemporaryDir>();
        programmOrdner = std::make_unique<QTemporaryDir>();
        // The user scope points at the fresh folder before NeueAnwendung, so values stored by
        // other tests never reach this run.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, einstellungsOrdner->path());
        bediener = {};
        ton = {};
        hilfe = {};
        NeueAnwendung();
    }

    void cleanup() {
        start.reset();
        // start is reset first because it holds references to anwendung.
        anwendung.reset();
    }

    void startOhneSounddatei_data() {
        QTest::addColumn<QStringList>("vorhanden");
        QTest::newRow("nur valid.wav fehlt") << QStringList{"invalid.wav", "wrongentrance.wav"};
        QTest::newRow("alle fehlen") << QStringList{};
        QTest::newRow("wrongentrance.wav fehlt") << QStringList{"valid.wav", "invalid.wav"};
    }
    // Each row leaves out at least one file. Start-up must then fail with exit code 1 after a
    // single critical OK message, without showing the splash or starting its timer.
    void startOhneSounddatei() {
        QFETCH(QStringList, vorhanden);
        SoundsAnlegen(vorhanden);
        QVERIFY(!start->starten());
        QCOMPARE(start->Endecode(), 1);
        QCOMPARE(bediener.meldungen.size(), 1u);
        const Meldung& m = bediener.meldungen[0];
        // The message names the program folder with a trailing slash added.
        const std::string ordner = programmOrdner->path().toStdString() + "/";
        QCOMPARE(
            m.text,
            Sounddateien + ordner +
                " liegen.\r\n\r\nStellen Sie die Dateien wieder her, oder installieren Sie Billetmachine "
                "Gatewardensoft neu.");
        QCOMPARE(m.titel, std::string("Sounddateien"));
        QVERIFY(m.knoepfe == Knoepfe::Ok && m.symbol == Symbol::Kritisch);
        QVERIFY(!start->splash()->isVisible());
        QVERIFY(!start->splash()->Timer->isActive());
    }

    void keinAusgabegeraet_data() {
        QTest::addColumn<int>("antwort");
        QTest::addColumn<bool>("startet");
        QTest::newRow("Ja") << int(Antwort::Ja) << true;
        QTest::newRow("Nein") << int(Antwort::Nein) << false;
        QTest::newRow("Abbrechen") << int(Antwort::Abbrechen) << false;
    }
    void keinAusgabegeraet() {
        QFETCH(int, antwort);
        QFETCH(bool, startet);
        // With no output device, the operator is asked once, with Nein preselected. Only Ja lets
        // start-up go on, and the running splash timer shows that it did.
        ton.geraete = 0;
        bediener.antworten.push_back(static_cast<Antwort>(antwort));
        QCOMPARE(Gestartet() != nullptr, startet);
        QCOMPARE(bediener.meldungen.size(), 1u);
        const Meldung& m = bediener.meldungen[0];
        QCOMPARE(m.text, std::string("Keine Soundausgabe möglich, da keine Soundkarte installiert!\r\n\r\n"
                                     "Wollen Sie das Programm trotzdem starten?"));
        QCOMPARE(m.titel, std::string("Kein Sound"));
        QVERIFY(m.knoepfe == Knoepfe::JaNeinAbbrechen && m.symbol == Symbol::Kritisch &&
                m.vorauswahl == Antwort::Nein);
        QCOMPARE(start->splash()->Timer->isActive(), startet);
    }

    void startZeigtSplashUndDannDasHauptfenster() {
        // The value is written directly through QSettings under the regSettings group, which shows
        // that start-up reads it from that place.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Billetmachine", "Gatewardensoft")
            .setValue("regSettings/regFolderForGWDs", "/srv/events/");
        // Zeroed first, so the check below proves that start-up sets the volume to 32768.
        anwendung->kontrolle.Lautstaerke = 0;
        SoundsAnlegen({"valid.wav", "invalid.wav", "wrongentrance.wav"});
        QVERIFY(start->starten());
        QVERIFY(bediener.meldungen.empty());
        QCOMPARE(anwendung->einstellungen.OrdnerVeranstaltungsDateien, std::string("/srv/events/"));
        QCOMPARE(anwendung->einstellungen.SoundPfad, programmOrdner->path().toStdString() + "/");
        QCOMPARE(anwendung->kontrolle.Lautstaerke, 32768);
        QCOMPARE(reg->Company(), QStringLiteral("Billetmachine"));

        fSplash* splash = start->splash();
        fMain* main = start->hauptfenster();
        QVERIFY(splash->isVisible());
        QVERIFY(!main->isVisible());
        QCOMPARE(splash->findChild<QLabel*>("labVersion")->text(), QStringLiteral("Version " GW_VERSION));
        QCOMPARE(main->findChild<QLabel*>("labVersion")->text(), QStringLiteral("Version " GW_VERSION));
        QVERIFY(splash->Timer->isActive());
        QCOMPARE(splash->Timer->interval(), 2000);
        splash->Timer->setInterval(1); // the 2000 ms are checked above; the hand-over is what counts here
        // QTRY_VERIFY keeps the event loop running until the timer fires and the main window
        // shows, up to its default timeout.
        QTRY_VERIFY(main->isVisible());
        QVERIFY(!splash->isVisible());
        QVERIFY(!splash->Timer->isActive());
    }

    void jedesBenannteElementTraegtSeinenNamen() {
        QVERIFY(Gestartet());
        for (const char* name : {"cmdLoad", "cmdMusterChecken", "cmdVideo", "cmdHilfe"})
            QVERIFY2(Element<QPushButton>(name), name);
        for (const char* name : {"labInfo", "Label1", "labLink", "labVersion"})
            QVERIFY2(Element<QLabel>(name), name);
        for (const char* name : {"m_protokolle", "m_Hilfe", "m_popup"})
            QVERIFY2(Element<QMenu>(name), name);
        for (const char* name : {"m_protokolle_trenn", "m_protokolle_AndereDatei", "m_Hilfe_Hilfe",
                                 "m_Hilfe_Über", "m_popup_deaktivieren", "m_popup_gemeinsam", "m_popup_esc"})
            QVERIFY2(Element<QAction>(name), name);
        // One item for each of the ten entries in the list of last checks.
        QCOMPARE(start->hauptfenster()->findChildren<QAction*>("m_protokolle_item").size(), 10);
        for (const char* name :
             {"Image1", "lblProductName", "Label2", "lblCompanyProduct", "labVersion", "lblWWW"})
            QVERIFY2(start->splash()->findChild<QWidget*>(name), name);
        QCOMPARE(start->hauptfenster()->windowTitle(), QStringLiteral("Billetmachine Gatewardensoft"));
        // The hidden menu is not in the menu bar.
        for (QAction* a : start->hauptfenster()->menuBar()->actions())
            QVERIFY(a->menu() != Element<QMenu>("m_popup"));
    }

    void verstecktesMenueNurMitStrgUndRechterMaustaste_data() {
        QTest::addColumn<int>("knopf");
        QTest::addColumn<int>("tasten");
        QTest::addColumn<bool>("oeffnet");
        // Only Control alone together with the right button opens the menu; any extra modifier, or
        // the left button, leaves it closed.
        QTest::newRow("Strg + rechts") << int(Qt::RightButton) << int(Qt::ControlModifier) << true;
        QTest::newRow("rechts allein") << int(Qt::RightButton) << int(Qt::NoModifier) << false;
        QTest::newRow("Strg + links") << int(Qt::LeftButton) << int(Qt::ControlModifier) << false;
        QTest::newRow("Strg + Umschalt + rechts")
            << int(Qt::RightButton) << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
        QTest::newRow("Strg + Alt + rechts")
            << int(Qt::RightButton) << int(Qt::ControlModifier | Qt::AltModifier) << false;
    }
    void verstecktesMenueNurMitStrgUndRechterMaustaste() {
        QFETCH(int, knopf);
        QFETCH(int, tasten);
        QFETCH(bool, oeffnet);
        QVERIFY(Gestartet());
        QVERIFY(QTest::qWaitForWindowExposed(start->hauptfenster()));
        QMenu* popup = Element<QMenu>("m_popup");
        // The press goes to the version label, which is the place the menu is opened from.
        QTest::mousePress(Element<QLabel>("labVersion"), Qt::MouseButton(knopf),
                          Qt::KeyboardModifiers::fromInt(tasten));
        QCOMPARE(popup->isVisible(), oeffnet);
        // The menu is hidden again, so an open popup does not carry into the next row.
        popup->hide();
    }

    void knoepfeDeaktivierenUeberstehtEinenNeustart() {
        QVERIFY(Gestartet());
        QVERIFY(anwendung->einstellungen.ButtonLeave && anwendung->einstellungen.ButtonReset);
        // The hidden action turns both buttons off, and the restart below shows that it stores "0"
        // for each.
        Element<QAction>("m_popup_deaktivieren")->trigger();
        QVERIFY(!anwendung->einstellungen.ButtonLeave);
        QVERIFY(!anwendung->einstellungen.ButtonReset);

        // A new run of the program, with nothing carried over but the stored values.
        NeueAnwendung();
        QVERIFY(Gestartet());
        QVERIFY(!anwendung->einstellungen.ButtonLeave);
        QVERIFY(!anwendung->einstellungen.ButtonReset);
        QCOMPARE(reg->cGetSetting(RegWurzel::HKEY_CURRENT_USER, regSettings, "regButtonLeave"),
                 QStringLiteral("0"));
        QCOMPARE(reg->cGetSetting(RegWurzel::HKEY_CURRENT_USER, regSettings, "regButtonReset"),
                 QStringLiteral("0"));
    }

    void berichteMenueFolgtDerListe() {
        QVERIFY(Gestartet());
        QMenu* berichte = Element<QMenu>("m_protokolle");
        // While all ten entries are empty, the whole menu is hidden, not just its items.
        QVERIFY(!berichte->menuAction()->isVisible()); // empty list: no menu at all

        auto& liste = anwendung->einstellungen.LetzteKontrollen;
        liste[0] = {"/srv/Konzert.gwd", 0, "Konzert", "05.12.2026"};
        liste[1] = {"/srv/Zirkus.gwd", 1, "Zirkus & Co", "04.12.2026"};
        start->hauptfenster()->mProtokolleAnzeigen();
        QVERIFY(berichte->menuAction()->isVisible());
        const QList<QAction*> items = start->hauptfenster()->findChildren<QAction*>("m_protokolle_item");
        // An item reads date, description and the performance shown one higher, so a stored 0
        // appears as performance 1.
        QCOMPARE(items[0]->text(), QStringLiteral("05.12.2026: Konzert, Auff. 1"));
        QCOMPARE(items[1]->text(), QStringLiteral("04.12.2026: Zirkus && Co, Auff. 2")); // "&" is no shortcut
        QVERIFY(items[1]->isVisible());
        for (int i = 2; i < 10; ++i)
            QVERIFY2(!items[i]->isVisible(), qPrintable(QString::number(i)));
        QVERIFY(Element<QAction>("m_protokolle_AndereDatei")->isVisible());
        QCOMPARE(Element<QAction>("m_protokolle_AndereDatei")->text(),
                 QStringLiteral("Bericht zu einer andere Protokoll-Datei"));

        // Items follow the list when mProtokolleAnzeigen runs again, so a cleared entry hides its
        // item.
        liste[1] = {};
        start->hauptfenster()->mProtokolleAnzeigen();
        QVERIFY(!items[1]->isVisible());
    }

    // While the four hooks are unset, each action shows the same notice. Once they are set, the
    // same clicks call the hooks in order and add no message, so the count stays at 4;
    // BerichtAusListe receives the item's index.
    void nochNichtGebauteFunktionenSagenDasUndAngeschlosseneLaufen() {
        QVERIFY(Gestartet());
        fMain* main = start->hauptfenster();
        anwendung->einstellungen.LetzteKontrollen[0] = {"/srv/Konzert.gwd", 0, "Konzert", "05.12.2026"};
        main->mProtokolleAnzeigen();
        Element<QPushButton>("cmdLoad")->click();
        Element<QPushButton>("cmdMusterChecken")->click();
        main->findChildren<QAction*>("m_protokolle_item")[0]->trigger();
        Element<QAction>("m_protokolle_AndereDatei")->trigger();
        QCOMPARE(Texte(), std::vector<std::string>(4, "Diese Funktion folgt in Kürze."));

        std::vector<std::string> gestartet;
        main->VeranstaltungPruefen = [&] { gestartet.push_back("Veranstaltung"); };
        main->MusterkartenPruefen = [&] { gestartet.push_back("Muster"); };
        main->BerichtAusListe = [&](int i) { gestartet.push_back("Bericht " + std::to_string(i)); };
        main->BerichtAndereDatei = [&] { gestartet.push_back("andere"); };
        Element<QPushButton>("cmdLoad")->click();
        Element<QPushButton>("cmdMusterChecken")->click();
        main->findChildren<QAction*>("m_protokolle_item")[0]->trigger();
        Element<QAction>("m_protokolle_AndereDatei")->trigger();
        QCOMPARE(gestartet, (std::vector<std::string>{"Veranstaltung", "Muster", "Bericht 0", "andere"}));
        QCOMPARE(bediener.meldungen.size(), 4u);
    }

    void hilfeUeberUndAdressen() {
        QVERIFY(Gestartet());
        fMain* main = start->hauptfenster();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main)); // F1 is a shortcut of the active window
        Element<QPushButton>("cmdHilfe")->click();
        Element<QAction>("m_Hilfe_Hilfe")->trigger();
        QTest::keyClick(main, Qt::Key_F1);
        // The button, the menu action and F1 each call help once, always for the start page and
        // with the main window as owner.
        QCOMPARE(hilfe.aufrufe.size(), 3u);
        for (const auto& a : hilfe.aufrufe) {
            QCOMPARE(a.kontext, HilfeStartseite);
            QCOMPARE(a.besitzer, static_cast<QWidget*>(main));
        }

        Element<QPushButton>("cmdVideo")->click();
        QTest::mouseClick(Element<QLabel>("labLink"), Qt::LeftButton);
        // The video button and the link label each open one address through the fake operator,
        // recorded in order.
        QCOMPARE(bediener.geoeffnet,
                 (std::vector<std::string>{"https://www.billetmachine.example/video_anleitungen.htm",
                                           "https://www.billetmachine.example"}));

        // About shows a single information message with an OK button, holding the program name,
        // the version and the web address.
        Element<QAction>("m_Hilfe_Über")->trigger();
        QCOMPARE(bediener.meldungen.size(), 1u);
        const Meldung& m = bediener.meldungen[0];
        QCOMPARE(m.text,
                 std::string(
                     "Billetmachine Gatewardensoft\r\nVersion " GW_VERSION
                     "\r\n\r\nMehr Informationen und Updates unter:\r\nhttps://www.billetmachine.example"));
        QCOMPARE(m.titel, std::string("Über"));
        QVERIFY(m.symbol == Symbol::Information && m.knoepfe == Knoepfe::Ok);
    }
};

QTEST_MAIN(HauptfensterTest)
#include "HauptfensterTest.moc"
