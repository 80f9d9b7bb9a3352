/*
 * Turns a failed protocol read into the texts the operator sees, and repeats the read for as long
 * as the operator picks Retry. ProtokollLaden calls ProtokollLesen and passes each failure to
 * LesefehlerBericht for the setup and to fehlerzeile for the message box. It closes the file
 * before asking, so each new attempt opens and locks the file again from the start.
 */
#include "protocol/ProtokollLaden.h"

#include "core/Hersteller.h"
#include "protocol/Lesefehlergrund.h"


namespace gw {

namespace {

std::string fehlerzeile(std::error_code fehler) {
    std::string zeile = "Fehler: " + fehler.message();
    if (ZugriffVerweigert(fehler))
        zeile += std::string("\r\n") + Zugriffshinweis;
    return zeile;
}

} // namespace

Ladebericht LesefehlerBericht(std::error_code fehler, const std::string& kennung, const std::string& pfad) {
    Ladebericht b;
    // Replacing the file is offered only when neither check holds. The same flag decides whether
    // the warning about cards being usable again is added below.
    b.neuErstellenMoeglich = !ZugriffVerweigert(fehler) && !NeuereProtokollversion(fehler, kennung);
    b.text = "Von dieser Veranstaltung wurden bereits Karten kontrolliert und die gescannten Karten in folgender "
             "Protokoll-Datei gespeichert:\r\n" +
             pfad + "\r\n\r\nDie Kartenkontrolle kann nicht fortgesetzt werden, " + Lesefehlergrund(fehler, kennung);
    if (b.neuErstellenMoeglich)
        b.text += "\r\n\r\nFalls Sie den Fehler nicht beheben können, können Sie eine neue Protokoll-Datei "
                  "erstellen. Achtung! Wenn Sie eine neue Protokoll-Datei erstellen können alle bisher gescannten "
                  "Karten erneut benutzt werden!";
    return b;
}

bool ProtokollLaden(const Veranstaltung& v, Kontrolle& k, Bediener& bediener,
                    const std::function<void(const Ladebericht&)>& zeigen, Dateischicht& datei) {
    for (;;) {
        const std::error_code fehler = ProtokollLesen(v, k, datei);
        if (!fehler)
            return true;
        // The identifier is whatever ProtokollLesen left in k.ProtokollKennung. A failure before
        // the identifier is read leaves the value it held before.
        if (zeigen)
            zeigen(LesefehlerBericht(fehler, k.ProtokollKennung, k.ProtokollPfad));
        if (NeuereProtokollversion(fehler, k.ProtokollKennung))
            bediener.oeffnen(std::string(HerstellerAdresse));
        // Closing before the question releases the lock, and it leaves the file closed when the
        // operator cancels.
        ProtokollDateiSchliessen(k);

        Meldung m;
        m.text = "Die Protokoll-Datei kann nicht geladen werden!\r\n\r\n" + fehlerzeile(fehler);
        m.titel = k.ProtokollPfad;
        m.knoepfe = Knoepfe::WiederholenAbbrechen;
        m.symbol = Symbol::Kritisch;
        m.vorauswahl = Antwort::Abbrechen;
        if (bediener.melden(m) != Antwort::Wiederholen)
            return false;
    }
}

std::string FortsetzenText(const Kontrolle& k, const Datumsformat& format) {
    // AnzahlGueltig is the count read back from the file, so invalid and repeated scans are not in
    // the number shown.
    return "Von dieser Veranstaltung wurden bereits " + std::to_string(k.AnzahlGueltig) +
           " Karten kontrolliert:\r\nStart: " + format.LangesDatum(k.Start) + ", " + format.LangeUhrzeit(k.Start) +
           "\r\nEnde: " + format.LangesDatum(k.Ende) + ", " + format.LangeUhrzeit(k.Ende) +
           "\r\n\r\nSie können die Kartenkontrolle fortsetzen. Alle Karten, die bereits gescannt wurden, können "
           "nicht noch einmal benutzt werden.";
}

} // namespace gw
