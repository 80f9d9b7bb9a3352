#pragma once
// The station's windows after the main window, tied together: the setup
// wizard, the checker, sample-card and report windows are created at their
// first use and afterwards only hidden and shown. The main window's
// buttons start the wizard here, and the windows find the main window again
// through here. When the settings name a shared check, it is started here for
// the checker window and ended with the check.

#include "windows/Hauptfensteranschluss.h"
#include "windows/Startanschluss.h"

#include <memory>

namespace gw {

struct Anwendung;
class cRegSettings;
class Dateiauswahl;
class Verbunddienst;
class Wechselmedien;
class fBericht;
class fChecker;
class fMusterkarte;
class fMain;
class fStart;

class Fensterverbund final : public Startanschluss {
public:
    // verbunddienst: the way to shared checks; null: the station always checks alone.
    Fensterverbund(Anwendung& app, cRegSettings& reg, fMain& hauptfenster, Dateiauswahl& dateiauswahl,
                   const Wechselmedien& wechselmedien, Verbunddienst* verbunddienst = nullptr);
    ~Fensterverbund() override;

    fStart& Start();
    fChecker& Checker();
    fMusterkarte& Musterkarte();
    fBericht& Bericht();

    // The report of entry index of the recent-checks list: its event file
    // loaded and its protocol read back (and put aside read-only), then the
    // report window maximised in place of the main window.
    void BerichtAusListe(int index);

    void HauptfensterZeigen() override;
    void CheckerUebernehmen(bool mehrereEingaenge) override;
    void MusterkartenUebernehmen() override;
    void BerichtDerNeuestenKontrolle() override;

private:
    // The checker's link to the shell: the end of a check also ends its shared check.
    class Checkerende final : public Checkeranschluss {
    public:
        explicit Checkerende(Fensterverbund& f) : f_(f) {}
        void KontrolllisteSpeichern(const Kontrollliste& liste) override;
        void ProtokolleAnzeigen() override;
        void VollbildSpeichern(bool vollbild) override;
        void HauptfensterZeigen() override;

    private:
        Fensterverbund& f_;
    };

    Anwendung& app_;
    cRegSettings& reg_;
    fMain& hauptfenster_;
    Dateiauswahl& dateiauswahl_;
    const Wechselmedien& wechselmedien_;
    Hauptfensteranschluss checkeranschluss_;
    Verbunddienst* verbunddienst_;
    Checkerende checkerende_{*this};
    std::unique_ptr<fStart> start_;
    std::unique_ptr<fChecker> checker_;
    std::unique_ptr<fMusterkarte> musterkarte_;
    std::unique_ptr<fBericht> bericht_;
};

} // namespace gw
