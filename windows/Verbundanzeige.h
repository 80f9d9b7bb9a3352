#pragma once
// What the checker window shows of a check shared with other doors: next to
// "Besucher" the visitors inside across all stations, and beside the clock a
// small, calm mark whether the station is joined or decides alone
// (offline). Refreshed every second and after each scan from what the
// Verbund last heard, which never waits for the server; what the Verbund
// has to tell the operator (a station refused by the check) is handed to
// `melden`. Without a Verbund nothing of it is shown.

#include <QObject>
#include <functional>
#include <string>

class QLabel;
class QTimer;
class QWidget;

namespace gw {

class Verbund;

class Verbundanzeige final : public QObject {
    Q_OBJECT
public:
    // The count goes into besucherRahmen (the event frame, beside labBesucher),
    // the mark into fensterRahmen (beside the clock).
    Verbundanzeige(QWidget& besucherRahmen, QWidget& fensterRahmen, QObject* eltern,
                   std::function<void(const std::string&)> melden);

    void setVerbund(Verbund* verbund);
    void Auffrischen();

    static constexpr int Intervall = 1000; // ms

private:
    Verbund* verbund_ = nullptr;
    std::function<void(const std::string&)> melden_;
    QLabel* labBesucherGesamt_;
    QLabel* labVerbund_;
    QTimer* TimerVerbund_;
};

} // namespace gw
