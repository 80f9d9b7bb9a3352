/*
 * Writes the paragraph model as an RTF string and as plain text. RtfSchreiben first gathers every
 * distinct font and colour used by runs and paragraph marks into Tabellen, in order of first use.
 * It then writes the header and the font and colour tables, followed by each run as a full set of
 * format words and its escaped text. Table positions serve as the \f and \cf numbers, so the
 * tables must be complete before any run is written.
 */
#include "report/RtfDokument.h"
#include "core/Utf8.h"

#include <algorithm>

namespace gw {

namespace {

// Unbekannt ends up as \fnil.
std::string_view Familienwort(Schriftfamilie f) {
    switch (f) {
    case Schriftfamilie::Roman:
        return "\\froman";
    case Schriftfamilie::Swiss:
        return "\\fswiss";
    case Schriftfamilie::Modern:
        return "\\fmodern";
    case Schriftfamilie::Script:
        return "\\fscript";
    case Schriftfamilie::Decor:
        return "\\fdecor";
    case Schriftfamilie::Tech:
        return "\\ftech";
    case Schriftfamilie::Unbekannt:
        break;
    }
    return "\\fnil";
}

// Lists of distinct fonts and colours. A font is identified by name and family together, so one
// name under two families takes two entries.
struct Tabellen {
    std::vector<std::pair<std::string, Schriftfamilie>> schriften;
    std::vector<Farbe> farben;

    void aufnehmen(const Zeichenformat& f) {
        // Runs without a font name add nothing to the font table.
        if (!f.schrift.empty() &&
            std::find(schriften.begin(), schriften.end(), std::pair(f.schrift, f.familie)) == schriften.end())
            schriften.emplace_back(f.schrift, f.familie);
        if (f.farbe && std::find(farben.begin(), farben.end(), *f.farbe) == farben.end())
            farben.push_back(*f.farbe);
    }

    // Every run starts from \plain and states its whole format.
    std::string formatwoerter(const Zeichenformat& f) const {
        std::string s = "\\plain";
        const auto schrift = std::find(schriften.begin(), schriften.end(), std::pair(f.schrift, f.familie));
        // A run without a font names one the table does not have, so that
        // readers take their default rather than the table's first font.
        s += "\\f" + std::to_string(schrift - schriften.begin());
        // The size goes out in half points as stored, e.g. 21 for 10.5 pt.
        s += "\\fs" + std::to_string(f.halbpunkte);
        if (f.fett)
            s += "\\b";
        if (f.kursiv)
            s += "\\i";
        if (f.unterstrichen)
            s += "\\ul";
        if (f.farbe)
            s += "\\cf" +
                 std::to_string(std::find(farben.begin(), farben.end(), *f.farbe) - farben.begin() + 1);
        // The trailing space ends the last control word, so text starting with a letter or digit
        // is not read into it.
        return s + ' ';
    }
};

// A font name ends at ';' in the table and holds no control characters.
std::string Schriftname(std::string_view name) {
    std::string s;
    std::size_t i = 0;
    while (i < name.size()) {
        const std::size_t anfang = i;
        const char32_t z = utf8::naechstes(name, i);
        // Kept characters, and malformed bytes, are copied byte for byte as found; the result is
        // then escaped like run text.
        if (z != U';' && z >= 0x20 && z != 0x2028)
            s.append(name, anfang, i - anfang);
    }
    return RtfText(s);
}

} // namespace

std::string RtfSchreiben(const RtfDokument& dokument) {
    Tabellen t;
    for (const Absatz& a : dokument.absaetze) {
        for (const Textlauf& l : a.laeufe)
            t.aufnehmen(l.format);
        t.aufnehmen(a.marke);
    }
    // \deff0 makes font 0, the first table entry, the default.
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0";
    if (!t.schriften.empty()) {
        rtf += "{\\fonttbl";
        for (std::size_t i = 0; i < t.schriften.size(); ++i)
            rtf += "{\\f" + std::to_string(i) + std::string(Familienwort(t.schriften[i].second)) +
                   "\\fcharset0 " + Schriftname(t.schriften[i].first) + ";}";
        rtf += '}';
    }
    if (!t.farben.empty()) {
        // The lone ';' after \colortbl is entry 0, the reader's automatic colour.
        rtf += "{\\colortbl ;";
        for (const Farbe& f : t.farben)
            rtf += "\\red" + std::to_string(f.rot) + "\\green" + std::to_string(f.gruen) + "\\blue" +
                   std::to_string(f.blau) + ';';
        rtf += '}';
    }
    rtf += '\n';
    for (std::size_t i = 0; i < dokument.absaetze.size(); ++i) {
        const Absatz& a = dokument.absaetze[i];
        for (const Textlauf& l : a.laeufe)
            rtf += t.formatwoerter(l.format) + RtfText(l.text);
        // Paragraphs are separated, not terminated: the last one gets no \par, and its mark's
        // format is not written.
        if (i + 1 < dokument.absaetze.size())
            rtf += t.formatwoerter(a.marke) + "\\par\n";
    }
    return rtf + '}';
}

// Paragraphs are joined with CR LF, and each U+2028 line break inside a run also becomes CR LF.
std::string Klartext(const RtfDokument& dokument) {
    std::string text;
    for (std::size_t i = 0; i < dokument.absaetze.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        for (const Textlauf& l : dokument.absaetze[i].laeufe) {
            std::size_t j = 0;
            while (j < l.text.size()) {
                const std::size_t anfang = j;
                if (utf8::naechstes(l.text, j) == 0x2028)
                    text += "\r\n";
                else
                    text.append(l.text, anfang, j - anfang);
            }
        }
    }
    return text;
}

} // namespace gw
