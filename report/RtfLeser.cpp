// A small RTF reader: groups, control words and symbols, the font and colour
// tables, character formatting and paragraphs. Destinations it does not
// show (pictures, style sheets, fields' instructions, anything marked \*)
// are skipped with all they hold.

#include "core/Zeichensatz.h"
#include "report/RtfDokument.h"
#include "core/Utf8.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace gw {

namespace {

// Groups opened past 512 levels are not pushed. zuTief_ counts them instead, so their braces still
// balance and everything they hold is skipped.
constexpr std::size_t MaxTiefe = 512; // deeper groups are skipped whole
constexpr int StandardHalbpunkte = 24;

enum class Ziel { Text, Schrifttabelle, Farbtabelle, Ueberspringen };

struct Gruppe {
    Ziel ziel = Ziel::Text;
    int schriftNr = -1; // -1: the default font (\deff)
    int farbNr = 0;     // 0: the default colour
    int halbpunkte = StandardHalbpunkte;
    bool fett = false, kursiv = false, unterstrichen = false;
    int uc = 1; // fallback characters after \uN
};

struct Schrift {
    std::string name;
    Schriftfamilie familie = Schriftfamilie::Unbekannt;
};

// Destinations whose contents are not text of the document.
// clang-format off
constexpr std::array<std::string_view, 34> Ausgelassen{
    "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf", "footer",
    "footerl", "footerr", "footerf", "footnote", "fldinst", "xe", "tc", "txe", "rxe", "filetbl",
    "revtbl", "listtable", "listoverridetable", "themedata", "colorschememapping", "latentstyles",
    "datastore", "private", "rsidtbl", "generator", "shp", "nonshppict", "pn", "falt", "template"};
// clang-format on

constexpr std::array<std::pair<std::string_view, char32_t>, 11> Sonderzeichen{{{"emdash", 0x2014},
                                                                               {"endash", 0x2013},
                                                                               {"bullet", 0x2022},
                                                                               {"lquote", 0x2018},
                                                                               {"rquote", 0x2019},
                                                                               {"ldblquote", 0x201C},
                                                                               {"rdblquote", 0x201D},
                                                                               {"emspace", 0x2003},
                                                                               {"enspace", 0x2002},
                                                                               {"qmspace", 0x2005},
                                                                               {"tab", U'\t'}}};

bool istBuchstabe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool istZiffer(char c) {
    return c >= '0' && c <= '9';
}

// Returns -1 for a non-hex character, which makes a \'xx escape with a bad digit drop out.
int hexWert(char c) {
    if (istZiffer(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Leser {
public:
    explicit Leser(std::string_view rtf) : rtf_(rtf) {}

    // Reads byte by byte until the input ends or the outermost group closes; anything after that
    // closing brace is ignored. A bare CR or LF is never content.
    RtfDokument lesen() {
        while (pos_ < rtf_.size() && !fertig_) {
            const char c = rtf_[pos_++];
            if (c == '{')
                oeffnen();
            else if (c == '}')
                schliessen();
            else if (c == '\\')
                steuerung();
            else if (c == '\r' || c == '\n')
                continue;
            else
                zeichenAusQuelle(static_cast<unsigned char>(c));
        }
        // The document is moved out, so a reader serves one call only.
        return std::move(dok_);
    }

private:
    // ---- groups

    void oeffnen() {
        ausstehend_ = 0;
        if (zuTief_ > 0 || stapel_.size() >= MaxTiefe) {
            ++zuTief_;
            return;
        }
        // The current state is pushed, so the new group starts with the enclosing group's
        // formatting and destination.
        stapel_.push_back(g_);
    }

    void schliessen() {
        ausstehend_ = 0;
        if (zuTief_ > 0) {
            --zuTief_;
            return;
        }
        if (stapel_.empty())
            return; // a stray brace before the document's group
        if (g_.ziel == Ziel::Schrifttabelle)
            schriftEintragen(); // an entry closed without its ';'
        g_ = stapel_.back();
        stapel_.pop_back();
        // When the stack is empty after the pop, the group just closed was the first one opened,
        // and reading stops.
        fertig_ = stapel_.empty(); // the document's own group is closed
    }

    bool ueberspringend() const { return zuTief_ > 0 || g_.ziel == Ziel::Ueberspringen; }

    // ---- control words and symbols

    void steuerung() {
        // A backslash at the very end of the input is dropped.
        if (pos_ >= rtf_.size())
            return;
        const char c = rtf_[pos_];
        if (istBuchstabe(c)) {
            const std::size_t anfang = pos_;
            while (pos_ < rtf_.size() && istBuchstabe(rtf_[pos_]))
                ++pos_;
            const std::string_view wort = rtf_.substr(anfang, pos_ - anfang);
            std::optional<int> param;
            bool negativ = false;
            // A '-' is taken as a sign only when a digit follows; otherwise it stays in the input
            // as text.
            if (pos_ < rtf_.size() && rtf_[pos_] == '-' && pos_ + 1 < rtf_.size() &&
                istZiffer(rtf_[pos_ + 1])) {
                negativ = true;
                ++pos_;
            }
            if (pos_ < rtf_.size() && istZiffer(rtf_[pos_])) {
                long long wert = 0;
                while (pos_ < rtf_.size() && istZiffer(rtf_[pos_])) {
                    // The value is capped at 1,000,000,000 while it is read, so a long run of
                    // digits cannot overflow int; \fs99999999999 gives 1e9, which the size clamp
                    // then turns into 3276.
                    wert = std::min(wert * 10 + (rtf_[pos_] - '0'), 1'000'000'000LL);
                    ++pos_;
                }
                param = static_cast<int>(negativ ? -wert : wert);
            }
            // One space after a control word is its delimiter and is consumed; any further spaces
            // are text.
            if (pos_ < rtf_.size() && rtf_[pos_] == ' ')
                ++pos_;
            steuerwort(wort, param);
            return;
        }
        ++pos_;
        switch (c) {
        case '\'': {
            // Both hex digits must be valid. If either is missing or bad, only the quote is
            // consumed, and the characters after it are read as ordinary text.
            const int hoch = pos_ < rtf_.size() ? hexWert(rtf_[pos_]) : -1;
            const int tief = pos_ + 1 < rtf_.size() ? hexWert(rtf_[pos_ + 1]) : -1;
            if (hoch < 0 || tief < 0)
                return;
            pos_ += 2;
            if (ausstehend_ > 0) {
                --ausstehend_;
                return;
            }
            byteZeichen(static_cast<unsigned char>(hoch * 16 + tief));
            return;
        }
        case '\\':
        case '{':
        case '}':
            zeichenAusQuelle(static_cast<unsigned char>(c));
            return;
        case '~':
            symbol(0x00A0);
            return;
        case '_':
            symbol(U'-');
            return;
        // Only the current group switches to skipping; the outer destination returns at its '}'.
        case '*':
            g_.ziel = Ziel::Ueberspringen;
            return;
        // A backslash before a line break acts as \par.
        case '\r':
        case '\n':
            steuerwort("par", std::nullopt);
            return;
        default: // \- (optional hyphen), \| and the like show nothing
            return;
        }
    }

    void symbol(char32_t z) {
        if (ueberspringend())
            return;
        if (ausstehend_ > 0) {
            --ausstehend_;
            return;
        }
        zeichen(z);
    }

    void steuerwort(std::string_view wort, std::optional<int> param) {
        // \bin is handled before the skip checks because its bytes must be stepped over even
        // inside skipped groups. The step is capped at the remaining input, and a missing or
        // negative count steps over nothing.
        if (wort == "bin") { // binary data: its bytes are not RTF
            const auto n = static_cast<std::size_t>(std::max(param.value_or(0), 0));
            pos_ += std::min(n, rtf_.size() - pos_);
            return;
        }
        if (ueberspringend())
            return;
        if (ausstehend_ > 0) {
            --ausstehend_;
            return;
        }
        // A destination word switches only the current group to skipping; the enclosing group is
        // restored on '}'.
        if (std::find(Ausgelassen.begin(), Ausgelassen.end(), wort) != Ausgelassen.end()) {
            g_.ziel = Ziel::Ueberspringen;
            return;
        }
        if (wort == "fonttbl") {
            g_.ziel = Ziel::Schrifttabelle;
            schriftEintrag_ = {};
            schriftEintragNr_ = -1;
            return;
        }
        if (wort == "colortbl") {
            g_.ziel = Ziel::Farbtabelle;
            // A new colour table starts from an empty list, so index 0 is whatever precedes the
            // first ';'.
            farben_.clear();
            farbe_ = {};
            farbeGesetzt_ = false;
            return;
        }
        if (g_.ziel == Ziel::Schrifttabelle) {
            schrifttabelle(wort, param);
            return;
        }
        if (g_.ziel == Ziel::Farbtabelle) {
            // Components are clamped to 0..255. Other words inside the table are ignored and do
            // not mark the entry as set.
            const auto anteil = static_cast<std::uint8_t>(std::clamp(param.value_or(0), 0, 255));
            if (wort == "red")
                farbe_.rot = anteil;
            else if (wort == "green")
                farbe_.gruen = anteil;
            else if (wort == "blue")
                farbe_.blau = anteil;
            else
                return;
            farbeGesetzt_ = true;
            return;
        }
        formatieren(wort, param);
    }

    void schrifttabelle(std::string_view wort, std::optional<int> param) {
        static constexpr std::array<std::pair<std::string_view, Schriftfamilie>, 7> Familien{{
            {"fnil", Schriftfamilie::Unbekannt},
            {"froman", Schriftfamilie::Roman},
            {"fswiss", Schriftfamilie::Swiss},
            {"fmodern", Schriftfamilie::Modern},
            {"fscript", Schriftfamilie::Script},
            {"fdecor", Schriftfamilie::Decor},
            {"ftech", Schriftfamilie::Tech},
        }};
        // An \fN first stores the entry read so far, which covers entries not ended by ';'.
        if (wort == "f") {
            schriftEintragen();
            schriftEintragNr_ = param.value_or(0);
            return;
        }
        for (const auto& [name, familie] : Familien)
            if (wort == name)
                schriftEintrag_.familie = familie;
    }

    void schriftEintragen() {
        while (!schriftEintrag_.name.empty() && schriftEintrag_.name.back() == ' ')
            schriftEintrag_.name.pop_back();
        // Only an entry with a number and a non-empty name after trimming trailing blanks is kept;
        // a later entry with the same number replaces the earlier one.
        if (schriftEintragNr_ >= 0 && !schriftEintrag_.name.empty())
            schriften_[schriftEintragNr_] = schriftEintrag_;
        schriftEintrag_ = {};
        schriftEintragNr_ = -1;
    }

    void formatieren(std::string_view wort, std::optional<int> param) {
        // A toggle without a parameter, or with a non-zero one, switches on; \b0 switches off.
        const bool an = !param || *param != 0;
        if (wort == "par" || wort == "sect" || wort == "page" || wort == "row") {
            absatzEnde();
        } else if (wort == "line") {
            zeichen(0x2028);
        } else if (wort == "cell") {
            zeichen(U'\t');
        } else if (wort == "u" && param) {
            const char32_t einheit = static_cast<char32_t>(*param < 0 ? *param + 0x10000 : *param) & 0xFFFF;
            unicode(einheit);
            ausstehend_ = g_.uc;
        } else if (wort == "uc") {
            g_.uc = std::clamp(param.value_or(1), 0, 8);
        } else if (wort == "plain") {
            const Gruppe alt = g_;
            g_ = Gruppe{};
            g_.ziel = alt.ziel;
            g_.uc = alt.uc;
        } else if (wort == "b") {
            g_.fett = an;
        } else if (wort == "i") {
            g_.kursiv = an;
        } else if (wort == "ulnone") {
            g_.unterstrichen = false;
        } else if (wort.starts_with("ul")) {
            g_.unterstrichen = an;
        } else if (wort == "f") {
            g_.schriftNr = param.value_or(-1);
        } else if (wort == "fs") {
            // The size is clamped to 2..3276 half points; \fs without a number returns to 24.
            g_.halbpunkte = param ? std::clamp(*param, 2, 3276) : StandardHalbpunkte;
        } else if (wort == "cf") {
            // A negative colour number becomes 0, the default colour.
            g_.farbNr = std::max(param.value_or(0), 0);
        } else if (wort == "deff") {
            deff_ = param.value_or(0);
        } else {
            // Remaining words are looked up as special characters; unknown words show nothing.
            for (const auto& [name, z] : Sonderzeichen)
                if (wort == name)
                    zeichen(z);
        }
    }

    // ---- characters

    // A byte of the source text, or one given as \'xx: Windows-1252 (\ansi).
    void byteZeichen(unsigned char b) { zeichen(Cp1252Zeichen(b)); }

    void zeichenAusQuelle(unsigned char b) {
        if (ueberspringend())
            return;
        if (ausstehend_ > 0) {
            --ausstehend_;
            return;
        }
        byteZeichen(b);
    }

    // A character in the current destination: text of the document, a font's
    // name, or the end of a colour table entry.
    void zeichen(char32_t z) {
        if (ueberspringend())
            return;
        // Control characters show nothing; a tab and a line break only in the text.
        const bool steuerzeichen = z < 0x20 || z == 0x2028;
        if (steuerzeichen && (g_.ziel != Ziel::Text || (z != U'\t' && z != 0x2028)))
            return;
        if (g_.ziel == Ziel::Schrifttabelle) {
            // A ';' ends a font entry; every other character is appended to the font's name.
            if (z == U';')
                schriftEintragen();
            else
                utf8::anhaengen(schriftEintrag_.name, z);
        } else if (g_.ziel == Ziel::Farbtabelle) {
            if (z == U';') {
                // Each ';' adds one colour; an entry with no component becomes an empty optional,
                // which is read as the default colour.
                farben_.push_back(farbeGesetzt_ ? std::optional<Farbe>(farbe_) : std::nullopt);
                farbe_ = {};
                farbeGesetzt_ = false;
            }
        } else {
            text(z);
        }
    }

    void unicode(char32_t einheit) {
        // A high surrogate waits for the next unit, and a low one following it forms one
        // character: D83D then DE00 gives U+1F600. A low surrogate with no waiting high one is
        // dropped.
        if (einheit >= 0xD800 && einheit <= 0xDBFF) {
            hoheHaelfte_ = einheit;
            return;
        }
        if (einheit >= 0xDC00 && einheit <= 0xDFFF) {
            if (hoheHaelfte_ != 0)
                zeichen(0x10000 + ((hoheHaelfte_ - 0xD800) << 10) + (einheit - 0xDC00));
            hoheHaelfte_ = 0;
            return;
        }
        zeichen(einheit);
    }

    Zeichenformat format() const {
        Zeichenformat f;
        // A group with no \f uses the \deff font. A number missing from the table leaves the name
        // empty and the family unknown.
        const auto schrift = schriften_.find(g_.schriftNr >= 0 ? g_.schriftNr : deff_);
        if (schrift != schriften_.end()) {
            f.schrift = schrift->second.name;
            f.familie = schrift->second.familie;
        }
        f.halbpunkte = g_.halbpunkte;
        f.fett = g_.fett;
        f.kursiv = g_.kursiv;
        f.unterstrichen = g_.unterstrichen;
        // Colour 0 and numbers beyond the table leave the colour unset.
        if (g_.farbNr > 0 && static_cast<std::size_t>(g_.farbNr) < farben_.size())
            f.farbe = farben_[static_cast<std::size_t>(g_.farbNr)];
        return f;
    }

    void text(char32_t z) {
        // Any shown character clears a waiting high surrogate, so one not directly followed by its
        // low half is lost.
        hoheHaelfte_ = 0;
        Absatz& absatz = dok_.absaetze.back();
        const Zeichenformat f = format();
        // A new run starts only when the format differs from the last run's, so consecutive
        // characters with the same format share one run.
        if (absatz.laeufe.empty() || absatz.laeufe.back().format != f)
            absatz.laeufe.push_back(Textlauf{{}, f});
        utf8::anhaengen(absatz.laeufe.back().text, z);
    }

    void absatzEnde() {
        // Paragraph marks inside the font or colour table are ignored.
        if (g_.ziel != Ziel::Text)
            return;
        // The ended paragraph records the format in force at its mark, which is what gives an
        // empty paragraph its height.
        dok_.absaetze.back().marke = format();
        dok_.absaetze.emplace_back();
    }

    std::string_view rtf_;
    std::size_t pos_ = 0;
    bool fertig_ = false;
    std::vector<Gruppe> stapel_;
    Gruppe g_;
    std::size_t zuTief_ = 0;
    int ausstehend_ = 0; // fallback characters of the last \uN still to skip
    char32_t hoheHaelfte_ = 0;

    // Fonts are kept by number in a map, because font numbers need not be dense.
    std::map<int, Schrift> schriften_;
    Schrift schriftEintrag_;
    int schriftEintragNr_ = -1;
    // Without a \deff, font 0 is the default font.
    int deff_ = 0;

    // Indexed by the \cf number.
    std::vector<std::optional<Farbe>> farben_;
    Farbe farbe_;
    bool farbeGesetzt_ = false;

    RtfDokument dok_;
};

} // namespace

// Every call uses a fresh reader, so no state carries over from one document to the next.
RtfDokument RtfLesen(std::string_view rtf) {
    return Leser(rtf).lesen();
}

} // namespace gw
