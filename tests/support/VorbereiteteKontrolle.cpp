/*
 * Sets up an Anwendung for a check the way loading a real event does: the template goes to disk
 * and is loaded back, the performance is chosen, its seat and block state is reset and the
 * protocol file is created. CheckerOeffnen then hands that state to the window, and KarteFuer
 * makes ticket numbers for it.
 */
#include "tests/support/VorbereiteteKontrolle.h"

#include "app/Anwendung.h"
#include "core/Kartenauswertung.h"
#include "core/VeranstaltungLaden.h"
#include "protocol/Protokoll.h"
#include "tools/Ticketerzeugung.h"
#include "tools/Veranstaltungsdatei.h"
#include "windows/fChecker.h"

namespace gw {

bool KontrolleVorbereiten(Anwendung& app, const std::string& ordner, const Veranstaltung& vorlage,
                          std::int16_t auffuehrung) {
    // Set first so that every early return below leaves the flag agreeing with the false result.
    app.Fehlerflag = true;
    const std::string pfad = ordner + "/Veranstaltung.gwd";
    if (!VeranstaltungsdateiSchreiben(vorlage, "5.09", pfad))
        return false;

    app.veranstaltung = Veranstaltung{};
    app.veranstaltung.Dateipfad = pfad;
    if (!VeranstaltungLaden(app.veranstaltung, app.kontrolle, app.bediener()))
        return false;
    // Checked only after loading, when the performance count is known; with two performances, 2 is
    // refused.
    if (auffuehrung < 0 || auffuehrung >= app.veranstaltung.AnzahlAuffuehrungen)
        return false;

    Kontrolle& k = app.kontrolle;
    k.Auffuehrung = auffuehrung;
    k.Modus = 0;
    k.Musterkartenmodus = false;
    k.BlockZugelassen.assign(static_cast<std::size_t>(app.veranstaltung.blockAnzahl()), true);
    k.Platzstatus.assign(static_cast<std::size_t>(app.veranstaltung.platzAnzahl()), 0);
    ZaehlerZuruecksetzen(k);
    k.Ende = 0;
    k.ProtokollNeu = true;
    k.ProtokollPfad = ProtokollPfadBilden(pfad, auffuehrung);
    app.Fehlerflag = !ProtokollErstellen(app.veranstaltung, k, app.bediener(), app.uhr());
    return !app.Fehlerflag;
}

bool CheckerOeffnen(fChecker& fenster, Anwendung& app, const std::string& ordner, const Veranstaltung& vorlage,
                    std::int16_t auffuehrung, bool mehrereEingaenge) {
    if (!KontrolleVorbereiten(app, ordner, vorlage, auffuehrung))
        return false;
    fenster.KontrolleUebernehmen(mehrereEingaenge);
    return true;
}

std::string KarteFuer(const Veranstaltung& v, std::int16_t auffuehrung, std::int32_t platz, int k) {
    return TicketnummerFuer(v, auffuehrung, k, platz).value_or(std::string{});
}

} // namespace gw
