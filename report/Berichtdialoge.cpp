/*
 * Implements the report window's dialogs with Qt: a non-native save dialog and a print dialog,
 * each shown modally with exec.
 */
#include "report/Berichtdialoge.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

namespace gw {

std::optional<Speicherziel> QtBerichtdialoge::SpeichernUnter(QWidget* eltern, const QString& titel,
                                                             const QStringList& filter,
                                                             const QString& vorschlag) {
    const QFileInfo ziel(vorschlag);
    // The dialog opens in the folder of the proposed path and preselects that path's file name.
    QFileDialog dialog(eltern, titel, ziel.absolutePath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filter);
    if (!filter.isEmpty())
        dialog.selectNameFilter(filter.first());
    dialog.selectFile(ziel.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const int index = static_cast<int>(filter.indexOf(dialog.selectedNameFilter()));
    // The filter is returned 1-based; a selected filter text missing from the list gives 1.
    return Speicherziel{dialog.selectedFiles().first(), index < 0 ? 1 : index + 1};
}

bool QtBerichtdialoge::Drucken(QWidget* eltern, QPrinter& drucker, bool auswahl) {
    QPrintDialog dialog(&drucker, eltern);
    // Page ranges are switched off; printing only the selection is offered only when auswahl is
    // set.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, auswahl);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace gw
