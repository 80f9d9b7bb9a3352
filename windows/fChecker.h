#pragma once
// The checker window: the station's working screen while the tickets of one
// performance are checked at the door. The scanner types each number into
// txtBarcode and ends it with Enter; the scan evaluation writes its verdict
// back through Ergebnisanzeige, and the window keeps counters, a log of the
// last nine scans, the mode, the volume, help and the end of the check.
//
// Everything happens in a fixed frame (fraFenster) of 699 x 335 pixels; the
// window fits it exactly in normal state and centres it when maximised. F11
// switches to full screen for the door (kept in the settings): the frame
// fills the screen and its controls grow with it (windows/Vollbild.h).

#include "core/Anzeige.h"

#include <QWidget>

#include <memory>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;

namespace gw {

struct Anwendung;
class Checkeranschluss;
class Platzspeicher;
class Verbund;
class Verbundanzeige;
class Vollbild;
class Zugangswahl;

// Enters the check in the records at the top of the recent-checks list,
// saves the list and rebuilds the report menu. Also used when a check is
// loaded for its report, without the checker window.
void ProtokollInListe(Anwendung& app, Checkeranschluss& anschluss);

class fChecker : public QWidget, public Ergebnisanzeige, private Signalgeber {
    Q_OBJECT
public:
    fChecker(Anwendung& app, Checkeranschluss& anschluss, QWidget* parent = nullptr);
    ~fChecker() override;

    // The fixed frame's size in pixels (10485 x 5025 twips at 96 dpi).
    static constexpr int RahmenBreite = 699;
    static constexpr int RahmenHoehe = 335;

    // Where the admitted blocks are chosen anew: the setup wizard's blocks page.
    void setZugangswahl(Zugangswahl* wahl);
    // Where admissions are stored; null: the open protocol file.
    void setPlatzspeicher(Platzspeicher* speicher);
    // The check shared with other doors, asked before a card is admitted and
    // shown beside the counters; null: this station checks alone.
    void setVerbund(Verbund* verbund);

    // Fills the window for the check left in the records and shows it with
    // the focus in txtBarcode: the hand-over at the end of the setup.
    // mehrereEingaenge enables cmdZugangÄndern.
    void KontrolleUebernehmen(bool mehrereEingaenge);

    // Enters the current check at the top of the recent-checks list, saves
    // the list and rebuilds the report menu.
    void ProtokollInListe();

    // Result area, written by the scan evaluation.
    void ErgebnisAnzeigen(const std::string& text, bool fehler) override;
    void ErgebnisZusatzAnzeigen(const std::string& text, bool hervorheben) override;

    // Colours of the result area.
    static const QColor Dunkelrot;
    static const QColor Gruen;
    static const QColor Dunkelgruen;
    static const QColor Hellgelb;
    static const QColor Hellrot;

public slots:
    void cmdCheck_Click();
    // A scan from the serial scanner: the way of Enter in txtBarcode (command
    // barcodes, verdict, log, focus), without touching what is typed there.
    // Dropped while the window is hidden or a question is open, where a typed
    // scan would have gone into the question.
    void SeriellerScan(const QString& zeile);
    void cmdNachPause_Click();
    void cmdZugangAendern_Click();
    void cmdHilfe_Click();
    void cmdEsc_Click();
    void TimerBlinken_Timer();
    void TimerDatum_Timer();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;

private:
    // The verdict reaches the screen before its sound starts, and both before
    // the protocol write and its disk flush.
    void SoundAbspielen(std::int16_t signal) override;

    void Aufbauen();
    void Laden();
    void Pruefen(const QString& text);
    void ScannerzustandZeigen();
    void ModusWaehlen(int index);
    void Slider1_Change(int stufe);
    void ZaehlerAnzeigen();
    void LogAnzeigen();
    void FokusAufBarcode();
    void Anordnen();
    void TexteEinpassen();
    void VollbildUmschalten();
    void VollbildZeigen();
    bool FrageBestaetigt(const std::string& text, const std::string& titel);
    void ErgebnisbereichLeeren();
    void VeranstaltungstitelSetzen(const QString& name);
    void HintergrundFaerben(const QColor& farbe);
    static void Faerben(QWidget& w, const QColor& hinten, const QColor& schrift);

    Anwendung& app_;
    Checkeranschluss& anschluss_;
    Zugangswahl* zugangswahl_ = nullptr;
    Platzspeicher* speicher_ = nullptr;
    std::unique_ptr<Platzspeicher> protokollspeicher_;
    Verbund* verbund_ = nullptr;
    Verbundanzeige* verbundanzeige_ = nullptr;
    std::unique_ptr<Vollbild> vollbild_;
    QString veranstaltungsname_;
    std::int16_t BlinkZaehler_ = 0;
    bool anordnend_ = false;

    QWidget* fraFenster_;
    QGroupBox* fraVeranstaltung_;
    QLabel* labAuffuehrung_;
    QLabel* labSitzplaetze_;
    QLabel* labBesucher_;
    QLabel* labUngueltig_;
    QLabel* labMehrfach_;
    QLineEdit* txtBarcode_;
    QPushButton* cmdCheck_;
    QWidget* shpHintergrund_;
    QLabel* labScan_;
    QLabel* labErgebnis_;
    QLabel* labErgebnisZusatz_;
    QButtonGroup* optMode_;
    QRadioButton* optMode0_;
    QRadioButton* optMode1_;
    QLabel* labLog_;
    QSlider* Slider1_;
    QPushButton* cmdNachPause_;
    QPushButton* cmdZugangAendern_;
    QLabel* labDatum_;
    QLabel* labUhrzeit_;
    QLabel* labScanner_;
    QPushButton* cmdHilfe_;
    QPushButton* cmdEsc_;
    QTimer* TimerBlinken_;
    QTimer* TimerDatum_;
};

} // namespace gw
