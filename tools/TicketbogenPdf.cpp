/*
 * Renders the sheet's cards to a PDF through Qt. TicketbogenSchreiben first encodes every number
 * as Code 128 and checks that it fits a card, all before any file is opened. It then makes sure a
 * QGuiApplication exists and sets up an A4 writer at 1200 dots per inch. The cards are laid out
 * two columns wide and KartenJeSeite per page. Seite does the drawing: it converts millimetres to
 * PDF units and draws text, bars and card frames in that unit.
 */
#include "tools/TicketbogenPdf.h"

#include "tools/Strichcode.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <cstdio>
#include <memory>

namespace gw {

namespace {

// Millimetres on the A4 page.
constexpr double Rand = 10;
constexpr double KopfHoehe = 6;
constexpr double KarteBreite = 90;
constexpr double KarteHoehe = 53;
constexpr double Abstand = 2;
constexpr double Innen = 4;
constexpr double Modul = 0.38; // the barcode's narrowest bar: well inside what door scanners read
constexpr double BalkenHoehe = 13;
constexpr int Spalten = 2;
// Centres the two columns on the 210 mm page: (210 - 180 - 2) / 2 = 14 mm left margin.
constexpr double Links = (210 - Spalten * KarteBreite - (Spalten - 1) * Abstand) / 2;

// Dots per inch of the PDF's coordinates.
constexpr int Aufloesung = 1200;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The offscreen platform's notes (no runtime folder, no session bus) are
// nothing the sheet's user could act on; real failures still show.
void NurFehlerZeigen(QtMsgType typ, const QMessageLogContext&, const QString& text) {
    // Warnings, info and debug messages are dropped; critical and fatal ones go to stderr.
    if (typ == QtCriticalMsg || typ == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// A font of the sheet. Without shaping, "ff" and "fi" stay two letters
// instead of becoming ligatures, so the PDF's text reads and searches as it
// was written ("Prüfziffer", not "Prüfzi\uFB00er").
QFont Schrift(const QString& familie, double punkte) {
    QFont schrift(familie);
    schrift.setPointSizeF(punkte);
    schrift.setStyleStrategy(QFont::PreferNoShaping);
    return schrift;
}

class Seite {
public:
    explicit Seite(QPainter& p) : p_(p) {}

    // For example, mm(90) ≈ 4251.97 units for a card's width.
    static double mm(double wert) { return wert * Aufloesung / 25.4; }

    // A line of text at (x, y) mm from the top left, cut to breite mm.
    void text(double x, double y, double breite, const QString& text, const QFont& schrift,
              Qt::Alignment ausrichtung = Qt::AlignLeft) {
        p_.setFont(schrift);
        const QFontMetricsF masse(schrift, p_.device());
        // Text longer than breite is cut with an ellipsis so it cannot run into the neighbouring
        // card.
        const QString passend = masse.elidedText(text, Qt::ElideRight, mm(breite));
        p_.drawText(QRectF(mm(x), mm(y), mm(breite), masse.height()), ausrichtung | Qt::AlignTop, passend);
    }

    void strichcode(double x, double y, const Strichcode& code) {
        p_.setPen(Qt::NoPen);
        p_.setBrush(Qt::black);
        for (const Balken& b : code.balken)
            p_.drawRect(QRectF(mm(x + b.x * Modul), mm(y), mm(b.breite * Modul), mm(BalkenHoehe)));
    }

    void karte(double x, double y, const Bogenkarte& k, const Strichcode& code) {
        // The kind picks the colour: black for genuine, blue for sample, red for bad cards.
        const QColor farbe = k.art == Kartenart::Echt     ? QColor(0, 0, 0)
                             : k.art == Kartenart::Muster ? QColor(0, 0, 160)
                                                          : QColor(192, 0, 0);
        QPainterPath rahmen;
        rahmen.addRoundedRect(QRectF(mm(x), mm(y), mm(KarteBreite), mm(KarteHoehe)), mm(2), mm(2));
        // Sample and bad cards get a 0.5 mm frame, genuine ones 0.2 mm.
        p_.setPen(QPen(farbe, mm(k.art == Kartenart::Echt ? 0.2 : 0.5)));
        p_.setBrush(Qt::NoBrush);
        p_.drawPath(rahmen);

        const double b = KarteBreite - 2 * Innen;
        QFont titel = Schrift(QStringLiteral("DejaVu Sans"), 9);
        titel.setBold(true);
        const QFont klein = Schrift(QStringLiteral("DejaVu Sans"), 7);
        QFont art = klein;
        art.setBold(true);
        QFont nummer = Schrift(QStringLiteral("DejaVu Sans Mono"), 10);
        nummer.setStyleHint(QFont::Monospace, QFont::PreferNoShaping);
        QFont kursiv = klein;
        kursiv.setItalic(true);

        p_.setPen(farbe);
        const QString artText = k.art == Kartenart::Echt     ? QStringLiteral("KARTE")
                                : k.art == Kartenart::Muster ? QStringLiteral("MUSTERKARTE")
                                                             : QStringLiteral("FALSCHE KARTE");
        // The kind label is right-aligned on the title's line; the title gets 22 mm less width so
        // it stops before the label.
        text(x + Innen, y + 2.5, b, artText, art, Qt::AlignRight);
        p_.setPen(Qt::black);
        text(x + Innen, y + 2.5, b - 22, Q(k.titel), titel);
        text(x + Innen, y + 7.5, b, Q(k.auffuehrung), klein);
        text(x + Innen, y + 11, b, Q(k.platz), klein);

        const double codeBreite = code.breite * Modul;
        strichcode(x + (KarteBreite - codeBreite) / 2, y + 16, code);
        p_.setPen(Qt::black);
        text(x + Innen, y + 16 + BalkenHoehe + 0.8, b, Q(k.nummer), nummer, Qt::AlignHCenter);

        // Expected lines start 36 mm below the card's top and are spaced 3.4 mm apart.
        double zeile = y + 36;
        for (const std::string& e : k.erwartet) {
            text(x + Innen, zeile, b, Q(e), kursiv);
            zeile += 3.4;
        }
    }

private:
    QPainter& p_;
};

} // namespace

bool TicketbogenSchreiben(const std::vector<Bogenkarte>& karten, const std::string& kopfzeile,
                          const std::string& pfad, std::string& fehler) {
    std::vector<Strichcode> codes;
    for (const Bogenkarte& k : karten) {
        const auto code = Code128(k.nummer, fehler);
        if (!code) {
            fehler = k.nummer + ": " + fehler;
            return false;
        }
        // The quiet zones have to fit on the card beside the bars.
        if ((code->breite + 2 * Ruhezone) * Modul > KarteBreite) {
            fehler = k.nummer + ": zu lang für eine Karte";
            return false;
        }
        codes.push_back(*code);
    }

    // Text needs fonts, and fonts an application object; nothing is shown.
    std::unique_ptr<QGuiApplication> anwendung;
    // Created only when the process has none, and destroyed with anwendung when this function
    // returns. argc and argv are static because QGuiApplication keeps references to them. The
    // offscreen platform needs no display.
    if (!QGuiApplication::instance()) {
        // Installed before the application is created, so the platform's start-up notes are
        // already filtered.
        qInstallMessageHandler(NurFehlerZeigen);
        static int argc = 3;
        static char name[] = "gatewardensoft-tool", schalter[] = "-platform", plattform[] = "offscreen";
        static char* argv[] = {name, schalter, plattform, nullptr};
        anwendung = std::make_unique<QGuiApplication>(argc, argv);
    }

    const QString datei = Q(pfad);
    QPdfWriter pdf(datei);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // With zero margins, all coordinates are measured from the page's edge.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(Aufloesung);
    pdf.setTitle(QStringLiteral("Testkarten: ") + Q(kopfzeile));
    pdf.setCreator(QStringLiteral("gatewardensoft-tool"));
    QPainter maler;
    if (!maler.begin(&pdf)) {
        fehler = pfad + ": kann nicht geschrieben werden";
        return false;
    }
    Seite seite(maler);
    // Ceiling division: 13 cards at 10 per page give 2 pages.
    const int seiten = static_cast<int>((karten.size() + KartenJeSeite - 1) / KartenJeSeite);
    const QFont kopf = Schrift(QStringLiteral("DejaVu Sans"), 8);
    for (std::size_t i = 0; i < karten.size(); ++i) {
        const int n = static_cast<int>(i % KartenJeSeite);
        if (n == 0) {
            // The writer starts on page one, so a new page is needed only from the second page on.
            if (i > 0)
                pdf.newPage();
            maler.setPen(Qt::black);
            // The header sits 4 mm above Rand, across the full width of both columns.
            seite.text(Links, Rand - 4, 210 - 2 * Links,
                       Q(kopfzeile) +
                           QStringLiteral(" – Seite %1 von %2").arg(i / KartenJeSeite + 1).arg(seiten),
                       kopf);
        }
        const double x = Links + (n % Spalten) * (KarteBreite + Abstand);
        // The first row starts at 10 + 6 - 4 = 12 mm, with rows 55 mm apart. The fifth row starts
        // at 232 mm and ends at 285 mm, inside the 297 mm page.
        const double y = Rand + KopfHoehe - 4 + (n / Spalten) * (KarteHoehe + Abstand);
        seite.karte(x, y, karten[i], codes[i]);
    }
    // end() finishes the PDF; checking that the file exists catches a writer that failed without
    // reporting it.
    if (!maler.end() || !QFileInfo(datei).isFile()) {
        fehler = pfad + ": kann nicht geschrieben werden";
        return false;
    }
    return true;
}

} // namespace gw
