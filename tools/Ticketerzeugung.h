#pragma once
// The scrambling side of ticket numbers: turns a seat index into codes that
// the station decodes back to it. Only the tools and the tests produce
// tickets; the station itself only decodes.

#include "core/Veranstaltung.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace gw {

// A 6-digit code that Entschluesseln(code, key) decodes to platz; empty when
// none exists. Any platz that a 6-digit code can stand for is found,
// negative ones included.
std::optional<std::string> PlatzcodeErzeugen(std::int32_t platz, std::int32_t key);

// A genuine 14-digit ticket number: key digit k (0..9), both codes decoding
// to platz with key1 and key2, and the right check digit.
std::optional<std::string> TicketnummerErzeugen(int k, std::int32_t platz, std::int32_t key1,
                                                std::int32_t key2);

// A genuine ticket number of performance p of the event for the seat, under
// the performance's keys of key digit k (0..3); empty when the event has no
// such keys or no number decodes to the seat.
std::optional<std::string> TicketnummerFuer(const Veranstaltung& v, std::int16_t p, int k,
                                            std::int32_t platz);

// A 14-digit number with its check digit one off (9 becomes 0): a ticket the
// station refuses for its check digit alone.
std::string PruefzifferDaneben(std::string nummer);

// The three text fields under which the event file stores a key in scrambled
// form (part 0 or 1 of a key pair).
std::optional<std::array<std::string, 3>> SchluesselVerschluesseln(std::int16_t key, int teil);

} // namespace gw
