#pragma once
// Sound output and volume. One real implementation over ALSA; tests use fakes.

#include "core/Anzeige.h"

#include <cstdint>

namespace gw {

class Tonausgabe : public Signalgeber {
public:
    // Devices that can really play: sound cards, and a default device that
    // opens through a sound server. 0 means no sound output is possible.
    virtual int AnzahlAusgabegeraete() = 0;
};

class Mixer {
public:
    virtual ~Mixer() = default;
    // Opens the mixer and finds the master volume; without one, levels are ignored.
    virtual void MixerOeffnen() = 0;
    // Sets the master volume to a level 0..65535; true when the mixer took it.
    virtual bool LautstaerkeSetzen(std::int32_t pegel) = 0;
};

// Slider position 0 (top, loudest) .. 10 to a level 0..65535, halves to even.
std::int32_t StufeZuPegel(int stufe);
// The inverse: the slider position for a level, halves to even.
int PegelZuStufe(std::int32_t pegel);

// The operator moved a volume slider to stufe: a level other than
// lautstaerke becomes the new lautstaerke, goes to the mixer, and the
// invalid-card signal sounds as a sample. True when the level changed.
bool LautstaerkeStellen(int stufe, std::int32_t& lautstaerke, Mixer& mixer, Signalgeber& ton);

} // namespace gw
