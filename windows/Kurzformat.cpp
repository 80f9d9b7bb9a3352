#include "windows/Kurzformat.h"

#include "core/Datum.h"

#include <QDate>
#include <QTime>

namespace gw {

QLocale Gebietsschema() {
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        return QLocale(QLocale::German, QLocale::Germany);
    return system;
}

QString KurzesDatum(double tage) {
    const Zeitpunkt z = TageZuDatum(tage);
    const QLocale gebiet = Gebietsschema();
    // Door staff read dates with the full year (05.12.2026); the locale data
    // often shortens it to two digits.
    QString format = gebiet.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return gebiet.toString(QDate(z.jahr, z.monat, z.tag), format);
}

QString KurzeUhrzeit(double tage) {
    const Zeitpunkt z = TageZuDatum(tage);
    return Gebietsschema().toString(QTime(z.stunde, z.minute, z.sekunde), QLocale::ShortFormat);
}

} // namespace gw
