#pragma once
// Date-time values are doubles counting days since 1899-12-30; the fraction
// is the time of day. These helpers convert between that and calendar fields.

#include <cstdint>
#include <ctime>

namespace gw {

struct Zeitpunkt {
    int jahr = 1899, monat = 12, tag = 30;
    int stunde = 0, minute = 0, sekunde = 0;
};

// Days since 1899-12-30 of the given calendar day and time (no range check).
double DatumZuTagen(const Zeitpunkt& z);
// Calendar fields of a day count, rounded to the nearest second.
Zeitpunkt TageZuDatum(double tage);
// A moment of the system clock as local time (the system's time zone) in days.
double ZeitZuTagen(std::time_t zeit);

// The clock behind every "present moment" of the station.
class Uhr {
public:
    virtual ~Uhr() = default;
    virtual double jetzt() const = 0; // local time as days since 1899-12-30
};

class Systemuhr final : public Uhr {
public:
    double jetzt() const override;
};

} // namespace gw
