#pragma once
// The system's short date and short time of a day count (days since
// 1899-12-30), as the station shows them in its windows and lists.

#include <QString>

namespace gw {

QString KurzesDatum(double tage);
QString KurzeUhrzeit(double tage);

} // namespace gw
