#include "Schema.h"

#include <string>

namespace gw::verbund {

namespace {

// Step i brings the tables from version i to version i + 1.
const char* const Schritte[] = {
    R"sql(
CREATE TABLE gatewardensoft.kontrolle (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    kennung text NOT NULL UNIQUE,
    veranstaltung text NOT NULL,
    auffuehrung text NOT NULL,
    angelegt timestamptz NOT NULL DEFAULT now()
);
-- The hot tables carry no foreign key to kontrolle: checking it would lock
-- the check's row for every claim of every station.
CREATE TABLE gatewardensoft.platz (
    kontrolle bigint NOT NULL,
    platz integer NOT NULL,
    station text NOT NULL,
    zeit timestamptz NOT NULL,
    nummer text NOT NULL,
    PRIMARY KEY (kontrolle, platz)
);
CREATE TABLE gatewardensoft.scan (
    kontrolle bigint NOT NULL,
    vorgang bigint NOT NULL,
    station text NOT NULL,
    zeit timestamptz NOT NULL,
    nummer text NOT NULL,
    urteil text NOT NULL,
    modus smallint NOT NULL,
    offline boolean NOT NULL,
    PRIMARY KEY (kontrolle, vorgang)
);
CREATE INDEX scan_station ON gatewardensoft.scan (kontrolle, station, zeit);
CREATE TABLE gatewardensoft.konflikt (
    kontrolle bigint NOT NULL,
    vorgang bigint NOT NULL,
    platz integer NOT NULL,
    nummer text NOT NULL,
    station_inhaber text NOT NULL,
    zeit_inhaber timestamptz NOT NULL,
    station_nachtrag text NOT NULL,
    zeit_nachtrag timestamptz NOT NULL,
    PRIMARY KEY (kontrolle, vorgang)
);
)sql",
    // A station is named by an identity of its own, its name is only its
    // label: two stations with one name stay two, and a renamed station
    // keeps its seats. What was there before belongs to "name:" + its name,
    // the identity the companion tool gives a station by name.
    R"sql(
CREATE TABLE gatewardensoft.station (
    kontrolle bigint NOT NULL,
    kennung text NOT NULL,
    name text NOT NULL,
    sitzung bigint NOT NULL,
    lebenszeichen timestamptz,
    PRIMARY KEY (kontrolle, kennung)
);
ALTER TABLE gatewardensoft.platz ADD COLUMN station_kennung text;
UPDATE gatewardensoft.platz SET station_kennung = 'name:' || station;
ALTER TABLE gatewardensoft.platz ALTER COLUMN station_kennung SET NOT NULL;
ALTER TABLE gatewardensoft.scan ADD COLUMN station_kennung text;
UPDATE gatewardensoft.scan SET station_kennung = 'name:' || station;
ALTER TABLE gatewardensoft.scan ALTER COLUMN station_kennung SET NOT NULL;
DROP INDEX gatewardensoft.scan_station;
CREATE INDEX scan_station ON gatewardensoft.scan (kontrolle, station_kennung, zeit);
ALTER TABLE gatewardensoft.konflikt ADD COLUMN kennung_inhaber text, ADD COLUMN kennung_nachtrag text;
UPDATE gatewardensoft.konflikt
    SET kennung_inhaber = 'name:' || station_inhaber, kennung_nachtrag = 'name:' || station_nachtrag;
ALTER TABLE gatewardensoft.konflikt ALTER COLUMN kennung_inhaber SET NOT NULL,
    ALTER COLUMN kennung_nachtrag SET NOT NULL;
)sql",
};
static_assert(std::size(Schritte) == Schemaversion);

// Any number will do, as long as no other program on the same database uses it.
constexpr const char* SperreNehmen = "SELECT pg_advisory_xact_lock(7142586920431) ";

constexpr const char* Grundlage = R"sql(
CREATE SCHEMA IF NOT EXISTS gatewardensoft;
CREATE TABLE IF NOT EXISTS gatewardensoft.schemaversion (
    nur_eine_zeile boolean PRIMARY KEY DEFAULT true CHECK (nur_eine_zeile),
    version integer NOT NULL
);
)sql";

std::optional<Fehler> abbrechen(PGconn* c, Fehler f, Frist frist) {
    Fehler egal;
    Befehle(c, "ROLLBACK", frist, egal);
    // A statement the server refused; a line or deadline failure keeps its own words.
    if (!f.sqlstate.empty())
        f.grund =
            "Die Tabellen der gemeinsamen Kontrolle können nicht eingerichtet werden (fehlen dem Benutzer "
            "Rechte in der Datenbank?).";
    return f;
}

} // namespace

std::optional<Fehler> SchemaEinrichten(PGconn* c, Frist frist, int ziel) {
    Fehler f;
    if (!Befehle(c, "BEGIN", frist, f))
        return f;
    // One station at a time; the others find the work done.
    if (!Ausfuehren(c, SperreNehmen, {}, frist, f) || !Befehle(c, Grundlage, frist, f))
        return abbrechen(c, f, frist);
    const Ergebnis stand = Ausfuehren(c, "SELECT version FROM gatewardensoft.schemaversion", {}, frist, f);
    if (!stand)
        return abbrechen(c, f, frist);
    // No row: nothing set up yet. Anything but a version of this program's
    // line is not taken as one.
    const std::optional<std::int64_t> gelesen =
        PQntuples(stand.get()) == 0 ? std::optional<std::int64_t>(0) : ErsteZahl(stand.get());
    if (!gelesen || *gelesen < 0) {
        Fehler unbekannt;
        unbekannt.grund = "Die Datenbank nennt eine unbekannte Version der Tabellen der gemeinsamen Kontrolle (" +
                          (gelesen ? std::to_string(*gelesen) : std::string("keine Zahl")) +
                          "). Sie wird nicht verändert.";
        return abbrechen(c, unbekannt, frist);
    }
    if (*gelesen > Schemaversion) {
        Fehler neuer;
        neuer.grund = "Die Datenbank wurde von einer neueren Programmversion eingerichtet (Version " +
                      std::to_string(*gelesen) + "). Installieren Sie an dieser Station dieselbe Version.";
        return abbrechen(c, neuer, frist);
    }
    const int version = static_cast<int>(*gelesen);
    if (version >= ziel) {
        if (!Befehle(c, "COMMIT", frist, f))
            return f;
        return std::nullopt;
    }
    for (int schritt = version; schritt < ziel; ++schritt)
        if (!Befehle(c, Schritte[schritt], frist, f))
            return abbrechen(c, f, frist);
    if (!Ausfuehren(c,
                    "INSERT INTO gatewardensoft.schemaversion (version) VALUES ($1::integer) "
                    "ON CONFLICT (nur_eine_zeile) DO UPDATE SET version = EXCLUDED.version",
                    {std::to_string(ziel)}, frist, f) ||
        !Befehle(c, "COMMIT", frist, f))
        return abbrechen(c, f, frist);
    return std::nullopt;
}

} // namespace gw::verbund
