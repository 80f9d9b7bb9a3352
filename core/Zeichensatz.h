#pragma once
// Files that Billetmachine writes are 8-bit text in Windows-1252; the station
// works in UTF-8 throughout. These two functions convert at the file's edge.

#include <optional>
#include <string>
#include <string_view>

namespace gw {

// Every byte has a character: the five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same number.
std::string Cp1252ZuUtf8(std::string_view bytes);

// Characters that Windows-1252 cannot hold, and malformed UTF-8, become '?'.
std::string Utf8ZuCp1252(std::string_view text);

// The same one character at a time: the character of a byte, and the byte
// of a character (none when Windows-1252 cannot hold it).
char32_t Cp1252Zeichen(unsigned char byte);
std::optional<char> Cp1252Byte(char32_t zeichen);

} // namespace gw
