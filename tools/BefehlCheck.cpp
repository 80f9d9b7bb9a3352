// check EVENT.gwd PERFORMANCE [--exit] [--sample] [--blocks I,J,...]
//       [--shared CONNINFO --station NAME [--station-id ID]]: a check
// without windows. Each line of stdin is one scan; each verdict is one line
// of stdout, flushed at once, so that a script can follow the door. With
// --shared the check is shared with the other stations on that server; the
// station's identity there is ID, else "name:" + NAME.

#include "Protokollwerkzeug.h"
#include "Werkzeug.h"
#include "core/Datum.h"
#include "core/Kartenauswertung.h"
#include "core/Pfade.h"
#include "protocol/Protokoll.h"
#include "verbund/PostgresVerbund.h"
#include "verbund/Stationsverbund.h"

#include <iostream>
#include <sstream>

namespace gw::werkzeug {

namespace {

// How long the end of a shared check waits for the queue to reach the server.
constexpr std::chrono::seconds Abgleichfrist{3};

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
    std::optional<std::string> verbindung;
    std::optional<std::string> station;
    std::optional<std::string> kennung;
};

// The shared check, when one is asked for; null when it cannot run (the
// check then goes on at this station alone, as the station does).
std::unique_ptr<verbund::PostgresVerbund> verbundStarten(const Optionen& o, const Veranstaltung& v,
                                                         const Kontrolle& k, std::ostream& fehler) {
    verbund::Verbundeinstellungen e;
    e.verbindung = *o.verbindung;
    e.station = *o.station;
    e.kennung = o.kennung.value_or("");
    std::string meldung;
    auto gemeinsam = verbund::KontrolleVerbinden(e, v, k, meldung);
    if (!meldung.empty())
        fehler << FuerKonsole(meldung) << '\n';
    return gemeinsam;
}

// What the shared check has to tell the operator since the last scan.
void meldungAusgeben(Verbund& gemeinsam, std::ostream& fehler) {
    if (const std::string m = gemeinsam.MeldungAbholen(); !m.empty())
        fehler << FuerKonsole(m) << '\n';
}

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
        else if (a[i] == "--shared" && i + 1 < a.size())
            o.verbindung = a[++i];
        else if (a[i] == "--station" && i + 1 < a.size() && !a[i + 1].empty())
            o.station = a[++i];
        else if (a[i] == "--station-id" && i + 1 < a.size() && !a[i + 1].empty())
            o.kennung = a[++i];
        else
            return Benutzungsfehler(aufruf.fehler);
    }
    if (o.verbindung.has_value() != o.station.has_value() || (o.kennung && !o.station))
        return Benutzungsfehler(aufruf.fehler);
    // The name goes with every record of the queue and every row on the server.
    for (const auto& [wert, was] : {std::pair{&o.station, "Der Name"}, std::pair{&o.kennung, "Die Kennung"}}) {
        if (*wert && verbund::StationsnameBegrenzt(**wert) != **wert) {
            aufruf.fehler << was << " der Station ist zu lang (höchstens " << verbund::LaengsterStationsname
                          << " Zeichen).\n";
            return ExitBenutzung;
        }
    }
    // A password on the command line is visible to every user of the machine.
    if (o.verbindung && verbund::EnthaeltPasswort(*o.verbindung)) {
        aufruf.fehler << verbund::PasswortGehoertNichtHinein << '\n';
        return ExitBenutzung;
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

    std::unique_ptr<verbund::PostgresVerbund> gemeinsam;
    if (o.verbindung && !o.muster)
        gemeinsam = verbundStarten(o, v, k, aufruf.fehler);

    Zeilenanzeige anzeige;
    ProtokollPlatzspeicher speicher;
    Auswertungsdienste dienste{anzeige, anzeige, bediener, speicher};
    dienste.verbund = gemeinsam.get();
    std::string zeile;
    while (std::getline(std::cin, zeile)) {
        // The line end is LF or CR LF; a last line without one counts too.
        if (!std::cin.eof() && !zeile.empty() && zeile.back() == '\r')
            zeile.pop_back();
        anzeige.leeren();
        KarteAuswerten(zeile, v, k, dienste);
        aufruf.aus << anzeige.haupttext << '\t' << anzeige.zusatztext << '\t' << anzeige.signal << std::endl;
        if (gemeinsam)
            meldungAusgeben(*gemeinsam, aufruf.fehler);
    }

    if (gemeinsam)
        meldungAusgeben(*gemeinsam, aufruf.fehler);
    // A server that is away gets no wait: the queue keeps it for the next start.
    if (gemeinsam && !gemeinsam->Abgleichen(Abgleichfrist))
        aufruf.fehler
            << "Noch nicht alles ist beim Server der gemeinsamen Kontrolle angekommen; der Rest wird beim "
               "nächsten Start nachgetragen.\n";
    if (!o.muster && !ProtokollSchliessen(v, k, bediener, uhr))
        return ExitFehler;
    return ExitErfolg;
}

} // namespace gw::werkzeug
