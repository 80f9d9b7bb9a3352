// Window centring and the removed close box on the offscreen platform
// (its one screen measures 800 x 800), and Caps Lock where there is no X11.
// How a real window manager's close request fares is tested under Xvfb.

#include "app/Fensterdienste.h"

#include "app/Uebersetzung.h"
#include "app/X11Feststelltaste.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

using namespace gw;

namespace {

class ZaehlendesFenster : public QWidget {
public:
    int schliessversuche = 0;

protected:
    void closeEvent(QCloseEvent* e) override {
        ++schliessversuche;
        e->accept();
    }
};

} // namespace

class FensterdiensteTest : public QObject {
    Q_OBJECT

private slots:
    void zentrierenAufDemBildschirm_data() {
        QTest::addColumn<QSize>("groesse");
        QTest::newRow("kleiner als der Bildschirm") << QSize(300, 201);
        QTest::newRow("größer als der Bildschirm") << QSize(1000, 1000);
    }
    void zentrierenAufDemBildschirm() {
        QFETCH(QSize, groesse);
        QWidget fenster;
        fenster.resize(groesse);
        const QRect schirm = QGuiApplication::primaryScreen()->geometry();
        FensterZentrieren(fenster);
        QCOMPARE(fenster.frameGeometry().topLeft(),
                 QPoint((schirm.width() - fenster.frameGeometry().width()) / 2,
                        (schirm.height() - fenster.frameGeometry().height()) / 2));
        QCOMPARE(fenster.size(), groesse);
        if (groesse.width() > schirm.width() && groesse.height() > schirm.height())
            QVERIFY(fenster.x() < 0 && fenster.y() < 0);
    }

    void ohneSchliessenknopfSchliesstNurDasProgramm() {
        ZaehlendesFenster fenster;
        fenster.setWindowTitle(QStringLiteral("Titel"));
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        QVERIFY(SchliessenEntfernen(fenster));
        QVERIFY(SchliessenEntfernen(fenster)); // twice does no harm
        QVERIFY(!(fenster.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(fenster.windowFlags() & Qt::WindowTitleHint);
        QVERIFY(fenster.isVisible()); // still shown, with its title

        // The program's own close() still reaches the window.
        QVERIFY(fenster.close());
        QCOMPARE(fenster.schliessversuche, 1);
        QVERIFY(!fenster.isVisible());
    }

    void feststelltasteOhneX11TutNichts() {
        X11Feststelltaste taste;
        taste.FeststelltasteAus(); // offscreen: no display, no crash
    }

    // Without a locale of the system (as under CTest), Qt's dialogs speak German.
    void qtTexteAufDeutsch() {
        QVERIFY(QtTexteAufDeutsch(*QCoreApplication::instance()));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("Datei&name:"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        QCOMPARE(QLocale().language(), QLocale::German);
    }
};

QTEST_MAIN(FensterdiensteTest)
#include "FensterdiensteTest.moc"
