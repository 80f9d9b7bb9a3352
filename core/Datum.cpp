#include "Datum.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace gw {

namespace {
constexpr std::chrono::sys_days Nulltag{std::chrono::year{1899} / 12 / 30};
constexpr double Hoechsttag = 2958466.0; // 10000-01-01
}

double DatumZuTagen(const Zeitpunkt& z) {
    using namespace std::chrono;
    const sys_days tag{year{z.jahr} / month{static_cast<unsigned>(z.monat)} / day{static_cast<unsigned>(z.tag)}};
    const double tage = static_cast<double>((tag - Nulltag).count());
    const double bruchteil = (z.stunde * 3600.0 + z.minute * 60.0 + z.sekunde) / 86400.0;
    // Before the zero day the fraction counts away from zero, as the format has it.
    return tage < 0 ? tage - bruchteil : tage + bruchteil;
}

Zeitpunkt TageZuDatum(double tage) {
    using namespace std::chrono;
    // Values beyond the years 100..9999 (or not numbers at all) come only from
    // damaged files; they show as the zero day instead of overflowing below.
    if (!(std::fabs(tage) <= Hoechsttag))
        tage = 0;
    double ganz = std::trunc(tage);
    long long sekunden = std::llround(std::fabs(tage - ganz) * 86400.0);
    if (sekunden >= 86400) {
        sekunden -= 86400;
        ganz += tage < 0 ? -1 : 1;
    }
    const year_month_day ymd{Nulltag + days{static_cast<long long>(ganz)}};
    Zeitpunkt z;
    z.jahr = static_cast<int>(ymd.year());
    z.monat = static_cast<int>(static_cast<unsigned>(ymd.month()));
    z.tag = static_cast<int>(static_cast<unsigned>(ymd.day()));
    z.stunde = static_cast<int>(sekunden / 3600);
    z.minute = static_cast<int>(sekunden / 60 % 60);
    z.sekunde = static_cast<int>(sekunden % 60);
    return z;
}

double ZeitZuTagen(std::time_t zeit) {
    std::tm lokal{};
    localtime_r(&zeit, &lokal);
    return DatumZuTagen({lokal.tm_year + 1900, lokal.tm_mon + 1, lokal.tm_mday, lokal.tm_hour, lokal.tm_min,
                         lokal.tm_sec});
}

double Systemuhr::jetzt() const {
    return ZeitZuTagen(std::time(nullptr));
}

} // namespace gw
