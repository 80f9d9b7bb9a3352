#pragma once
// The setup wizard ("Terminal einrichten"): from the event file to a running
// check at one entrance. One window whose pages are frames laid over one
// another, exactly one shown at a time; Weiter and Zurück move between them
// along a sequence that depends on the purpose the opener hands over:
//
//   keyVeraPrüfen       file, event, [performance], [resume], [blocks],
//                       scanner, sound, then the checker window
//   keyMusterkarten     scanner, sound, then the sample-card window
//   keyLadenFürBericht  file dialog at once, [performance], then the report
//   keyVonChecker       blocks only, modal over the running check
//
// The wizard keeps no state of its own besides its controls and the purpose:
// all results are left in Veranstaltung and Kontrolle. It is created once
// and afterwards only hidden and shown; its lists keep their contents.

#include "windows/Zugangswahl.h"

#include <QDialog>
#include <QString>

#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;

namespace gw {

struct Anwendung;
class cRegSettings;
class Dateiauswahl;
class Startanschluss;
class Wechselmedien;
struct Ladebericht;

inline const QString keyVeraPruefen = QStringLiteral("keyVeraPrüfen");
inline const QString keyMusterkarten = QStringLiteral("keyMusterkarten");
inline const QString keyLadenFuerBericht = QStringLiteral("keyLadenFürBericht");
inline const QString keyVonChecker = QStringLiteral("keyVonChecker");

class fStart final : public QDialog, public Zugangswahl {
    Q_OBJECT
public:
    fStart(Anwendung& app, cRegSettings& reg, Startanschluss& anschluss, Dateiauswahl& dateiauswahl,
           const Wechselmedien& wechselmedien, QWidget* parent = nullptr);
    ~fStart() override;

    // The openers: each prepares the records and the wizard for its purpose
    // and shows it (the main window is hidden by the caller).
    void VeranstaltungPruefen(); // main window, "Karten einer Veranstaltung prüfen"
    void MusterkartenPruefen();  // main window, "Musterkarten prüfen oder Scanner testen"
    void BerichtZuAndererDatei(); // main window, "Bericht zu einer andere Protokoll-Datei"
    // Checker window, "Zugelassene Karten ändern": the blocks page, modal
    // over the owner; returns once at least one block is ticked.
    void ZugangWaehlen(QWidget& besitzer) override;

    // Hides every page, empties the scanner test and the purpose.
    void Ini();
    QString Zweck() const { return zweck_; }
    void setZweck(const QString& zweck);

    // Whether "Mehrere Eingänge" is chosen.
    bool MehrereEingaenge() const;

public slots:
    void cmdLaden_Click();
    void cmdWeiter_Click();
    void cmdZurueck_Click();
    void cmdProtokollNeuErstellen_Click();
    void fraScanner_anzeigen();
    // A line from the serial scanner on the scanner page completes the test
    // as a carriage return in txtScanTest does.
    void SeriellerScan(const QString& zeile);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;
    void reject() override;

private:
    void Aufbauen();
    void Oeffnen(const QString& zweck, QWidget* besitzer = nullptr);
    void Besitzen(QWidget* besitzer);
    QGroupBox* Seite(const char* name, const QString& titel);
    bool Sichtbar(const QGroupBox* seite) const;
    void VeranstaltungsdateiOeffnen();
    bool DateiAnnehmen(const QString& pfad);
    void fraAuffuehrung_anzeigen();
    bool AuffuehrungWaehlen();
    void ProtokollVorbereiten();
    bool ProtokollLaden();
    void LesefehlerZeigen(const Ladebericht& bericht);
    void BloeckeFuellen();
    void HakenSetzen();
    bool HakenUebernehmen();
    void ZurueckZumHauptfenster();
    void Slider1_Change(int stufe);
    void cmdPlay_Click(std::int16_t signal);
    void HilfeZeigen();
    void timFocusAufScanTest_Timer();
    void ScanTestErfolgreich();
    void ScannerlisteFuellen();
    void ScannerWaehlen(int zeile);
    void ScannerzustandZeigen();

    Anwendung& app_;
    cRegSettings& reg_;
    Startanschluss& anschluss_;
    Dateiauswahl& dateiauswahl_;
    const Wechselmedien& wechselmedien_;
    QString zweck_;

    QGroupBox* fraDateiLaden_;
    QGroupBox* fraVeranstaltung_;
    QGroupBox* fraTerminals_;
    QGroupBox* fraAuffuehrung_;
    QGroupBox* fraKontrolleFortsetzen_;
    QGroupBox* fraZugang_;
    QGroupBox* fraScanner_;
    QGroupBox* fraSound_;

    QPushButton* cmdLaden_;
    QLabel* labVeranstaltung_;
    QPlainTextEdit* txtVeranstInfo_;
    QRadioButton* optAnzTerminals0_;
    QRadioButton* optAnzTerminals1_;
    QListWidget* lstAuffuehrungen_;
    QLabel* labKontrolleFortsetzenText_;
    QPushButton* cmdProtokollNeuErstellen_;
    QListWidget* lstBloecke_;
    QLineEdit* txtScanTest_;
    QTimer* timFocusAufScanTest_;
    QComboBox* cboScanner_;
    QLabel* labScannerStatus_;
    QSlider* Slider1_;
    QPushButton* cmdVideo_;
    QPushButton* cmdHilfe_;
    QPushButton* cmdZurueck_;
    QPushButton* cmdWeiter_;
};

} // namespace gw
