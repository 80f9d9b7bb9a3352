#pragma once
// The splash window: shown first at start-up and replaced by the main
// window 2000 ms after the main window has loaded (the main window starts
// the timer).

#include <QWidget>

class QLabel;
class QTimer;

namespace gw {

class fSplash final : public QWidget {
    Q_OBJECT
public:
    explicit fSplash(QWidget* parent = nullptr);

    // The window shown when the timer fires.
    void setHauptfenster(QWidget* hauptfenster) { hauptfenster_ = hauptfenster; }

    QTimer* Timer; // 2000 ms, started by the main window's load

private:
    void Timer_Timer();

    QWidget* hauptfenster_ = nullptr;
};

} // namespace gw
