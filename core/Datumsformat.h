#pragma once
// The system's four formats of a date-time value (days since 1899-12-30),
// for code that builds texts without knowing the platform: questions, the
// resume text, the report.

#include <string>

namespace gw {

class Datumsformat {
public:
    virtual ~Datumsformat() = default;
    // UTF-8 texts in the system's "Short Date", "Long Date", "Short Time"
    // and "Long Time" formats.
    virtual std::string KurzesDatum(double tage) const = 0;
    virtual std::string LangesDatum(double tage) const = 0;
    virtual std::string KurzeUhrzeit(double tage) const = 0;
    virtual std::string LangeUhrzeit(double tage) const = 0;
};

} // namespace gw
