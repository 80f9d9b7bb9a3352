#pragma once
// A ticket number as a Code 128 barcode, encoded by libzint: the bars as
// positions in module widths, ready to be drawn at any size.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

struct Balken {
    double x = 0;      // left edge, in modules from the symbol's left edge
    double breite = 0; // in modules
};

struct Strichcode {
    std::vector<Balken> balken;
    double breite = 0; // the symbol's width in modules, without quiet zones
};

// Every Code 128 symbol needs this much blank on either side, in modules.
inline constexpr double Ruhezone = 10;

// Empty, with the library's reason in fehler, when the text cannot be encoded.
std::optional<Strichcode> Code128(std::string_view text, std::string& fehler);

} // namespace gw
