#pragma once
// Whether a file lies on a removable medium (a USB stick, a card in a card
// reader). Event files are refused there: a stick pulled during the check
// would take the protocol file beside it along.

#include <string>

namespace gw {

class Wechselmedien {
public:
    virtual ~Wechselmedien() = default;
    virtual bool AufWechselmedium(const std::string& pfad) const = 0;
};

} // namespace gw
