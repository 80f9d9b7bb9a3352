/*
 * Shows the splash, loads the settings under a fixed company and app name, sets the start volume,
 * then builds the main window and runs its load. The splash and the main window are linked both
 * ways and stay owned here until destruction.
 */
#include "app/Programmstart.h"

#include "app/EinstellungenLaden.h"
#include "app/RegSettings.h"
#include "app/fMain.h"
#include "app/fSplash.h"

#include <QCoreApplication>

namespace gw {

Programmstart::Programmstart(Anwendung& anwendung, cRegSettings& reg, QString programmOrdner)
    : a_(anwendung), reg_(reg), programmOrdner_(std::move(programmOrdner)) {}

Programmstart::~Programmstart() = default;

bool Programmstart::starten() {
    splash_ = std::make_unique<fSplash>();
    splash_->show();
    QCoreApplication::processEvents(); // let the splash paint while the rest loads

    reg_.setCompany(QStringLiteral("Billetmachine"));
    reg_.setAppName(QStringLiteral("Gatewardensoft"));
    EinstellungenLaden(reg_, a_.einstellungen);

    a_.kontrolle.Lautstaerke = 32768; // 327675 / 10, halves to even

    main_ = std::make_unique<fMain>(a_, reg_, programmOrdner_, splash_.get());
    splash_->setHauptfenster(main_.get());
    // On a failed load only the splash is hidden; both windows stay alive.
    if (!main_->Form_Load()) {
        splash_->hide();
        return false;
    }
    return true;
}

int Programmstart::Endecode() const {
    return main_ ? main_->Endecode() : 1;
}

} // namespace gw
