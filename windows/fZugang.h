#pragma once
// The block choice of a running check: the list of blocks with a check box
// each, ticked where the block may enter here. Confirming with no block
// ticked is refused. Stands in for the setup wizard's blocks page opened
// from the checker window, which keeps the same list, rule and result.

#include "windows/Zugangswahl.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace gw {

struct Anwendung;

class fZugang : public QDialog, public Zugangswahl {
    Q_OBJECT
public:
    explicit fZugang(Anwendung& app, QWidget* parent = nullptr);

    // Fills the list from the event and the admitted blocks and shows the
    // dialog modally over the owner until a choice is confirmed.
    void ZugangWaehlen(QWidget& besitzer) override;

    // One row per block, sorted by its text; ticked = admitted now.
    void ListeFuellen();

public slots:
    // Stores the ticks in Kontrolle.BlockZugelassen; closes only when at least one is ticked.
    void cmdWeiter_Click();
    // The close box and Esc do nothing here: the only way out is a choice.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void HilfeZeigen();

    Anwendung& app_;
    QListWidget* lstBloecke_;
    QPushButton* cmdWeiter_;
    QPushButton* cmdZurueck_;
    QPushButton* cmdHilfe_;
};

} // namespace gw
