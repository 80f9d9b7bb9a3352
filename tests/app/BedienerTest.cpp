// The operator's message boxes as Qt shows them: buttons with German texts,
// icon, preselected and escape button, CR LF as line breaks, the answer of
// the button pressed, and a Help button that opens help and keeps the box.

#include "AufzeichnendeDienste.h"
#include "app/QtBediener.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace gw;

namespace {

// Collects the texts of all buttons except Help and sorts them, so the comparison does not depend
// on the order Qt lays them out in.
QStringList Knopftexte(QMessageBox* box) {
    QStringList t;
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) != QMessageBox::HelpRole)
            t << b->text();
    t.sort();
    return t;
}

// Presses, from inside the running modal loop, the button with this text.
// Never asserts there: a failure would leave the box open.
void SpaeterDruecken(const QString& text, QString* gesehenerText = nullptr) {
    // A zero-delay timer fires only once an event loop runs, which here is the modal loop that the
    // following melden call opens.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (gesehenerText)
            *gesehenerText = box->text();
        // Texts are compared with their ampersand, so "&Ja" must be passed, not "Ja".
        for (QAbstractButton* b : box->buttons())
            if (b->text() == text)
                b->click();
    });
}

} // namespace

class BedienerTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the buttons, symbol and preselected answer going in, then the expected texts,
    // default button, escape button and Qt icon.
    void knoepfeSymbolUndVorauswahl_data() {
        QTest::addColumn<int>("knoepfe");
        QTest::addColumn<int>("symbol");
        QTest::addColumn<int>("vorauswahl");
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<QString>("vorgewaehlt");
        QTest::addColumn<QString>("escape");
        QTest::addColumn<int>("bild");
        // With only OK, that one button is both the default and the escape button.
        QTest::newRow("OK") << int(Knoepfe::Ok) << int(Symbol::Information) << int(Antwort::Ok)
                            << QStringList{"OK"} << "OK"
                            << "OK" << int(QMessageBox::Information);
        QTest::newRow("Wiederholen/Abbrechen")
            << int(Knoepfe::WiederholenAbbrechen) << int(Symbol::Kritisch) << int(Antwort::Abbrechen)
            << QStringList{"&Wiederholen", "Abbrechen"} << "Abbrechen"
            << "Abbrechen" << int(QMessageBox::Critical);
        // Escape maps to Abbrechen even though Nein is preselected.
        QTest::newRow("Ja/Nein/Abbrechen")
            << int(Knoepfe::JaNeinAbbrechen) << int(Symbol::Ausrufezeichen) << int(Antwort::Nein)
            << QStringList{"&Ja", "&Nein", "Abbrechen"} << "&Nein"
            << "Abbrechen" << int(QMessageBox::Warning);
    }
    void knoepfeSymbolUndVorauswahl() {
        QFETCH(int, knoepfe);
        QFETCH(int, symbol);
        QFETCH(int, vorauswahl);
        QFETCH(QStringList, texte);
        QFETCH(QString, vorgewaehlt);
        QFETCH(QString, escape);
        QFETCH(int, bild);
        QtBediener bediener;
        // CR LF must become LF, and the markup must come out literally because the box shows plain
        // text.
        Meldung m{"Zeile 1\r\nZeile 2 <b>kein HTML</b>\r\n\r\nEnde", "Titel", static_cast<Knoepfe>(knoepfe),
                  static_cast<Symbol>(symbol), static_cast<Antwort>(vorauswahl)};
        // The caller owns the built box, and unique_ptr deletes it when the test ends.
        std::unique_ptr<QMessageBox> box(bediener.MeldungsfensterBauen(m, nullptr));
        QCOMPARE(box->text(), QStringLiteral("Zeile 1\nZeile 2 <b>kein HTML</b>\n\nEnde"));
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->windowTitle(), QStringLiteral("Titel"));
        // The Symbol values map to Qt's icons: Information, Kritisch to Critical, Ausrufezeichen
        // to Warning.
        QCOMPARE(int(box->icon()), bild);
        QStringList sortiert = texte;
        sortiert.sort();
        QCOMPARE(Knopftexte(box.get()), sortiert);
        QCOMPARE(box->defaultButton()->text(), vorgewaehlt);
        QCOMPARE(box->escapeButton()->text(), escape);
    }

    // Pressing each of the three buttons must give that button's own answer, not the preselected
    // Nein.
    void meldenLiefertDenGedruecktenKnopf_data() {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<int>("antwort");
        QTest::newRow("Ja") << "&Ja" << int(Antwort::Ja);
        QTest::newRow("Nein") << "&Nein" << int(Antwort::Nein);
        QTest::newRow("Abbrechen") << "Abbrechen" << int(Antwort::Abbrechen);
    }
    void meldenLiefertDenGedruecktenKnopf() {
        QFETCH(QString, knopf);
        QFETCH(int, antwort);
        QtBediener bediener;
        QString gesehen;
        SpaeterDruecken(knopf, &gesehen);
        const Antwort a = bediener.melden({"Wirklich?\r\nJa oder nein.", "Frage", Knoepfe::JaNeinAbbrechen,
                                           Symbol::Kritisch, Antwort::Nein});
        QCOMPARE(int(a), antwort);
        // The text seen in the running box shows that the CR LF conversion also holds on the
        // melden path.
        QCOMPARE(gesehen, QStringLiteral("Wirklich?\nJa oder nein."));
    }

    // The scanner typing the exit command barcode into an open question: its
    // J must not press "&Ja"; only the Enter at its end answers, with No.
    void gescannterTextDruecktKeinenKnopf() {
        QtBediener bediener;
        // Types into the box once the modal loop of melden below is running.
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Keys go where the focus is, as a scanner's keystrokes would.
            QWidget* ziel = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClicks(ziel, QStringLiteral("FGJDBBZ578"));
            // Past the moment a mnemonic would have pressed its button.
            QTimer::singleShot(300, [box] {
                // Acts only while the same box is still open; if a mnemonic had closed it, Return
                // would go elsewhere.
                if (QApplication::activeModalWidget() == box)
                    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
            });
        });
        const Antwort a = bediener.melden({"Wollen Sie wirklich alle Karten erneut einlassen?", "Frage",
                                           Knoepfe::JaNeinAbbrechen, Symbol::Kritisch, Antwort::Nein});
        // Nein shows that Return hit the preselected button and that none of the typed letters
        // answered.
        QCOMPARE(int(a), int(Antwort::Nein));
    }

    void hilfeKnopfOeffnetDieHilfeUndLaesstDieMeldungOffen() {
        test::AufzeichnendeHilfe hilfe;
        QtBediener bediener(&hilfe);
        bool nachHilfeNochOffen = false;
        // Capturing locals by reference works because melden blocks until the box closes, so the
        // locals stay in scope.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == QMessageBox::HelpRole)
                    b->click();
            // 50 ms after the help click, the box must still be the active modal widget and
            // visible; clicking Wiederholen then closes it.
            QTimer::singleShot(50, [&, box] {
                nachHilfeNochOffen = QApplication::activeModalWidget() == box && box->isVisible();
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == "&Wiederholen")
                        b->click();
            });
        });
        // The help context passed in here is what adds the Help button.
        const Antwort a = bediener.melden({"Fehler", "Titel", Knoepfe::WiederholenAbbrechen, Symbol::Kritisch,
                                           Antwort::Wiederholen, HilfeKontrolle});
        QVERIFY(nachHilfeNochOffen);
        QCOMPARE(int(a), int(Antwort::Wiederholen));
        // Exactly one help call is expected, carrying the message's context.
        QCOMPARE(hilfe.aufrufe.size(), 1u);
        QCOMPARE(hilfe.aufrufe[0].kontext, HilfeKontrolle);
    }

    void ohneHilfekontextKeinHilfeKnopf() {
        test::AufzeichnendeHilfe hilfe;
        QtBediener bediener(&hilfe);
        // Built with an empty title and no help context.
        std::unique_ptr<QMessageBox> box(bediener.MeldungsfensterBauen({"x", "", Knoepfe::Ok}, nullptr));
        for (QAbstractButton* b : box->buttons())
            QVERIFY(box->buttonRole(b) != QMessageBox::HelpRole);
        QCOMPARE(box->windowTitle(), QApplication::applicationDisplayName()); // no title: the program's name
    }
};

// QTEST_MAIN creates the QApplication that the message boxes need and runs every private slot as a
// test.
QTEST_MAIN(BedienerTest)
#include "BedienerTest.moc"
