/*
 * Opens one device's simple mixer and keeps the named element that has a playback volume. Levels
 * 0..65535 are then scaled onto that element's own range. Until an open succeeds, every level is
 * refused.
 */
#include "sound/AlsaMixer.h"

#include "sound/AlsaStumm.h"

#include <algorithm>
#include <alsa/asoundlib.h>

namespace gw {

AlsaMixer::AlsaMixer(std::string geraet, std::string element)
    : geraet_(std::move(geraet)), element_(std::move(element)) {
    AlsaMeldungenAbschalten();
}

AlsaMixer::~AlsaMixer() {
    if (mixer_)
        snd_mixer_close(mixer_);
}

void AlsaMixer::MixerOeffnen() {
    if (mixer_)
        return;
    snd_mixer_t* m = nullptr;
    if (snd_mixer_open(&m, 0) < 0)
        return;
    // Any failed step closes the half-built handle, so mixer_ stays null and a later MixerOeffnen
    // call tries again.
    if (snd_mixer_attach(m, geraet_.c_str()) < 0 || snd_mixer_selem_register(m, nullptr, nullptr) < 0 ||
        snd_mixer_load(m) < 0) {
        snd_mixer_close(m);
        return;
    }
    snd_mixer_selem_id_t* id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, element_.c_str());
    snd_mixer_elem_t* e = snd_mixer_find_selem(m, id);
    if (!e || !snd_mixer_selem_has_playback_volume(e)) {
        snd_mixer_close(m);
        return;
    }
    mixer_ = m;
    regler_ = e;
}

bool AlsaMixer::LautstaerkeSetzen(std::int32_t pegel) {
    if (!regler_)
        return false;
    long min = 0, max = 0;
    if (snd_mixer_selem_get_playback_volume_range(regler_, &min, &max) < 0 || max < min)
        return false;
    const long long l = std::clamp<std::int32_t>(pegel, 0, 65535);
    const long long spanne = static_cast<long long>(max) - min;
    // Nearest step of the element's range, halves to even.
    long long q = l * spanne / 65535;
    // With a range of 0..87 and level 32768: 32768*87 = 2850816, giving quotient 43 and remainder
    // 32811; doubled, that is 65622 > 65535, so the step is 44.
    const long long doppelterRest = 2 * (l * spanne % 65535);
    if (doppelterRest > 65535 || (doppelterRest == 65535 && q % 2 != 0))
        ++q;
    // Every channel of the element gets the same step.
    return snd_mixer_selem_set_playback_volume_all(regler_, min + static_cast<long>(q)) >= 0;
}

} // namespace gw
