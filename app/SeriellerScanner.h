#pragma once
// A barcode scanner in USB serial mode (CDC ACM, /dev/ttyACM*): its scans
// arrive as lines on a serial device, whatever window has the keyboard focus.
// The operator chooses the device on the wizard's scanner page; empty means
// the keyboard only. Each line (CR, LF or CR LF) is one scan, handed on as
// Gescannt; the windows feed it into the same evaluation as a typed number.
//
// When the device goes away (the cable is pulled) or cannot be opened, the
// scanner is tried again every WiederverbindenIntervall ms until it is back;
// meanwhile the keyboard path is untouched. Runs on the window thread, like
// everything else.

#include "core/Zeilenleser.h"

#include <QList>
#include <QObject>
#include <QString>

class QSerialPort;
class QTimer;

namespace gw {

struct Scannergeraet {
    QString pfad;         // the device file, e.g. /dev/ttyACM0
    QString beschreibung; // maker and product as the system reports them
};

class SeriellerScanner : public QObject {
    Q_OBJECT
public:
    explicit SeriellerScanner(QObject* parent = nullptr);
    ~SeriellerScanner() override;

    static constexpr int WiederverbindenIntervall = 1000; // ms

    // The device to read, opened at once; empty closes it (keyboard only).
    void setGeraet(const QString& pfad);
    QString Geraet() const { return geraet_; }
    bool Verbunden() const;
    // Why the last attempt to open the device failed, as the system says it
    // (no such device, no permission); empty while it is open.
    QString Fehlertext() const { return fehlertext_; }

    // The serial devices of this machine, for the operator to choose from.
    virtual QList<Scannergeraet> GeraeteFinden() const;

signals:
    void Gescannt(const QString& zeile);
    void VerbindungGeaendert(bool verbunden);

private:
    void Oeffnen();
    void Lesen();
    void Getrennt();
    void ZustandMelden();

    QSerialPort* port_;
    QTimer* wiederverbinden_;
    Zeilenleser leser_;
    QString geraet_;
    QString fehlertext_;
    bool gemeldetVerbunden_ = false;
};

// The calm note a scanning window shows while the chosen serial scanner is
// not connected; empty while it is, or when none is chosen.
QString ScannerHinweis(const SeriellerScanner* scanner);

} // namespace gw
