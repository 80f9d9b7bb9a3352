#pragma once
// The report window: the report of a check as formatted text in rtfBericht,
// with "Speichern unter" (RTF, plain text or the block table), "Drucken",
// "Kopieren" (RTF only) and "Beenden". Created once, hidden and shown again,
// refilled by TextFuellen each time a report is opened; closing it from the
// title bar runs "Beenden".

#include "core/Verbundbericht.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace gw {

struct Anwendung;
class Hauptfensterrueckkehr;
class Berichtdialoge;
class Berichtfeld;

class fBericht final : public QMainWindow {
    Q_OBJECT
public:
    // dialoge: the save and print dialogs; null: the real ones.
    fBericht(Anwendung& app, Hauptfensterrueckkehr& anschluss, Berichtdialoge* dialoge = nullptr,
             QWidget* parent = nullptr);
    ~fBericht() override;

    // Where the part of a check shared with other doors comes from: asked
    // by each TextFuellen; empty (or no source) gives the station's own
    // report.
    void setVerbundbericht(std::function<std::optional<Verbundbericht>()> quelle);
    // Where the folder of a successful save is stored (Einstellungen.OrdnerBerichte
    // holds it in any case); the next "Speichern unter" starts there.
    void setBerichtordnerSpeichern(std::function<void(const std::string& ordner)> speichern);

    // Builds the report from the event and the check in the application's
    // records and shows it in rtfBericht.
    void TextFuellen();
    // Maximised and shown, not modal.
    void MaximiertZeigen();

    // The RTF content of rtfBericht: the report as built while the operator
    // has not changed it, else the changed text written as RTF.
    std::string RtfInhalt() const;
    // The plain text of rtfBericht, paragraphs joined by CR LF.
    std::string Klartextinhalt() const;

public slots:
    void m_Datei_SaveAs_Click();
    void m_Datei_Print_Click();
    void m_Datei_End_Click();
    void m_Edit_Copy_Click();

protected:
    void closeEvent(QCloseEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void MenueBauen();
    void Anordnen();
    QString Speichervorschlag() const;

    Anwendung& app_;
    Hauptfensterrueckkehr& anschluss_;
    std::unique_ptr<Berichtdialoge> eigeneDialoge_;
    Berichtdialoge* dialoge_;
    Berichtfeld* rtfBericht_;
    std::function<std::optional<Verbundbericht>()> verbundbericht_;
    std::function<void(const std::string&)> berichtordnerSpeichern_;
    std::string rtf_;     // as built by TextFuellen
    std::string tabelle_; // the blocks as CSV, from the same records
};

} // namespace gw
