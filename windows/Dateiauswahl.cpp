/*
 * Runs a modal Qt file dialog for one existing file and remembers the folder of each accepted
 * choice for later calls that pass no folder.
 */
#include "windows/Dateiauswahl.h"

#include <QFileDialog>

namespace gw {

QString QtDateiauswahl::DateiOeffnen(QWidget* besitzer, const QString& titel, const QString& filter,
                                     const QString& ordner) {
    QFileDialog dialog(besitzer, titel, ordner.isEmpty() ? letzterOrdner_ : ordner, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // A cancel leaves the remembered folder as it was.
    letzterOrdner_ = dialog.directory().absolutePath();
    return dialog.selectedFiles().constFirst();
}

} // namespace gw
