#include "windows/Fensterverbund.h"

#include "app/Anwendung.h"
#include "app/fMain.h"
#include "windows/fChecker.h"
#include "windows/fMusterkarte.h"
#include "windows/fStart.h"

namespace gw {

Fensterverbund::Fensterverbund(Anwendung& app, cRegSettings& reg, fMain& hauptfenster, Dateiauswahl& dateiauswahl,
                               const Wechselmedien& wechselmedien)
    : app_(app), reg_(reg), hauptfenster_(hauptfenster), dateiauswahl_(dateiauswahl), wechselmedien_(wechselmedien),
      checkeranschluss_(reg, hauptfenster) {
    hauptfenster_.VeranstaltungPruefen = [this] {
        Start().VeranstaltungPruefen();
        hauptfenster_.hide();
    };
    hauptfenster_.MusterkartenPruefen = [this] {
        fStart& start = Start();
        hauptfenster_.hide();
        start.MusterkartenPruefen();
    };
    hauptfenster_.BerichtAndereDatei = [this] {
        fStart& start = Start();
        hauptfenster_.hide();
        start.BerichtZuAndererDatei();
    };
}

Fensterverbund::~Fensterverbund() = default;

fStart& Fensterverbund::Start() {
    if (!start_)
        start_ = std::make_unique<fStart>(app_, reg_, *this, dateiauswahl_, wechselmedien_);
    return *start_;
}

fChecker& Fensterverbund::Checker() {
    if (!checker_) {
        checker_ = std::make_unique<fChecker>(app_, checkeranschluss_);
        checker_->setZugangswahl(&Start());
    }
    return *checker_;
}

fMusterkarte& Fensterverbund::Musterkarte() {
    if (!musterkarte_)
        musterkarte_ = std::make_unique<fMusterkarte>(app_, checkeranschluss_);
    return *musterkarte_;
}

void Fensterverbund::HauptfensterZeigen() { checkeranschluss_.HauptfensterZeigen(); }

void Fensterverbund::CheckerUebernehmen(bool mehrereEingaenge) { Checker().KontrolleUebernehmen(mehrereEingaenge); }

void Fensterverbund::MusterkartenUebernehmen() { Musterkarte().MusterkartenUebernehmen(); }

void Fensterverbund::BerichtDerNeuestenKontrolle() { Hinweis("Der Bericht einer Kontrolle"); }

// For the windows that are not there yet: say so and go back to the main window.
void Fensterverbund::Hinweis(const char* was) {
    Meldung m;
    m.text = std::string(was) + " folgt in Kürze.";
    m.titel = "Billetmachine Gatewardensoft";
    m.symbol = Symbol::Information;
    app_.bediener().melden(m);
    HauptfensterZeigen();
}

} // namespace gw
