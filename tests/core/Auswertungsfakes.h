#pragma once
// Fakes of the window, the sound and the protocol behind a scan, writing
// every call into one shared list so that tests see the order of the calls.

#include "core/Kartenauswertung.h"

#include <deque>
#include <string>
#include <vector>

namespace gw::test {

using Aufrufe = std::vector<std::string>;

class FakeAnzeige : public Ergebnisanzeige, public Signalgeber {
public:
    explicit FakeAnzeige(Aufrufe& aufrufe) : aufrufe_(aufrufe) {}
    void ErgebnisAnzeigen(const std::string& text, bool fehler) override {
        aufrufe_.push_back("Ergebnis " + text + (fehler ? " [Fehler]" : ""));
    }
    void ErgebnisZusatzAnzeigen(const std::string& text, bool hervorheben) override {
        aufrufe_.push_back("Zusatz " + text + (hervorheben ? " [hervorgehoben]" : ""));
    }
    void SoundAbspielen(std::int16_t signal) override { aufrufe_.push_back("Signal " + std::to_string(signal)); }

private:
    Aufrufe& aufrufe_;
};

// Records what would reach the file; fails while its queue of failures lasts.
class FakeSpeicher : public Platzspeicher {
public:
    explicit FakeSpeicher(Aufrufe& aufrufe) : aufrufe_(aufrufe) {}
    std::deque<std::string> fehler; // texts of the next failing ScanSpeichern calls

    std::optional<std::string> ScanSpeichern(const Veranstaltung&, const Kontrolle& k,
                                             std::int32_t platz) override {
        return antworten("Platz " + std::to_string(platz) + "=" +
                         std::to_string(k.Platzstatus.at(static_cast<std::size_t>(platz))) + ", Zaehler " +
                         std::to_string(k.AnzahlGueltig));
    }

private:
    std::optional<std::string> antworten(std::string aufruf) {
        if (fehler.empty()) {
            aufrufe_.push_back(std::move(aufruf));
            return std::nullopt;
        }
        aufrufe_.push_back(aufruf + " fehlgeschlagen");
        std::string text = fehler.front();
        fehler.pop_front();
        return text;
    }
    Aufrufe& aufrufe_;
};

} // namespace gw::test
