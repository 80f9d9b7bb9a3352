// The event-file reader on arbitrary bytes. It must never crash, hang or grow
// without bound; and whatever it accepts, the event-file writer must write so
// that it reads back the same.
#include "core/Bediener.h"
#include "core/Kontrolle.h"
#include "core/VeranstaltungLaden.h"
#include "tools/Veranstaltungsdatei.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

class StillerBediener final : public gw::Bediener {
public:
    gw::Antwort melden(const gw::Meldung& m) override { return m.vorauswahl; }
    void piepen() override {}
    void oeffnen(const std::string&) override {}
};

bool lesen(std::string bytes, gw::Veranstaltung& v, gw::Kontrolle& k) {
    std::stringbuf quelle(std::move(bytes));
    StillerBediener bediener;
    return gw::VeranstaltungLesen(quelle, v, k, bediener);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    gw::Veranstaltung v;
    gw::Kontrolle k;
    if (!lesen(std::string(reinterpret_cast<const char*>(daten), groesse), v, k))
        return 0;
    if (k.BlockZugelassen.size() != static_cast<std::size_t>(v.blockAnzahl()) ||
        k.Platzstatus.size() != static_cast<std::size_t>(v.platzAnzahl()))
        std::abort();

    // Some negative keys have no scrambled form; those events are not written.
    const auto text = gw::VeranstaltungsdateiText(v, "5.09");
    if (!text)
        return 0;
    gw::Veranstaltung wieder;
    gw::Kontrolle k2;
    if (!lesen(*text, wieder, k2) || !(wieder == v))
        std::abort();
    return 0;
}
