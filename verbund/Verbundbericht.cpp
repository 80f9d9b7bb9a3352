#include "Verbundbericht.h"

#include "Verbindung.h"
#include "core/Datum.h"

#include <algorithm>

namespace gw::verbund {

namespace {

// The verdicts the report counts, as the scan log holds them.
constexpr const char* Gueltig = "Karte gültig";
constexpr const char* Ausgetragen = "Karte ausgetragen";
constexpr const char* Mehrfach = "Karte bereits gescannt!";

// A time column as microseconds since 1970.
std::string mikro(const std::string& spalte) {
    return "(extract(epoch FROM " + spalte + ") * 1000000)::bigint";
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
    mikro("min(zeit)") + ", " + mikro("max(zeit)") +
    " FROM gatewardensoft.scan WHERE kontrolle = $1::bigint GROUP BY station_kennung"
    ") AS zahlen LEFT JOIN gatewardensoft.station s ON s.kontrolle = $1::bigint AND s.kennung = zahlen.kennung "
    "GROUP BY zahlen.kennung ORDER BY 2, 1";

const std::string Konflikte = "SELECT platz, nummer, station_inhaber, " + mikro("zeit_inhaber") +
                              ", station_nachtrag, " + mikro("zeit_nachtrag") +
                              " FROM gatewardensoft.konflikt WHERE kontrolle = $1::bigint "
                              "ORDER BY zeit_nachtrag, vorgang";

std::int64_t zahl(const PGresult* r, int zeile, int spalte) {
    return PQgetisnull(r, zeile, spalte) ? 0 : std::stoll(PQgetvalue(r, zeile, spalte));
}

std::int32_t zahl32(const PGresult* r, int zeile, int spalte) {
    return static_cast<std::int32_t>(zahl(r, zeile, spalte));
}

std::optional<double> zeitpunkt(const PGresult* r, int zeile, int spalte) {
    if (PQgetisnull(r, zeile, spalte))
        return std::nullopt;
    return LokaleTage(zahl(r, zeile, spalte));
}

std::string text(const PGresult* r, int zeile, int spalte) {
    return PQgetvalue(r, zeile, spalte);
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
        kennungen.push_back(text(r, i, 0));
        s.station = text(r, i, 1);
        s.drin = zahl32(r, i, 2);
        s.eingelassen = zahl32(r, i, 3);
        s.ausgetragen = zahl32(r, i, 4);
        s.mehrfach = zahl32(r, i, 5);
        s.scans = zahl32(r, i, 6);
        s.offline = zahl32(r, i, 7);
        s.ersterScan = zeitpunkt(r, i, 8);
        s.letzterScan = zeitpunkt(r, i, 9);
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
        p.platz = zahl32(r, i, 0);
        p.nummer = text(r, i, 1);
        p.inhaber = text(r, i, 2);
        p.zeitInhaber = LokaleTage(zahl(r, i, 3));
        p.nachtrag = text(r, i, 4);
        p.zeitNachtrag = LokaleTage(zahl(r, i, 5));
        b.konflikte.push_back(std::move(p));
    }
    return b;
}

} // namespace gw::verbund
