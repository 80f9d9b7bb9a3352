/*
 * Edits this station's part in the shared check: the server connection string, the station name,
 * the station identifier and the longest wait per scan. The constructor fills the controls from
 * app_.einstellungen, and nothing is written back until OK. On OK the connection string must pass
 * the format check; then all four values go into Einstellungen and are saved through reg_.
 * Verbindung testen runs the connection check on a worker thread and reports through testergebnis.
 * The identifier is kept in kennung_ and replaces the setting only on OK.
 */
#include "windows/fVerbund.h"

#include "app/Anwendung.h"
#include "app/EinstellungenLaden.h"
#include "app/Klartext.h"
#include "app/RegSettings.h"
#include "app/Steuerelemente.h"
#include "verbund/PostgresVerbund.h"
#include "verbund/Stationsverbund.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace gw {

namespace {

// Reads the std::string's bytes as UTF-8, the encoding QString::fromStdString assumes.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

fVerbund::fVerbund(Anwendung& app, cRegSettings& reg, Verbindungspruefung pruefung, QWidget* parent)
    : QDialog(parent), app_(app), reg_(reg), pruefung_(std::move(pruefung)) {
    // An empty std::function would throw std::bad_function_call when run, so a caller that passes
    // no check gets verbund::VerbindungTesten.
    if (!pruefung_)
        pruefung_ = verbund::VerbindungTesten;
    setObjectName(QStringLiteral("fVerbund"));
    setWindowTitle(QStringLiteral("Gemeinsame Kontrolle"));
    setModal(true);

    auto* spalte = new QVBoxLayout(this);
    QLabel* labErklaerung =
        Benannt(Textlabel(QStringLiteral(
                    "Mehrere Eingänge, eine Kontrolle: Die Stationen an den Eingängen eines Saals "
                    "gleichen über einen PostgreSQL-Server ab, welche Karten eingelassen sind. "
                    "Ohne Verbindungsangabe prüft diese Station allein.")),
                "labErklärung");
    labErklaerung->setWordWrap(true);
    spalte->addWidget(labErklaerung);

    auto* formular = new QFormLayout;
    const Einstellungen& e = app_.einstellungen;
    txtVerbindung_ = Benannt(new QLineEdit(Q(e.GemeinsamVerbindung)), "txtVerbindung");
    txtVerbindung_->setPlaceholderText(QStringLiteral("host=server dbname=gatewardensoft user=eingang"));
    txtVerbindung_->setMinimumWidth(360);
    formular->addRow(Textlabel(QStringLiteral("Verbindung:")), txtVerbindung_);
    QLabel* labPasswort =
        Benannt(Textlabel(QStringLiteral("Das Passwort gehört nicht hierher, sondern in die Datei ~/.pgpass "
                                         "oder die Umgebungsvariable PGPASSWORD.")),
                "labPasswort");
    labPasswort->setWordWrap(true);
    formular->addRow(QString(), labPasswort);
    txtStation_ = Benannt(new QLineEdit(Q(e.GemeinsamStation)), "txtStation");
    // The placeholder shows the name the station gets when the field is left empty: Stationsname
    // receives a copy of the settings with GemeinsamStation cleared, so a saved name does not hide
    // the default.
    Einstellungen ohneName = e;
    ohneName.GemeinsamStation.clear();
    txtStation_->setPlaceholderText(Q(verbund::Stationsname(ohneName)));
    txtStation_->setMaxLength(static_cast<int>(verbund::LaengsterStationsname));
    formular->addRow(Textlabel(QStringLiteral("Name dieser Station:")), txtStation_);
    // kennung_ is a working copy. Neue Kennung changes only this copy, so Abbrechen leaves the
    // stored identifier as it was.
    kennung_ = e.GemeinsamStationsKennung;
    labKennung_ = Benannt(Textlabel(), "labKennung");
    labKennung_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* cmdNeueKennung = Benannt(new QPushButton(QStringLiteral("Neue Kennung")), "cmdNeueKennung");
    auto* kennungszeile = new QHBoxLayout;
    kennungszeile->addWidget(labKennung_, 1);
    kennungszeile->addWidget(cmdNeueKennung);
    formular->addRow(Textlabel(QStringLiteral("Kennung dieser Station:")), kennungszeile);
    // Needs labKennung_, which is created just above, and kennung_, which is set just above.
    KennungZeigen();
    spnFrist_ = Benannt(new QSpinBox, "spnFrist");
    // QSpinBox clamps setValue to this range, so a saved wait outside GemeinsamFristMin to
    // GemeinsamFristMax appears at the nearer bound.
    spnFrist_->setRange(GemeinsamFristMin, GemeinsamFristMax);
    spnFrist_->setSingleStep(50);
    spnFrist_->setSuffix(QStringLiteral(" ms"));
    spnFrist_->setValue(e.GemeinsamFristMs);
    spnFrist_->setToolTip(
        QStringLiteral("So lange wartet ein Scan höchstens auf den Server; danach entscheidet "
                       "die Station allein und trägt später nach."));
    formular->addRow(Textlabel(QStringLiteral("Längste Wartezeit je Scan:")), spnFrist_);
    spalte->addLayout(formular);

    cmdTesten_ = Benannt(new QPushButton(QStringLiteral("Verbindung testen")), "cmdTesten");
    labTest_ = Benannt(Textlabel(), "labTest");
    labTest_->setWordWrap(true);
    auto* testzeile = new QHBoxLayout;
    testzeile->addWidget(cmdTesten_, 0, Qt::AlignTop);
    testzeile->addWidget(labTest_, 1);
    spalte->addLayout(testzeile);

    auto* knoepfe = new QDialogButtonBox;
    QPushButton* cmdOK =
        Benannt(knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), "cmdOK");
    QPushButton* cmdAbbrechen = Benannt(
        knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole), "cmdAbbrechen");
    cmdOK->setDefault(true);
    spalte->addWidget(knoepfe);

    connect(cmdTesten_, &QPushButton::clicked, this, &fVerbund::cmdTesten_Click);
    connect(cmdNeueKennung, &QPushButton::clicked, this, &fVerbund::cmdNeueKennung_Click);
    connect(cmdOK, &QPushButton::clicked, this, &fVerbund::cmdOK_Click);
    // Abbrechen goes straight to reject, so no setting is changed.
    connect(cmdAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

fVerbund::~fVerbund() = default;

// Checks the trimmed connection string. A returned text is the message to show; nullopt means the
// string is accepted. Both Testen and OK use it, so they judge the input alike.
std::optional<std::string> fVerbund::angabeFehler() const {
    return verbund::VerbindungsangabePruefen(txtVerbindung_->text().trimmed().toStdString());
}

void fVerbund::cmdTesten_Click() {
    const std::string verbindung = txtVerbindung_->text().trimmed().toStdString();
    // An empty string means the station checks alone, so no test is started.
    if (verbindung.empty()) {
        ErgebnisZeigen(QStringLiteral("Ohne Verbindungsangabe prüft diese Station allein."));
        return;
    }
    if (const auto fehler = angabeFehler()) {
        ErgebnisZeigen(Q(*fehler));
        return;
    }
    // The button stays disabled until testergebnis enables it again, so this window runs one test
    // at a time.
    cmdTesten_->setEnabled(false);
    ErgebnisZeigen(QStringLiteral("Die Verbindung wird getestet …"));
    // The server may take seconds to answer, or not answer at all: the test
    // runs beside the window, and a window closed meanwhile drops its result.
    auto* beobachter = new QFutureWatcher<std::optional<std::string>>(this);
    // finished arrives in the thread of this window, so testergebnis touches the widgets only
    // there. deleteLater frees the watcher after the slot returns.
    connect(beobachter, &QFutureWatcherBase::finished, this, [this, beobachter] {
        testergebnis(beobachter->result());
        beobachter->deleteLater();
    });
    // QtConcurrent::run copies its arguments when the test starts, so edits made during the test
    // do not change it. A wait of 500 is passed as std::chrono::milliseconds(500).
    beobachter->setFuture(
        QtConcurrent::run(pruefung_, verbindung, std::chrono::milliseconds(spnFrist_->value())));
}

// nullopt from the check means the connection worked. Any text is the failure, shown as it came.
void fVerbund::testergebnis(const std::optional<std::string>& fehler) {
    cmdTesten_->setEnabled(true);
    if (fehler)
        ErgebnisZeigen(Q(*fehler));
    else
        ErgebnisZeigen(QStringLiteral("Die Verbindung steht, die Tabellen der gemeinsamen Kontrolle sind "
                                         "eingerichtet."));
}

// The window grows with a long result instead of squeezing the texts above it.
void fVerbund::ErgebnisZeigen(const QString& text) {
    labTest_->setText(text);
    layout()->activate(); // the layout learns of the new text now, not at the next event
    // adjustSize resizes the window to its size hint, which now includes the new text.
    adjustSize();
}

void fVerbund::KennungZeigen() {
    // An empty identifier is shown as a note instead of a blank label.
    labKennung_->setText(kennung_.empty() ? QStringLiteral("(wird beim ersten Start vergeben)") : Q(kennung_));
}

// Only for a computer copied from another station: both would present one
// identity, and the check refuses the second.
void fVerbund::cmdNeueKennung_Click() {
    const Antwort a = app_.bediener().melden(
        {"Diese Station bekommt eine neue Kennung. Das ist nur nötig, wenn ihr Rechner von einer anderen "
         "Station kopiert wurde: Plätze, die sie in einer laufenden gemeinsamen Kontrolle hält, bleiben bei der "
         "alten Kennung.\r\n\r\nNeue Kennung vergeben?",
         "Gemeinsame Kontrolle", Knoepfe::JaNeinAbbrechen, Symbol::Frage, Antwort::Nein});
    // Nein is the default answer. Nein and Abbrechen both keep the current identifier.
    if (a != Antwort::Ja)
        return;
    kennung_ = NeueStationskennung();
    KennungZeigen();
}

void fVerbund::cmdOK_Click() {
    // With an invalid connection string nothing is stored; the dialog stays open and focus returns
    // to the field.
    if (const auto fehler = angabeFehler()) {
        app_.bediener().melden(
            {*fehler, "Gemeinsame Kontrolle", Knoepfe::Ok, Symbol::Ausrufezeichen, Antwort::Ok});
        txtVerbindung_->setFocus();
        return;
    }
    Einstellungen& e = app_.einstellungen;
    e.GemeinsamVerbindung = txtVerbindung_->text().trimmed().toStdString();
    e.GemeinsamStation = txtStation_->text().trimmed().toStdString();
    e.GemeinsamFristMs = spnFrist_->value();
    e.GemeinsamStationsKennung = kennung_;
    // A station saved with a connection but without an identifier gets one here, so every shared
    // setup stored by this dialog carries an identifier. With no connection an empty identifier
    // stays empty.
    if (!e.GemeinsamVerbindung.empty() && e.GemeinsamStationsKennung.empty())
        e.GemeinsamStationsKennung = NeueStationskennung();
    // A failed save is reported, yet the dialog still accepts. The values are already in
    // app_.einstellungen and apply until the program ends.
    if (!GemeinsameKontrolleSpeichern(reg_, e))
        app_.bediener().melden(
            {"Die Einstellungen der gemeinsamen Kontrolle können nicht gespeichert werden. Sie "
             "gelten, bis das Programm beendet wird.",
             "Gemeinsame Kontrolle", Knoepfe::Ok, Symbol::Ausrufezeichen, Antwort::Ok});
    accept();
}

} // namespace gw
