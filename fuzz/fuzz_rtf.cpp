// The RTF reader on arbitrary bytes. Whatever it reads must come back the
// same after writing it out and reading it again, and the writer's RTF must
// be pure ASCII.
#include "report/RtfDokument.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const gw::RtfDokument dokument =
        gw::RtfLesen(std::string_view(reinterpret_cast<const char*>(daten), groesse));
    const std::string rtf = gw::RtfSchreiben(dokument);
    for (const char c : rtf)
        if (static_cast<unsigned char>(c) >= 0x80)
            std::abort();
    if (!(gw::RtfLesen(rtf) == dokument))
        std::abort();
    (void)gw::Klartext(dokument);
    return 0;
}
