#pragma once
// A shared check without a server: records every call into a list (which a
// test may share with its other fakes to see the order of the calls) and
// answers claims and releases from a script (Erteilt when it runs dry).

#include "core/Verbund.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace gw::test {

class FakeVerbund : public Verbund {
public:
    explicit FakeVerbund(std::vector<std::string>& aufrufe) : aufrufe_(aufrufe) {}

    std::deque<Verbundantwort> antworten;
    std::optional<std::int32_t> besucher;
    bool offline = false;
    Schreibfehler schreibfehler;
    std::string meldung; // handed out once by MeldungAbholen

    Verbundantwort PlatzBeanspruchen(std::int32_t platz, std::string_view nummer) override {
        aufrufe_.push_back("Anspruch " + std::to_string(platz) + " " + std::string(nummer));
        return antwort();
    }
    Verbundantwort PlatzFreigeben(std::int32_t platz, std::string_view nummer) override {
        aufrufe_.push_back("Freigabe " + std::to_string(platz) + " " + std::string(nummer));
        return antwort();
    }
    Verbundantwort AlleFreigeben() override {
        aufrufe_.push_back("Alle frei");
        return antwort();
    }
    void ScanMelden(std::string_view nummer, std::string_view urteil, std::int16_t modus) override {
        aufrufe_.push_back("Scan " + std::string(nummer) + " " + std::string(urteil) + " " +
                           std::to_string(modus));
    }
    std::optional<std::int32_t> BesucherGesamt() const override { return besucher; }
    bool Offline() const override { return offline; }
    Schreibfehler LetzterSchreibfehler() const override { return schreibfehler; }
    std::string MeldungAbholen() override { return std::exchange(meldung, {}); }

private:
    Verbundantwort antwort() {
        if (antworten.empty())
            return Verbundantwort::Erteilt;
        const Verbundantwort a = antworten.front();
        antworten.pop_front();
        return a;
    }
    std::vector<std::string>& aufrufe_;
};

// The station's way to shared checks without a server: hands out one
// FakeVerbund, records what it was asked with, and answers reports from a
// field.
class FakeVerbunddienst : public Verbunddienst {
    std::vector<std::string>& aufrufe_;

public:
    explicit FakeVerbunddienst(std::vector<std::string>& aufrufe) : aufrufe_(aufrufe), verbund(aufrufe) {}

    FakeVerbund verbund;
    std::optional<Verbundbericht> bericht;

    Verbund* Starten(const Einstellungen& e, const Veranstaltung& v, const Kontrolle&) override {
        aufrufe_.push_back("Starten " + e.GemeinsamVerbindung + " " + v.Name);
        return &verbund;
    }
    void Beenden() override { aufrufe_.push_back("Beenden"); }
    std::optional<Verbundbericht> Bericht(const Einstellungen& e, const Veranstaltung&,
                                          const Kontrolle&) override {
        aufrufe_.push_back("Bericht " + e.GemeinsamVerbindung);
        return bericht;
    }
};

} // namespace gw::test
