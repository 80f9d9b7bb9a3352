#pragma once
// The system's short date and short time of a day count (days since
// 1899-12-30), as the station shows them in its windows and lists.

#include <QLocale>
#include <QString>

namespace gw {

// The locale the station formats dates and times in: the system's own, or
// German where the system names none (the C/POSIX locale of a bare machine),
// since the station speaks German.
QLocale Gebietsschema();

QString KurzesDatum(double tage);
QString KurzeUhrzeit(double tage);

} // namespace gw
