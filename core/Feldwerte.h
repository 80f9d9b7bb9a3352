#pragma once
// Conversions of the text of one event-file field into the values it holds.

#include <cstdint>
#include <optional>
#include <string_view>

namespace gw {

// An optional sign and decimal digits, nothing else. Text that is no such
// number, or one too large for 64 bits, gives nothing.
std::optional<std::int64_t> GanzzahlLesen(std::string_view text);

// A date-time as Billetmachine writes it, in days since 1899-12-30:
//   #yyyy-mm-dd hh:mm:ss#, #yyyy-mm-dd#, #hh:mm:ss#
// or as German date and time text: dd.mm.yyyy hh:mm:ss, dd.mm.yyyy, hh:mm:ss
// (day and month may have one digit, the seconds may be left out).
// A time without a date lies on 1899-12-30. Impossible dates and times give nothing.
std::optional<double> DatumLesen(std::string_view text);

} // namespace gw
