// Takes the pictures of the setup wizard's pages and of the sample-card
// window for the documentation: the demo event is written into a temporary
// folder, the wizard is walked through it as an operator would (the file
// dialog and the questions answered by script), and each page is saved as a
// PNG file into the folder given as the only argument. Run it under a real X
// server (Xvfb) for the look of a desktop.

#include "AufzeichnendeDienste.h"
#include "FakeBediener.h"

#include "app/Anwendung.h"
#include "app/Hauptfensterrueckkehr.h"
#include "app/RegSettings.h"
#include "app/SeriellerScanner.h"
#include "core/Ticketnummer.h"
#include "core/Wechselmedium.h"
#include "protocol/Protokoll.h"
#include "tools/Demoveranstaltung.h"
#include "tools/Ticketerzeugung.h"
#include "tools/Veranstaltungsdatei.h"
#include "windows/Dateiauswahl.h"
#include "windows/Startanschluss.h"
#include "windows/fMusterkarte.h"
#include "windows/fStart.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace gw;

struct Auswahl : Dateiauswahl {
    QString pfad;
    QString DateiOeffnen(QWidget*, const QString&, const QString&, const QString&) override { return pfad; }
};

struct KeineWechselmedien : Wechselmedien {
    bool AufWechselmedium(const std::string&) const override { return false; }
};

struct Nirgendwohin : Startanschluss, Hauptfensterrueckkehr {
    void HauptfensterZeigen() override {}
    void CheckerUebernehmen(bool) override {}
    void MusterkartenUebernehmen() override {}
    void BerichtDerNeuestenKontrolle() override {}
};

} // namespace

int main(int argc, char** argv) {
    QApplication anwendung(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: gw_bildschirmfotos FOLDER\n");
        return 2;
    }
    const QDir ziel(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir daten;
    QTemporaryDir einstellungen;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(einstellungen.path()));
    if (!ziel.exists() || !daten.isValid())
        return 1;

    test::FakeBediener bediener;
    bediener.antworten = {Antwort::Ok};
    Systemuhr uhr;
    SeriellerScanner scanner; // the keyboard only, as on a new station
    Anwendung app{Dienste{&bediener, &uhr}};
    app.dienste.scanner = &scanner;
    cRegSettings reg;
    Auswahl auswahl;
    KeineWechselmedien medien;
    Nirgendwohin anschluss;

    const std::string pfad = daten.filePath(QStringLiteral("Gala.gwd")).toStdString();
    if (!VeranstaltungsdateiSchreiben(DemoVeranstaltung(uhr.jetzt()), "5.09", pfad))
        return 1;
    auswahl.pfad = QString::fromStdString(pfad);

    fStart wizard(app, reg, anschluss, auswahl, medien);
    const auto foto = [&](const char* name) {
        QApplication::processEvents();
        wizard.grab().save(ziel.filePath(QString::fromLatin1(name)));
    };
    const auto klick = [&](const char* name) { wizard.findChild<QPushButton*>(QString::fromUtf8(name))->click(); };

    wizard.VeranstaltungPruefen();
    foto("wizard-1-datei.png");
    klick("cmdLaden");
    for (QRadioButton* b : wizard.findChildren<QRadioButton*>(QStringLiteral("optAnzTerminals")))
        if (b->property("index").toInt() == 1)
            b->setChecked(true);
    foto("wizard-2-veranstaltung.png");
    klick("cmdWeiter");
    foto("wizard-3-auffuehrung.png");
    klick("cmdWeiter");
    auto* bloecke = wizard.findChild<QListWidget*>(QStringLiteral("lstBlöcke"));
    for (int r = 0; r < bloecke->count(); ++r)
        if (bloecke->item(r)->data(Qt::UserRole).toInt() != 1)
            bloecke->item(r)->setCheckState(Qt::Checked);
    foto("wizard-5-bloecke.png");
    klick("cmdWeiter");
    foto("wizard-6-scanner.png");
    klick("cmdWeiter");
    foto("wizard-7-ton.png");

    // A check that ran before: the resume page.
    klick("cmdZurück");
    klick("cmdZurück");
    klick("cmdZurück");
    ProtokollDateiSchliessen(app.kontrolle);
    klick("cmdZurück"); // the protocol just made goes
    klick("cmdWeiter");
    klick("cmdWeiter");
    for (int r = 0; r < bloecke->count(); ++r)
        bloecke->item(r)->setCheckState(Qt::Checked);
    klick("cmdWeiter");
    app.kontrolle.AnzahlGueltig = 214;
    app.kontrolle.Ende = app.kontrolle.Start + 0.1;
    ProtokollSchliessen(app.veranstaltung, app.kontrolle, bediener, uhr);
    wizard.VeranstaltungPruefen();
    klick("cmdLaden");
    klick("cmdWeiter");
    klick("cmdWeiter");
    foto("wizard-4-fortsetzen.png");
    ProtokollDateiSchliessen(app.kontrolle);

    // The sample-card window after a readable sample card.
    fMusterkarte muster(app, anschluss);
    muster.MusterkartenUebernehmen();
    const auto musterkarte = TicketnummerErzeugen(0, 42, Musterschluessel1, Musterschluessel2);
    muster.SeriellerScan(QString::fromStdString(musterkarte.value_or("")));
    QApplication::processEvents();
    muster.grab().save(ziel.filePath(QStringLiteral("musterkarte.png")));
    return 0;
}
