#pragma once
// The report window's two standard dialogs, behind a seam so that tests can
// script them: the save dialog and the print dialog.

#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;
class QWidget;

namespace gw {

struct Speicherziel {
    QString pfad;
    int filter = 1; // the chosen filter, counted from 1
};

class Berichtdialoge {
public:
    virtual ~Berichtdialoge() = default;
    // Asks for the file to save to, with the given title and filters (the
    // first preselected), starting in the folder of vorschlag with its file
    // name proposed; asks before an existing file is overwritten. Nothing on
    // Cancel.
    virtual std::optional<Speicherziel> SpeichernUnter(QWidget* eltern, const QString& titel,
                                                       const QStringList& filter, const QString& vorschlag) = 0;
    // Lets the operator choose the printer, with no page range; with
    // auswahl, printing only the selection is offered, preselected when the
    // printer's range says so. The choice is left in the printer
    // (QPrinter::printRange). False on Cancel.
    virtual bool Drucken(QWidget* eltern, QPrinter& drucker, bool auswahl) = 0;
};

// QFileDialog (Qt's own, so its texts follow the German catalogue; choosing
// another filter gives the proposed name that filter's extension) and
// QPrintDialog.
class QtBerichtdialoge final : public Berichtdialoge {
public:
    std::optional<Speicherziel> SpeichernUnter(QWidget* eltern, const QString& titel, const QStringList& filter,
                                               const QString& vorschlag) override;
    bool Drucken(QWidget* eltern, QPrinter& drucker, bool auswahl) override;
};

} // namespace gw
