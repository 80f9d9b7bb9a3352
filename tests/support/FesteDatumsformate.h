#pragma once
// Date formats that show the day count itself, so tests read exactly which
// value went where without depending on the machine's locale.

#include "core/Datumsformat.h"

#include <cstdio>
#include <string>

namespace gw::test {

class FesteDatumsformate : public Datumsformat {
public:
    std::string KurzesDatum(double t) const override { return "KD(" + zahl(t) + ")"; }
    std::string LangesDatum(double t) const override { return "LD(" + zahl(t) + ")"; }
    std::string KurzeUhrzeit(double t) const override { return "KZ(" + zahl(t) + ")"; }
    std::string LangeUhrzeit(double t) const override { return "LZ(" + zahl(t) + ")"; }

private:
    static std::string zahl(double t) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", t);
        return text;
    }
};

} // namespace gw::test
