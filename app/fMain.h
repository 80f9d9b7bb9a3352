#pragma once
// The main window: a small menu of big buttons from which every activity
// starts, the "Berichte" menu of recent checks, help and the about box, and
// a hidden menu (Ctrl + right click on the version) that turns the
// operator buttons of the checker window off for good and sets up the check
// shared with the stations at other doors.

#include "app/Anwendung.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace gw {

class cRegSettings;
class fSplash;

// The folder with exactly one trailing '/' (a root stays "/").
QString OrdnerMitSchraegstrich(const QString& ordner);

class fMain final : public QMainWindow {
    Q_OBJECT
public:
    // programmOrdner: where the sound files lie. splash: shown until 2000 ms
    // after the load, then replaced by this window.
    fMain(Anwendung& anwendung, cRegSettings& reg, QString programmOrdner, fSplash* splash = nullptr,
          QWidget* parent = nullptr);

    // The load handler: mixer, centring, sound folder, the start-up checks
    // of the sound files and the output device, the report menu, the
    // splash timer. False when the program has to end; Endecode() says how.
    bool Form_Load();
    int Endecode() const { return endecode_; }

    // Rebuilds the "Berichte" menu from Einstellungen.LetzteKontrollen.
    void mProtokolleAnzeigen();

    // What the buttons and report entries start. While one is not set, the
    // operator is told that the function follows shortly.
    std::function<void()> VeranstaltungPruefen; // cmdLoad
    std::function<void()> MusterkartenPruefen;  // cmdMusterChecken
    std::function<void(int)> BerichtAusListe;   // m_protokolle_item(index)
    std::function<void()> BerichtAndereDatei;   // m_protokolle_AndereDatei
    std::function<void()> GemeinsameKontrolle;  // m_popup_gemeinsam

protected:
    void closeEvent(QCloseEvent* ereignis) override;
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    void MenueBauen();
    void Ausfuehren(const std::function<void()>& funktion);
    void HilfeZeigen();
    void m_Hilfe_Ueber_Click();
    void m_popup_deaktivieren_Click();

    Anwendung& a_;
    cRegSettings& reg_;
    QString programmOrdner_;
    fSplash* splash_;
    int endecode_ = 0;

    QPushButton* cmdLoad_;
    QPushButton* cmdMusterChecken_;
    QLabel* labLink_;
    QLabel* labVersion_;
    QMenu* m_protokolle_;
    std::array<QAction*, 10> m_protokolle_item_{};
    QMenu* m_popup_;
};

} // namespace gw
