#pragma once
// "The numeric value of a string", as settings are read: leading digits of
// a decimal number (with sign, point and exponent), blanks, tabs and line
// feeds ignored anywhere, "&H"/"&O" for hexadecimal and octal, and 0 when
// the text does not begin with a number ("abc", "").

#include <cstdint>
#include <string_view>

namespace gw {

double Zahlwert(std::string_view text);

// The numeric value as a 16-bit integer, halves rounded to even; 0 when it
// does not fit, so that a damaged setting cannot carry a wild index.
std::int16_t Zahlwert16(std::string_view text);

} // namespace gw
