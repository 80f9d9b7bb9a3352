// check EVENT.gwd PERFORMANCE [--exit] [--sample] [--blocks I,J,...]: a check
// without windows. Each line of stdin is one scan; each verdict is one line
// of stdout, flushed at once, so that a script can follow the door.

#include "Protokollwerkzeug.h"
#include "Werkzeug.h"
#include "core/Datum.h"
#include "core/Kartenauswertung.h"
#include "core/Pfade.h"
#include "protocol/Protokoll.h"

#include <iostream>
#include <sstream>

namespace gw::werkzeug {

namespace {

// The verdict of one scan, as the window would show it.
class Zeilenanzeige final : public Ergebnisanzeige, public Signalgeber {
public:
    void ErgebnisAnzeigen(const std::string& text, bool) override { haupttext = text; }
    void ErgebnisZusatzAnzeigen(const std::string& text, bool) override { zusatztext = text; }
    void SoundAbspielen(std::int16_t s) override { signal = s; }
    void leeren() {
        haupttext.clear();
        zusatztext.clear();
        signal = SignalUngueltig;
    }
    std::string haupttext, zusatztext;
    std::int16_t signal = SignalUngueltig;
};

struct Optionen {
    bool ausgang = false;
    bool muster = false;
    std::optional<std::vector<std::int16_t>> bloecke;
};

std::optional<std::vector<std::int16_t>> blockliste(const std::string& text, const Veranstaltung& v) {
    std::vector<std::int16_t> liste;
    std::stringstream worte(text);
    for (std::string wort; std::getline(worte, wort, ',');) {
        const auto b = ZahlArgument(wort, 0, v.AnzahlBloecke);
        if (!b)
            return std::nullopt;
        liste.push_back(static_cast<std::int16_t>(*b));
    }
    return liste;
}

} // namespace

int BefehlCheck(const Aufruf& aufruf) {
    const auto& a = aufruf.argumente;
    auto pruefung = PruefungVorbereiten(a[0], a[1], aufruf.fehler);
    if (!pruefung)
        return ExitFehler;
    const Veranstaltung& v = pruefung->v;
    Kontrolle& k = pruefung->k;
    Optionen o;
    for (std::size_t i = 2; i < a.size(); ++i) {
        if (a[i] == "--exit")
            o.ausgang = true;
        else if (a[i] == "--sample")
            o.muster = true;
        else if (a[i] == "--blocks" && i + 1 < a.size() && (o.bloecke = blockliste(a[++i], v)))
            continue;
        else
            return Benutzungsfehler(aufruf.fehler);
    }

    k.Modus = o.ausgang ? 1 : 0;
    k.Musterkartenmodus = o.muster;
    Konsolenbediener bediener(aufruf.fehler);
    const Systemuhr uhr;
    const auto bloeckeSetzen = [&](bool alle) {
        k.BlockZugelassen.assign(k.BlockZugelassen.size(), alle);
        for (const std::int16_t b : o.bloecke.value_or(std::vector<std::int16_t>{}))
            k.BlockZugelassen[static_cast<std::size_t>(b)] = true;
    };
    if (!o.muster) {
        if (DateiExistiert(k.ProtokollPfad)) {
            if (!ProtokollLesenFuerWerkzeug(v, k, aufruf.fehler))
                return ExitFehler;
            if (o.bloecke)
                bloeckeSetzen(false);
        } else {
            // The file holds the admitted blocks from its first byte on, so a
            // check resumed after a crash admits the same blocks.
            bloeckeSetzen(!o.bloecke);
            if (!ProtokollErstellen(v, k, bediener, uhr))
                return ExitFehler;
        }
    }

    Zeilenanzeige anzeige;
    ProtokollPlatzspeicher speicher;
    const Auswertungsdienste dienste{anzeige, anzeige, bediener, speicher};
    std::string zeile;
    while (std::getline(std::cin, zeile)) {
        // The line end is LF or CR LF; a last line without one counts too.
        if (!std::cin.eof() && !zeile.empty() && zeile.back() == '\r')
            zeile.pop_back();
        anzeige.leeren();
        KarteAuswerten(zeile, v, k, dienste);
        aufruf.aus << anzeige.haupttext << '\t' << anzeige.zusatztext << '\t' << anzeige.signal << std::endl;
    }

    if (!o.muster && !ProtokollSchliessen(v, k, bediener, uhr))
        return ExitFehler;
    return ExitErfolg;
}

} // namespace gw::werkzeug
