#pragma once
// Dates and times as the station shows them: the system's short and long
// formats of a day count (days since 1899-12-30), always with the full year
// and never with a time zone. Needs Qt Core only, so the companion tool
// formats exactly as the windows do.

#include "core/Datumsformat.h"

#include <QLocale>
#include <QString>

namespace gw {

// The locale the station formats dates and times in: the system's own, or
// German where the system names none (the C/POSIX locale of a bare machine),
// since the station speaks German.
QLocale Gebietsschema();

QString KurzesDatum(double tage);
QString LangesDatum(double tage);
QString KurzeUhrzeit(double tage);
QString LangeUhrzeit(double tage);

// The same four formats for code outside the windows.
class Systemdatumsformat final : public Datumsformat {
public:
    std::string KurzesDatum(double tage) const override;
    std::string LangesDatum(double tage) const override;
    std::string KurzeUhrzeit(double tage) const override;
    std::string LangeUhrzeit(double tage) const override;
};

} // namespace gw
