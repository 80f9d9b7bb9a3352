/*
 * Decides one scanned number against the event and the running check, then carries the decision
 * out. KarteEntscheiden tests the number in the order of the Urteil rows and builds an
 * Entscheidung from copies of the Kontrolle's seats and counters, changing only what the verdict
 * needs. A counter that would leave the 16-bit range, or a missing key, block or seat, turns the
 * verdict into F through AuswertungFehlgeschlagen. KarteAuswerten lets the shared check adjust the
 * decision, copies it into the Kontrolle, shows and sounds what UrteilZeigen chose, reports the
 * scan, and only then stores the seat through the Platzspeicher.
 */
#include "Kartenauswertung.h"

#include "core/Ticketnummer.h"
#include "core/Verbund.h"

#include <algorithm>
#include <limits>

namespace gw {

namespace {

constexpr std::int32_t Int16Max = std::numeric_limits<std::int16_t>::max();
constexpr std::int32_t Int16Min = std::numeric_limits<std::int16_t>::min();

bool istZiffer(char c) { return c >= '0' && c <= '9'; }

// The scanner's text arrives as UTF-8; its length is counted in characters.
std::size_t zeichenAnzahl(std::string_view text) {
    // A byte of the form 10xxxxxx continues a UTF-8 character, so only lead bytes are counted: "ä"
    // is two bytes but one character.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A 16-bit counter moved by one; empty when it would leave the 16-bit range.
std::optional<std::int16_t> zaehlen(std::int16_t zaehler, int schritt) {
    // The sum is taken in 32 bits, so 32767 + 1 gives 32768 and is caught before it could wrap.
    const std::int32_t neu = zaehler + schritt;
    if (neu > Int16Max || neu < Int16Min)
        return std::nullopt;
    return static_cast<std::int16_t>(neu);
}

// A verdict that counts one invalid card; a counter at its limit makes it F.
Entscheidung ungueltig(Entscheidung e, Urteil urteil, const Kontrolle& k) {
    // When the invalid count is already 32767, the verdict becomes F, which keeps the count at
    // 32767.
    const auto neu = zaehlen(k.AnzahlUngueltig, 1);
    if (!neu)
        return AuswertungFehlgeschlagen(e, k);
    e.urteil = urteil;
    e.AnzahlUngueltig = *neu;
    return e;
}

} // namespace

Entscheidung KarteEntscheiden(std::string_view nummer, const Veranstaltung& v, const Kontrolle& k) {
    // Starting from the Kontrolle's own values means that a verdict which changes nothing leaves
    // every counter and seat as it was.
    Entscheidung e;
    e.PlatzA = k.PlatzA;
    e.PlatzB = k.PlatzB;
    e.AnzahlGueltig = k.AnzahlGueltig;
    e.AnzahlUngueltig = k.AnzahlUngueltig;
    e.AnzahlMehrfach = k.AnzahlMehrfach;

    if (zeichenAnzahl(nummer) != 14)
        return ungueltig(e, Urteil::NichtVierzehnstellig, k);
    if (!std::all_of(nummer.begin(), nummer.end(), istZiffer))
        return ungueltig(e, Urteil::KeineZahl, k);
    // An all-zero number is refused without raising the invalid count.
    if (std::all_of(nummer.begin(), nummer.end(), [](char c) { return c == '0'; })) {
        e.urteil = Urteil::Nullnummer;
        return e;
    }
    // The 14th digit must equal the check digit computed from the first 13.
    if (Pruefziffer(nummer.substr(0, 13)) != nummer[13] - '0')
        return ungueltig(e, Urteil::PruefzifferFalsch, k);

    // The 14 digits are one key digit, two six-digit codes and one check digit.
    const int schluesselziffer = nummer[0] - '0';
    const std::string_view code1 = nummer.substr(1, 6);
    const std::string_view code2 = nummer.substr(7, 6);

    // Sample-card mode decodes with the fixed sample keys and touches no counter; the two codes
    // only have to agree.
    if (k.Musterkartenmodus) {
        const auto a = Entschluesseln(code1, Musterschluessel1);
        if (!a)
            return AuswertungFehlgeschlagen(e, k);
        e.PlatzA = *a;
        const auto b = Entschluesseln(code2, Musterschluessel2);
        if (!b)
            return AuswertungFehlgeschlagen(e, k);
        e.PlatzB = *b;
        e.urteil = e.PlatzA != e.PlatzB ? Urteil::KeineMusterkarte : Urteil::MusterkarteLesbar;
        return e;
    }

    // Only key digits 0 to 3 have keys, and only performances of the event.
    const int p = k.Auffuehrung;
    if (schluesselziffer > 3 || p < 0 || static_cast<std::size_t>(p) >= v.Schluessel.size())
        return AuswertungFehlgeschlagen(e, k);
    // Each performance holds a key pair per key digit. The first key decodes code1 and the second
    // decodes code2, and the verdict goes on only when both give the same seat.
    const auto& schluessel = v.Schluessel[static_cast<std::size_t>(p)][static_cast<std::size_t>(schluesselziffer)];
    const auto a = Entschluesseln(code1, schluessel[0]);
    if (!a)
        return AuswertungFehlgeschlagen(e, k);
    e.PlatzA = *a;
    const auto b = Entschluesseln(code2, schluessel[1]);
    if (!b)
        return AuswertungFehlgeschlagen(e, k);
    e.PlatzB = *b;
    if (e.PlatzA != e.PlatzB)
        return ungueltig(e, Urteil::CodesVerschieden, k);

    const std::int32_t s = e.PlatzA;
    // The first block whose range holds the seat; a block's last seat is
    // computed in 16 bits, and an overflow there fails the evaluation.
    std::int32_t block = -1;
    // The loop runs through index AnzahlBloecke inclusive. Example: a block with first seat 100
    // and 50 seats holds seats 100 to 149.
    for (std::int32_t i = 0; i <= v.AnzahlBloecke; ++i) {
        const auto bi = static_cast<std::size_t>(i);
        if (bi >= v.BlockErsterPlatz.size() || bi >= v.BlockAnzahlPlaetze.size())
            return AuswertungFehlgeschlagen(e, k);
        const std::int32_t erster = v.BlockErsterPlatz[bi];
        const std::int32_t hinter = erster + v.BlockAnzahlPlaetze[bi];
        if (hinter > Int16Max || hinter < Int16Min || hinter - 1 < Int16Min)
            return AuswertungFehlgeschlagen(e, k);
        if (erster <= s && s <= hinter - 1) {
            block = i;
            break;
        }
    }
    if (block < 0)
        return ungueltig(e, Urteil::KeinBlock, k);
    e.block = block;
    e.platz = s;
    const auto bb = static_cast<std::size_t>(block);
    if (bb >= k.BlockZugelassen.size())
        return AuswertungFehlgeschlagen(e, k);
    // A seat in a block not cleared for this door changes no counter or seat; the window names the
    // block instead.
    if (!k.BlockZugelassen[bb]) {
        e.urteil = Urteil::FalscherEingang;
        return e;
    }

    if (s < 0 || s > v.AnzahlPlaetze || static_cast<std::size_t>(s) >= k.Platzstatus.size())
        return AuswertungFehlgeschlagen(e, k);
    // Status byte 1 marks a card that is in; any other byte counts as out.
    const bool drin = k.Platzstatus[static_cast<std::size_t>(s)] == 1;
    // Modus 0 lets cards in; any other Modus lets them out.
    if (k.Modus == 0) {
        if (drin) {
            // A card that is already in raises only the multiple count and leaves its seat byte as
            // it is.
            return ZweiterScan(e, k);
        } else {
            const auto neu = zaehlen(k.AnzahlGueltig, 1);
            if (!neu)
                return AuswertungFehlgeschlagen(e, k);
            e.AnzahlGueltig = *neu;
            e.status = 1;
            e.urteil = Urteil::Gueltig;
        }
    } else {
        if (drin) {
            const auto neu = zaehlen(k.AnzahlGueltig, -1);
            if (!neu)
                return AuswertungFehlgeschlagen(e, k);
            e.AnzahlGueltig = *neu;
            e.status = 0;
            e.urteil = Urteil::Ausgetragen;
        } else {
            // Leaving without having come in changes no counter or seat, but UrteilZeigen still
            // has the scan stored.
            e.urteil = Urteil::NichtGescannt;
        }
    }
    return e;
}

Meldung SchwererFehler(const std::string& was, const std::string& datei, const std::string& fehlertext,
                       const std::string& folge) {
    Meldung m;
    m.text = "Schwerer Fehler!\r\n\r\n" + was + ":\r\n" + datei + "\r\n\r\nError: " + fehlertext;
    if (!folge.empty())
        m.text += "\r\n\r\n" + folge;
    m.text += "\r\n\r\nBeheben Sie den Fehler!";
    m.titel = "Schwerer Fehler!";
    m.knoepfe = Knoepfe::WiederholenAbbrechen;
    m.symbol = Symbol::Kritisch;
    m.vorauswahl = Antwort::Wiederholen;
    return m;
}

Entscheidung AuswertungFehlgeschlagen(Entscheidung e, const Kontrolle& k) {
    e.urteil = Urteil::Fehler;
    e.AnzahlGueltig = k.AnzahlGueltig;
    e.AnzahlMehrfach = k.AnzahlMehrfach;
    e.AnzahlUngueltig = zaehlen(k.AnzahlUngueltig, 1).value_or(k.AnzahlUngueltig);
    // Dropping the status leaves the seat byte untouched, and with urteil Fehler, UrteilZeigen
    // also skips the protocol write.
    e.status.reset();
    return e;
}

Entscheidung ZweiterScan(Entscheidung e, const Kontrolle& k) {
    e.AnzahlGueltig = k.AnzahlGueltig;
    e.status.reset();
    const auto neu = zaehlen(k.AnzahlMehrfach, 1);
    if (!neu)
        return AuswertungFehlgeschlagen(e, k);
    e.AnzahlMehrfach = *neu;
    e.urteil = Urteil::BereitsGescannt;
    return e;
}

Urteilsanzeige UrteilZeigen(const Entscheidung& e, const Veranstaltung& v, const Kontrolle& k) {
    Urteilsanzeige a;
    // An empty text, rather than none, makes KarteAuswerten call ErgebnisZusatzAnzeigen for every
    // verdict outside sample-card mode, with empty text where the row has none.
    a.zusatztext = std::string();
    switch (e.urteil) {
    case Urteil::NichtVierzehnstellig:
        a.haupttext = "Zahl ist nicht 14stellig";
        break;
    case Urteil::KeineZahl:
        a.haupttext = "Keine Zahl";
        break;
    case Urteil::Nullnummer:
        a.haupttext = "Karte ungültig!";
        a.zusatztext = "Sie brauchen die Billetmachine Barcode-Edititon, um Tickets mit Barcodes zu drucken.";
        break;
    case Urteil::PruefzifferFalsch:
        a.haupttext = "Prüfziffer falsch";
        break;
    case Urteil::KeineMusterkarte:
        a.haupttext = "Fehler! Keine Musterkarte?";
        break;
    case Urteil::MusterkarteLesbar:
        a.haupttext = "Musterkarte lesbar";
        a.fehler = false;
        a.signal = SignalGueltig;
        break;
    case Urteil::CodesVerschieden:
    case Urteil::KeinBlock:
    case Urteil::Fehler:
        a.haupttext = "Karte ungültig!";
        break;
    case Urteil::FalscherEingang:
        a.haupttext = "Falscher Eingang!";
        // e.block is set for this row, so the cast receives a found block index.
        a.zusatztext = BlockBezeichnung(v, static_cast<std::int16_t>(e.block));
        a.hervorheben = true;
        a.signal = SignalFalscherEingang;
        break;
    case Urteil::BereitsGescannt:
        a.haupttext = "Karte bereits gescannt!";
        a.protokollieren = true;
        break;
    case Urteil::Gueltig:
        a.haupttext = "Karte gültig";
        a.fehler = false;
        a.signal = SignalGueltig;
        a.protokollieren = true;
        break;
    case Urteil::Ausgetragen:
        a.haupttext = "Karte ausgetragen";
        a.fehler = false;
        a.zusatztext = "Die Karten wurde ausgetragen und kann erneut benutzt werden.";
        a.signal = SignalGueltig;
        a.protokollieren = true;
        break;
    case Urteil::NichtGescannt:
        a.haupttext = "Karte war nicht gescannt!";
        a.zusatztext = "Achtung! Sie sind im Ausgang-Modus, d.h. die gescannten Karten werden ausgetragen und "
                       "können erneut benutzt werden!";
        a.hervorheben = true;
        a.protokollieren = true;
        break;
    }
    // The sample-card window has no additional text.
    if (k.Musterkartenmodus)
        a.zusatztext.reset();
    return a;
}

namespace {

// The seat byte is written only when the verdict carries one. KarteEntscheiden sets it only after
// checking the seat index against Platzstatus.
void entscheidungUebernehmen(const Entscheidung& e, Kontrolle& k) {
    k.PlatzA = e.PlatzA;
    k.PlatzB = e.PlatzB;
    k.AnzahlGueltig = e.AnzahlGueltig;
    k.AnzahlUngueltig = e.AnzahlUngueltig;
    k.AnzahlMehrfach = e.AnzahlMehrfach;
    if (e.status)
        k.Platzstatus[static_cast<std::size_t>(e.platz)] = *e.status;
}

// Repeats the scan's write while it fails and the operator chooses Retry;
// after Cancel the file lacks the change until it is written as a whole.
void speichernBisErfolg(const Veranstaltung& v, const Kontrolle& k, std::int32_t platz,
                        const Auswertungsdienste& d) {
    for (;;) {
        // Each attempt passes the whole current Kontrolle, so a repeat writes the complete change
        // again.
        const std::optional<std::string> fehler = d.speicher.ScanSpeichern(v, k, platz);
        if (!fehler)
            return;
        if (d.bediener.melden(SchwererFehler("Der Platzstatus kann nicht in die Protokoll-Datei gespeichert werden",
                                             k.ProtokollPfad, *fehler)) != Antwort::Wiederholen)
            return;
    }
}

} // namespace

void KarteAuswerten(std::string_view nummer, const Veranstaltung& v, Kontrolle& k, const Auswertungsdienste& d) {
    Entscheidung e = KarteEntscheiden(nummer, v, k);
    // The shared check receives the local decision, and its result replaces it before anything is
    // applied or shown.
    if (d.verbund)
        e = VerbundEinbeziehen(e, nummer, k, *d.verbund, d.bediener);
    // Counters and seat change before the verdict is shown: the window
    // refreshes its display from them.
    entscheidungUebernehmen(e, k);
    const Urteilsanzeige a = UrteilZeigen(e, v, k);
    d.anzeige.ErgebnisAnzeigen(a.haupttext, a.fehler);
    if (a.zusatztext)
        d.anzeige.ErgebnisZusatzAnzeigen(*a.zusatztext, a.hervorheben);
    d.signale.SoundAbspielen(a.signal);
    // Sample-card scans are not reported. Other scans are reported with the main text shown and
    // the current mode.
    if (d.verbund && !k.Musterkartenmodus)
        d.verbund->ScanMelden(nummer, a.haupttext, k.Modus);
    // Storing comes after the sound has started, so the verdict is out before the disk write and
    // any Retry question.
    if (a.protokollieren)
        speichernBisErfolg(v, k, e.platz, d);
}

// Only the log and the counters are reset; the seats' status bytes stay, so cards that are in
// remain in.
void ZaehlerZuruecksetzen(Kontrolle& k) {
    for (auto& eintrag : k.LogEintraege)
        eintrag.clear();
    k.LogPosition = 0;
    k.AnzahlGueltig = 0;
    k.AnzahlUngueltig = 0;
    k.AnzahlMehrfach = 0;
}

} // namespace gw
