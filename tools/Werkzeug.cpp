#include "Werkzeug.h"

#include "core/Feldwerte.h"
#include "core/Kontrolle.h"
#include "core/VeranstaltungLaden.h"

#include <algorithm>

namespace gw::werkzeug {

namespace {

constexpr std::string_view Programm = "gatewardensoft-tool";

constexpr Befehl Tabelle[] = {
#define GW_BEFEHL(funktion, name, argumente, mindestens, hoechstens, zweck)                                  \
    {name, argumente, mindestens, hoechstens, zweck, funktion},
#include "Befehle.def"
#undef GW_BEFEHL
};

} // namespace

std::string FuerKonsole(std::string text) {
    for (auto pos = text.find("\r\n"); pos != std::string::npos; pos = text.find("\r\n", pos))
        text.erase(pos, 1);
    return text;
}

Antwort Konsolenbediener::melden(const Meldung& meldung) {
    fehler_ << FuerKonsole(meldung.text) << '\n';
    gemeldet = true;
    return meldung.knoepfe == Knoepfe::Ok ? Antwort::Ok : Antwort::Abbrechen;
}

std::span<const Befehl> Befehle() {
    return Tabelle;
}

int Benutzungsfehler(std::ostream& fehler) {
    fehler << "usage: " << Programm << " COMMAND [ARGUMENTS]\n";
    std::size_t breite = 0;
    for (const Befehl& b : Tabelle)
        breite = std::max(breite, b.name.size() + 1 + b.argumente.size());
    for (const Befehl& b : Tabelle) {
        const std::string aufruf = std::string(b.name) + ' ' + std::string(b.argumente);
        fehler << "  " << aufruf << std::string(breite - aufruf.size() + 2, ' ') << b.zweck << '\n';
    }
    return ExitBenutzung;
}

namespace {

bool hilfeWort(std::string_view wort) { return wort == "--help" || wort == "-h"; }

// One command's usage line and purpose, asked for with --help.
int befehlshilfe(const Befehl& b, std::ostream& aus) {
    aus << "usage: " << Programm << ' ' << b.name << ' ' << b.argumente << '\n' << "  " << b.zweck << '\n';
    return 0;
}

} // namespace

int WerkzeugAusfuehren(const std::vector<std::string>& woerter, std::ostream& aus, std::ostream& fehler) {
    if (woerter.empty())
        return Benutzungsfehler(fehler);
    if (hilfeWort(woerter.front())) {
        Benutzungsfehler(aus);
        return 0;
    }
    const auto befehl = std::find_if(std::begin(Tabelle), std::end(Tabelle),
                                     [&](const Befehl& b) { return b.name == woerter.front(); });
    if (befehl == std::end(Tabelle)) {
        fehler << Programm << ": unknown command '" << woerter.front() << "'\n";
        return Benutzungsfehler(fehler);
    }
    // --help anywhere after the command answers with its usage and does nothing else.
    if (std::any_of(woerter.begin() + 1, woerter.end(), hilfeWort))
        return befehlshilfe(*befehl, aus);
    const std::size_t anzahl = woerter.size() - 1;
    if (anzahl < befehl->mindestens || anzahl > befehl->hoechstens)
        return Benutzungsfehler(fehler);
    return befehl->ausfuehren({{woerter.begin() + 1, woerter.end()}, aus, fehler});
}

std::optional<std::int64_t> ZahlArgument(std::string_view text, std::int64_t von, std::int64_t bis) {
    const auto wert = GanzzahlLesen(text);
    if (!wert || *wert < von || *wert > bis)
        return std::nullopt;
    return wert;
}

std::optional<Veranstaltung> VeranstaltungLadenFuerWerkzeug(const std::string& pfad, std::ostream& fehler) {
    Veranstaltung v;
    v.Dateipfad = pfad;
    Kontrolle k;
    Konsolenbediener bediener(fehler);
    if (VeranstaltungLaden(v, k, bediener))
        return v;
    if (bediener.gepiept)
        fehler << Programm << ": " << pfad << ": no such event file (or a folder, hidden or unreadable)\n";
    else if (!bediener.gemeldet)
        fehler << Programm << ": " << pfad << ": the event file is damaged or cut off\n";
    return std::nullopt;
}

} // namespace gw::werkzeug
