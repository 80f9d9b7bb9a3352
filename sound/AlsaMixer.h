#pragma once
// The master volume through ALSA's simple mixer: the "Master" element of the
// default mixer, with a playback volume. Where there is none, levels are
// ignored.

#include "sound/Tonausgabe.h"

#include <string>

typedef struct _snd_mixer snd_mixer_t;
typedef struct _snd_mixer_elem snd_mixer_elem_t;

namespace gw {

class AlsaMixer final : public Mixer {
public:
    explicit AlsaMixer(std::string geraet = "default", std::string element = "Master");
    ~AlsaMixer() override;
    AlsaMixer(const AlsaMixer&) = delete;
    AlsaMixer& operator=(const AlsaMixer&) = delete;

    void MixerOeffnen() override;
    // The level 0..65535 is spread over the element's own range, whatever
    // that is (a sound card's few dozen steps, a sound server's 0..65536).
    bool LautstaerkeSetzen(std::int32_t pegel) override;

    bool geoeffnet() const { return regler_ != nullptr; }

private:
    std::string geraet_;
    std::string element_;
    snd_mixer_t* mixer_ = nullptr;
    snd_mixer_elem_t* regler_ = nullptr;
};

} // namespace gw
