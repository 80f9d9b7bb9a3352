#pragma once
// The wizard's file dialog and removable-media test, scripted: the dialog
// hands out queued paths one per call (an empty one, or none left, is a
// cancel) and notes where each dialog started; no medium is removable.

#include "core/Wechselmedium.h"
#include "windows/Dateiauswahl.h"

#include <QString>

#include <deque>
#include <vector>

namespace gw::test {

class GeskripteteDateiauswahl : public Dateiauswahl {
public:
    std::deque<QString> pfade;
    std::vector<QString> ordner; // where each dialog started
    std::vector<QString> titel;

    QString DateiOeffnen(QWidget*, const QString& t, const QString& filter, const QString& start) override {
        titel.push_back(t + QStringLiteral(" | ") + filter);
        ordner.push_back(start);
        if (pfade.empty())
            return {};
        const QString p = pfade.front();
        pfade.pop_front();
        return p;
    }
};

class KeineWechselmedien : public Wechselmedien {
public:
    bool AufWechselmedium(const std::string&) const override { return false; }
};

} // namespace gw::test
