#include "Verbundbericht.h"

#include "Verbindung.h"
#include "core/Datum.h"

#include "PostgresVerbund.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace gw::verbund {

namespace {

// The verdicts the report counts, as the scan log holds them.
constexpr const char* Gueltig = "Karte gültig";
constexpr const char* Ausgetragen = "Karte ausgetragen";
constexpr const char* Mehrfach = "Karte bereits gescannt!";

// A time column as microseconds since 1970; NULL for a time no station
// writes (before 1900, after 9999, infinity), which the conversion could not
// take: one such row costs only its own time.
std::string mikro(const std::string& spalte) {
    return "CASE WHEN " + spalte + " >= timestamptz '1900-01-01 00:00+00' AND " + spalte +
           " < timestamptz '10000-01-01 00:00+00' THEN (extract(epoch FROM " + spalte + ") * 1000000)::bigint END";
}
std::string gueltigeZeit(const std::string& spalte) {
    return spalte + " >= timestamptz '1900-01-01 00:00+00' AND " + spalte + " < timestamptz '10000-01-01 00:00+00'";
}

// One row per station that holds a seat or scanned a card, by its identity:
// its name as it last joined the check (else as its rows have it).
const std::string Stationen =
    "SELECT zahlen.kennung, coalesce(min(s.name), max(zahlen.name)), sum(drin), sum(gueltig), "
    "sum(ausgetragen), sum(mehrfach), sum(scans), sum(offline), min(erster), max(letzter) FROM ("
    " SELECT station_kennung AS kennung, max(station) AS name, count(*) AS drin, 0 AS gueltig, "
    "0 AS ausgetragen, 0 AS mehrfach, 0 AS scans, 0 AS offline, NULL::bigint AS erster, NULL::bigint AS letzter"
    " FROM gatewardensoft.platz WHERE kontrolle = $1::bigint GROUP BY station_kennung"
    " UNION ALL"
    " SELECT station_kennung, max(station), 0, count(*) FILTER (WHERE urteil = $2::text), "
    "count(*) FILTER (WHERE urteil = $3::text), count(*) FILTER (WHERE urteil = $4::text), count(*), "
    "count(*) FILTER (WHERE offline), " +
    mikro("min(zeit) FILTER (WHERE " + gueltigeZeit("zeit") + ")") + ", " +
    mikro("max(zeit) FILTER (WHERE " + gueltigeZeit("zeit") + ")") +
    " FROM gatewardensoft.scan WHERE kontrolle = $1::bigint GROUP BY station_kennung"
    ") AS zahlen LEFT JOIN gatewardensoft.station s ON s.kontrolle = $1::bigint AND s.kennung = zahlen.kennung "
    "GROUP BY zahlen.kennung ORDER BY 2, 1";

const std::string Konflikte = "SELECT platz, nummer, station_inhaber, " + mikro("zeit_inhaber") +
                              ", station_nachtrag, " + mikro("zeit_nachtrag") +
                              " FROM gatewardensoft.konflikt WHERE kontrolle = $1::bigint "
                              "ORDER BY zeit_nachtrag, vorgang";

// What a server answers is not taken on trust: a field that is no number of
// the kind asked for makes its row unreadable, and texts are made valid and
// cut to a length the station would have written.
std::optional<std::int64_t> zahl(const PGresult* r, int zeile, int spalte) {
    if (PQgetisnull(r, zeile, spalte))
        return std::nullopt;
    const std::string_view text = PQgetvalue(r, zeile, spalte);
    std::int64_t wert = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    if (fehler != std::errc() || ende != text.data() + text.size())
        return std::nullopt;
    return wert;
}

// A count: 0 to the largest 32-bit number.
bool anzahl(const PGresult* r, int zeile, int spalte, std::int32_t& ziel) {
    const auto n = zahl(r, zeile, spalte);
    if (!n || *n < 0 || *n > std::numeric_limits<std::int32_t>::max())
        return false;
    ziel = static_cast<std::int32_t>(*n);
    return true;
}

// A time, or none (NULL); false when the field is something else.
bool zeitpunkt(const PGresult* r, int zeile, int spalte, std::optional<double>& ziel) {
    ziel.reset();
    if (PQgetisnull(r, zeile, spalte))
        return true;
    const auto n = zahl(r, zeile, spalte);
    if (n)
        ziel = LokaleTage(*n);
    return n.has_value();
}

std::string text(const PGresult* r, int zeile, int spalte, std::size_t laengste) {
    return AlsServertext(std::string_view(PQgetvalue(r, zeile, spalte)).substr(0, laengste));
}

Verbundbericht fehlschlag(const Fehler& f) {
    Verbundbericht b;
    b.fehler = Einzeilig(f);
    return b;
}

} // namespace

double LokaleTage(std::int64_t mikrosekunden) {
    return ZeitZuTagen(static_cast<std::time_t>(mikrosekunden / 1000000));
}

std::optional<Verbundbericht> VerbundberichtAbfragen(const std::string& verbindung,
                                                     const std::string& kennung,
                                                     std::chrono::milliseconds frist) {
    Fehler f;
    const Frist bis = FristIn(frist);
    const Verbindung c = Verbinden(verbindung, bis, f);
    if (!c)
        return fehlschlag(f);
    // One snapshot for all three questions.
    if (!Befehle(c.get(), "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", bis, f))
        return fehlschlag(f);
    const Ergebnis id = Ausfuehren(
        c.get(), "SELECT id FROM gatewardensoft.kontrolle WHERE kennung = $1::text", {kennung}, bis, f);
    // No tables yet (schema or table missing): no station ever shared a check there.
    if (!id && (f.sqlstate == "3F000" || f.sqlstate == "42P01"))
        return std::nullopt;
    if (!id)
        return fehlschlag(f);
    const auto kontrolle = ErsteZahl(id.get());
    if (!kontrolle)
        return std::nullopt;
    const std::string k = std::to_string(*kontrolle);
    const Ergebnis stationen = Ausfuehren(c.get(), Stationen, {k, Gueltig, Ausgetragen, Mehrfach}, bis, f);
    const Ergebnis konflikte = stationen ? Ausfuehren(c.get(), Konflikte, {k}, bis, f) : nullptr;
    if (!stationen || !konflikte)
        return fehlschlag(f);

    Verbundbericht b;
    std::vector<std::string> kennungen;
    for (int i = 0; i < PQntuples(stationen.get()); ++i) {
        const PGresult* r = stationen.get();
        Stationszahlen s;
        s.station = StationsnameBegrenzt(text(r, i, 1, 4 * LaengsterStationsname));
        if (!anzahl(r, i, 2, s.drin) || !anzahl(r, i, 3, s.eingelassen) || !anzahl(r, i, 4, s.ausgetragen) ||
            !anzahl(r, i, 5, s.mehrfach) || !anzahl(r, i, 6, s.scans) || !anzahl(r, i, 7, s.offline) ||
            !zeitpunkt(r, i, 8, s.ersterScan) || !zeitpunkt(r, i, 9, s.letzterScan))
            continue;
        kennungen.push_back(text(r, i, 0, 4 * LaengsterStationsname));
        b.stationen.push_back(std::move(s));
    }
    // Two stations of one name are told apart by their identities.
    std::vector<std::string> namen;
    for (const Stationszahlen& s : b.stationen)
        namen.push_back(s.station);
    for (std::size_t i = 0; i < b.stationen.size(); ++i)
        if (std::count(namen.begin(), namen.end(), namen[i]) > 1)
            b.stationen[i].station += " (" + kennungen[i] + ")";
    for (int i = 0; i < PQntuples(konflikte.get()); ++i) {
        const PGresult* r = konflikte.get();
        Platzkonflikt p;
        const auto platz = zahl(r, i, 0);
        std::optional<double> inhaber, nachtrag;
        if (!platz || *platz < 0 || *platz > std::numeric_limits<std::int32_t>::max() ||
            !zeitpunkt(r, i, 3, inhaber) || !zeitpunkt(r, i, 5, nachtrag) || !inhaber || !nachtrag)
            continue;
        p.platz = static_cast<std::int32_t>(*platz);
        p.nummer = text(r, i, 1, LaengsteNummer);
        p.inhaber = StationsnameBegrenzt(text(r, i, 2, 4 * LaengsterStationsname));
        p.zeitInhaber = *inhaber;
        p.nachtrag = StationsnameBegrenzt(text(r, i, 4, 4 * LaengsterStationsname));
        p.zeitNachtrag = *nachtrag;
        b.konflikte.push_back(std::move(p));
    }
    return b;
}

} // namespace gw::verbund
