/*
 * Builds this station's shared check from its settings and ends it again. Starten returns null,
 * leaving the check to this station alone, when no connection string is set, in sample-card mode,
 * or when the string holds a password. Otherwise it fills Verbundeinstellungen from the settings
 * and starts a PostgresVerbund whose queue lies beside the protocol file. Any start message goes
 * to the operator through the Bediener. Beenden gives the queue a bounded wait to reach the server
 * before the Verbund is destroyed, and Starten calls it first, so only one Verbund is held at a
 * time.
 */
#include "Stationsverbund.h"

#include "Verbundbericht.h"

#include <unistd.h>

namespace gw::verbund {

const char* const PasswortGehoertNichtHinein =
    "Das Passwort gehört nicht in die Verbindungsangabe. Tragen Sie es in die Passwortdatei ~/.pgpass ein "
    "oder setzen Sie die Umgebungsvariable PGPASSWORD.";

namespace {

void sagen(Bediener& bediener, const std::string& text) {
    bediener.melden({text, "Gemeinsame Kontrolle", Knoepfe::Ok, Symbol::Ausrufezeichen, Antwort::Ok});
}

} // namespace

std::unique_ptr<PostgresVerbund> KontrolleVerbinden(const Verbundeinstellungen& e, const Veranstaltung& v,
                                                    const Kontrolle& k, std::string& meldung) {
    return PostgresVerbund::Starten(e, KontrollangabenBilden(v, k.Auffuehrung),
                                    k.ProtokollPfad + ".warteschlange", meldung);
}

std::string Stationsname(const Einstellungen& e) {
    if (!e.GemeinsamStation.empty())
        return StationsnameBegrenzt(e.GemeinsamStation);
    // The buffer starts zeroed and gethostname gets one byte less than its size, so the last byte
    // stays NUL even if the name is cut short.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "Station";
    return StationsnameBegrenzt(name);
}

std::optional<std::string> VerbindungsangabePruefen(const std::string& verbindung) {
    if (verbindung.empty())
        return std::nullopt;
    if (const auto f = AngabeUnlesbar(verbindung))
        return Meldungstext(*f);
    if (EnthaeltPasswort(verbindung))
        return PasswortGehoertNichtHinein;
    return std::nullopt;
}

Stationsverbund::~Stationsverbund() = default;

Verbund* Stationsverbund::Starten(const Einstellungen& e, const Veranstaltung& v, const Kontrolle& k) {
    // A running Verbund is synced and ended first, whether or not a new one follows.
    Beenden();
    if (e.GemeinsamVerbindung.empty() || k.Musterkartenmodus)
        return nullptr;
    // The settings are a plain file: a password there would be readable by
    // anyone who can read the file, and it is not used.
    if (EnthaeltPasswort(e.GemeinsamVerbindung)) {
        sagen(bediener_, std::string(PasswortGehoertNichtHinein) +
                             "\r\n\r\nDie Karten werden an dieser Station allein geprüft.");
        return nullptr;
    }
    Verbundeinstellungen ve;
    ve.verbindung = e.GemeinsamVerbindung;
    ve.station = Stationsname(e);
    ve.kennung = e.GemeinsamStationsKennung;
    ve.frist = std::chrono::milliseconds(e.GemeinsamFristMs);
    std::string meldung;
    verbund_ = KontrolleVerbinden(ve, v, k, meldung);
    // The message is also set when the server cannot be reached and the Verbund still runs;
    // verbund_ is null only when the queue could not be opened.
    if (!meldung.empty())
        sagen(bediener_, meldung);
    return verbund_.get();
}

std::optional<Verbundbericht> Stationsverbund::Bericht(const Einstellungen& e, const Veranstaltung& v,
                                                       const Kontrolle& k) {
    // An unreadable string or one with a password gives no report, as an empty one does.
    if (e.GemeinsamVerbindung.empty() || VerbindungsangabePruefen(e.GemeinsamVerbindung))
        return std::nullopt;
    return VerbundberichtAbfragen(e.GemeinsamVerbindung, KontrollKennung(v, k.Auffuehrung),
                                  PostgresVerbund::Hintergrundfrist);
}

void Stationsverbund::Beenden() {
    if (!verbund_)
        return;
    // A server that is away gets no wait: the queue keeps it all for the next start.
    verbund_->Abgleichen(Abgleichfrist);
    verbund_.reset();
}

} // namespace gw::verbund
