// The eleven slider positions and the mixer level 0..65535. Both directions
// round to the nearest whole number, halves to the even neighbour, so that
// position 5 and the start-up level 32768 meet.

#include "sound/Tonausgabe.h"

#include <algorithm>
#include <cstdint>

namespace gw {

namespace {

// zaehler / nenner rounded half to even; nenner > 0, zaehler >= 0.
std::int64_t GeteiltGerundet(std::int64_t zaehler, std::int64_t nenner) {
    const std::int64_t q = zaehler / nenner;
    const std::int64_t doppelterRest = 2 * (zaehler % nenner);
    if (doppelterRest > nenner || (doppelterRest == nenner && q % 2 != 0))
        return q + 1;
    return q;
}

} // namespace

std::int32_t StufeZuPegel(int stufe) {
    const std::int64_t p = std::clamp(stufe, 0, 10);
    return static_cast<std::int32_t>(GeteiltGerundet((10 - p) * 65535, 10));
}

int PegelZuStufe(std::int32_t pegel) {
    const std::int64_t l = std::clamp<std::int32_t>(pegel, 0, 65535);
    // 10 - l*10/65535 = (655350 - 10*l) / 65535, never negative for l <= 65535.
    return static_cast<int>(GeteiltGerundet(655350 - 10 * l, 65535));
}

bool LautstaerkeStellen(int stufe, std::int32_t& lautstaerke, Mixer& mixer, Signalgeber& ton) {
    const std::int32_t pegel = StufeZuPegel(stufe);
    if (pegel == lautstaerke)
        return false;
    lautstaerke = pegel;
    mixer.LautstaerkeSetzen(pegel);
    ton.SoundAbspielen(SignalUngueltig);
    return true;
}

} // namespace gw
