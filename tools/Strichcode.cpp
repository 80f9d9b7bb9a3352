#include "tools/Strichcode.h"

#include <memory>
#include <zint.h>

namespace gw {

std::optional<Strichcode> Code128(std::string_view text, std::string& fehler) {
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) {
        fehler = "zu wenig Speicher für den Strichcode";
        return std::nullopt;
    }
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0; // the number is printed by the sheet itself
    symbol->whitespace_width = 0;
    const auto* daten = reinterpret_cast<const unsigned char*>(text.data());
    if (ZBarcode_Encode(symbol.get(), daten, static_cast<int>(text.size())) >= ZINT_ERROR ||
        ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector || symbol->width <= 0) {
        fehler = symbol->errtxt;
        return std::nullopt;
    }
    // The vector output is in the library's own units; one module is the
    // symbol's width in them divided by its width in modules.
    const double modul = symbol->vector->width / symbol->width;
    Strichcode code;
    code.breite = symbol->width;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        if (r->colour <= 0) // bars only: foreground colour
            code.balken.push_back({r->x / modul, r->width / modul});
    return code;
}

} // namespace gw
