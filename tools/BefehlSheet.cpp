// sheet EVENT.gwd PERFORMANCE OUT.pdf [--seats N]: test tickets of a
// performance on A4 pages, with barcodes to scan at the station.

#include "Protokollwerkzeug.h"
#include "Werkzeug.h"
#include "tools/Ticketbogen.h"
#include "tools/TicketbogenPdf.h"

namespace gw::werkzeug {

namespace {

// Real tickets printed when --seats is not given.
constexpr int VorgabeEchte = 12;
constexpr int HoechstensEchte = 1000;

} // namespace

int BefehlSheet(const Aufruf& aufruf) {
    const auto& a = aufruf.argumente;
    std::int64_t echte = VorgabeEchte;
    // Only --seats may follow EVENT, PERFORMANCE and OUT.pdf; it must then stand at a[3] with its
    // count at a[4].
    if (a.size() > 3 && a[3] != "--seats")
        return Benutzungsfehler(aufruf, "Unbekannte Option „" + a[3] + "“");
    // Four arguments means --seats came last, without its count.
    if (a.size() == 4)
        return Benutzungsfehler(aufruf, "„--seats“ braucht einen Wert: die Zahl der echten Karten");
    if (a.size() == 5) {
        // Accepts 1 to 1000; zero or a larger count is a usage error.
        const auto n = ZahlArgument(a[4], 1, HoechstensEchte);
        if (!n)
            return Benutzungsfehler(aufruf, "--seats: " + KeineZahl("Anzahl", a[4], 1, HoechstensEchte));
        echte = *n;
    }
    const auto pruefung = PruefungVorbereiten(aufruf, a[0], a[1]);
    if (!pruefung.wert)
        return pruefung.ende;
    const Veranstaltung& v = pruefung.wert->v;
    const std::int16_t p = pruefung.wert->k.Auffuehrung;

    // The tickets come from the event and the performance chosen by PruefungVorbereiten.
    const auto karten = TicketbogenKarten(v, p, static_cast<int>(echte));
    const std::string kopf = v.Name + ", " + AuffuehrungBezeichnung(v, p);
    std::string fehler;
    // On failure fehler holds the message that ends the command.
    if (!TicketbogenSchreiben(karten, kopf, a[2], fehler))
        return Fehlschlag(aufruf, fehler);
    aufruf.aus << a[2] << '\n';
    return ExitErfolg;
}

} // namespace gw::werkzeug
