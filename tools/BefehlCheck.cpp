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
#include <limits>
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
    std::optional<std::string> blockangabe; // as given; its numbers are checked against the event
    std::optional<std::string> verbindung;
    std::optional<std::string> station;
    std::optional<std::string> kennung;
};

// The options after EVENT.gwd PERFORMANCE; a wrong one ends the command with its line.
Schritt<Optionen> optionenLesen(const Aufruf& aufruf) {
    const auto& a = aufruf.argumente;
    Optionen o;
    for (std::size_t i = 2; i < a.size(); ++i) {
        const bool wert = i + 1 < a.size() && !a[i + 1].empty();
        if (a[i] == "--exit")
            o.ausgang = true;
        else if (a[i] == "--sample")
            o.muster = true;
        else if (a[i] == "--blocks" && wert)
            o.blockangabe = a[++i];
        else if (a[i] == "--shared" && wert)
            o.verbindung = a[++i];
        else if (a[i] == "--station" && wert)
            o.station = a[++i];
        else if (a[i] == "--station-id" && wert)
            o.kennung = a[++i];
        else if (a[i] == "--blocks" || a[i] == "--shared" || a[i] == "--station" || a[i] == "--station-id")
            return {{},
                    Benutzungsfehler(aufruf, "„" + a[i] + "“ braucht einen Wert: " +
                                                 (a[i] == "--blocks"    ? "Blocknummern wie 0,2"
                                                  : a[i] == "--shared"  ? "eine Verbindungsangabe"
                                                  : a[i] == "--station" ? "den Namen der Station"
                                                                        : "die Kennung der Station"))};
        else
            return {{}, Benutzungsfehler(aufruf, "Unbekannte Option „" + a[i] + "“")};
    }
    if (o.verbindung.has_value() != o.station.has_value())
        return {{}, Benutzungsfehler(aufruf, "„--shared“ und „--station“ gehören zusammen")};
    if (o.kennung && !o.station)
        return {{}, Benutzungsfehler(aufruf, "„--station-id“ gehört zu „--shared“ und „--station“")};
    // The name goes with every record of the queue and every row on the server.
    for (const auto& [wert, was] : {std::pair{&o.station, "Der Name"}, std::pair{&o.kennung, "Die Kennung"}})
        if (*wert && verbund::StationsnameBegrenzt(**wert) != **wert)
            return {{}, Benutzungsfehler(aufruf, std::string(was) + " der Station ist zu lang (höchstens " +
                                                     std::to_string(verbund::LaengsterStationsname) +
                                                     " Zeichen)")};
    // A password on the command line is visible to every user of the machine.
    if (o.verbindung)
        if (const auto falsch = verbund::VerbindungsangabePruefen(*o.verbindung))
            return {{}, Benutzungsfehler(aufruf, "--shared: " + *falsch)};
    return {o, ExitErfolg};
}

// The blocks of --blocks I,J,...: each one of the event's.
Schritt<std::vector<std::int16_t>> blockliste(const Aufruf& aufruf, const std::string& angabe,
                                              const Veranstaltung& v) {
    std::vector<std::int16_t> liste;
    std::stringstream worte(angabe);
    for (std::string wort; std::getline(worte, wort, ',');) {
        if (!ZahlArgument(wort, 0, std::numeric_limits<std::int16_t>::max()))
            return {
                {},
                Benutzungsfehler(aufruf, "--blocks " + angabe + ": „" + wort + "“ ist keine Blocknummer")};
        const auto b = ZahlArgument(wort, 0, v.AnzahlBloecke);
        if (!b)
            return {{},
                    Benutzungsfehler(aufruf, "--blocks " + angabe + ": Die Veranstaltung hat keinen Block " +
                                                 wort + " (Blöcke 0 bis " + std::to_string(v.AnzahlBloecke) +
                                                 ")")};
        liste.push_back(static_cast<std::int16_t>(*b));
    }
    return {liste, ExitErfolg};
}

// The shared check, when one is asked for; null when it cannot run (the
// check then goes on at this station alone, as the station does).
std::unique_ptr<verbund::PostgresVerbund> verbundStarten(const Aufruf& aufruf, const Optionen& o,
                                                         const Veranstaltung& v, const Kontrolle& k) {
    verbund::Verbundeinstellungen e;
    e.verbindung = *o.verbindung;
    e.station = *o.station;
    e.kennung = o.kennung.value_or("");
    std::string meldung;
    auto gemeinsam = verbund::KontrolleVerbinden(e, v, k, meldung);
    if (!meldung.empty())
        Hinweisen(aufruf, meldung);
    return gemeinsam;
}

// What the shared check has to tell the operator since the last scan.
void meldungAusgeben(const Aufruf& aufruf, Verbund& gemeinsam) {
    if (const std::string m = gemeinsam.MeldungAbholen(); !m.empty())
        Hinweisen(aufruf, m);
}

} // namespace

int BefehlCheck(const Aufruf& aufruf) {
    const auto& a = aufruf.argumente;
    const auto optionen = optionenLesen(aufruf);
    if (!optionen.wert)
        return optionen.ende;
    const Optionen& o = *optionen.wert;
    auto pruefung = PruefungVorbereiten(aufruf, a[0], a[1]);
    if (!pruefung.wert)
        return pruefung.ende;
    const Veranstaltung& v = pruefung.wert->v;
    Kontrolle& k = pruefung.wert->k;
    std::optional<std::vector<std::int16_t>> bloecke;
    if (o.blockangabe) {
        auto liste = blockliste(aufruf, *o.blockangabe, v);
        if (!liste.wert)
            return liste.ende;
        bloecke = std::move(liste.wert);
    }

    k.Modus = o.ausgang ? 1 : 0;
    k.Musterkartenmodus = o.muster;
    Konsolenbediener bediener(aufruf);
    const Systemuhr uhr;
    const auto bloeckeSetzen = [&](bool alle) {
        k.BlockZugelassen.assign(k.BlockZugelassen.size(), alle);
        for (const std::int16_t b : bloecke.value_or(std::vector<std::int16_t>{}))
            k.BlockZugelassen[static_cast<std::size_t>(b)] = true;
    };
    if (!o.muster) {
        if (DateiExistiert(k.ProtokollPfad)) {
            if (!ProtokollLesenFuerWerkzeug(aufruf, v, k))
                return ExitFehler;
            if (bloecke)
                bloeckeSetzen(false);
        } else {
            // The file holds the admitted blocks from its first byte on, so a
            // check resumed after a crash admits the same blocks.
            bloeckeSetzen(!bloecke);
            if (!ProtokollErstellen(v, k, bediener, uhr))
                return ExitFehler;
        }
    }

    std::unique_ptr<verbund::PostgresVerbund> gemeinsam;
    if (o.verbindung && !o.muster)
        gemeinsam = verbundStarten(aufruf, o, v, k);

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
            meldungAusgeben(aufruf, *gemeinsam);
    }

    if (gemeinsam)
        meldungAusgeben(aufruf, *gemeinsam);
    // A server that is away gets no wait: the queue keeps it for the next start.
    if (gemeinsam && !gemeinsam->Abgleichen(Abgleichfrist))
        Hinweisen(aufruf, "Noch nicht alles ist beim Server der gemeinsamen Kontrolle angekommen; der Rest "
                          "wird beim nächsten Start nachgetragen.");
    if (!o.muster && !ProtokollSchliessen(v, k, bediener, uhr))
        return ExitFehler;
    return ExitErfolg;
}

} // namespace gw::werkzeug
