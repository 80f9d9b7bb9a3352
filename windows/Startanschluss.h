#pragma once
// What the setup hands on to the rest of the station: the main window when
// the operator goes back, the checker or sample-card window at its end, and
// for a report the recent-checks list and the report of its newest entry.

namespace gw {

class Startanschluss {
public:
    virtual ~Startanschluss() = default;
    // Shows the main window again (not modal).
    virtual void HauptfensterZeigen() = 0;
    // Fills and shows the checker window for the check left in the records.
    virtual void CheckerUebernehmen(bool mehrereEingaenge) = 0;
    // Prepares and shows the sample-card window.
    virtual void MusterkartenUebernehmen() = 0;
    // Enters the check in the records at the top of the recent-checks list
    // and opens the report of that entry.
    virtual void BerichtDerNeuestenKontrolle() = 0;
};

} // namespace gw
