#pragma once
// "Gemeinsame Kontrolle": where the station is told about the check it shares
// with the stations at the other doors of the hall. The operator gives the
// PostgreSQL connection string (a password never goes into it), the
// station's name among the doors (empty: the host name) and how long a scan
// may wait for the server; "Verbindung testen" tries the connection without
// holding up the window. The station's identity is shown, and "Neue Kennung"
// gives a copied computer one of its own. OK keeps the values in the settings
// store (with an identity, made now if there is none); an empty connection
// string makes the station check alone again.

#include <QDialog>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace gw {

struct Anwendung;
class cRegSettings;

class fVerbund final : public QDialog {
    Q_OBJECT
public:
    // Tries a connection string: empty when it works, else what the operator
    // is told. Runs outside the window's thread.
    using Verbindungspruefung = std::function<std::optional<std::string>(const std::string& verbindung,
                                                                         std::chrono::milliseconds frist)>;

    // pruefung: null for the real test against the server.
    fVerbund(Anwendung& app, cRegSettings& reg, Verbindungspruefung pruefung = nullptr,
             QWidget* parent = nullptr);
    ~fVerbund() override;

public slots:
    void cmdTesten_Click();
    void cmdNeueKennung_Click();
    void cmdOK_Click();

private:
    std::optional<std::string> angabeFehler() const;
    void ErgebnisZeigen(const QString& text);
    void KennungZeigen();
    void testergebnis(const std::optional<std::string>& fehler);

    Anwendung& app_;
    cRegSettings& reg_;
    Verbindungspruefung pruefung_;
    QLineEdit* txtVerbindung_;
    QLineEdit* txtStation_;
    QSpinBox* spnFrist_;
    QPushButton* cmdTesten_;
    QLabel* labTest_;
    QLabel* labKennung_;
    std::string kennung_; // the identity OK keeps
};

} // namespace gw
