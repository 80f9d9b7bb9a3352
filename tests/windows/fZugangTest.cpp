// The block choice of a running check: the list, the no-block rule and the
// flags it leaves behind, with the operator scripted.

#include "AufzeichnendeDienste.h"
#include "FakeBediener.h"

#include "app/Anwendung.h"
#include "windows/fZugang.h"

#include <QApplication>
#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

#include <memory>

using namespace gw;
using namespace gw::test;

class ZugangTest : public QObject {
    Q_OBJECT

    FakeBediener bediener_;
    AufzeichnendeHilfe hilfe_;
    std::unique_ptr<Anwendung> app_;
    std::unique_ptr<fZugang> dialog_;

    // Looks the list up by its object name, so the dialog must name its list "lstBlöcke" for every
    // test here to find it.
    QListWidget* liste() const { return dialog_->findChild<QListWidget*>(QStringLiteral("lstBlöcke")); }
    QPushButton* knopf(const char* name) const { return dialog_->findChild<QPushButton*>(QString::fromUtf8(name)); }
    // Row texts in the list's own order, which is the displayed sort order, not block order.
    QStringList zeilen() const {
        QStringList z;
        for (int r = 0; r < liste()->count(); ++r)
            z << liste()->item(r)->text();
        return z;
    }
    // Sets the tick on every row whose text matches exactly; a text that matches no row changes
    // nothing.
    void anhaken(const QString& zeile, bool an) {
        for (int r = 0; r < liste()->count(); ++r)
            if (liste()->item(r)->text() == zeile)
                liste()->item(r)->setCheckState(an ? Qt::Checked : Qt::Unchecked);
    }

private slots:
    // Each test starts from a fresh operator, an empty help record and a new Anwendung whose
    // services are only the scripted operator and the recording help.
    void init() {
        bediener_ = FakeBediener{};
        hilfe_.aufrufe.clear();
        app_ = std::make_unique<Anwendung>(Dienste{&bediener_, nullptr, nullptr, nullptr, &hilfe_, nullptr});
        Veranstaltung& v = app_->veranstaltung;
        // AnzahlBloecke is the highest block number, not a count: 3 here means blocks 0 to 3,
        // which is why the names, extras and flags each hold four entries and the list shows four
        // rows.
        v.AnzahlBloecke = 3;
        v.BlockName = {"Rang", "Parkett", "Balkon", "Parkett"};
        v.BlockZusatz = {"", "Nord", "", "Süd"};
        // Blocks 0 and 2 start admitted, 1 and 3 shut; the tests below trace their changes from
        // this state.
        app_->kontrolle.BlockZugelassen = {true, false, true, false};
        dialog_ = std::make_unique<fZugang>(*app_);
        dialog_->ListeFuellen();
    }
    // Drops the dialog before the next init replaces the Anwendung it was built on.
    void cleanup() { dialog_.reset(); }

    void listShowsEveryBlockSortedWithItsTick() {
        // Sorted by text, with a non-empty extra shown in brackets: Balkon (2), Parkett [Nord]
        // (1), Parkett [Süd] (3), Rang (0).
        QCOMPARE(zeilen(), (QStringList{"Balkon", "Parkett [Nord]", "Parkett [Süd]", "Rang"}));
        // The block number each sorted row carries in Qt::UserRole; its tick must mirror that
        // block's flag, so rows 0 and 3 (blocks 2 and 0) are ticked.
        const int bloecke[] = {2, 1, 3, 0};
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(liste()->item(r)->data(Qt::UserRole).toInt(), bloecke[r]);
            QCOMPARE(liste()->item(r)->checkState() == Qt::Checked,
                     bool(app_->kontrolle.BlockZugelassen[static_cast<std::size_t>(bloecke[r])]));
        }
        QVERIFY(!knopf("cmdZurück")->isEnabled());
        QVERIFY(knopf("cmdWeiter")->isEnabled());
    }

    void confirmedTicksBecomeTheAdmittedBlocks() {
        dialog_->show();
        anhaken(QStringLiteral("Rang"), false);
        anhaken(QStringLiteral("Parkett [Süd]"), true);
        QTest::mouseClick(knopf("cmdWeiter"), Qt::LeftButton);
        // Starting from {true, false, true, false}: unticking Rang clears block 0 and ticking
        // Parkett [Süd] sets block 3, giving {false, false, true, true}.
        QVERIFY(app_->kontrolle.BlockZugelassen == (std::vector<bool>{false, false, true, true}));
        QVERIFY(bediener_.meldungen.empty());
        QVERIFY(!dialog_->isVisible());
        QCOMPARE(dialog_->result(), int(QDialog::Accepted));
    }

    // With nothing ticked the flags are still written, all false, yet the dialog refuses to close
    // and shows one warning with help context 9200.
    void noTickIsRefusedAndLeavesEveryBlockShut() {
        dialog_->show();
        for (const QString& z : zeilen())
            anhaken(z, false);
        QTest::mouseClick(knopf("cmdWeiter"), Qt::LeftButton);

        QCOMPARE(bediener_.meldungen.size(), std::size_t{1});
        const Meldung& m = bediener_.meldungen[0];
        QCOMPARE(m.text, std::string("Sie haben keine Blöcke ausgewählt!\r\n\r\n"
                                     "Haken Sie die Blöcke in der Liste an, die diesen Eingang benutzen dürfen."));
        QCOMPARE(m.titel, std::string("Erlaubte Karten für diesen Eingang"));
        QVERIFY(m.knoepfe == Knoepfe::Ok);
        QVERIFY(m.symbol == Symbol::Ausrufezeichen);
        QCOMPARE(m.hilfeKontext, 9200);
        QVERIFY(app_->kontrolle.BlockZugelassen == (std::vector<bool>{false, false, false, false}));
        QVERIFY(dialog_->isVisible()); // the page stays until a block is ticked
    }

    // Neither Escape nor the window's close box ends the dialog or touches the flags; F1 still
    // reaches help with the same context 9200 as the warning.
    void onlyAChoiceLeaves() {
        dialog_->show();
        QTest::keyClick(dialog_.get(), Qt::Key_Escape);
        QCloseEvent ereignis;
        // Marked spontaneous so the dialog treats it as the user's close box rather than a close()
        // from code.
        QSpontaneKeyEvent::setSpontaneous(&ereignis); // the close box
        QApplication::instance()->notify(dialog_.get(), &ereignis);
        QVERIFY(dialog_->isVisible());
        QVERIFY(app_->kontrolle.BlockZugelassen == (std::vector<bool>{true, false, true, false}));

        QTest::keyClick(dialog_.get(), Qt::Key_F1);
        QCOMPARE(hilfe_.aufrufe.size(), std::size_t{1});
        QCOMPARE(hilfe_.aufrufe[0].kontext, std::int16_t{9200});
    }

    void choiceRunsModallyOverItsOwner() {
        QWidget besitzer;
        besitzer.show();
        // Declared after the owner so it runs first on leaving; otherwise the owner would delete
        // its child dialog, which dialog_ also owns.
        const auto freigeben = qScopeGuard([&] { dialog_->setParent(nullptr); }); // before the owner goes
        app_->kontrolle.BlockZugelassen = {false, false, false, false};
        bool modal = false;
        QWidget* eltern = nullptr;
        int zeilenBeimOeffnen = 0;
        // Answer from inside the modal loop; assert only after it returned.
        QTimer::singleShot(0, this, [&] {
            modal = QApplication::activeModalWidget() == dialog_.get();
            eltern = dialog_->parentWidget();
            zeilenBeimOeffnen = liste()->count();
            anhaken(QStringLiteral("Balkon"), true);
            knopf("cmdWeiter")->click();
            if (dialog_->isVisible())
                dialog_->hide();
        });
        // Lowered after init filled four rows; three rows at opening prove ZugangWaehlen fills the
        // list again for blocks 0 to 2.
        app_->veranstaltung.AnzahlBloecke = 2; // the list is filled afresh for each use
        dialog_->ZugangWaehlen(besitzer);
        QVERIFY(modal);
        QCOMPARE(eltern, &besitzer);
        QCOMPARE(zeilenBeimOeffnen, 3);
        QCOMPARE(app_->kontrolle.BlockZugelassen[2], true);
        QCOMPARE(app_->kontrolle.BlockZugelassen[0], false);
    }
};

QTEST_MAIN(ZugangTest)
#include "fZugangTest.moc"
