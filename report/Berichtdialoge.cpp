#include "report/Berichtdialoge.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace gw {

std::optional<Speicherziel> QtBerichtdialoge::SpeichernUnter(QWidget* eltern, const QString& titel,
                                                             const QStringList& filter) {
    QFileDialog dialog(eltern, titel);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filter);
    if (!filter.isEmpty())
        dialog.selectNameFilter(filter.first());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const int index = static_cast<int>(filter.indexOf(dialog.selectedNameFilter()));
    return Speicherziel{dialog.selectedFiles().first(), index < 0 ? 1 : index + 1};
}

bool QtBerichtdialoge::Drucken(QWidget* eltern, QPrinter& drucker, bool auswahl) {
    QPrintDialog dialog(&drucker, eltern);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, auswahl);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace gw
