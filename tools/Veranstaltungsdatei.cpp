/*
 * Serializes an event into the bytes of an event file. A writer collects each line, converted from
 * UTF-8 to Windows-1252 and ended by CR LF. The text function checks the counts against the
 * arrays, then writes the header, description, performances, blocks and keys in that order. The
 * version string decides whether performance numbers follow the dates and whether keys are written
 * plain or scrambled.
 */
#include "Veranstaltungsdatei.h"

#include "Ticketerzeugung.h"
#include "core/Datum.h"
#include "core/Zeichensatz.h"

#include <cstdio>
#include <fstream>

namespace gw {

namespace {

constexpr std::string_view ZE = "\r\n";

// Bytes are appended in call order, so callers must write the sections in the order the file
// expects.
class Schreiber {
public:
    void zeile(std::string_view text) {
        bytes_ += Utf8ZuCp1252(text);
        bytes_ += ZE;
    }
    // Fields of one record, separated by commas; the record ends its line.
    template <typename... T> void felder(const T&... werte) {
        bool erstes = true;
        ((bytes_ += erstes ? "" : ",", bytes_ += feld(werte), erstes = false), ...);
        bytes_ += ZE;
    }
    std::string& bytes() { return bytes_; }

private:
    // Text is converted and wrapped in double quotes; numbers take the overload below and are
    // written as plain decimals.
    static std::string feld(const std::string& text) { return '"' + Utf8ZuCp1252(text) + '"'; }
    template <typename Zahl> static std::string feld(Zahl zahl) { return std::to_string(zahl); }
    std::string bytes_;
};

template <typename T> bool passt(const std::vector<T>& feld, std::size_t anzahl) {
    return feld.size() >= anzahl;
}

} // namespace

std::string DatumsfeldText(double tage) {
    const Zeitpunkt z = TageZuDatum(tage);
    // The zero day carries no date part and midnight carries no time part. So 12:00 on the zero
    // day gives #12:00:00#, while midnight of the zero day falls to the last branch and gives
    // #1899-12-30#.
    const bool mitDatum = !(z.jahr == 1899 && z.monat == 12 && z.tag == 30);
    const bool mitZeit = z.stunde != 0 || z.minute != 0 || z.sekunde != 0;
    char puffer[32];
    if (mitDatum && mitZeit)
        std::snprintf(puffer, sizeof puffer, "#%04d-%02d-%02d %02d:%02d:%02d#", z.jahr, z.monat, z.tag,
                      z.stunde, z.minute, z.sekunde);
    else if (mitZeit)
        std::snprintf(puffer, sizeof puffer, "#%02d:%02d:%02d#", z.stunde, z.minute, z.sekunde);
    else
        std::snprintf(puffer, sizeof puffer, "#%04d-%02d-%02d#", z.jahr, z.monat, z.tag);
    return puffer;
}

std::optional<std::string> VeranstaltungsdateiText(const Veranstaltung& v, std::string_view version) {
    // Only these two exact strings select the old layout; any other string is written in the newer
    // one.
    const bool abV506 = !(version == "5.00" || version == "5.01");
    if (v.AnzahlAuffuehrungen < 0 || v.AnzahlBloecke < 0)
        return std::nullopt;
    const auto p = static_cast<std::size_t>(v.AnzahlAuffuehrungen);
    // The block arrays hold AnzahlBloecke + 1 entries, so a count of 2 needs three entries in
    // each.
    const auto bloecke = static_cast<std::size_t>(v.AnzahlBloecke) + 1;
    if (!passt(v.AuffuehrungText1, p) || !passt(v.AuffuehrungText2, p) || !passt(v.AuffuehrungDatum, p) ||
        !passt(v.AuffuehrungKennnummer, p) || !passt(v.Schluessel, p) || !passt(v.BlockName, bloecke) ||
        !passt(v.BlockZusatz, bloecke) || !passt(v.BlockAnzahlPlaetze, bloecke) ||
        !passt(v.BlockArt, bloecke) || !passt(v.BlockErsterPlatz, bloecke))
        return std::nullopt;

    Schreiber s;
    s.zeile(std::string("Billetmachine V").append(version));
    s.zeile(v.Name);
    std::vector<std::string_view> beschreibung;
    // Splits only at CR LF; a lone LF stays inside its line. "a\r\n" yields "a", and the check
    // below adds an empty last line, giving a count of 2. An empty description gives 0.
    for (std::string_view rest = v.Beschreibung; !rest.empty();) {
        const auto ende = rest.find(ZE);
        beschreibung.push_back(rest.substr(0, ende));
        rest = ende == std::string_view::npos ? std::string_view{} : rest.substr(ende + ZE.size());
    }
    if (v.Beschreibung.ends_with(ZE))
        beschreibung.emplace_back();
    s.felder(beschreibung.size());
    for (const auto zeile : beschreibung)
        s.zeile(zeile);

    s.felder(v.AnzahlAuffuehrungen);
    for (std::size_t i = 0; i < p; ++i) {
        s.zeile(v.AuffuehrungText1[i]);
        s.zeile(v.AuffuehrungText2[i]);
        // The date is written bare, as Billetmachine writes it, not as quoted text.
        s.bytes() += DatumsfeldText(v.AuffuehrungDatum[i]);
        // The performance number shares the date's line, after a comma, only in the newer layout.
        if (abV506) {
            s.bytes() += ',';
            s.bytes() += std::to_string(v.AuffuehrungKennnummer[i]);
        }
        s.bytes() += ZE;
    }

    s.felder(v.AnzahlBloecke, v.Sitzplaetze, v.AnzahlPlaetze);
    for (std::size_t b = 0; b < bloecke; ++b) {
        s.zeile(v.BlockName[b]);
        s.zeile(v.BlockZusatz[b]);
        s.felder(v.BlockAnzahlPlaetze[b], static_cast<int>(v.BlockArt[b]), v.BlockErsterPlatz[b]);
    }

    for (std::size_t i = 0; i < p; ++i) {
        // Old layout: the four key pairs of a performance go plainly on one line of eight numbers.
        if (!abV506) {
            const auto& t = v.Schluessel[i];
            s.felder(t[0][0], t[0][1], t[1][0], t[1][1], t[2][0], t[2][1], t[3][0], t[3][1]);
            continue;
        }
        // Each half of each pair becomes one record of three quoted fields, in that order. A
        // single key without a scrambled form voids the whole file.
        for (const auto& paar : v.Schluessel[i]) {
            for (int teil = 0; teil < 2; ++teil) {
                const auto felder = SchluesselVerschluesseln(paar[static_cast<std::size_t>(teil)], teil);
                if (!felder)
                    return std::nullopt;
                s.felder((*felder)[0], (*felder)[1], (*felder)[2]);
            }
        }
    }
    return std::move(s.bytes());
}

bool VeranstaltungsdateiSchreiben(const Veranstaltung& v, std::string_view version, const std::string& pfad) {
    const auto text = VeranstaltungsdateiText(v, version);
    if (!text)
        return false;
    // Binary mode keeps CR LF and the converted bytes as they are; trunc replaces any earlier
    // file.
    std::ofstream datei(pfad, std::ios::binary | std::ios::trunc);
    datei << *text;
    datei.close();
    // Close flushes the stream, so a failed open, write or flush all show up in fail().
    return !datei.fail();
}

} // namespace gw
