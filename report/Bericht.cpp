/*
 * Builds the check report as one RTF string: the fixed header, then escaped event and check
 * fields, one paragraph group per block and, optionally, the shared-check section. The local
 * helpers all append to that same buffer. BerichtKlartext parses the finished RTF back through
 * RtfLesen and flattens it, so the plain text follows the RTF paragraphs. BerichtTabelle walks the
 * same blocks and uses the same seat-range count to produce CSV. Per-block arrays are read through
 * Element, so arrays that are too short give empty names and zero counts instead of out-of-range
 * access.
 */
#include "report/Bericht.h"

#include "report/RtfDokument.h"

#include <algorithm>

namespace gw {

namespace {

// Font 0 Arial, font 1 Courier New; colours navy, green, red, olive, orange,
// teal and grey. The report uses colour 1 only.
constexpr std::string_view Kopf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}{\\f1\\fmodern\\fprq1\\fcharset0 "
    "Courier "
    "New;}}{\\colortbl "
    ";\\red0\\green0\\blue128;\\red0\\green128\\blue0;\\red255\\green0\\blue0;\\red128\\green128"
    "\\blue0;\\red255\\green128\\blue0;\\red0\\green128\\blue128;\\red128\\green128\\blue128;}";
// The paragraph mark ends with a space so that the text appended next is not read as part of the
// control word.
constexpr std::string_view P = "\\par ";
constexpr std::string_view Trennlinie = "-------------------------------------------------";

// An element of one of the event's per-block or per-performance arrays; a
// missing one reads as empty.
template <class T> T Element(const std::vector<T>& feld, int i) {
    // The signed index is checked against zero before the size_t cast, so an index of -1 yields
    // T{} instead of wrapping to a huge position.
    return i >= 0 && static_cast<std::size_t>(i) < feld.size() ? feld[static_cast<std::size_t>(i)] : T{};
}

// A block is admitted only when the admission vector reaches it and holds true there; a shorter
// vector means not admitted.
bool Zugelassen(const Kontrolle& k, int b) {
    return b >= 0 && static_cast<std::size_t>(b) < k.BlockZugelassen.size() &&
           k.BlockZugelassen[static_cast<std::size_t>(b)];
}

void Zeitzeile(std::string& rtf, const Kontrolle& k, const Datumsformat& f) {
    const std::string startDatum = f.LangesDatum(k.Start);
    const std::string endeDatum = f.LangesDatum(k.Ende);
    std::string zeile = startDatum + ", " + f.LangeUhrzeit(k.Start) + " - ";
    // The end date is repeated only when the check ends on another day than it began: "<date>,
    // <start> - <end>" on one day, "<date>, <start> - <date>, <end>" across midnight.
    if (endeDatum != startDatum)
        zeile += endeDatum + ", ";
    zeile += f.LangeUhrzeit(k.Ende);
    rtf += RtfText(zeile);
    rtf += P;
}

void Blockzeilen(std::string& rtf, const Veranstaltung& v, const Kontrolle& k, int b) {
    // The control words \b and \b0 are added raw; only the event's own text goes through RtfText.
    rtf += "\\b " + RtfText(Element(v.BlockName, b)) + "\\b0 " + " [";
    const std::string zusatz = Element(v.BlockZusatz, b);
    if (!zusatz.empty())
        rtf += RtfText(zusatz) + ", ";
    // The count is digits and needs no escaping; " Plätze]" goes through RtfText because of its
    // non-ASCII letter.
    rtf += std::to_string(Element(v.BlockAnzahlPlaetze, b)) + RtfText(" Plätze]");
    rtf += P;
    const int art = Element(v.BlockArt, b);
    // Kind 0 gets the no-barcode line and kinds 1 and 2 a scan count or the not-admitted line; any
    // other kind gets no status line, only the closing empty paragraph.
    if (art == 0) {
        rtf += "Unnummerierter Block ohne Barcodes";
        rtf += P;
    } else if (art == 1 || art == 2) {
        if (Zugelassen(k, b))
            rtf += "Anzahl der gescannten Karten: " + std::to_string(GescannteKarten(v, k, b));
        else
            rtf += "Eingang nicht zugelassen";
        rtf += P;
    }
    // Every block ends with an empty paragraph as a gap before the next one.
    rtf += P;
}

// The block that holds a seat, as the scan evaluation finds it: the first
// whose range holds it. -1 when none does.
int BlockDesPlatzes(const Veranstaltung& v, std::int32_t platz) {
    // The bound is inclusive, as in the report's other block loops, so blocks 0 through
    // AnzahlBloecke are all tried.
    for (int b = 0; b <= v.AnzahlBloecke; ++b) {
        const long erster = Element(v.BlockErsterPlatz, b);
        // Ranges are half-open: first seat 100 with 50 seats holds 100 to 149, so seat 150 goes to
        // a later block or gives -1.
        if (erster <= platz && platz < erster + Element(v.BlockAnzahlPlaetze, b))
            return b;
    }
    return -1;
}

std::string Zeitangabe(double tage, const Datumsformat& f) {
    return f.KurzesDatum(tage) + " " + f.LangeUhrzeit(tage);
}

// What the stations of a shared check did, and the seats let in twice.
void Verbundteil(std::string& rtf, const Veranstaltung& v, const Verbundbericht& verbund,
                 const Datumsformat& f) {
    rtf += Trennlinie;
    rtf += P;
    rtf += "\\b Gemeinsame Kontrolle\\b0 ";
    rtf += P;
    // A failed station query replaces the whole section with its error text; no counts and no
    // conflicts are shown then.
    if (!verbund.fehler.empty()) {
        rtf += RtfText("Die Zahlen der Stationen können nicht abgefragt werden: " + verbund.fehler);
        rtf += P;
        rtf += P;
        return;
    }
    // The hall total is the sum of each station's own in-hall count.
    long drin = 0;
    for (const Stationszahlen& s : verbund.stationen)
        drin += s.drin;
    rtf += RtfText("Besucher im Saal (alle Stationen): ") + std::to_string(drin);
    rtf += P;
    rtf += P;
    for (const Stationszahlen& s : verbund.stationen) {
        rtf += "\\b " + RtfText("Station " + s.station) + "\\b0 ";
        rtf += P;
        rtf += "Im Saal: " + std::to_string(s.drin);
        rtf += P;
        rtf += RtfText("Eingelassen: " + std::to_string(s.eingelassen) + ", ausgetragen: " +
                       std::to_string(s.ausgetragen) + ", bereits gescannt: " + std::to_string(s.mehrfach));
        rtf += P;
        rtf += "Scans: " + std::to_string(s.scans) + ", davon offline: " + std::to_string(s.offline);
        rtf += P;
        // The line of scan times appears only when both the first and the last scan are known.
        if (s.ersterScan && s.letzterScan) {
            rtf += RtfText("Erster Scan: " + Zeitangabe(*s.ersterScan, f) +
                           ", letzter Scan: " + Zeitangabe(*s.letzterScan, f));
            rtf += P;
        }
        rtf += P;
    }
    if (verbund.konflikte.empty()) {
        rtf += "Keine Konflikte";
        rtf += P;
        rtf += P;
        return;
    }
    // The heading carries the number of conflicts; each conflict then gets one line.
    rtf += RtfText("Konflikte (an zwei Stationen eingelassen, während eine offline war): ") +
           std::to_string(verbund.konflikte.size());
    rtf += P;
    for (const Platzkonflikt& k : verbund.konflikte) {
        const int b = BlockDesPlatzes(v, k.platz);
        std::string zeile = "Karte " + k.nummer;
        // A seat outside every block's range is listed without a block name.
        if (b >= 0)
            zeile += " (" + BlockBezeichnung(v, static_cast<std::int16_t>(b)) + ")";
        zeile += ": zuerst " + k.inhaber + " (" + Zeitangabe(k.zeitInhaber, f) + "), dann " + k.nachtrag +
                 " (" + Zeitangabe(k.zeitNachtrag, f) + ", offline)";
        rtf += RtfText(zeile);
        rtf += P;
    }
    rtf += P;
}

// A CSV field; text that a spreadsheet would take for a formula gets a
// leading apostrophe, so that a block name stays a name.
std::string Feld(std::string_view text, bool alsText = true) {
    std::string s(text);
    // Only the first character is tested: '=', '+', '-', '@', tab or CR there gets the apostrophe,
    // so "-Balkon" becomes "'-Balkon".
    if (alsText && !s.empty() && std::string_view("=+-@\t\r").find(s.front()) != std::string_view::npos)
        s.insert(0, 1, '\'');
    // Quoting happens only for a comma, quote, CR or LF; inside the quotes each quote is doubled,
    // so a"b becomes "a""b".
    if (s.find_first_of(",\"\r\n") == std::string::npos)
        return s;
    std::string q = "\"";
    for (const char c : s) {
        if (c == '"')
            q += '"';
        q += c;
    }
    return q + '"';
}

} // namespace

std::string KonvertiereCrLfFuerRtf(std::string_view text) {
    std::string rtf;
    std::size_t anfang = 0;
    // Each CR LF pair closes one escaped piece and becomes a paragraph mark plus LF; "a\r\nb"
    // gives RtfText("a") + "\par \n" + RtfText("b"). A lone CR or LF is passed to RtfText
    // unchanged.
    for (auto pos = text.find("\r\n"); pos != std::string_view::npos; pos = text.find("\r\n", anfang)) {
        rtf += RtfText(text.substr(anfang, pos - anfang));
        rtf += "\\par \n";
        anfang = pos + 2;
    }
    return rtf + RtfText(text.substr(anfang));
}

int GescannteKarten(const Veranstaltung& v, const Kontrolle& k, int b) {
    const long erster = Element(v.BlockErsterPlatz, b);
    const long anzahl = Element(v.BlockAnzahlPlaetze, b);
    int karten = 0;
    // Counting starts at max(first, 0) and stops at the end of the block or of Platzstatus,
    // whichever comes first: first 10, count 5 and 12 statuses check seats 10 and 11 only.
    for (long s = std::max(erster, 0L); s < erster + anzahl && s < static_cast<long>(k.Platzstatus.size());
         ++s)
        karten += k.Platzstatus[static_cast<std::size_t>(s)] == 1;
    return karten;
}

std::string BerichtRtf(const Veranstaltung& v, const Kontrolle& k, const Datumsformat& format,
                       const Verbundbericht* verbund) {
    // The header opens the document group; the single '}' appended at the end closes it, so every
    // helper appends inside that group.
    std::string rtf(Kopf);
    rtf += "\\cf1\\ulnone\\f0\\fs30 Bericht zur Kartenkontrolle \\cf0\\fs20";
    rtf += P;
    rtf += "\\b " + RtfText(v.Name) + "\\b0 ";
    rtf += P;
    if (!v.Beschreibung.empty()) {
        rtf += "\\i " + KonvertiereCrLfFuerRtf(v.Beschreibung) + "\\i0 ";
        rtf += P;
    }
    rtf += P;
    Zeitzeile(rtf, k, format);
    rtf += P;
    rtf += "Gatewardensoft-Datei: " + RtfText(v.Dateipfad);
    rtf += P;
    // The performance number is shown 1-based, and only when the event has more than one
    // performance.
    if (v.AnzahlAuffuehrungen > 1) {
        rtf += RtfText("Aufführung: ") + std::to_string(k.Auffuehrung + 1);
        rtf += P;
    }
    rtf += "Protokoll-Datei: " + RtfText(k.ProtokollPfad);
    rtf += P;
    rtf += P;
    rtf += "Veranstaltung: " + RtfText(v.Name);
    rtf += P;
    // A performance number outside the text arrays gives empty texts around the comma.
    rtf += RtfText("Aufführung: " + Element(v.AuffuehrungText1, k.Auffuehrung) + ", " +
                   Element(v.AuffuehrungText2, k.Auffuehrung));
    rtf += P;
    rtf += P;
    rtf += RtfText("Sitzplätze: ") + std::to_string(v.Sitzplaetze);
    rtf += P;
    rtf += RtfText("Besucher (Gültige Karten): ") + std::to_string(k.AnzahlGueltig);
    rtf += P;
    rtf += RtfText("Ungültige Karten: ") + std::to_string(k.AnzahlUngueltig);
    rtf += P;
    rtf += "Mehrfach gescannte Karten: " + std::to_string(k.AnzahlMehrfach);
    rtf += P;
    rtf += P;
    rtf += Trennlinie;
    rtf += P;
    for (int b = 0; b <= v.AnzahlBloecke; ++b)
        Blockzeilen(rtf, v, k, b);
    // Without a shared-check report the station section is left out entirely.
    if (verbund)
        Verbundteil(rtf, v, *verbund, format);
    rtf += P;
    rtf += '}';
    return rtf;
}

std::string BerichtKlartext(const Veranstaltung& v, const Kontrolle& k, const Datumsformat& format,
                            const Verbundbericht* verbund) {
    // The plain text is made by parsing the finished RTF rather than built separately, so both
    // outputs hold the same paragraphs.
    return Klartext(RtfLesen(BerichtRtf(v, k, format, verbund)));
}

std::string BerichtTabelle(const Veranstaltung& v, const Kontrolle& k) {
    std::string csv = "Block,Zusatz,Plätze,Art,Zugelassen,Gescannte Karten\r\n";
    long plaetze = 0, karten = 0;
    for (int b = 0; b <= v.AnzahlBloecke; ++b) {
        const int art = Element(v.BlockArt, b);
        const bool mitBarcodes = art == 1 || art == 2;
        // Blocks without barcodes get an empty count cell and add nothing to the card total, but
        // their seats still count toward the seat total.
        const int gescannt = mitBarcodes ? GescannteKarten(v, k, b) : 0;
        plaetze += Element(v.BlockAnzahlPlaetze, b);
        karten += gescannt;
        csv += Feld(Element(v.BlockName, b)) + ',' + Feld(Element(v.BlockZusatz, b)) + ',' +
               std::to_string(Element(v.BlockAnzahlPlaetze, b)) + ',' + std::to_string(art) + ',' +
               (Zugelassen(k, b) ? "ja" : "nein") + ',' + (mitBarcodes ? std::to_string(gescannt) : "") +
               "\r\n";
    }
    // The totals row leaves the additional text, kind and admitted columns empty.
    csv += "Summe,," + std::to_string(plaetze) + ",,," + std::to_string(karten) + "\r\n";
    return csv;
}

} // namespace gw
