// protocol EVENT.gwd PERFORMANCE: the protocol of a check as the station
// reads it, as JSON; afterwards the file is put aside read-only.

#include "Protokollwerkzeug.h"
#include "Werkzeug.h"

#include <nlohmann/json.hpp>

namespace gw::werkzeug {

int BefehlProtocol(const Aufruf& aufruf) {
    const auto& a = aufruf.argumente;
    const auto pruefung = PruefungNachlesen(aufruf, a[0], a[1]);
    if (!pruefung.wert)
        return pruefung.ende;
    const Veranstaltung& v = pruefung.wert->v;
    const Kontrolle& k = pruefung.wert->k;

    nlohmann::ordered_json json;
    json["path"] = k.ProtokollPfad;
    json["start"] = k.Start;
    json["end"] = k.Ende;
    json["valid"] = k.AnzahlGueltig;
    json["invalid"] = k.AnzahlUngueltig;
    json["multiple"] = k.AnzahlMehrfach;
    json["blocks"] = nlohmann::ordered_json::array();
    for (std::size_t b = 0; b < static_cast<std::size_t>(v.blockAnzahl()); ++b)
        json["blocks"].push_back(static_cast<bool>(k.BlockZugelassen[b]));
    json["seatsIn"] = nlohmann::ordered_json::array();
    for (std::size_t s = 0; s < k.Platzstatus.size(); ++s)
        if (k.Platzstatus[s] == 1)
            json["seatsIn"].push_back(s);
    aufruf.aus << json.dump(2) << '\n';
    return ExitErfolg;
}

} // namespace gw::werkzeug
