#include "VeranstaltungLaden.h"

#include "Feldwerte.h"
#include "Hersteller.h"
#include "Pfade.h"
#include "Textleser.h"
#include "Ticketnummer.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <optional>

namespace gw {

namespace {

constexpr std::array<std::string_view, 6> AkzeptierteKopfzeilen{
    "Billetmachine V5.00", "Billetmachine V5.01", "Billetmachine V5.06",
    "Billetmachine V5.07", "Billetmachine V5.08", "Billetmachine V5.09",
};

const char* const TitelOeffnen = "Gatewardensoft-Datei öffnen";

template <typename T> std::optional<T> zahlFeld(Textleser& leser) {
    const auto text = leser.Feld();
    if (!text)
        return std::nullopt;
    const auto wert = GanzzahlLesen(*text);
    if (!wert || *wert < std::numeric_limits<T>::min() || *wert > std::numeric_limits<T>::max())
        return std::nullopt;
    return static_cast<T>(*wert);
}

// A key stored as three scrambled digit strings: each decodes with the fixed
// key of its part to a number that is written with at least two digits; the
// three texts joined are the key.
std::optional<std::int16_t> verschluesseltenSchluesselLesen(Textleser& leser, int teil) {
    const std::int32_t fest = teil == 0 ? Musterschluessel1 : Musterschluessel2;
    std::string verbunden;
    for (int i = 0; i < 3; ++i) {
        const auto feld = leser.Feld();
        if (!feld)
            return std::nullopt;
        const auto wert = Entschluesseln(*feld, fest);
        if (!wert)
            return std::nullopt;
        const std::int64_t w = *wert;
        if (w < 0)
            verbunden += '-';
        const std::int64_t betrag = w < 0 ? -w : w;
        if (betrag < 10)
            verbunden += '0';
        verbunden += std::to_string(betrag);
    }
    // Read the way Entschluesseln reads its own joined groups: an optional minus
    // sign and the digits up to the first other character; none gives 0.
    std::size_t i = verbunden.starts_with('-') ? 1 : 0;
    std::int64_t wert = 0;
    for (; i < verbunden.size() && verbunden[i] >= '0' && verbunden[i] <= '9'; ++i) {
        wert = wert * 10 + (verbunden[i] - '0');
        if (wert > 32768)
            return std::nullopt; // beyond 16 bits either way
    }
    if (verbunden.starts_with('-'))
        wert = -wert;
    if (wert > std::numeric_limits<std::int16_t>::max() || wert < std::numeric_limits<std::int16_t>::min())
        return std::nullopt;
    return static_cast<std::int16_t>(wert);
}

// How a read ended: the loader has told the operator about a header that is
// not one of ours; a cut-off or damaged file it leaves to its caller.
enum class Ladeergebnis { Geladen, KeineDatei, Gemeldet, Beschaedigt };

Ladeergebnis Einlesen(std::streambuf& quelle, Veranstaltung& v, Kontrolle& k, Bediener& bediener) {
    Textleser leser(quelle);

    // A file of zero bytes has no header line: as damaged as one cut off later.
    const auto kopf = leser.Zeile();
    if (!kopf)
        return Ladeergebnis::Beschaedigt;
    const auto version = std::find(AkzeptierteKopfzeilen.begin(), AkzeptierteKopfzeilen.end(), *kopf);
    if (version == AkzeptierteKopfzeilen.end()) {
        if (kopf->compare(0, Dateikennung.size(), Dateikennung) == 0) {
            std::string text =
                "Die Datei kann nur von einer neueren Gatewardensoft-Version geöffnet werden.\r\n\r\n"
                "Installieren Sie die neuste Gatewardensoft-Version von ";
            text.append(HerstellerAdresse).append(".");
            bediener.melden({text, TitelOeffnen});
            bediener.oeffnen(std::string(HerstellerAdresse));
        } else {
            bediener.melden({"Datei ist keine Billetmachine-Datei!", TitelOeffnen});
        }
        return Ladeergebnis::Gemeldet;
    }
    // V5.00 and V5.01 have no performance numbers and store the keys in plain.
    const bool abV506 = version - AkzeptierteKopfzeilen.begin() >= 2;

    const auto name = leser.Zeile();
    if (!name)
        return Ladeergebnis::Beschaedigt;
    v.Name = *name;

    const auto zeilen = zahlFeld<std::int16_t>(leser);
    if (!zeilen)
        return Ladeergebnis::Beschaedigt;
    v.Beschreibung.clear();
    for (int i = 0; i < *zeilen; ++i) {
        const auto zeile = leser.Zeile();
        if (!zeile)
            return Ladeergebnis::Beschaedigt;
        if (i > 0)
            v.Beschreibung += "\r\n";
        v.Beschreibung += *zeile;
    }

    const auto anzahlAuffuehrungen = zahlFeld<std::int16_t>(leser);
    if (!anzahlAuffuehrungen || *anzahlAuffuehrungen < 0)
        return Ladeergebnis::Beschaedigt;
    const std::size_t p = static_cast<std::size_t>(*anzahlAuffuehrungen);
    v.AnzahlAuffuehrungen = *anzahlAuffuehrungen;
    v.AuffuehrungText1.assign(p, {});
    v.AuffuehrungText2.assign(p, {});
    v.AuffuehrungDatum.assign(p, 0.0);
    v.AuffuehrungKennnummer.assign(p, 0);
    // Sized here already, so that a failure further on never leaves a key
    // table that disagrees with the number of performances.
    v.Schluessel.assign(p, SchluesselTabelle{});
    for (std::size_t i = 0; i < p; ++i) {
        auto text1 = leser.Zeile();
        if (!text1)
            return Ladeergebnis::Beschaedigt;
        v.AuffuehrungText1[i] = std::move(*text1);
        auto text2 = leser.Zeile();
        if (!text2)
            return Ladeergebnis::Beschaedigt;
        v.AuffuehrungText2[i] = std::move(*text2);
        const auto datumText = leser.Feld();
        const auto datum = datumText ? DatumLesen(*datumText) : std::nullopt;
        if (!datum)
            return Ladeergebnis::Beschaedigt;
        v.AuffuehrungDatum[i] = *datum;
        if (abV506) {
            const auto kennnummer = zahlFeld<std::int16_t>(leser);
            if (!kennnummer)
                return Ladeergebnis::Beschaedigt;
            v.AuffuehrungKennnummer[i] = *kennnummer;
        }
    }

    const auto hoechsterBlock = zahlFeld<std::int16_t>(leser);
    const auto sitzplaetze = hoechsterBlock ? zahlFeld<std::int32_t>(leser) : std::nullopt;
    const auto hoechsterPlatz = sitzplaetze ? zahlFeld<std::int16_t>(leser) : std::nullopt;
    if (!hoechsterPlatz || *hoechsterBlock < 0 || *hoechsterPlatz < 0)
        return Ladeergebnis::Beschaedigt;
    v.AnzahlBloecke = *hoechsterBlock;
    v.Sitzplaetze = *sitzplaetze;
    v.AnzahlPlaetze = *hoechsterPlatz;
    const std::size_t bloecke = static_cast<std::size_t>(v.AnzahlBloecke) + 1;
    v.BlockName.assign(bloecke, {});
    v.BlockZusatz.assign(bloecke, {});
    v.BlockAnzahlPlaetze.assign(bloecke, 0);
    v.BlockArt.assign(bloecke, 0);
    v.BlockErsterPlatz.assign(bloecke, 0);
    k.BlockZugelassen.assign(bloecke, false);
    k.Platzstatus.assign(static_cast<std::size_t>(v.AnzahlPlaetze) + 1, 0);
    for (std::size_t b = 0; b < bloecke; ++b) {
        auto blockName = leser.Zeile();
        if (!blockName)
            return Ladeergebnis::Beschaedigt;
        v.BlockName[b] = std::move(*blockName);
        auto zusatz = leser.Zeile();
        if (!zusatz)
            return Ladeergebnis::Beschaedigt;
        v.BlockZusatz[b] = std::move(*zusatz);
        const auto plaetze = zahlFeld<std::int16_t>(leser);
        const auto art = plaetze ? zahlFeld<std::uint8_t>(leser) : std::nullopt;
        const auto ersterPlatz = art ? zahlFeld<std::int16_t>(leser) : std::nullopt;
        if (!ersterPlatz)
            return Ladeergebnis::Beschaedigt;
        v.BlockAnzahlPlaetze[b] = *plaetze;
        v.BlockArt[b] = *art;
        v.BlockErsterPlatz[b] = *ersterPlatz;
    }

    for (std::size_t i = 0; i < p; ++i) {
        for (auto& paar : v.Schluessel[i]) {
            for (int teil = 0; teil < 2; ++teil) {
                const auto schluessel =
                    abV506 ? verschluesseltenSchluesselLesen(leser, teil) : zahlFeld<std::int16_t>(leser);
                if (!schluessel)
                    return Ladeergebnis::Beschaedigt;
                paar[static_cast<std::size_t>(teil)] = *schluessel;
            }
        }
    }
    return Ladeergebnis::Geladen;
}

Ladeergebnis Laden(Veranstaltung& v, Kontrolle& k, Bediener& bediener) {
    // Only a visible regular file is opened: a pipe or device could block the
    // station, and hidden files are none of the operator's event files.
    std::filebuf datei;
    if (!IstSichtbareDatei(v.Dateipfad) || !datei.open(v.Dateipfad, std::ios::in | std::ios::binary))
        return Ladeergebnis::KeineDatei;
    return Einlesen(datei, v, k, bediener);
}

// What is wrong with a file the loader could not read and did not speak about.
Meldung Ladefehler(Ladeergebnis ergebnis, const std::string& pfad) {
    std::string was;
    if (ergebnis == Ladeergebnis::Beschaedigt)
        was = "Die Gatewardensoft-Datei ist beschädigt oder unvollständig und kann nicht geladen werden.";
    else if (!DateiExistiert(pfad))
        was = "Die Gatewardensoft-Datei wurde nicht gefunden. Sie wurde vielleicht verschoben, umbenannt oder "
              "gelöscht.";
    else if (!IstSichtbareDatei(pfad))
        was = "Das ist keine Datei, die Gatewardensoft öffnen kann, sondern ein Ordner, ein Gerät oder eine "
              "versteckte Datei.";
    else
        was = "Die Gatewardensoft-Datei kann nicht gelesen werden. Sie haben vermutlich kein Leserecht für sie.";
    std::string text = was + "\r\n\r\nDatei: " + pfad;
    if (ergebnis == Ladeergebnis::Beschaedigt)
        text += "\r\n\r\nKopieren Sie die Datei noch einmal vom Billetmachine-PC, oder speichern Sie sie dort "
                "neu (Menü 'Veranstaltungen', 'Gatewardensoft-Datei speichern').";
    return {text, TitelOeffnen};
}

} // namespace

bool VeranstaltungLesen(std::streambuf& quelle, Veranstaltung& v, Kontrolle& k, Bediener& bediener) {
    return Einlesen(quelle, v, k, bediener) == Ladeergebnis::Geladen;
}

bool VeranstaltungLaden(Veranstaltung& v, Kontrolle& k, Bediener& bediener) {
    const Ladeergebnis ergebnis = Laden(v, k, bediener);
    if (ergebnis == Ladeergebnis::KeineDatei)
        bediener.piepen();
    return ergebnis == Ladeergebnis::Geladen;
}

bool VeranstaltungLadenUndMelden(Veranstaltung& v, Kontrolle& k, Bediener& bediener) {
    const Ladeergebnis ergebnis = Laden(v, k, bediener);
    if (ergebnis == Ladeergebnis::KeineDatei || ergebnis == Ladeergebnis::Beschaedigt)
        bediener.melden(Ladefehler(ergebnis, v.Dateipfad));
    return ergebnis == Ladeergebnis::Geladen;
}

} // namespace gw
