#pragma once
// The station's windows after the main window, tied together: the setup
// wizard, the checker, sample-card and report windows are created at their
// first use and afterwards only hidden and shown. The main window's
// buttons start the wizard here, and the windows find the main window again
// through here.

#include "windows/Hauptfensteranschluss.h"
#include "windows/Startanschluss.h"

#include <memory>

namespace gw {

struct Anwendung;
class cRegSettings;
class Dateiauswahl;
class Wechselmedien;
class fBericht;
class fChecker;
class fMusterkarte;
class fMain;
class fStart;

class Fensterverbund final : public Startanschluss {
public:
    Fensterverbund(Anwendung& app, cRegSettings& reg, fMain& hauptfenster, Dateiauswahl& dateiauswahl,
                   const Wechselmedien& wechselmedien);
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

    Anwendung& app_;
    cRegSettings& reg_;
    fMain& hauptfenster_;
    Dateiauswahl& dateiauswahl_;
    const Wechselmedien& wechselmedien_;
    Hauptfensteranschluss checkeranschluss_;
    std::unique_ptr<fStart> start_;
    std::unique_ptr<fChecker> checker_;
    std::unique_ptr<fMusterkarte> musterkarte_;
    std::unique_ptr<fBericht> bericht_;
};

} // namespace gw
