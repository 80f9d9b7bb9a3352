#include "app/SeriellerScanner.h"

#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTimer>
#include <algorithm>

namespace gw {

SeriellerScanner::SeriellerScanner(QObject* parent)
    : QObject(parent), port_(new QSerialPort(this)), wiederverbinden_(new QTimer(this)) {
    wiederverbinden_->setInterval(WiederverbindenIntervall);
    connect(wiederverbinden_, &QTimer::timeout, this, &SeriellerScanner::Oeffnen);
    connect(port_, &QSerialPort::readyRead, this, &SeriellerScanner::Lesen);
    connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError fehler) {
        // A pulled cable shows as a read or resource error of the open port;
        // errors while opening are answered by the next attempt.
        if (fehler != QSerialPort::NoError && fehler != QSerialPort::TimeoutError && port_->isOpen())
            Getrennt();
    });
}

SeriellerScanner::~SeriellerScanner() = default;

void SeriellerScanner::setGeraet(const QString& pfad) {
    if (port_->isOpen())
        port_->close();
    leser_.Verwerfen();
    wiederverbinden_->stop();
    fehlertext_.clear();
    geraet_ = pfad;
    if (!geraet_.isEmpty())
        Oeffnen();
    ZustandMelden();
}

bool SeriellerScanner::Verbunden() const {
    return port_->isOpen();
}

void SeriellerScanner::Oeffnen() {
    if (geraet_.isEmpty() || port_->isOpen())
        return;
    // A name with a path is taken as it is; Qt would look a bare one up in /dev.
    port_->setPortName(geraet_);
    if (port_->open(QIODevice::ReadOnly)) {
        // A CDC ACM scanner ignores the line settings; a real serial one
        // comes at 9600 baud, 8N1, as scanners are shipped.
        port_->setBaudRate(QSerialPort::Baud9600);
        port_->setDataBits(QSerialPort::Data8);
        port_->setParity(QSerialPort::NoParity);
        port_->setStopBits(QSerialPort::OneStop);
        port_->setFlowControl(QSerialPort::NoFlowControl);
        wiederverbinden_->stop();
        leser_.Verwerfen();
        fehlertext_.clear();
    } else {
        fehlertext_ = port_->errorString();
        wiederverbinden_->start();
    }
    ZustandMelden();
}

void SeriellerScanner::Lesen() {
    const QByteArray bytes = port_->readAll();
    for (const std::string& zeile : leser_.Hinzufuegen(std::string_view(bytes.constData(), bytes.size())))
        emit Gescannt(QString::fromUtf8(zeile.data(), static_cast<qsizetype>(zeile.size())));
}

void SeriellerScanner::Getrennt() {
    port_->close();
    leser_.Verwerfen();
    wiederverbinden_->start();
    ZustandMelden();
}

void SeriellerScanner::ZustandMelden() {
    const bool verbunden = port_->isOpen();
    if (verbunden == gemeldetVerbunden_)
        return;
    gemeldetVerbunden_ = verbunden;
    emit VerbindungGeaendert(verbunden);
}

QList<Scannergeraet> SeriellerScanner::GeraeteFinden() const {
    QList<Scannergeraet> geraete;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        QStringList teile;
        for (const QString& t : {info.manufacturer(), info.description()})
            if (!t.isEmpty() && !teile.contains(t))
                teile << t;
        geraete.append({info.systemLocation(), teile.join(QLatin1Char(' '))});
    }
    // USB scanners (ttyACM, ttyUSB) before the machine's own serial ports.
    std::stable_sort(geraete.begin(), geraete.end(), [](const Scannergeraet& a, const Scannergeraet& b) {
        const auto usb = [](const Scannergeraet& g) {
            return g.pfad.contains(QStringLiteral("ttyACM")) || g.pfad.contains(QStringLiteral("ttyUSB"));
        };
        return usb(a) && !usb(b);
    });
    return geraete;
}

QString ScannerHinweis(const SeriellerScanner* scanner) {
    if (!scanner || scanner->Geraet().isEmpty() || scanner->Verbunden())
        return {};
    return QStringLiteral("Scanner getrennt – wird neu verbunden.\nKarten über die Tastatur gehen weiter.");
}

} // namespace gw
