#pragma once
// Cuts the byte stream of a scanner on a serial line into scans: each line
// ends with CR, LF or CR LF (a LF right after a CR ends nothing more). A
// line without its end stays buffered until the end arrives. Empty lines are
// no scans and are dropped; a line longer than HoechstLaenge bytes is no
// ticket number either and is dropped whole, so a device that never sends a
// line end cannot fill the memory.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

class Zeilenleser {
public:
    static constexpr std::size_t HoechstLaenge = 1024;

    // The lines completed by these bytes, in their order, without line ends.
    std::vector<std::string> Hinzufuegen(std::string_view bytes);

    // Forgets a line begun but not ended (the device was closed).
    void Verwerfen();

private:
    std::string zeile_;
    bool nachCr_ = false;
    bool zuLang_ = false;
};

} // namespace gw
