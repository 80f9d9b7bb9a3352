#include "windows/Fensterverbund.h"

#include "app/Anwendung.h"
#include "app/fMain.h"
#include "core/VeranstaltungLaden.h"
#include "protocol/Protokoll.h"
#include "protocol/ProtokollLaden.h"
#include "report/fBericht.h"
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
    hauptfenster_.BerichtAusListe = [this](int index) { BerichtAusListe(index); };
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

fBericht& Fensterverbund::Bericht() {
    if (!bericht_)
        bericht_ = std::make_unique<fBericht>(app_, checkeranschluss_);
    return *bericht_;
}

void Fensterverbund::BerichtAusListe(int index) {
    if (index < 0 || index >= static_cast<int>(app_.einstellungen.LetzteKontrollen.size()))
        return;
    const LetzteKontrolle& eintrag = app_.einstellungen.LetzteKontrollen[static_cast<std::size_t>(index)];
    Veranstaltung& v = app_.veranstaltung;
    Kontrolle& k = app_.kontrolle;
    v.Dateipfad = eintrag.File;
    k.Auffuehrung = eintrag.Performance;
    app_.Fehlerflag = !VeranstaltungLaden(v, k, app_.bediener());
    if (app_.Fehlerflag)
        return;
    k.ProtokollPfad = ProtokollPfadBilden(v.Dateipfad, k.Auffuehrung);
    app_.Fehlerflag = !ProtokollLaden(v, k, app_.bediener());
    ProtokollSperren(k); // a report never keeps the protocol open
    if (app_.Fehlerflag)
        return;
    fBericht& bericht = Bericht();
    bericht.TextFuellen();
    bericht.MaximiertZeigen();
    hauptfenster_.hide();
}

void Fensterverbund::HauptfensterZeigen() { checkeranschluss_.HauptfensterZeigen(); }

void Fensterverbund::CheckerUebernehmen(bool mehrereEingaenge) { Checker().KontrolleUebernehmen(mehrereEingaenge); }

void Fensterverbund::MusterkartenUebernehmen() { Musterkarte().MusterkartenUebernehmen(); }

void Fensterverbund::BerichtDerNeuestenKontrolle() {
    ProtokollInListe(app_, checkeranschluss_);
    BerichtAusListe(0);
}

} // namespace gw
