// The serial scanner against a pseudo-terminal pair that stands in for a
// scanner in USB serial mode: lines become scans, a pulled cable is noticed
// and the scanner is taken back when it returns.

#include "app/SeriellerScanner.h"

#include "Pseudoterminal.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace gw;
using namespace gw::test;

namespace {

constexpr int Warten = 5 * SeriellerScanner::WiederverbindenIntervall;

// Qt locks a serial device by its file name; a name of its own keeps
// parallel test runs apart.
std::filesystem::path Geraetepfad(const QTemporaryDir& ordner) {
    return std::filesystem::path(ordner.path().toStdString()) /
           ("ttyACM-scannertest-" + std::to_string(::getpid()));
}

QString Q(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

} // namespace

class SeriellerScannerTest : public QObject {
    Q_OBJECT

private slots:
    void jedeZeileIstEinScan() {
        QTemporaryDir ordner;
        Pseudoterminal scanner(Geraetepfad(ordner));
        SeriellerScanner s;
        QSignalSpy scans(&s, &SeriellerScanner::Gescannt);
        s.setGeraet(Q(scanner.pfad()));
        QVERIFY(s.Verbunden());
        QCOMPARE(ScannerHinweis(&s), QString());

        QVERIFY(scanner.schreiben("12345678901234\r\n98765"));
        QVERIFY(scanner.schreiben("432109876\rMPOVRMX128\n\r\n"));
        QTRY_COMPARE_WITH_TIMEOUT(scans.count(), 3, Warten);
        QCOMPARE(scans.at(0).at(0).toString(), QStringLiteral("12345678901234"));
        QCOMPARE(scans.at(1).at(0).toString(), QStringLiteral("98765432109876"));
        QCOMPARE(scans.at(2).at(0).toString(), QStringLiteral("MPOVRMX128"));
    }

    void abgezogenWirdErGemeldetUndEingestecktWiederGenommen() {
        QTemporaryDir ordner;
        Pseudoterminal scanner(Geraetepfad(ordner));
        SeriellerScanner s;
        QSignalSpy zustand(&s, &SeriellerScanner::VerbindungGeaendert);
        QSignalSpy scans(&s, &SeriellerScanner::Gescannt);
        s.setGeraet(Q(scanner.pfad()));
        QCOMPARE(zustand.count(), 1);
        QCOMPARE(zustand.at(0).at(0).toBool(), true);

        QVERIFY(scanner.schreiben("1111")); // half a scan when the cable goes
        QTRY_VERIFY_WITH_TIMEOUT(s.Verbunden(), Warten);
        scanner.abziehen();
        QTRY_COMPARE_WITH_TIMEOUT(zustand.count(), 2, Warten);
        QCOMPARE(zustand.at(1).at(0).toBool(), false);
        QVERIFY(!s.Verbunden());
        QVERIFY(!ScannerHinweis(&s).isEmpty());

        QVERIFY(scanner.einstecken());
        QTRY_COMPARE_WITH_TIMEOUT(zustand.count(), 3, Warten);
        QCOMPARE(zustand.at(2).at(0).toBool(), true);
        QCOMPARE(ScannerHinweis(&s), QString());
        QVERIFY(scanner.schreiben("22222222222222\r"));
        QTRY_COMPARE_WITH_TIMEOUT(scans.count(), 1, Warten);
        QCOMPARE(scans.at(0).at(0).toString(), QStringLiteral("22222222222222")); // the half scan is gone
    }

    void einFehlendesGeraetWirdGenommenSobaldEsDaIst() {
        QTemporaryDir ordner;
        Pseudoterminal scanner(Geraetepfad(ordner));
        scanner.abziehen();
        SeriellerScanner s;
        QSignalSpy zustand(&s, &SeriellerScanner::VerbindungGeaendert);
        s.setGeraet(Q(scanner.pfad()));
        QVERIFY(!s.Verbunden());
        QCOMPARE(zustand.count(), 0);
        QVERIFY(!ScannerHinweis(&s).isEmpty());
        QVERIFY(!s.Fehlertext().isEmpty()); // the system's word for a missing device
        QVERIFY(scanner.einstecken());
        QTRY_VERIFY_WITH_TIMEOUT(s.Verbunden(), Warten);
        QCOMPARE(zustand.count(), 1);
        QCOMPARE(s.Fehlertext(), QString());
    }

    void ohneGeraetNurDieTastatur() {
        QTemporaryDir ordner;
        Pseudoterminal scanner(Geraetepfad(ordner));
        SeriellerScanner s;
        QSignalSpy zustand(&s, &SeriellerScanner::VerbindungGeaendert);
        QSignalSpy scans(&s, &SeriellerScanner::Gescannt);
        s.setGeraet(Q(scanner.pfad()));
        s.setGeraet(QString());
        QVERIFY(!s.Verbunden());
        QCOMPARE(ScannerHinweis(&s), QString()); // nothing to miss
        QCOMPARE(zustand.count(), 2);
        QVERIFY(scanner.schreiben("12345678901234\r"));
        QTest::qWait(2 * SeriellerScanner::WiederverbindenIntervall);
        QCOMPARE(scans.count(), 0);
        QVERIFY(!s.Verbunden()); // and no attempt to take it back
    }
};

QTEST_GUILESS_MAIN(SeriellerScannerTest)
#include "SeriellerScannerTest.moc"
