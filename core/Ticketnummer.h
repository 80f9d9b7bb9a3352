#pragma once
// A ticket number is 14 decimal digits: the key digit, two scrambled codes of
// the seat index (6 digits each) and a check digit.

#include <cstdint>
#include <optional>
#include <string_view>

namespace gw {

// The fixed keys of sample cards, which also unscramble the event file's key table.
inline constexpr std::int32_t Musterschluessel1 = 36519;
inline constexpr std::int32_t Musterschluessel2 = 41872;

// Decodes a scrambled digit string with a key. Empty when the result does not
// fit 32 bits.
std::optional<std::int32_t> Entschluesseln(std::string_view code, std::int32_t key);

// GS1 modulo-10 check digit (weights 3, 1, 3, ... from the right); a
// non-digit counts as 0.
std::int16_t Pruefziffer(std::string_view ziffern);

} // namespace gw
