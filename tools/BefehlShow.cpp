// show EVENT.gwd: the event as the station loads it, as one JSON object.

#include "Werkzeug.h"

#include <nlohmann/json.hpp>

namespace gw::werkzeug {

int BefehlShow(const Aufruf& aufruf) {
    // On a load failure the command only returns ExitFehler.
    const auto v = VeranstaltungLadenFuerWerkzeug(aufruf, aufruf.argumente[0]);
    if (!v)
        return ExitFehler;

    // ordered_json keeps keys in insertion order, so the object prints in the order written here.
    nlohmann::ordered_json json;
    json["name"] = v->Name;
    json["description"] = v->Beschreibung;
    json["performances"] = nlohmann::ordered_json::array();
    // One entry for each performance index below AnzahlAuffuehrungen, in index order.
    for (std::size_t p = 0; p < static_cast<std::size_t>(v->AnzahlAuffuehrungen); ++p) {
        nlohmann::ordered_json schluessel = nlohmann::ordered_json::array();
        // Each key pair becomes a two-element array.
        for (const auto& paar : v->Schluessel[p])
            schluessel.push_back({paar[0], paar[1]});
        json["performances"].push_back({
            {"text1", v->AuffuehrungText1[p]},
            {"text2", v->AuffuehrungText2[p]},
            {"date", v->AuffuehrungDatum[p]},
            {"id", v->AuffuehrungKennnummer[p]},
            {"keys", schluessel},
        });
    }
    json["seats"] = v->Sitzplaetze;
    json["highestSeat"] = v->AnzahlPlaetze;
    json["blocks"] = nlohmann::ordered_json::array();
    // One entry for each block up to blockAnzahl(), in block number order.
    for (std::size_t b = 0; b < static_cast<std::size_t>(v->blockAnzahl()); ++b) {
        json["blocks"].push_back({
            {"name", v->BlockName[b]},
            {"extra", v->BlockZusatz[b]},
            {"seats", v->BlockAnzahlPlaetze[b]},
            {"kind", v->BlockArt[b]},
            {"firstSeat", v->BlockErsterPlatz[b]},
        });
    }
    // dump() without an indent writes the whole object on one line, unlike the indented output of
    // the protocol command.
    aufruf.aus << json.dump() << '\n';
    return ExitErfolg;
}

} // namespace gw::werkzeug
