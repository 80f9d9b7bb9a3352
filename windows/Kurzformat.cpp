#include "windows/Kurzformat.h"

#include "core/Datum.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace gw {

QString KurzesDatum(double tage) {
    const Zeitpunkt z = TageZuDatum(tage);
    return QLocale::system().toString(QDate(z.jahr, z.monat, z.tag), QLocale::ShortFormat);
}

QString KurzeUhrzeit(double tage) {
    const Zeitpunkt z = TageZuDatum(tage);
    return QLocale::system().toString(QTime(z.stunde, z.minute, z.sekunde), QLocale::ShortFormat);
}

} // namespace gw
