/*
 * Lets the operator choose which blocks may enter at this door during a running check, with one
 * check box per block. ZugangWaehlen refills the list from the event and
 * Kontrolle.BlockZugelassen, then runs the dialog modally over the owner. Weiter writes every tick
 * back and closes only when at least one box is ticked. The close box and Esc cannot end the
 * dialog; only a close sent by the program itself ends it as rejected. F1 and the help button both
 * open the help page for the check.
 */
#include "windows/fZugang.h"

#include "app/Anwendung.h"
#include "app/Fensterdienste.h"
#include "core/Veranstaltung.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace gw {

fZugang::fZugang(Anwendung& app, QWidget* parent) : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("fZugang"));
    setWindowTitle(QStringLiteral("Terminal einrichten"));

    auto* fraZugang = new QGroupBox(QStringLiteral("Zugelassene Karten für diesen Eingang festlegen"), this);
    fraZugang->setObjectName(QStringLiteral("fraZugang"));
    auto* Label1 = new QLabel(
        QStringLiteral("Haken Sie die Blöcke in der Liste an, die diesen Eingang benutzen dürfen:"), fraZugang);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    lstBloecke_ = new QListWidget(fraZugang);
    lstBloecke_->setObjectName(QStringLiteral("lstBlöcke"));
    auto* Label16 = new QLabel(
        QStringLiteral("Stellen Sie sicher, dass keiner der Blöcke, die an diesem Eingang zugelassen sind, noch an "
                       "einem anderen Eingang zugelassen ist. Jeder Block darf nur durch einen Eingang betreten "
                       "werden, da Karten sonst an jedem Eingang 1x gültig sind."),
        fraZugang);
    Label16->setObjectName(QStringLiteral("Label16"));
    Label16->setWordWrap(true);
    auto* seite = new QVBoxLayout(fraZugang);
    seite->addWidget(Label1);
    seite->addWidget(lstBloecke_, 1);
    seite->addWidget(Label16);

    cmdHilfe_ = new QPushButton(QStringLiteral("&Hilfe"), this);
    cmdHilfe_->setObjectName(QStringLiteral("cmdHilfe"));
    cmdHilfe_->setToolTip(QStringLiteral("Hilfe (F1)"));
    cmdZurueck_ = new QPushButton(QStringLiteral("&Zurück"), this);
    cmdZurueck_->setObjectName(QStringLiteral("cmdZurück"));
    cmdZurueck_->setEnabled(false); // a running check has no page to go back to
    cmdWeiter_ = new QPushButton(QStringLiteral("&Weiter"), this);
    cmdWeiter_->setObjectName(QStringLiteral("cmdWeiter"));
    // With auto-default off on all three buttons, Enter in the list presses none of them, so a
    // choice is confirmed only by clicking Weiter.
    for (QPushButton* b : {cmdHilfe_, cmdZurueck_, cmdWeiter_})
        b->setAutoDefault(false);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(cmdHilfe_);
    knoepfe->addStretch(1);
    knoepfe->addWidget(cmdZurueck_);
    knoepfe->addWidget(cmdWeiter_);
    auto* fenster = new QVBoxLayout(this);
    fenster->addWidget(fraZugang, 1);
    fenster->addLayout(knoepfe);
    resize(520, 400);

    connect(cmdWeiter_, &QPushButton::clicked, this, &fZugang::cmdWeiter_Click);
    connect(cmdHilfe_, &QPushButton::clicked, this, &fZugang::HilfeZeigen);
}

void fZugang::ListeFuellen() {
    const Veranstaltung& v = app_.veranstaltung;
    const Kontrolle& k = app_.kontrolle;
    lstBloecke_->clear();
    // Sorting stays off while rows are added so that each new row lands at the end; the list is
    // then sorted once by block text.
    lstBloecke_->setSortingEnabled(false);
    // The bound is inclusive, so AnzahlBloecke = 3 gives four rows, for blocks 0 to 3.
    for (int b = 0; b <= v.AnzahlBloecke; ++b) {
        auto* zeile = new QListWidgetItem(
            QString::fromStdString(BlockBezeichnung(v, static_cast<std::int16_t>(b))), lstBloecke_);
        // The block number is kept in the row because sorting changes the row order;
        // cmdWeiter_Click reads it back from here.
        zeile->setData(Qt::UserRole, b);
        zeile->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // A block beyond the end of BlockZugelassen counts as not admitted instead of being read
        // out of range.
        const bool zugelassen = b < static_cast<int>(k.BlockZugelassen.size()) && k.BlockZugelassen[b];
        zeile->setCheckState(zugelassen ? Qt::Checked : Qt::Unchecked);
    }
    lstBloecke_->setSortingEnabled(true);
    lstBloecke_->sortItems();
}

void fZugang::ZugangWaehlen(QWidget& besitzer) {
    ListeFuellen();
    // Passing the current flags keeps the dialog a separate window when it is moved to a new
    // owner. It is moved only when the owner differs.
    if (parentWidget() != &besitzer)
        setParent(&besitzer, windowFlags());
    setWindowModality(Qt::WindowModal);
    FensterZentrieren(*this);
    exec();
}

void fZugang::cmdWeiter_Click() {
    Kontrolle& k = app_.kontrolle;
    // Growing the vector to AnzahlBloecke + 1 puts every row's block number in range. Entries
    // already there are kept, and new ones start as false.
    if (k.BlockZugelassen.size() < static_cast<std::size_t>(app_.veranstaltung.AnzahlBloecke) + 1)
        k.BlockZugelassen.resize(static_cast<std::size_t>(app_.veranstaltung.AnzahlBloecke) + 1, false);
    int angehakt = 0;
    for (int r = 0; r < lstBloecke_->count(); ++r) {
        const QListWidgetItem* zeile = lstBloecke_->item(r);
        const bool an = zeile->checkState() == Qt::Checked;
        // The index comes from the stored block number, not from the row, because the rows are
        // sorted by text.
        k.BlockZugelassen[static_cast<std::size_t>(zeile->data(Qt::UserRole).toInt())] = an;
        angehakt += an ? 1 : 0;
    }
    if (angehakt == 0) {
        // The flags just written (all false) stay until a tick is confirmed.
        Meldung m;
        m.text = "Sie haben keine Blöcke ausgewählt!\r\n\r\n"
                 "Haken Sie die Blöcke in der Liste an, die diesen Eingang benutzen dürfen.";
        m.titel = "Erlaubte Karten für diesen Eingang";
        m.knoepfe = Knoepfe::Ok;
        m.symbol = Symbol::Ausrufezeichen;
        m.vorauswahl = Antwort::Ok;
        m.hilfeKontext = HilfeKontrolle;
        app_.bediener().melden(m);
        return;
    }
    accept();
}

void fZugang::reject() {}

void fZugang::closeEvent(QCloseEvent* event) {
    // A spontaneous close comes from the window system, such as the close box, and is refused. A
    // close sent by the program ends exec with Rejected.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    // The program is ending: let the dialog go without a choice.
    done(QDialog::Rejected);
    event->accept();
}

void fZugang::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        HilfeZeigen();
        return;
    }
    // Every key except F1 goes to QDialog. There, Esc reaches the empty reject and does nothing.
    QDialog::keyPressEvent(event);
}

void fZugang::HilfeZeigen() {
    app_.hilfe().HilfeAnzeigen(this, HilfeKontrolle);
}

} // namespace gw
