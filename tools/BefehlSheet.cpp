// sheet EVENT.gwd PERFORMANCE OUT.pdf [--seats N]: test tickets of a
// performance on A4 pages, with barcodes to scan at the station.

#include "Protokollwerkzeug.h"
#include "Werkzeug.h"
#include "tools/Ticketbogen.h"
#include "tools/TicketbogenPdf.h"

namespace gw::werkzeug {

namespace {

constexpr int VorgabeEchte = 12;
constexpr int HoechstensEchte = 1000;

} // namespace

int BefehlSheet(const Aufruf& aufruf) {
    const auto& a = aufruf.argumente;
    std::int64_t echte = VorgabeEchte;
    if (a.size() == 5 && a[3] == "--seats") {
        const auto n = ZahlArgument(a[4], 1, HoechstensEchte);
        if (!n)
            return Benutzungsfehler(aufruf.fehler);
        echte = *n;
    } else if (a.size() != 3) {
        return Benutzungsfehler(aufruf.fehler);
    }
    const auto pruefung = PruefungVorbereiten(a[0], a[1], aufruf.fehler);
    if (!pruefung)
        return ExitFehler;
    const Veranstaltung& v = pruefung->v;
    const std::int16_t p = pruefung->k.Auffuehrung;

    const auto karten = TicketbogenKarten(v, p, static_cast<int>(echte));
    const std::string kopf = v.Name + ", " + AuffuehrungBezeichnung(v, p);
    std::string fehler;
    if (!TicketbogenSchreiben(karten, kopf, a[2], fehler)) {
        aufruf.fehler << "gatewardensoft-tool: " << fehler << '\n';
        return ExitFehler;
    }
    aufruf.aus << a[2] << '\n';
    return ExitErfolg;
}

} // namespace gw::werkzeug
