#pragma once
// The running check: chosen performance, mode, admitted blocks, seat states,
// counters, the open protocol file and the scan log.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace gw {

struct Kontrolle {
    std::int16_t Auffuehrung = 0;    // index of the performance under check
    std::int16_t Modus = 0;          // 0 entrance, 1 exit
    bool Musterkartenmodus = false;  // sample cards are being tested

    std::vector<bool> BlockZugelassen;       // per block: may enter here
    std::vector<std::uint8_t> Platzstatus;   // per seat: 0 not in, 1 in

    std::int16_t AnzahlGueltig = 0;
    std::int16_t AnzahlUngueltig = 0;
    std::int16_t AnzahlMehrfach = 0;
    std::int32_t PlatzA = 0; // seat decoded from the first code of the last card
    std::int32_t PlatzB = 0; // seat decoded from the second code of the last card

    std::string ProtokollPfad;
    int ProtokollDateinummer = -1; // handle of the open protocol file, -1 when closed
    double Start = 0;              // days since 1899-12-30
    double Ende = 0;
    std::string ProtokollKennung;  // identifier as last read from a protocol file
    bool ProtokollNeu = false;     // the protocol was created in this run of the wizard

    std::array<std::string, 10> LogEintraege; // only slots 0..8 are filled
    std::int16_t LogPosition = 0;

    std::int32_t Lautstaerke = 32768; // 0..65535
};

} // namespace gw
