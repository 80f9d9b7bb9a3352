#pragma once
// The start-up routine: splash window, settings, start volume, and the
// main window's load with its checks. The caller runs the event loop when
// starten() returns true and ends the program with Endecode() otherwise.

#include "app/Anwendung.h"

#include <QString>
#include <memory>

namespace gw {

class cRegSettings;
class fMain;
class fSplash;

class Programmstart {
public:
    Programmstart(Anwendung& anwendung, cRegSettings& reg, QString programmOrdner);
    ~Programmstart();

    bool starten();
    int Endecode() const;

    fSplash* splash() const { return splash_.get(); }
    fMain* hauptfenster() const { return main_.get(); }

private:
    Anwendung& a_;
    cRegSettings& reg_;
    QString programmOrdner_;
    std::unique_ptr<fSplash> splash_;
    std::unique_ptr<fMain> main_;
};

} // namespace gw
