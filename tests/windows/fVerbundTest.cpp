// The "Gemeinsame Kontrolle" dialog: what it shows from the settings, what OK
// keeps in the settings store (never a password), and the connection test
// beside the window, with the server replaced by a scripted test.

#include "windows/fVerbund.h"

#include "FakeBediener.h"
#include "app/Anwendung.h"
#include "app/EinstellungenLaden.h"
#include "app/RegSettings.h"
#include "verbund/Stationsverbund.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <mutex>

using namespace gw;
using namespace gw::test;

namespace {

// The connection test as the dialog calls it, from another thread.
struct Testaufrufe {
    std::mutex m;
    std::vector<std::pair<std::string, long>> aufrufe;
    std::optional<std::string> antwort;
};

} // namespace

class VerbundTest : public QObject {
    Q_OBJECT

    QTemporaryDir einstellungsOrdner_;
    FakeBediener bediener_;
    std::unique_ptr<Anwendung> app_;
    std::unique_ptr<cRegSettings> reg_;
    std::shared_ptr<Testaufrufe> test_;
    std::unique_ptr<fVerbund> dialog_;

    template <class W = QWidget> W* el(const char* name) const {
        W* w = dialog_->findChild<W*>(QString::fromUtf8(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    void oeffnen() {
        dialog_ = std::make_unique<fVerbund>(
            *app_, *reg_, [t = test_](const std::string& v, std::chrono::milliseconds frist) {
                std::lock_guard lock(t->m);
                t->aufrufe.emplace_back(v, static_cast<long>(frist.count()));
                return t->antwort;
            });
        dialog_->show();
    }
    void setzen(const char* verbindung, const char* station = "") {
        el<QLineEdit>("txtVerbindung")->setText(QString::fromUtf8(verbindung));
        el<QLineEdit>("txtStation")->setText(QString::fromUtf8(station));
    }
    void ok() { QTest::mouseClick(el("cmdOK"), Qt::LeftButton); }
    Einstellungen gespeichert() const {
        Einstellungen e;
        EinstellungenLaden(*reg_, e);
        return e;
    }

private slots:
    void initTestCase() {
        QVERIFY(einstellungsOrdner_.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(einstellungsOrdner_.path()));
    }
    void init() {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Billetmachine"),
                  QStringLiteral("Gatewardensoft"))
            .clear();
        bediener_.meldungen.clear();
        app_ = std::make_unique<Anwendung>(Dienste{&bediener_});
        reg_ = std::make_unique<cRegSettings>();
        reg_->setCompany(QStringLiteral("Billetmachine"));
        reg_->setAppName(QStringLiteral("Gatewardensoft"));
        test_ = std::make_shared<Testaufrufe>();
    }
    void cleanup() { dialog_.reset(); }

    void zeigtDieEinstellungenUndOkBehaeltSie() {
        app_->einstellungen.GemeinsamVerbindung = "host=saal dbname=karten";
        app_->einstellungen.GemeinsamFristMs = 450;
        oeffnen();
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("Gemeinsame Kontrolle"));
        QCOMPARE(el<QLineEdit>("txtVerbindung")->text(), QStringLiteral("host=saal dbname=karten"));
        QCOMPARE(el<QLineEdit>("txtStation")->text(), QString());
        QCOMPARE(el<QLineEdit>("txtStation")->placeholderText(),
                 QString::fromStdString(verbund::Stationsname(Einstellungen{}))); // the host name
        QCOMPARE(el<QSpinBox>("spnFrist")->value(), 450);
        QCOMPARE(el<QSpinBox>("spnFrist")->minimum(), 50);
        QCOMPARE(el<QSpinBox>("spnFrist")->maximum(), 5000);

        setzen("  host=saal dbname=karten user=tür  ", " Tür Nord ");
        el<QSpinBox>("spnFrist")->setValue(200);
        ok();
        QCOMPARE(dialog_->result(), int(QDialog::Accepted));
        QVERIFY(bediener_.meldungen.empty());
        const Einstellungen e = gespeichert();
        QCOMPARE(e.GemeinsamVerbindung, std::string("host=saal dbname=karten user=tür"));
        QCOMPARE(e.GemeinsamStation, std::string("Tür Nord"));
        QCOMPARE(e.GemeinsamFristMs, 200);
        QCOMPARE(app_->einstellungen.GemeinsamStation, std::string("Tür Nord"));

        // Emptied: the station checks alone again.
        oeffnen();
        setzen("");
        ok();
        QCOMPARE(dialog_->result(), int(QDialog::Accepted));
        QCOMPARE(gespeichert().GemeinsamVerbindung, std::string());
    }

    // The identity is made once, shown, and new only on request (a copied
    // computer); the name has a sane length.
    void kennungWirdEinmalVergebenUndNurAufWunschNeu() {
        oeffnen();
        QCOMPARE(el<QLabel>("labKennung")->text(), QStringLiteral("(wird beim ersten Start vergeben)"));
        QCOMPARE(el<QLineEdit>("txtStation")->maxLength(), 64);
        setzen("host=saal");
        ok();
        const std::string kennung = gespeichert().GemeinsamStationsKennung;
        QCOMPARE(kennung.size(), std::size_t{36});

        oeffnen();
        QCOMPARE(el<QLabel>("labKennung")->text(), QString::fromStdString(kennung));
        bediener_.antworten = {Antwort::Nein};
        QTest::mouseClick(el("cmdNeueKennung"), Qt::LeftButton);
        QCOMPARE(el<QLabel>("labKennung")->text(), QString::fromStdString(kennung));
        QCOMPARE(bediener_.meldungen.back().knoepfe, Knoepfe::JaNeinAbbrechen);
        QCOMPARE(bediener_.meldungen.back().vorauswahl, Antwort::Nein);
        bediener_.antworten = {Antwort::Ja};
        QTest::mouseClick(el("cmdNeueKennung"), Qt::LeftButton);
        const QString neu = el<QLabel>("labKennung")->text();
        QVERIFY(neu != QString::fromStdString(kennung));
        QCOMPARE(gespeichert().GemeinsamStationsKennung, kennung); // kept only by OK
        ok();
        QCOMPARE(QString::fromStdString(gespeichert().GemeinsamStationsKennung), neu);
    }

    void keinPasswortUndNurLesbareAngabenInDenEinstellungen_data() {
        QTest::addColumn<QString>("verbindung");
        QTest::addColumn<QString>("meldung");
        const QString passwort = QString::fromUtf8(verbund::PasswortGehoertNichtHinein);
        QTest::newRow("Schlüsselwort") << QStringLiteral("host=saal password=geheim") << passwort;
        QTest::newRow("Adresse") << QStringLiteral("postgresql://tuer:geheim@saal/karten") << passwort;
        QTest::newRow("unlesbar") << QStringLiteral("host='saal password=geheim")
                                  << QStringLiteral("Die Verbindungsangabe ist fehlerhaft.");
    }
    void keinPasswortUndNurLesbareAngabenInDenEinstellungen() {
        QFETCH(QString, verbindung);
        QFETCH(QString, meldung);
        oeffnen();
        el<QLineEdit>("txtVerbindung")->setText(verbindung);
        ok();
        QCOMPARE(bediener_.meldungen.size(), std::size_t{1});
        QVERIFY2(QString::fromStdString(bediener_.meldungen[0].text).startsWith(meldung),
                 bediener_.meldungen[0].text.c_str());
        QVERIFY(dialog_->isVisible()); // stays open for a correction
        QCOMPARE(gespeichert().GemeinsamVerbindung, std::string());
        QFile datei(einstellungsOrdner_.filePath(QStringLiteral("Billetmachine/Gatewardensoft.conf")));
        QVERIFY(!datei.open(QIODevice::ReadOnly) || !datei.readAll().contains("geheim"));

        // Neither is it tried against a server.
        QTest::mouseClick(el("cmdTesten"), Qt::LeftButton);
        QVERIFY(el<QLabel>("labTest")->text().startsWith(meldung));
        std::lock_guard lock(test_->m);
        QVERIFY(test_->aufrufe.empty());
    }

    void verbindungTestenZeigtDasErgebnisOhneDasFensterAufzuhalten() {
        oeffnen();
        setzen(" host=saal ");
        el<QSpinBox>("spnFrist")->setValue(800);
        test_->antwort = "Der Server ist nicht erreichbar.";
        QTest::mouseClick(el("cmdTesten"), Qt::LeftButton);
        QTRY_COMPARE(el<QLabel>("labTest")->text(), QStringLiteral("Der Server ist nicht erreichbar."));
        QVERIFY(el("cmdTesten")->isEnabled());

        test_->antwort.reset();
        QTest::mouseClick(el("cmdTesten"), Qt::LeftButton);
        QTRY_VERIFY(el<QLabel>("labTest")->text().startsWith(QStringLiteral("Die Verbindung steht")));
        std::lock_guard lock(test_->m);
        QCOMPARE(test_->aufrufe.size(), std::size_t{2});
        QCOMPARE(test_->aufrufe[0].first, std::string("host=saal"));
        QCOMPARE(test_->aufrufe[0].second, 800L);
        QCOMPARE(gespeichert().GemeinsamVerbindung, std::string()); // a test keeps nothing
    }

    void markupAusDemServerBleibtText() {
        oeffnen();
        setzen("host=saal");
        test_->antwort = "<b>fett</b> <img src=/etc/passwd>";
        QTest::mouseClick(el("cmdTesten"), Qt::LeftButton);
        QTRY_COMPARE(el<QLabel>("labTest")->text(), QStringLiteral("<b>fett</b> <img src=/etc/passwd>"));
        QCOMPARE(el<QLabel>("labTest")->textFormat(), Qt::PlainText);
    }
};

QTEST_MAIN(VerbundTest)
#include "fVerbundTest.moc"
