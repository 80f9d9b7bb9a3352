// The help window over the shipped pages: the context number picks the
// page, the contents list every page, and a missing help or topic is told
// to the operator with the station's two messages.

#include "FakeBediener.h"
#include "app/Hilfeanzeige.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QWindow>

using namespace gw;

namespace {

// Tests the help display against the shipped help folder and against small folders written by the
// test. Each test builds a Hilfeanzeige over a folder and a FakeBediener, then calls HilfeAnzeigen
// with an owner window and a context number. It then inspects the window from fenster() through
// its child widgets lstInhalt and txtHilfe, and the messages the fake operator collected. The two
// helpers below read the contents tree: all top-level titles, or the selected one.
const QString Hilfeordner = QStringLiteral(GW_PROGRAMMORDNER "/hilfe");

// Only top-level items are read, in tree order, so nested entries would not appear in the returned
// list.
QStringList Inhalt(HilfeFenster* f) {
    QStringList titel;
    auto* liste = f->findChild<QTreeWidget*>("lstInhalt");
    for (int i = 0; i < liste->topLevelItemCount(); ++i)
        titel << liste->topLevelItem(i)->text(0);
    return titel;
}

// Returns an empty string when nothing is selected, so a comparison with a title fails instead of
// dereferencing null.
QString Ausgewaehlt(HilfeFenster* f) {
    QTreeWidgetItem* item = f->findChild<QTreeWidget*>("lstInhalt")->currentItem();
    return item ? item->text(0) : QString();
}

} // namespace

class HilfeTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a context number with the page file and the contents title it must select: 10
    // leads to start.html, 9200 to kontrolle.html.
    void kontextnummerWaehltDieSeite_data() {
        QTest::addColumn<int>("kontext");
        QTest::addColumn<QString>("seite");
        QTest::addColumn<QString>("titel");
        QTest::newRow("Startseite") << 10 << "start.html"
                                    << "Willkommen bei Gatewardensoft";
        QTest::newRow("Kontrolle") << 9200 << "kontrolle.html"
                                   << "Eine Veranstaltung prüfen – Schritt für Schritt";
    }
    void kontextnummerWaehltDieSeite() {
        QFETCH(int, kontext);
        QFETCH(QString, seite);
        QFETCH(QString, titel);
        test::FakeBediener bediener;
        Hilfeanzeige hilfe(Hilfeordner, bediener);
        QWidget besitzer;
        // The row's int is narrowed to std::int16_t, so context numbers must stay within 32767;
        // 9200 fits.
        hilfe.HilfeAnzeigen(&besitzer, static_cast<std::int16_t>(kontext));
        // An empty message list shows that both the contents and the page were found.
        QVERIFY(bediener.meldungen.empty());
        HilfeFenster* f = hilfe.fenster();
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->aktuelleSeite(), seite);
        QCOMPARE(Ausgewaehlt(f), titel);
        QVERIFY(f->findChild<QTextBrowser*>("txtHilfe")->toPlainText().contains(titel));
        // The shipped contents have nine entries whatever the context, so this count follows the
        // number of lines in the folder's contents.
        QCOMPARE(Inhalt(f).size(), 9);
    }

    // The help belongs to the window that asked, but not to a modal question:
    // that question's modality would lock the help too.
    void dieHilfeGehoertZumFensterDasSieZeigt() {
        test::FakeBediener bediener;
        Hilfeanzeige hilfe(Hilfeordner, bediener);
        QWidget fenster;
        fenster.show();
        QDialog frage(&fenster);
        frage.setWindowModality(Qt::WindowModal);
        frage.show();

        // The first call, from a plain window, makes that window the help's transient parent; the
        // second, from the modal dialog, leaves the help with no transient parent, and it must
        // stay visible and enabled.
        hilfe.HilfeAnzeigen(&fenster, HilfeKontrolle);
        QWindow* eigenes = hilfe.fenster()->windowHandle();
        QVERIFY(eigenes);
        QCOMPARE(eigenes->transientParent(), fenster.windowHandle());
        hilfe.HilfeAnzeigen(&frage, HilfeKontrolle);
        QCOMPARE(eigenes->transientParent(), static_cast<QWindow*>(nullptr));
        QVERIFY(hilfe.fenster()->isVisible());
        QVERIFY(hilfe.fenster()->isEnabled());
    }

    void inhaltWaehltUndLinksFuehren() {
        test::FakeBediener bediener;
        Hilfeanzeige hilfe(Hilfeordner, bediener);
        hilfe.HilfeAnzeigen(nullptr, HilfeStartseite);
        HilfeFenster* f = hilfe.fenster();
        auto* liste = f->findChild<QTreeWidget*>("lstInhalt");
        // Index 4 is the fifth contents entry, expected to be ausgang.html, so reordering
        // inhalt.txt changes which page this selects.
        liste->setCurrentItem(liste->topLevelItem(4));
        QCOMPARE(f->aktuelleSeite(), QStringLiteral("ausgang.html"));
        // A link inside a page moves the contents along.
        f->findChild<QTextBrowser*>("txtHilfe")->setSource(QUrl(QStringLiteral("musterkarten.html")));
        QCOMPARE(Ausgewaehlt(f), QStringLiteral("Musterkarten prüfen"));
    }

    // Every .html page in the folder must be named in inhalt.txt, and every relative href in every
    // page must name one of those pages.
    void jederVerweisDerSeitenFuehrtZuEinerSeite() {
        QFile inhalt(Hilfeordner + "/inhalt.txt");
        QVERIFY(inhalt.open(QIODevice::ReadOnly));
        const QStringList seiten = QDir(Hilfeordner).entryList({"*.html"});
        QVERIFY(seiten.size() >= 9);
        for (const QString& seite : seiten) {
            // peek reads up to 64 KiB without moving the read position, so the same start of the
            // contents file is searched again for each page.
            QVERIFY2(inhalt.peek(1 << 16).contains(seite.toUtf8()), qPrintable(seite + " fehlt im Inhalt"));
            QFile f(Hilfeordner + "/" + seite);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(f.readAll());
            // The pattern excludes targets containing # or :, so anchors and links with a scheme
            // such as http: are not checked.
            auto treffer = QRegularExpression(QStringLiteral("href=\"([^\"#:]+)\"")).globalMatch(html);
            while (treffer.hasNext()) {
                const QString ziel = treffer.next().captured(1);
                QVERIFY2(seiten.contains(ziel), qPrintable(seite + " verweist auf " + ziel));
            }
        }
    }

    void fehlendeHilfe() {
        test::FakeBediener bediener;
        // With a folder that does not exist, no window opens and exactly one message must name the
        // missing contents file.
        Hilfeanzeige hilfe(QStringLiteral("/nonexistent/hilfe"), bediener);
        hilfe.HilfeAnzeigen(nullptr, HilfeKontrolle);
        QVERIFY(!hilfe.fenster());
        QCOMPARE(bediener.meldungen.size(), 1u);
        const Meldung& m = bediener.meldungen[0];
        const std::string anfang = "Der Hilfetext kann nicht angezeigt werden.\r\n"
                                   "Installieren Sie ggf. die Microsoft HTML-Hilfe neu.\r\n\r\n";
        // Only the opening sentences are compared exactly, including their CRLF breaks; the rest
        // of the text must contain the missing path.
        QCOMPARE(m.text.substr(0, anfang.size()), anfang);
        QVERIFY(m.text.find("/nonexistent/hilfe/inhalt.txt") != std::string::npos); // says what is missing
        QCOMPARE(m.titel, std::string("Keine Hilfe"));
        QVERIFY(m.knoepfe == Knoepfe::Ok && m.symbol == Symbol::Ausrufezeichen);
    }

    void fehlendesThemaZeigtDasInhaltsverzeichnisUndMeldetEs_data() {
        QTest::addColumn<int>("kontext");
        // 77 has no line in the contents; 9200 has a line whose page fehlt.html is never written.
        QTest::newRow("Nummer ohne Seite") << 77;
        QTest::newRow("Seite fehlt") << 9200;
    }
    void fehlendesThemaZeigtDasInhaltsverzeichnisUndMeldetEs() {
        QFETCH(int, kontext);
        QTemporaryDir ordner;
        QFile inhalt(ordner.filePath("inhalt.txt"));
        QVERIFY(inhalt.open(QIODevice::WriteOnly));
        // Only eins.html exists on disk, so it is the sole page the window can fall back to.
        inhalt.write("10 | eins.html | Eins\n9200 | fehlt.html | Fehlt\n");
        inhalt.close();
        QFile eins(ordner.filePath("eins.html"));
        QVERIFY(eins.open(QIODevice::WriteOnly));
        eins.write("<h1>Eins</h1>");
        eins.close();

        test::FakeBediener bediener;
        Hilfeanzeige hilfe(ordner.path(), bediener);
        hilfe.HilfeAnzeigen(nullptr, static_cast<std::int16_t>(kontext));
        QVERIFY(hilfe.fenster() && hilfe.fenster()->isVisible());
        // In both rows the window shows the first contents page, lists both titles, and reports
        // once under the title Hilfetext.
        QCOMPARE(hilfe.fenster()->aktuelleSeite(), QStringLiteral("eins.html"));
        QCOMPARE(Inhalt(hilfe.fenster()), (QStringList{"Eins", "Fehlt"}));
        QCOMPARE(bediener.meldungen.size(), 1u);
        QCOMPARE(bediener.meldungen[0].text, std::string("Der Hilfetext kann nicht angezeigt werden."));
        QCOMPARE(bediener.meldungen[0].titel, std::string("Hilfetext"));
        QVERIFY(bediener.meldungen[0].symbol == Symbol::Ausrufezeichen);
    }
};

QTEST_MAIN(HilfeTest)
#include "HilfeTest.moc"
