#pragma once
// The file-open dialog of the setup, behind a seam so that tests choose the
// file. The real one is Qt's own dialog (not the desktop's), so that its
// texts follow the station's German catalogue.

#include <QString>

class QWidget;

namespace gw {

class Dateiauswahl {
public:
    virtual ~Dateiauswahl() = default;
    // The chosen existing file, or an empty text when the operator cancelled.
    // ordner: where the dialog starts; empty keeps the folder it last showed.
    virtual QString DateiOeffnen(QWidget* besitzer, const QString& titel, const QString& filter,
                                 const QString& ordner) = 0;
};

class QtDateiauswahl final : public Dateiauswahl {
public:
    QString DateiOeffnen(QWidget* besitzer, const QString& titel, const QString& filter,
                         const QString& ordner) override;

private:
    QString letzterOrdner_;
};

} // namespace gw
