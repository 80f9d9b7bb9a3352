#pragma once
// Formatted text as the report window shows it and as RTF carries it:
// paragraphs of runs, each run with its font, size, weight, slant, underline
// and colour. RtfLesen reads an RTF document into it, RtfSchreiben writes it
// back; the window turns it into its text document and back (report/RtfQt.h).
// Plain C++ with no Qt, so the companion tool reads the report the same way.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

struct Farbe {
    std::uint8_t rot = 0, gruen = 0, blau = 0;
    bool operator==(const Farbe&) const = default;
};

// The font families of an RTF font table.
enum class Schriftfamilie { Unbekannt, Roman, Swiss, Modern, Script, Decor, Tech };

struct Zeichenformat {
    std::string schrift; // font name, empty: the reader's default
    Schriftfamilie familie = Schriftfamilie::Unbekannt;
    int halbpunkte = 24; // font size in half points
    bool fett = false;
    bool kursiv = false;
    bool unterstrichen = false;
    std::optional<Farbe> farbe; // none: the default text colour
    bool operator==(const Zeichenformat&) const = default;
};

struct Textlauf {
    std::string text; // UTF-8; '\t' a tab, U+2028 a line break inside the paragraph
    Zeichenformat format;
    bool operator==(const Textlauf&) const = default;
};

struct Absatz {
    std::vector<Textlauf> laeufe;
    Zeichenformat marke; // the format at the paragraph's end: the height of an empty paragraph
    bool operator==(const Absatz&) const = default;
};

// Paragraphs in order. Every paragraph but the last ended with a paragraph
// mark; the last one is what follows the last mark (often empty).
struct RtfDokument {
    std::vector<Absatz> absaetze{Absatz{}};
    bool operator==(const RtfDokument&) const = default;
};

// Reads an RTF document. Understands the character formatting the report and
// common RTF writers use (fonts, sizes, bold, italics, underline, colours),
// paragraphs, tabs and line breaks, \'xx (Windows-1252) and \uN characters;
// skips pictures, style sheets, document information and every other
// destination it does not know. Never fails: damaged input gives what could
// be read.
RtfDokument RtfLesen(std::string_view rtf);

// The document as RTF: a font and colour table of what it uses, each run
// with its full formatting. Pure ASCII: other characters as \'xx
// (Windows-1252) or \uN?.
std::string RtfSchreiben(const RtfDokument& dokument);

// The paragraphs' texts joined by CR LF; line breaks inside a paragraph
// become CR LF as well.
std::string Klartext(const RtfDokument& dokument);

// Text for RTF: backslash and braces escaped, characters outside ASCII as
// \'xx or \uN?, tabs as \tab, other control characters as \'xx. CR and LF
// stay as they are (an RTF reader skips them).
std::string RtfText(std::string_view utf8);

} // namespace gw
