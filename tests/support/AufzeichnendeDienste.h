#pragma once
// Platform services that record what the windows ask of them: the clock is
// set by the test, sounds, volume levels, help topics and Caps Lock calls
// are written down for the test to read.

#include "FakeBediener.h"
#include "app/Anwendung.h"
#include "app/Fensterdienste.h"
#include "core/Datum.h"
#include "sound/Tonausgabe.h"

#include <cstdint>
#include <vector>

namespace gw::test {

class StellbareUhr : public Uhr {
public:
    double zeit = 46361.75; // 2026-12-05 18:00
    double jetzt() const override { return zeit; }
};

class AufzeichnendeTonausgabe : public Tonausgabe {
public:
    std::vector<std::int16_t> gespielt;
    int geraete = 1;
    void SoundAbspielen(std::int16_t signal) override { gespielt.push_back(signal); }
    int AnzahlAusgabegeraete() override { return geraete; }
};

class AufzeichnenderMixer : public Mixer {
public:
    std::vector<std::int32_t> pegel;
    void MixerOeffnen() override {}
    bool LautstaerkeSetzen(std::int32_t p) override {
        pegel.push_back(p);
        return true;
    }
};

class AufzeichnendeHilfe : public Hilfe {
public:
    struct Aufruf {
        QWidget* besitzer;
        std::int16_t kontext;
    };
    std::vector<Aufruf> aufrufe;
    void HilfeAnzeigen(QWidget* besitzer, std::int16_t kontext) override { aufrufe.push_back({besitzer, kontext}); }
};

class ZaehlendeFeststelltaste : public Feststelltaste {
public:
    int aufrufe = 0;
    void FeststelltasteAus() override { ++aufrufe; }
};

// Every recording service, and the application object the windows get over
// them. A window test keeps one per test case.
struct AufzeichnendeStation {
    FakeBediener bediener;
    StellbareUhr uhr;
    AufzeichnendeTonausgabe ton;
    AufzeichnenderMixer mixer;
    AufzeichnendeHilfe hilfe;
    ZaehlendeFeststelltaste feststelltaste;
    Anwendung app{Dienste{&bediener, &uhr, &ton, &mixer, &hilfe, &feststelltaste}};
};

} // namespace gw::test
