#include "app/Datumstext.h"

#include "core/Datum.h"

#include <QDate>
#include <QTime>

namespace gw {

namespace {

QDate Tag(double tage) {
    const Zeitpunkt z = TageZuDatum(tage);
    return QDate(z.jahr, z.monat, z.tag);
}

QTime Uhrzeit(double tage) {
    const Zeitpunkt z = TageZuDatum(tage);
    return QTime(z.stunde, z.minute, z.sekunde);
}

// Door staff read dates with the full year (05.12.2026); the locale data
// often shortens it to two digits.
QString MitVollemJahr(QString format) {
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

// The station's times are local wall-clock times without a zone: the time
// zone of the long format ("t", with the blank before it) is dropped.
QString OhneZeitzone(QString format) {
    format.remove(QStringLiteral(" t"));
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

} // namespace

QLocale Gebietsschema() {
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        return QLocale(QLocale::German, QLocale::Germany);
    return system;
}

QString KurzesDatum(double tage) {
    const QLocale gebiet = Gebietsschema();
    return gebiet.toString(Tag(tage), MitVollemJahr(gebiet.dateFormat(QLocale::ShortFormat)));
}

QString LangesDatum(double tage) {
    const QLocale gebiet = Gebietsschema();
    return gebiet.toString(Tag(tage), MitVollemJahr(gebiet.dateFormat(QLocale::LongFormat)));
}

QString KurzeUhrzeit(double tage) {
    const QLocale gebiet = Gebietsschema();
    return gebiet.toString(Uhrzeit(tage), OhneZeitzone(gebiet.timeFormat(QLocale::ShortFormat)));
}

QString LangeUhrzeit(double tage) {
    const QLocale gebiet = Gebietsschema();
    return gebiet.toString(Uhrzeit(tage), OhneZeitzone(gebiet.timeFormat(QLocale::LongFormat)));
}

std::string Systemdatumsformat::KurzesDatum(double tage) const { return gw::KurzesDatum(tage).toStdString(); }
std::string Systemdatumsformat::LangesDatum(double tage) const { return gw::LangesDatum(tage).toStdString(); }
std::string Systemdatumsformat::KurzeUhrzeit(double tage) const { return gw::KurzeUhrzeit(tage).toStdString(); }
std::string Systemdatumsformat::LangeUhrzeit(double tage) const { return gw::LangeUhrzeit(tage).toStdString(); }

} // namespace gw
