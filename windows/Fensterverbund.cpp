/*
 * Creates the wizard, checker, sample-card and report windows on first request and keeps them for
 * its own life, and wires the main window's buttons to the wizard and to the report list. The
 * wizard calls back through Startanschluss to hand over to the checker, the sample cards or a
 * report. The checker gets Checkerende rather than the plain main-window link, so returning from a
 * check first ends any shared check.
 */
#include "windows/Fensterverbund.h"

#include "app/Anwendung.h"
#include "app/EinstellungenLaden.h"
#include "app/RegSettings.h"
#include "app/fMain.h"
#include "core/VeranstaltungLaden.h"
#include "core/Verbund.h"
#include "protocol/Protokoll.h"
#include "protocol/ProtokollLaden.h"
#include "report/fBericht.h"
#include "windows/fChecker.h"
#include "windows/fMusterkarte.h"
#include "windows/fStart.h"
#include "windows/fVerbund.h"

namespace gw {

Fensterverbund::Fensterverbund(Anwendung& app, cRegSettings& reg, fMain& hauptfenster,
                               Dateiauswahl& dateiauswahl, const Wechselmedien& wechselmedien,
                               Verbunddienst* verbunddienst)
    : app_(app), reg_(reg), hauptfenster_(hauptfenster), dateiauswahl_(dateiauswahl),
      wechselmedien_(wechselmedien), checkeranschluss_(reg, hauptfenster), verbunddienst_(verbunddienst) {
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
    // Only with a shared-check service does this button get an action; its dialog is modal and
    // lives only for the exec() call.
    if (verbunddienst_)
        hauptfenster_.GemeinsameKontrolle = [this] {
            fVerbund dialog(app_, reg_, nullptr, &hauptfenster_);
            dialog.exec();
        };
}

Fensterverbund::~Fensterverbund() = default;

// Created on the first call and reused afterwards; the wizard receives this object as its
// Startanschluss.
fStart& Fensterverbund::Start() {
    if (!start_)
        start_ = std::make_unique<fStart>(app_, reg_, *this, dateiauswahl_, wechselmedien_);
    return *start_;
}

fChecker& Fensterverbund::Checker() {
    if (!checker_) {
        // The checker also gets the wizard as its access choice, which creates the wizard if it
        // does not exist yet.
        checker_ = std::make_unique<fChecker>(app_, checkerende_);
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
    if (!bericht_) {
        bericht_ = std::make_unique<fBericht>(app_, checkeranschluss_);
        // The report window's chosen folder is written to the settings store under
        // regFolderForReports.
        bericht_->setBerichtordnerSpeichern([this](const std::string& ordner) {
            reg_.cSaveSetting(regSettings, QStringLiteral("regFolderForReports"), QString::fromStdString(ordner));
        });
        // Only with a service can the report ask for the shared report of the current settings,
        // event and check.
        if (verbunddienst_)
            bericht_->setVerbundbericht([this] {
                return verbunddienst_->Bericht(app_.einstellungen, app_.veranstaltung, app_.kontrolle);
            });
    }
    return *bericht_;
}

void Fensterverbund::BerichtAusListe(int index) {
    // An index outside the recent-checks list does nothing, e.g. -1, or 5 for a list of five
    // entries.
    if (index < 0 || index >= static_cast<int>(app_.einstellungen.LetzteKontrollen.size()))
        return;
    const LetzteKontrolle& eintrag = app_.einstellungen.LetzteKontrollen[static_cast<std::size_t>(index)];
    Veranstaltung& v = app_.veranstaltung;
    Kontrolle& k = app_.kontrolle;
    v.Dateipfad = eintrag.File;
    k.Auffuehrung = eintrag.Performance;
    // Fehlerflag records a failed step; when loading the event or the protocol fails, the main
    // window stays visible.
    app_.Fehlerflag = !VeranstaltungLadenUndMelden(v, k, app_.bediener());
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

void Fensterverbund::CheckerUebernehmen(bool mehrereEingaenge) {
    fChecker& checker = Checker();
    Verbund* verbund = nullptr;
    // Saving the station identifier is tried only when a shared connection is set, and a failure
    // is reported but does not stop the shared check from starting.
    if (verbunddienst_ && !app_.einstellungen.GemeinsamVerbindung.empty() &&
        !StationskennungSichern(reg_, app_.einstellungen))
        app_.bediener().melden({"Die Kennung dieser Station für die gemeinsame Kontrolle kann nicht gespeichert "
                                "werden. Sie gilt, bis das Programm beendet wird; danach hielten die anderen "
                                "Eingänge die Plätze dieser Station für die einer anderen.",
                                "Gemeinsame Kontrolle", Knoepfe::Ok, Symbol::Ausrufezeichen, Antwort::Ok});
    if (verbunddienst_)
        verbund = verbunddienst_->Starten(app_.einstellungen, app_.veranstaltung, app_.kontrolle);
    checker.setVerbund(verbund);
    checker.KontrolleUebernehmen(mehrereEingaenge);
}

void Fensterverbund::Checkerende::KontrolllisteSpeichern(const Kontrollliste& liste) {
    f_.checkeranschluss_.KontrolllisteSpeichern(liste);
}

void Fensterverbund::Checkerende::ProtokolleAnzeigen() {
    f_.checkeranschluss_.ProtokolleAnzeigen();
}

void Fensterverbund::Checkerende::VollbildSpeichern(bool vollbild) {
    f_.checkeranschluss_.VollbildSpeichern(vollbild);
}

void Fensterverbund::Checkerende::HauptfensterZeigen() {
    // The checker drops its Verbund before the service ends it; then the main window comes back as
    // for any other window.
    if (f_.verbunddienst_) {
        f_.Checker().setVerbund(nullptr);
        f_.verbunddienst_->Beenden();
    }
    f_.checkeranschluss_.HauptfensterZeigen();
}

void Fensterverbund::MusterkartenUebernehmen() { Musterkarte().MusterkartenUebernehmen(); }

void Fensterverbund::BerichtDerNeuestenKontrolle() {
    // Puts the current check at the top of the recent-checks list, so entry 0 is that check's
    // report.
    ProtokollInListe(app_, checkeranschluss_);
    BerichtAusListe(0);
}

} // namespace gw
