#pragma once
// Reads an event file strictly in sequence, the way Billetmachine wrote it:
// whole lines, and comma-separated fields that may be quoted. Both come back
// decoded from Windows-1252 to UTF-8. Lines end in CR LF or a lone LF.
//
// The reader never holds more than one line or field and stops after a fixed
// amount of input, so a damaged file of any size ends in a read failure
// instead of exhausting memory.

#include <cstdint>
#include <optional>
#include <streambuf>
#include <string>

namespace gw {

class Textleser {
public:
    // Longest line or field an event file may hold.
    static constexpr std::size_t HoechstlaengeEintrag = std::size_t{1} << 20;
    // An event file larger than this is not read to its end.
    static constexpr std::uint64_t HoechstumfangDatei = std::uint64_t{64} << 20;

    explicit Textleser(std::streambuf& quelle) : quelle_(quelle) {}

    // The rest of the current line, up to but not including its end, verbatim.
    // Empty at the end of the input or when the line is too long.
    std::optional<std::string> Zeile();

    // One value: leading spaces skipped; it ends at the next comma or at the end of
    // its line, and that delimiter is consumed, so a following Zeile() starts on
    // the next line when the value was the last of its line. A value in double
    // quotes may contain commas; what follows its closing quote up to the
    // delimiter is ignored. Unquoted values lose their trailing spaces.
    // Empty at the end of the input or when the value is too long.
    std::optional<std::string> Feld();

private:
    static constexpr int Zeilenende = -2;

    int schauen();
    int nehmen();
    // The next character, consumed: a byte, Zeilenende for CR LF or a lone LF
    // (a lone CR is an ordinary character), or EOF.
    int zeichen();

    std::streambuf& quelle_;
    std::uint64_t gelesen_ = 0;
};

} // namespace gw
