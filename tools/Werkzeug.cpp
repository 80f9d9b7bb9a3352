/*
 * Dispatches the command line to subcommands. A table built from the command definitions gives
 * each name its usage, argument bounds, purpose and function. WerkzeugAusfuehren looks up the
 * first word, answers help requests, checks the argument count and calls the function with an
 * Aufruf. Every error goes through one formatter that writes a single prefixed line. A console
 * operator stands in for the station's dialogs while an event file loads.
 */
#include "Werkzeug.h"

#include "core/Feldwerte.h"
#include "core/Kontrolle.h"
#include "core/VeranstaltungLaden.h"

#include <algorithm>

namespace gw::werkzeug {

namespace {

// Each GW_BEFEHL line expands to one initializer, so the table and the help listing follow the
// definition file's order.
constexpr Befehl Tabelle[] = {
#define GW_BEFEHL(funktion, name, argumente, mindestens, hoechstens, zweck)                                  \
    {name, argumente, mindestens, hoechstens, zweck, funktion},
#include "Befehle.def"
#undef GW_BEFEHL
};

const std::string Uebersichtshinweis =
    std::string("„") + std::string(Programm) + " --help“ zeigt alle Befehle";

// An empty command name is left out of the prefix, for errors found before any command is known.
void fehlerzeile(std::ostream& fehler, std::string_view befehl, const std::string& was) {
    fehler << Programm;
    if (!befehl.empty())
        fehler << ' ' << befehl;
    fehler << ": " << EineZeile(was) << '\n';
}

std::string aufrufzeile(const Befehl& b) {
    return std::string(Programm) + ' ' + std::string(b.name) + ' ' + std::string(b.argumente);
}

// Characters, not bytes, of a UTF-8 text: for lining up columns.
std::size_t zeichen(std::string_view text) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "„x“" has 7 bytes but
    // counts as 3.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The list of commands, asked for with --help.
void uebersicht(std::ostream& aus) {
    aus << "Aufruf: " << Programm << " BEFEHL [ARGUMENTE]\n";
    std::size_t breite = 0;
    for (const Befehl& b : Tabelle)
        breite = std::max(breite, zeichen(b.name) + 1 + zeichen(b.argumente));
    for (const Befehl& b : Tabelle) {
        const std::string aufruf = std::string(b.name) + ' ' + std::string(b.argumente);
        // The column is the widest "name arguments" plus two spaces: with a widest entry of 20 and
        // this one of 12, 10 spaces follow it.
        aus << "  " << aufruf << std::string(breite - zeichen(aufruf) + 2, ' ') << b.zweck << '\n';
    }
    aus << Programm << " BEFEHL --help zeigt den Aufruf eines Befehls.\n"
        << "Ende: 0 erfolgreich, 1 fehlgeschlagen, 2 falscher Aufruf.\n";
}

bool hilfeWort(std::string_view wort) {
    return wort == "--help" || wort == "-h";
}

// One command's usage line and purpose, asked for with --help.
int befehlshilfe(const Befehl& b, std::ostream& aus) {
    aus << "Aufruf: " << aufrufzeile(b) << '\n' << "  " << b.zweck << '\n';
    // Asking for help exits with 0 even when the arguments given are wrong, because it is answered
    // before the count check.
    return ExitErfolg;
}

} // namespace

// Drops every CR and LF and puts one space where a run of them stood, unless the line so far is
// empty or ends in a space. "A\r\n\r\nB" becomes "A B", and leading or trailing breaks vanish.
std::string EineZeile(const std::string& text) {
    std::string zeile;
    bool umbruch = false;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            umbruch = true;
            continue;
        }
        if (umbruch && !zeile.empty() && zeile.back() != ' ')
            zeile += ' ';
        umbruch = false;
        zeile += c;
    }
    return zeile;
}

void Hinweisen(const Aufruf& aufruf, const std::string& was) {
    fehlerzeile(aufruf.fehler, aufruf.befehl, was);
}

int Benutzungsfehler(const Aufruf& aufruf, const std::string& was) {
    fehlerzeile(aufruf.fehler, aufruf.befehl, was);
    return ExitBenutzung;
}

int Fehlschlag(const Aufruf& aufruf, const std::string& was) {
    fehlerzeile(aufruf.fehler, aufruf.befehl, was);
    return ExitFehler;
}

Antwort Konsolenbediener::melden(const Meldung& meldung) {
    Hinweisen(aufruf_, bezug_.empty() ? meldung.text : bezug_ + ": " + meldung.text);
    gemeldet = true;
    // Only an OK-only box is acknowledged; any other set of buttons is answered with cancel.
    return meldung.knoepfe == Knoepfe::Ok ? Antwort::Ok : Antwort::Abbrechen;
}

std::span<const Befehl> Befehle() {
    return Tabelle;
}

int WerkzeugAusfuehren(const std::vector<std::string>& woerter, std::ostream& aus, std::ostream& fehler) {
    if (woerter.empty()) {
        fehlerzeile(fehler, {}, "Kein Befehl angegeben; " + Uebersichtshinweis);
        return ExitBenutzung;
    }
    // Here help is recognized only as the first word; after a command name it is handled further
    // down.
    if (hilfeWort(woerter.front())) {
        uebersicht(aus);
        return ExitErfolg;
    }
    // Names must match exactly; there is no prefix matching.
    const auto befehl = std::find_if(std::begin(Tabelle), std::end(Tabelle),
                                     [&](const Befehl& b) { return b.name == woerter.front(); });
    if (befehl == std::end(Tabelle)) {
        fehlerzeile(fehler, {}, "Unbekannter Befehl „" + woerter.front() + "“; " + Uebersichtshinweis);
        return ExitBenutzung;
    }
    // --help anywhere after the command answers with its usage and does nothing else.
    if (std::any_of(woerter.begin() + 1, woerter.end(), hilfeWort))
        return befehlshilfe(*befehl, aus);
    const Aufruf aufruf{befehl->name, {woerter.begin() + 1, woerter.end()}, aus, fehler};
    const std::size_t anzahl = aufruf.argumente.size();
    // With bounds 1 to 2, zero or three arguments fail with exit code 2. The message names which
    // bound was missed and shows the usage.
    if (anzahl < befehl->mindestens || anzahl > befehl->hoechstens)
        return Benutzungsfehler(aufruf, std::string(anzahl < befehl->mindestens ? "Zu wenige" : "Zu viele") +
                                            " Argumente; Aufruf: " + aufrufzeile(*befehl));
    return befehl->ausfuehren(aufruf);
}

// Empty when the text is not a whole number or lies outside the inclusive range von..bis.
std::optional<std::int64_t> ZahlArgument(std::string_view text, std::int64_t von, std::int64_t bis) {
    const auto wert = GanzzahlLesen(text);
    if (!wert || *wert < von || *wert > bis)
        return std::nullopt;
    return wert;
}

std::string KeineZahl(std::string_view was, std::string_view text, std::int64_t von, std::int64_t bis) {
    return std::string(was) + " „" + std::string(text) + "“ ist keine ganze Zahl von " + std::to_string(von) +
           " bis " + std::to_string(bis);
}

std::optional<Veranstaltung> VeranstaltungLadenFuerWerkzeug(const Aufruf& aufruf, const std::string& pfad) {
    Veranstaltung v;
    v.Dateipfad = pfad;
    Kontrolle k;
    Konsolenbediener bediener(aufruf, pfad);
    // The check state filled in by loading is discarded; only the event is returned.
    if (VeranstaltungLaden(v, k, bediener))
        return v;
    // Where the station only beeps or says nothing, the tool says what it found.
    if (bediener.gepiept)
        Fehlschlag(aufruf, pfad +
                               ": Keine Veranstaltungsdatei gefunden (fehlt, ist ein Ordner, versteckt oder "
                               "nicht lesbar)");
    else if (!bediener.gemeldet)
        Fehlschlag(aufruf, pfad + ": Die Veranstaltungsdatei ist beschädigt oder abgeschnitten");
    // A station message already stands as the error line when gemeldet is set, but a beep still
    // adds its own line. Every failure ends empty.
    return std::nullopt;
}

} // namespace gw::werkzeug
