#pragma once
// The operator as the station meets them on screen: message boxes with the
// given buttons, icon and preselected button (German button texts), the
// desktop's beep, and opening addresses with the default application. A box
// with a help topic carries a "Hilfe" button that opens the topic and
// leaves the box open.

#include "core/Bediener.h"

class QMessageBox;
class QWidget;

namespace gw {

class Hilfe;

class QtBediener final : public Bediener {
public:
    explicit QtBediener(Hilfe* hilfe = nullptr) : hilfe_(hilfe) {}
    void setHilfe(Hilfe* hilfe) { hilfe_ = hilfe; }

    Antwort melden(const Meldung& meldung) override;
    void piepen() override;
    void oeffnen(const std::string& adresse) override;

    // Builds the box without showing it; melden() runs it modally.
    QMessageBox* MeldungsfensterBauen(const Meldung& meldung, QWidget* besitzer);

private:
    Hilfe* hilfe_;
};

} // namespace gw
