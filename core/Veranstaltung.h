#pragma once
// The event as read from its event file: name, performances, blocks and the
// key table that decodes the ticket numbers of each performance.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace gw {

// Keys of one performance: [key digit 0..3][part 0..1].
using SchluesselTabelle = std::array<std::array<std::int16_t, 2>, 4>;

struct Veranstaltung {
    std::string Dateipfad;    // full path of the event file, set before loading
    std::string Name;         // UTF-8
    std::string Beschreibung; // description lines joined with CR LF

    std::int16_t AnzahlAuffuehrungen = 0;
    // One entry per performance, index 0 .. AnzahlAuffuehrungen - 1.
    std::vector<std::string> AuffuehrungText1;
    std::vector<std::string> AuffuehrungText2;
    std::vector<double> AuffuehrungDatum; // days since 1899-12-30
    std::vector<std::int16_t> AuffuehrungKennnummer;

    // Highest block index and highest seat index (not counts): loops run 0..N inclusive.
    std::int16_t AnzahlBloecke = 0;
    std::int32_t Sitzplaetze = 0; // total seats as shown to the operator
    std::int16_t AnzahlPlaetze = 0;

    // One entry per block, index 0 .. AnzahlBloecke.
    std::vector<std::string> BlockName;
    std::vector<std::string> BlockZusatz;
    std::vector<std::int16_t> BlockAnzahlPlaetze;
    std::vector<std::uint8_t> BlockArt; // 0: unnumbered block without barcodes
    std::vector<std::int16_t> BlockErsterPlatz;

    // One table per performance.
    std::vector<SchluesselTabelle> Schluessel;

    // Veranstaltung.Schluessel(k, j, p) of the file format.
    std::int16_t schluessel(int k, int j, int p) const { return Schluessel.at(p).at(k).at(j); }
    int blockAnzahl() const { return AnzahlBloecke + 1; }
    int platzAnzahl() const { return AnzahlPlaetze + 1; }

    bool operator==(const Veranstaltung&) const = default;
};

// The display name of block b: its name, followed by " [" + additional text + "]"
// when it has one. Empty for an index outside the event's blocks.
std::string BlockBezeichnung(const Veranstaltung& v, std::int16_t b);

// The name of performance p: its two texts joined by ", ". Empty for an
// index outside the event's performances.
std::string AuffuehrungBezeichnung(const Veranstaltung& v, std::int16_t p);

} // namespace gw
