#pragma once
// A scripted operator: records every message, beep and opened address, and
// answers questions from a queue (the preselected button when it runs dry).

#include "core/Bediener.h"

#include <deque>
#include <string>
#include <vector>

namespace gw::test {

class FakeBediener : public Bediener {
public:
    std::vector<Meldung> meldungen;
    std::vector<std::string> geoeffnet;
    int pieptoene = 0;
    std::deque<Antwort> antworten;

    Antwort melden(const Meldung& meldung) override {
        meldungen.push_back(meldung);
        if (antworten.empty())
            return meldung.vorauswahl;
        const Antwort a = antworten.front();
        antworten.pop_front();
        return a;
    }
    void piepen() override { ++pieptoene; }
    void oeffnen(const std::string& adresse) override { geoeffnet.push_back(adresse); }
};

} // namespace gw::test
