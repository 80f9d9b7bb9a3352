#pragma once
// The scripted operator and file dialog with the station's real windows: every
// message and every file choice is answered from the script as by FakeBediener
// and GeskripteteDateiauswahl, but it also comes up as the window the station
// shows (QtBediener's message box, QtDateiauswahl's file dialog), over the
// window the station puts it over, and closes by the scripted answer. A window
// sequence then meets dialogs opening and closing as at the door: which window
// is active afterwards, and whether Qt still sees a window of the program's own.

#include "FakeBediener.h"
#include "GeskripteteDateiauswahl.h"
#include "app/QtBediener.h"
#include "windows/Dateiauswahl.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace gw::test {

class Meldungsfenster : public Bediener {
public:
    explicit Meldungsfenster(FakeBediener& skript) : skript_(skript) {}

    Antwort melden(const Meldung& meldung) override {
        const Antwort antwort = skript_.melden(meldung);
        // The box runs its own event loop; the click comes from inside it.
        QTimer::singleShot(0, [antwort] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (QAbstractButton* knopf = box ? box->button(Knopf(antwort)) : nullptr)
                knopf->click();
            else if (box)
                box->reject();
        });
        return echt_.melden(meldung);
    }
    void piepen() override { skript_.piepen(); }
    void oeffnen(const std::string& adresse) override { skript_.oeffnen(adresse); }

private:
    static QMessageBox::StandardButton Knopf(Antwort a) {
        switch (a) {
        case Antwort::Ok:
            return QMessageBox::Ok;
        case Antwort::Ja:
            return QMessageBox::Yes;
        case Antwort::Nein:
            return QMessageBox::No;
        case Antwort::Wiederholen:
            return QMessageBox::Retry;
        case Antwort::Abbrechen:
            return QMessageBox::Cancel;
        }
        return QMessageBox::Cancel;
    }

    FakeBediener& skript_;
    QtBediener echt_;
};

class Dateifenster : public Dateiauswahl {
public:
    explicit Dateifenster(GeskripteteDateiauswahl& skript) : skript_(skript) {}

    QString DateiOeffnen(QWidget* besitzer, const QString& titel, const QString& filter,
                         const QString& ordner) override {
        const QString pfad = skript_.DateiOeffnen(besitzer, titel, filter, ordner);
        QTimer::singleShot(0, [pfad] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (pfad.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(pfad);
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog checks the choice as on "Öffnen"
        });
        return echt_.DateiOeffnen(besitzer, titel, filter, ordner);
    }

private:
    GeskripteteDateiauswahl& skript_;
    QtDateiauswahl echt_;
};

} // namespace gw::test
