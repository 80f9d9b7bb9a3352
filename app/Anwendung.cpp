/*
 * Gives every optional platform service of the application a usable reference. It returns the
 * service named in Dienste, or, when that pointer is null, an implementation that does nothing.
 * There is one function-local static of that implementation per service type, so callers never
 * test for null.
 */
#include "app/Anwendung.h"

#include "app/Fensterdienste.h"
#include "sound/Tonausgabe.h"

namespace gw {

namespace {

class OhneTon final : public Tonausgabe {
public:
    void SoundAbspielen(std::int16_t) override {}
    // Zero output devices, so code that counts devices sees that there are none.
    int AnzahlAusgabegeraete() override { return 0; }
};

class OhneMixer final : public Mixer {
public:
    void MixerOeffnen() override {}
    // false, so a caller learns that the volume was not set.
    bool LautstaerkeSetzen(std::int32_t) override { return false; }
};

class OhneHilfe final : public Hilfe {
public:
    void HilfeAnzeigen(QWidget*, std::int16_t) override {}
};

class OhneFeststelltaste final : public Feststelltaste {
public:
    void FeststelltasteAus() override {}
};

// The stand-ins hold no state, so one of each serves every application.
template <class Dienst, class Ersatz>
Dienst& oderErsatz(Dienst* dienst) {
    static Ersatz ersatz;
    // The static is built on first use and is shared by every Anwendung whose pointer for that
    // service is null.
    return dienst ? *dienst : ersatz;
}

} // namespace

Tonausgabe& Anwendung::ton() const { return oderErsatz<Tonausgabe, OhneTon>(dienste.ton); }
Mixer& Anwendung::mixer() const { return oderErsatz<Mixer, OhneMixer>(dienste.mixer); }
Hilfe& Anwendung::hilfe() const { return oderErsatz<Hilfe, OhneHilfe>(dienste.hilfe); }
Feststelltaste& Anwendung::feststelltaste() const {
    return oderErsatz<Feststelltaste, OhneFeststelltaste>(dienste.feststelltaste);
}

} // namespace gw
