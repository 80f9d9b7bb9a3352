/*
 * Converts between the paragraph-and-run model and a QTextDocument in both directions. Zeichen
 * turns a run's format into a Qt character format, and Format reads one back, filling any gaps
 * from the document's default font; Stil and Familie translate the font family between the two.
 * RtfInTextdokument writes the paragraphs into the document as blocks. TextdokumentAlsRtf walks
 * the blocks and fragments of a character range, and Anhaengen merges neighbouring fragments of
 * equal format into one run.
 */
#include "report/RtfQt.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace gw {

namespace {

// Tech and Unbekannt have no Qt counterpart and fall back to AnyStyle, which Familie reads back as
// Unbekannt, so Tech does not survive a round trip.
QFont::StyleHint Stil(Schriftfamilie f) {
    switch (f) {
    case Schriftfamilie::Roman:
        return QFont::Serif;
    case Schriftfamilie::Swiss:
        return QFont::SansSerif;
    case Schriftfamilie::Modern:
        return QFont::TypeWriter;
    case Schriftfamilie::Script:
        return QFont::Cursive;
    case Schriftfamilie::Decor:
        return QFont::Decorative;
    case Schriftfamilie::Tech:
    case Schriftfamilie::Unbekannt:
        break;
    }
    return QFont::AnyStyle;
}

// Two Qt hints map onto Modern and two onto Decor, so Monospace and Fantasy come back from a round
// trip through Stil as TypeWriter and Decorative.
Schriftfamilie Familie(QFont::StyleHint stil) {
    switch (stil) {
    case QFont::Serif:
        return Schriftfamilie::Roman;
    case QFont::SansSerif:
        return Schriftfamilie::Swiss;
    case QFont::TypeWriter:
    case QFont::Monospace:
        return Schriftfamilie::Modern;
    case QFont::Cursive:
        return Schriftfamilie::Script;
    case QFont::Decorative:
    case QFont::Fantasy:
        return Schriftfamilie::Decor;
    default:
        return Schriftfamilie::Unbekannt;
    }
}

QTextCharFormat Zeichen(const Zeichenformat& f) {
    QTextCharFormat z;
    if (!f.schrift.empty())
        z.setFontFamilies(QStringList{QString::fromStdString(f.schrift)});
    // Where the font itself is missing (Arial on Linux), the family's
    // style picks a similar one.
    z.setFontStyleHint(Stil(f.familie));
    // Sizes are stored in half points, so 21 gives 10.5 pt.
    z.setFontPointSize(f.halbpunkte / 2.0);
    z.setFontWeight(f.fett ? QFont::Bold : QFont::Normal);
    z.setFontItalic(f.kursiv);
    z.setFontUnderline(f.unterstrichen);
    if (f.farbe)
        z.setForeground(QColor(f.farbe->rot, f.farbe->gruen, f.farbe->blau));
    return z;
}

Zeichenformat Format(const QTextCharFormat& z, const QFont& standard) {
    Zeichenformat f;
    const QStringList familien = z.fontFamilies().toStringList();
    f.schrift = (familien.isEmpty() ? standard.family() : familien.first()).toStdString();
    f.familie = Familie(z.fontStyleHint());
    const double punkte = z.fontPointSize() > 0 ? z.fontPointSize() : standard.pointSizeF();
    // An unset size (0 or less) takes the default font's size. Doubling and rounding gives half
    // points, e.g. 10.5 pt becomes 21, and the result is kept between 2 and 3276.
    f.halbpunkte = std::clamp(static_cast<int>(std::lround(punkte * 2)), 2, 3276);
    // Only weights above Medium count as bold, so DemiBold and heavier are written as bold.
    f.fett = z.fontWeight() > QFont::Medium;
    f.kursiv = z.fontItalic();
    f.unterstrichen = z.fontUnderline();
    // A colour is recorded only where the format sets a real brush; otherwise the run keeps no
    // colour and the reader's default applies.
    if (z.hasProperty(QTextFormat::ForegroundBrush) && z.foreground().style() != Qt::NoBrush) {
        const QColor c = z.foreground().color();
        f.farbe = Farbe{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                        static_cast<std::uint8_t>(c.blue())};
    }
    return f;
}

void Anhaengen(Absatz& absatz, const QString& text, const Zeichenformat& format) {
    QString t = text;
    t.remove(QChar::ObjectReplacementCharacter); // pictures and other objects
    if (t.isEmpty())
        return;
    // A new run starts only when the format differs from the last one, so adjacent fragments with
    // equal formats join into one run, and the early return above means no empty run is ever
    // added.
    if (absatz.laeufe.empty() || absatz.laeufe.back().format != format)
        absatz.laeufe.push_back(Textlauf{{}, format});
    absatz.laeufe.back().text += t.toStdString();
}

} // namespace

void RtfInTextdokument(const RtfDokument& rtf, QTextDocument& dokument) {
    dokument.clear();
    QTextCursor cursor(&dokument);
    // One edit block makes the whole fill a single undo step.
    cursor.beginEditBlock();
    for (std::size_t i = 0; i < rtf.absaetze.size(); ++i) {
        const Absatz& absatz = rtf.absaetze[i];
        // clear() leaves one empty block, which the first paragraph reuses; each later paragraph
        // opens a new block carrying its mark's format.
        if (i == 0)
            cursor.setBlockCharFormat(Zeichen(absatz.marke));
        else
            cursor.insertBlock(QTextBlockFormat(), Zeichen(absatz.marke));
        for (const Textlauf& lauf : absatz.laeufe)
            cursor.insertText(QString::fromStdString(lauf.text), Zeichen(lauf.format));
    }
    cursor.endEditBlock();
}

RtfDokument TextdokumentAlsRtf(const QTextDocument& dokument, int von, int bis) {
    RtfDokument rtf;
    const QFont standard = dokument.defaultFont();
    // Starts at the block holding von and stops after the block whose end reaches bis.
    for (QTextBlock block = dokument.findBlock(von); block.isValid() && block.position() <= bis;
         block = block.next()) {
        Absatz& absatz = rtf.absaetze.back();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment stueck = it.fragment();
            // Each fragment is clipped to [von, bis). For example, a fragment at 10 of length 8
            // with von 12 and bis 15 gives anfang 12 and ende 15, so three characters are taken
            // from offset 2.
            const int anfang = std::max(stueck.position(), von);
            const int ende = std::min(stueck.position() + stueck.length(), bis);
            if (anfang < ende)
                Anhaengen(absatz, stueck.text().mid(anfang - stueck.position(), ende - anfang),
                          Format(stueck.charFormat(), standard));
        }
        // The block's character format is the format of its paragraph mark.
        absatz.marke = Format(block.charFormat(), standard);
        // absatzEnde is the position of the block's paragraph separator. When it lies at or beyond
        // bis, the range ends inside this paragraph and no further paragraph is opened.
        const int absatzEnde = block.position() + block.length() - 1;
        if (absatzEnde >= bis)
            break;
        rtf.absaetze.emplace_back();
    }
    // No paragraph mark follows the last paragraph.
    rtf.absaetze.back().marke = Zeichenformat{};
    return rtf;
}

} // namespace gw
