#pragma once
// The sample-card window: before the event, the operator scans the sample
// cards printed with the event's layout to see whether the scanner reads
// their barcodes. Each number ended by Enter in txtKartennummer is evaluated
// in sample-card mode; the window shows the scanned text and the verdict,
// and nothing is counted on a seat or written to a file.
//
// Made once, at its first use, and afterwards only hidden and shown: the
// setup wizard hands over with MusterkartenUebernehmen, "Beenden" (or Esc,
// or the close box) hides it and brings the main window back.

#include "core/Anzeige.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace gw {

struct Anwendung;
class Hauptfensterrueckkehr;
class Platzspeicher;

class fMusterkarte : public QWidget, public Ergebnisanzeige, private Signalgeber {
    Q_OBJECT
public:
    fMusterkarte(Anwendung& app, Hauptfensterrueckkehr& rueckkehr, QWidget* parent = nullptr);
    ~fMusterkarte() override;

    // The wizard's hand-over: puts the check into sample-card mode, empties
    // txtKartennummer, labScan and labErgebnis (the latter in the button-face
    // colour), shows the window not modal and puts the focus into
    // txtKartennummer.
    void MusterkartenUebernehmen();

    // Result label, written by the scan evaluation. There is no additional
    // text in this window.
    void ErgebnisAnzeigen(const std::string& text, bool fehler) override;
    void ErgebnisZusatzAnzeigen(const std::string& text, bool hervorheben) override;

    // Verdict colours of labErgebnis.
    static const QColor Gruen;
    static const QColor Dunkelrot;

    static constexpr int CapslockIntervall = 5000; // ms

public slots:
    // A scan from the serial scanner, evaluated as if it had been typed and
    // ended by Enter; dropped while the window is hidden or a question is open.
    void SeriellerScan(const QString& zeile);
    void cmdHilfe_Click();
    void cmdOk_Click();
    void TimerCAPSLOCK_Timer();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    // The verdict reaches the screen before its sound starts.
    void SoundAbspielen(std::int16_t signal) override;

    void Aufbauen();
    void Laden();
    void Auswerten(const QString& text);
    void ScannerzustandZeigen();
    void FokusAufKartennummer();
    void ErgebnisFaerben(const QColor& hinten);

    Anwendung& app_;
    Hauptfensterrueckkehr& rueckkehr_;
    std::unique_ptr<Platzspeicher> keinSpeicher_;

    QLineEdit* txtKartennummer_;
    QLabel* labScan_;
    QLabel* labErgebnis_;
    QLabel* labInfo_;
    QLabel* labScanner_;
    QPushButton* cmdHilfe_;
    QPushButton* cmdOk_;
    QTimer* TimerCAPSLOCK_;
};

} // namespace gw
