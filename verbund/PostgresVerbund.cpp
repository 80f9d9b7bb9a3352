#include "PostgresVerbund.h"

#include "Schema.h"

#include <algorithm>
#include <limits>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>

namespace gw::verbund {

namespace {

using namespace std::chrono;

// Time on the server from the station's clock, in microseconds since 1970.
std::string zeit(int parameter) {
    return "(timestamptz 'epoch' + $" + std::to_string(parameter) + "::bigint * interval '1 microsecond')";
}

// Every statement names the station by its identity ($3, which decides whose
// a seat is) and its name ($4, the label shown).

// The seat becomes this station's unless another holds it. A seat this
// station already holds is taken again (after its own re-admission, or a
// claim whose answer was lost on the way).
std::string beanspruchen(const std::string& woher) {
    return "INSERT INTO gatewardensoft.platz AS p (kontrolle, platz, station_kennung, station, zeit, nummer) "
           "SELECT $1::bigint, $2::integer, $3::text, $4::text, " +
           zeit(5) + ", $6::text FROM " + woher +
           " ON CONFLICT (kontrolle, platz) DO UPDATE SET station = EXCLUDED.station, zeit = EXCLUDED.zeit, "
           "nummer = EXCLUDED.nummer WHERE p.station_kennung = EXCLUDED.station_kennung RETURNING 1";
}

// A scan's claim, one atomic statement that also tells the server not to
// wait for its disk before it answers: that flush would be most of the
// scan's wait. The scan's line of the shared log follows at once from the
// background with a waiting commit, and the server's log reaches its disk in
// order, so that commit carries the claim with it (the server's own writer
// does so within a fraction of a second at the latest). Being part of the
// statement, the setting holds for this transaction only, and the statement
// runs through a transaction-pooling PgBouncer as well.
// (The setting is a parameter: "on" for stations whose claims wait, Sicherung::Dauerhaft.)
std::string warten(int parameter) {
    return "(SELECT set_config('synchronous_commit', $" + std::to_string(parameter) + "::text, true)) AS warten";
}
const std::string Anspruch = beanspruchen(warten(7));

// Only this station's own seat is freed: a seat another station holds was
// let in there.
const std::string Freigabe = "DELETE FROM gatewardensoft.platz USING " + warten(4) +
                             " WHERE kontrolle = $1::bigint AND platz = $2::integer AND station_kennung = $3::text "
                             "RETURNING 1";

// After a break every card may come in once more: the station's seats go.
const std::string AllesFrei = "DELETE FROM gatewardensoft.platz USING " + warten(3) +
                              " WHERE kontrolle = $1::bigint AND station_kennung = $2::text";

// What the background sends from the queue, with waiting commits: a release
// decided offline, and a claim decided offline, which records a conflict
// with both stations and both times when another station holds the seat.
// 0 when the holder committed too late to be seen by the statement: it is
// sent again.
const std::string Nachtragsfreigabe =
    "DELETE FROM gatewardensoft.platz "
    "WHERE kontrolle = $1::bigint AND platz = $2::integer AND station_kennung = $3::text";
const std::string NachtragAllesFrei =
    "DELETE FROM gatewardensoft.platz WHERE kontrolle = $1::bigint AND station_kennung = $2::text";
const std::string Nachtrag =
    "WITH anspruch AS (" + beanspruchen("(SELECT 1) AS eine_zeile") +
    "), "
    "inhaber AS (SELECT station_kennung, station, zeit FROM gatewardensoft.platz "
    "WHERE kontrolle = $1::bigint AND platz = $2::integer AND NOT EXISTS (SELECT 1 FROM anspruch)), "
    "konflikt AS (INSERT INTO gatewardensoft.konflikt (kontrolle, vorgang, platz, nummer, kennung_inhaber, "
    "station_inhaber, zeit_inhaber, kennung_nachtrag, station_nachtrag, zeit_nachtrag) "
    "SELECT $1::bigint, $7::bigint, $2::integer, $6::text, station_kennung, station, zeit, $3::text, $4::text, " +
    zeit(5) +
    " FROM inhaber ON CONFLICT (kontrolle, vorgang) DO NOTHING) "
    "SELECT (SELECT count(*) FROM anspruch) + (SELECT count(*) FROM inhaber)";

const std::string Scanzeile =
    "INSERT INTO gatewardensoft.scan (kontrolle, vorgang, station_kennung, station, zeit, nummer, urteil, "
    "modus, offline) VALUES ($1::bigint, $2::bigint, $3::text, $4::text, " +
    zeit(5) +
    ", $6::text, $7::text, $8::smallint, $9::boolean) "
    "ON CONFLICT (kontrolle, vorgang) DO NOTHING";

// How long a running station's identity stays its own without a sign of
// life (it gives one every second, and gives it up when its check ends).
const std::string Lebensdauer = "interval '5 seconds'";

// This run of the station takes its identity in the check: when no other
// run holds it, when this one did before (the same queue: a restart after a
// crash), or when the other has not been heard of for a while. Seats it
// holds take its present name. 1 when it took it.
const std::string Anmeldung =
    "WITH anmeldung AS (INSERT INTO gatewardensoft.station AS s (kontrolle, kennung, name, sitzung, "
    "lebenszeichen) VALUES ($1::bigint, $2::text, $3::text, $4::bigint, clock_timestamp()) "
    "ON CONFLICT (kontrolle, kennung) DO UPDATE SET name = EXCLUDED.name, sitzung = EXCLUDED.sitzung, "
    "lebenszeichen = EXCLUDED.lebenszeichen WHERE s.sitzung = EXCLUDED.sitzung OR s.lebenszeichen IS NULL "
    "OR s.lebenszeichen < clock_timestamp() - " +
    Lebensdauer +
    " RETURNING 1), "
    "umbenannt AS (UPDATE gatewardensoft.platz SET station = $3::text WHERE kontrolle = $1::bigint "
    "AND station_kennung = $2::text AND station <> $3::text AND EXISTS (SELECT 1 FROM anmeldung)) "
    "SELECT count(*) FROM anmeldung";

// The count across stations, and every other time the sign of life with it
// (which need not wait for the disk): every station writing at once every
// second would hold up the others' claims.
const std::string Zaehlung = "SELECT count(*) FROM gatewardensoft.platz WHERE kontrolle = $1::bigint";
const std::string ZaehlungMitLebenszeichen =
    "WITH lebenszeichen AS (UPDATE gatewardensoft.station SET lebenszeichen = clock_timestamp() "
    "FROM (SELECT set_config('synchronous_commit', 'off', true)) AS ohne_warten "
    "WHERE kontrolle = $1::bigint AND kennung = $2::text AND sitzung = $3::bigint RETURNING 1) "
    "SELECT (SELECT count(*) FROM gatewardensoft.platz WHERE kontrolle = $1::bigint), "
    "(SELECT count(*) FROM lebenszeichen)";

// At the end of a check the identity is free at once.
const std::string Abmeldung = "UPDATE gatewardensoft.station SET lebenszeichen = NULL "
                              "WHERE kontrolle = $1::bigint AND kennung = $2::text AND sitzung = $3::bigint";

// Records sent in one transaction.
constexpr std::size_t Stapelgroesse = 200;

std::string gekuerzt(std::string_view text) {
    if (text.size() <= LaengsteNummer)
        return std::string(text);
    std::size_t n = LaengsteNummer;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return std::string(text.substr(0, n));
}

std::string schlangenfehler(std::error_code fehler) {
    return "Die Warteschlange kann nicht geschrieben werden: " + fehler.message();
}

std::string zahl(std::int64_t z) {
    return std::to_string(z);
}

// A seat record decided online that needs no statement in its batch: made
// under this connection, it is confirmed by the batch's waiting commit (the
// server's log reaches its disk in order); made under an earlier one, it is
// sent again, unless a later decision of the batch on the same seat
// overtakes it (which would then record a conflict that never was).
bool ohneAnweisung(const std::vector<Vorgang>& stapel, std::size_t i, std::uint64_t generation) {
    const Vorgang& v = stapel[i];
    if (v.art == Vorgangsart::Scan || v.offline)
        return false;
    if (v.generation == generation)
        return true;
    return std::any_of(stapel.begin() + static_cast<std::ptrdiff_t>(i) + 1, stapel.end(), [&](const Vorgang& w) {
        return w.art == Vorgangsart::AlleFreigeben ||
               (w.art != Vorgangsart::Scan && v.art != Vorgangsart::AlleFreigeben && w.platz == v.platz);
    });
}

// A second paragraph for the operator, after what is said already.
void anhaengen(std::string& meldung, const std::string& text) {
    if (!text.empty())
        meldung += (meldung.empty() ? "" : "\r\n\r\n") + text;
}

} // namespace

std::string Befundtext(const Warteschlange::Befund& b, const std::string& pfad) {
    std::string text;
    if (!b.beiseite.empty())
        text = "Die Datei der Warteschlange der gemeinsamen Kontrolle wurde beiseitegelegt, eine neue ist "
               "begonnen: " +
               b.grund + " Was in ihr steht, wird dem Server nicht nachgetragen.\r\n\r\nDatei: " + pfad +
               "\r\n\r\nBeiseitegelegt als: " + b.beiseite;
    if (b.uebersprungen > 0) {
        anhaengen(text, "Die Warteschlange der gemeinsamen Kontrolle ist beschädigt: " +
                            std::to_string(b.uebersprungen) +
                            " Byte haben ihre Prüfung nicht bestanden und werden übersprungen. Alle "
                            "unversehrten Einträge werden dem Server nachgetragen; was in den beschädigten "
                            "stand, erfahren die anderen Eingänge nicht.\r\n\r\nDatei: " +
                            pfad);
        if (!b.kopie.empty())
            text += "\r\n\r\nDie Datei, wie sie vorgefunden wurde, liegt unter: " + b.kopie;
    }
    return text;
}

std::string StationsnameBegrenzt(std::string_view name) {
    std::size_t zeichen = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A character begins at every byte that does not continue one.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80 && ++zeichen > LaengsterStationsname)
            return std::string(name.substr(0, i));
    }
    return std::string(name);
}

namespace {

Verbundeinstellungen mitBegrenztemNamen(Verbundeinstellungen e) {
    e.station = StationsnameBegrenzt(e.station);
    return e;
}

} // namespace

PostgresVerbund::PostgresVerbund(const Verbundeinstellungen& e, const Kontrollangaben& k,
                                 const std::string& warteschlange, Dateischicht& datei)
    : einstellungen_(mitBegrenztemNamen(e)), abbruch_(::eventfd(0, EFD_CLOEXEC)),
      kennung_(e.kennung.empty() ? "name:" + einstellungen_.station : e.kennung), kontrolle_(k),
      schlange_(datei), schlangenpfad_(warteschlange),
      zufall_(std::random_device{}()) {}

std::unique_ptr<PostgresVerbund> PostgresVerbund::Starten(const Verbundeinstellungen& e,
                                                          const Kontrollangaben& k,
                                                          const std::string& warteschlange,
                                                          std::string& meldung, Dateischicht& datei) {
    std::unique_ptr<PostgresVerbund> v(new PostgresVerbund(e, k, warteschlange, datei));
    if (const std::error_code f = v->schlange_.Oeffnen(warteschlange, k.kennung)) {
        const std::string grund =
            f == std::errc::resource_unavailable_try_again ? "Sie wird von einem anderen Programm benutzt."
            : f == std::errc::too_many_symbolic_link_levels
                ? "Sie ist ein symbolischer Verweis; eine Warteschlange wird nur als gewöhnliche Datei geöffnet."
            : f == std::errc::not_supported ? "Sie ist keine gewöhnliche Datei."
                                            : f.message();
        // Without its queue the station cannot tell the server anything later.
        meldung = "Die Warteschlange der gemeinsamen Kontrolle kann nicht geöffnet werden!\r\n\r\nDatei: " +
                  warteschlange + "\r\n\r\nFehler: " + grund +
                  "\r\n\r\nDie Karten werden an dieser Station allein geprüft; die anderen Eingänge erfahren "
                  "nicht, was hier eingelassen wird.";
        return nullptr;
    }
    meldung = Befundtext(v->schlange_.befund(), warteschlange);
    // Connecting is the background's: a name server or a server that does
    // not answer never holds up the station. What it finds (no server, this
    // station refused) is told through MeldungAbholen.
    v->hintergrund_ = std::thread([p = v.get()] { p->hintergrund(); });
    return v;
}

PostgresVerbund::~PostgresVerbund() {
    {
        std::unique_lock lock(m_);
        ende_ = true;
        weckruf_.notify_all();
        // A moment to give up the identity; then every wait of the
        // background ends at once.
        beendet_.wait_for(lock, Endefrist, [&] { return hintergrundFertig_; });
    }
    const std::uint64_t eins = 1;
    [[maybe_unused]] const ssize_t egal = ::write(abbruch_, &eins, sizeof eins);
    if (hintergrund_.joinable())
        hintergrund_.join();
    ::close(abbruch_);
}

Frist PostgresVerbund::hintergrundfrist() const {
    return FristIn(Hintergrundfrist, abbruch_);
}

Vorgang PostgresVerbund::vorgangAnlegen(Vorgangsart art, std::int32_t platz, std::string_view nummer) {
    Vorgang v;
    v.art = art;
    {
        std::lock_guard lock(m_);
        v.kennung = static_cast<std::int64_t>(zufall_());
    }
    v.zeit = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    v.platz = platz;
    v.station = einstellungen_.station;
    v.nummer = gekuerzt(nummer);
    return v;
}

Verbundantwort PostgresVerbund::PlatzBeanspruchen(std::int32_t platz, std::string_view nummer) {
    return sitzvorgang(Vorgangsart::Anspruch, platz, nummer);
}

Verbundantwort PostgresVerbund::PlatzFreigeben(std::int32_t platz, std::string_view nummer) {
    return sitzvorgang(Vorgangsart::Freigabe, platz, nummer);
}

Verbundantwort PostgresVerbund::AlleFreigeben() {
    return sitzvorgang(Vorgangsart::AlleFreigeben, -1, {});
}

Verbundantwort PostgresVerbund::sitzvorgang(Vorgangsart art, std::int32_t platz, std::string_view nummer) {
    Vorgang v = vorgangAnlegen(art, platz, nummer);
    std::int64_t id = 0;
    {
        std::unique_lock lock(m_);
        // The first scans of a check wait for the first connection as any
        // scan waits for the server: no longer than the bound.
        if (!scans_ && !bereit_ && !ersterVersuchVorbei_ && !ersterScanGewartet_) {
            ersterScanGewartet_ =
                !ersterVersuch_.wait_for(lock, einstellungen_.frist, [&] { return bereit_ || ersterVersuchVorbei_; });
        }
        id = kontrolleId_.load();
        // Made before the background's last reconnect: what the server heard
        // through it goes out again first, so it is not used any more.
        if (scans_ && scansGeneration_ != generation_)
            scansAufgeben();
        if (!scans_ && bereit_) {
            scans_ = std::move(bereit_);
            scansGeneration_ = bereitGeneration_;
            scansProzess_ = bereitProzess_;
        }
        if (!scans_ || id == 0 || abgewiesen_ || nachzutragen_ || schlange_.OffeneSitzvorgaenge() > 0)
            return offlineVermerken(std::move(v));
    }
    Fehler f;
    const Frist frist = FristIn(einstellungen_.frist);
    const std::string warten = einstellungen_.sicherung == Sicherung::Dauerhaft ? "on" : "off";
    Ergebnis r;
    switch (art) {
    case Vorgangsart::Anspruch:
        r = Ausfuehren(scans_.get(), Anspruch,
                       {zahl(id), zahl(platz), kennung_, v.station, zahl(v.zeit), v.nummer, warten}, frist, f);
        break;
    case Vorgangsart::Freigabe:
        r = Ausfuehren(scans_.get(), Freigabe, {zahl(id), zahl(platz), kennung_, warten}, frist, f);
        break;
    default:
        r = Ausfuehren(scans_.get(), AllesFrei, {zahl(id), kennung_, warten}, frist, f);
        break;
    }
    if (r) {
        const bool erteilt = art == Vorgangsart::AlleFreigeben || PQntuples(r.get()) > 0;
        if (erteilt && einstellungen_.sicherung == Sicherung::Nachtragen)
            bestaetigungVermerken(std::move(v));
        return erteilt ? Verbundantwort::Erteilt : Verbundantwort::Besetzt;
    }
    // No answer in time, or none at all: the statement may still arrive, so
    // the connection is given up (a claim that did arrive is this station's
    // own when the queue sends it again). Its server process is ended before
    // the queue goes out, so the statement cannot come in behind it.
    std::lock_guard lock(m_);
    scansAufgeben();
    letzterFehler_ = Einzeilig(f);
    return offlineVermerken(std::move(v));
}

void PostgresVerbund::scansAufgeben() {
    scans_.reset();
    if (scansProzess_.pid > 0)
        verlassen_.push_back(scansProzess_);
    if (!bereit_)
        scanVerbindungDa_ = false;
}

// A seat the server took without waiting for its disk: kept (written, not
// flushed) until the background's next waiting commit under the same
// connection confirms it, or sent again after a reconnect.
void PostgresVerbund::bestaetigungVermerken(Vorgang v) {
    std::lock_guard lock(m_);
    v.offline = false;
    v.generation = scansGeneration_;
    if (const std::error_code f = schlange_.Anhaengen(v, false)) {
        letzterFehler_ = schlangenfehler(f);
        return;
    }
    if (scansGeneration_ != generation_)
        nachzutragen_ = true;
}

Verbundantwort PostgresVerbund::offlineVermerken(Vorgang v) {
    v.offline = true;
    // On the disk before the verdict is shown; if it cannot be, the scan
    // must not count: the other doors would never hear of it.
    if (const std::error_code f = schlange_.Anhaengen(v, true)) {
        letzterFehler_ = schlangenfehler(f);
        schreibfehler_ = f.message();
        return Verbundantwort::Ungesichert;
    }
    geweckt_ = true;
    weckruf_.notify_all();
    return Verbundantwort::Offline;
}

void PostgresVerbund::ScanMelden(std::string_view nummer, std::string_view urteil, std::int16_t modus) {
    Vorgang v = vorgangAnlegen(Vorgangsart::Scan, -1, nummer);
    v.urteil = gekuerzt(urteil);
    v.modus = modus;
    v.offline = Offline();
    std::lock_guard lock(m_);
    // Written, not flushed: a killed station keeps it, and the log is no
    // reason to wait for the disk.
    if (const std::error_code f = schlange_.Anhaengen(v, false))
        letzterFehler_ = schlangenfehler(f);
    geweckt_ = true;
    weckruf_.notify_all();
}

std::optional<std::int32_t> PostgresVerbund::BesucherGesamt() const {
    const std::int32_t n = besucher_.load();
    if (n < 0)
        return std::nullopt;
    return n;
}

bool PostgresVerbund::Offline() const {
    std::lock_guard lock(m_);
    return !scanVerbindungDa_ || kontrolleId_.load() == 0 || abgewiesen_ || nachzutragen_ ||
           schlange_.OffeneSitzvorgaenge() > 0;
}

bool PostgresVerbund::Abgleichen(std::chrono::milliseconds hoechstens) {
    std::unique_lock lock(m_);
    // Only while the background has the server, or tries to reach it right
    // now: a server that is away, or a station refused, gets no wait.
    geweckt_ = true;
    sofortVerbinden_ = true;
    const std::uint64_t vorher = fehlversuche_;
    weckruf_.notify_all();
    leer_.wait_for(lock, hoechstens, [&] {
        return schlange_.Leer() || abgewiesen_ || (!verbunden_ && fehlversuche_ > vorher);
    });
    return schlange_.Leer();
}

Verbund::Schreibfehler PostgresVerbund::LetzterSchreibfehler() const {
    std::lock_guard lock(m_);
    return {schlangenpfad_, schreibfehler_};
}

std::string PostgresVerbund::MeldungAbholen() {
    std::lock_guard lock(m_);
    return std::exchange(meldungen_, {});
}

std::string PostgresVerbund::LetzterFehler() const {
    std::lock_guard lock(m_);
    return letzterFehler_;
}

void PostgresVerbund::fehlerMerken(const Fehler& f) {
    std::lock_guard lock(m_);
    letzterFehler_ = Einzeilig(f);
}

bool PostgresVerbund::anmelden(PGconn* c, Fehler& f) {
    if (kontrolleId_.load() != 0)
        return true;
    const Frist frist = hintergrundfrist();
    if (!Ausfuehren(c,
                    "INSERT INTO gatewardensoft.kontrolle (kennung, veranstaltung, auffuehrung) "
                    "VALUES ($1::text, $2::text, $3::text) ON CONFLICT (kennung) DO NOTHING",
                    {kontrolle_.kennung, kontrolle_.veranstaltung, kontrolle_.auffuehrung}, frist, f))
        return false;
    const Ergebnis r = Ausfuehren(c, "SELECT id FROM gatewardensoft.kontrolle WHERE kennung = $1::text",
                                  {kontrolle_.kennung}, frist, f);
    const auto id = ErsteZahl(r.get());
    if (!id)
        return false;
    kontrolleId_ = *id;
    return true;
}

Verbindung PostgresVerbund::hintergrundVerbinden(Fehler& f) {
    const Frist frist = hintergrundfrist();
    Verbindung c = Verbinden(einstellungen_.verbindung, frist, f, &namen_);
    if (!c)
        return nullptr;
    // The tables again on every connection: cheap, and a database that was
    // set up anew in between is repaired.
    if (const auto schema = SchemaEinrichten(c.get(), frist)) {
        f = *schema;
        return nullptr;
    }
    if (!anmelden(c.get(), f) || !stationAnmelden(c.get(), f))
        return nullptr;
    ++generation_;
    std::lock_guard lock(m_);
    // Seats the server took under an earlier connection may be lost: they go
    // out again before the scans use the server.
    if (schlange_.OffeneBestaetigungen() > 0)
        nachzutragen_ = true;
    return c;
}

bool PostgresVerbund::stationAnmelden(PGconn* c, Fehler& f) {
    const Ergebnis r = Ausfuehren(c, Anmeldung,
                                  {zahl(kontrolleId_.load()), kennung_, einstellungen_.station,
                                   zahl(static_cast<std::int64_t>(schlange_.Sitzung()))},
                                  hintergrundfrist(), f);
    const auto angemeldet = ErsteZahl(r.get());
    if (!angemeldet)
        return false;
    if (*angemeldet == 0) {
        abweisen();
        f.grund = "Eine andere Station nimmt mit derselben Kennung teil.";
        f.meldung.clear();
        return false;
    }
    return true;
}

// Another run holds this station's identity: from now on the station checks
// alone, and what it decides stays in its queue, not sent under an identity
// that is not its own.
void PostgresVerbund::abweisen() {
    std::lock_guard lock(m_);
    if (abgewiesen_.exchange(true))
        return;
    ersterVersuchBeendet();
    scanVerbindungDa_ = false;
    bereit_.reset();
    anhaengen(meldungen_, Abweisungstext(einstellungen_.station, kennung_));
}

void PostgresVerbund::ersterVersuchBeendet() {
    ersterVersuchVorbei_ = true;
    ersterVersuch_.notify_all();
}

Verbindung PostgresVerbund::scanVerbindung(Fehler& f, Serverprozess& prozess) {
    Verbindung s = Verbinden(einstellungen_.verbindung, hintergrundfrist(), f, &namen_);
    if (!s)
        return nullptr;
    // Its server process by number and start: after a restart or a failover
    // the number alone may name another process.
    const Ergebnis r = Ausfuehren(s.get(),
                                  "SELECT pid, backend_start::text FROM pg_stat_activity WHERE pid = pg_backend_pid()",
                                  {}, hintergrundfrist(), f);
    if (!r || PQntuples(r.get()) != 1 || PQnfields(r.get()) != 2)
        return nullptr;
    prozess.pid = static_cast<int>(ErsteZahl(r.get()).value_or(0));
    prozess.beginn = PQgetvalue(r.get(), 0, 1);
    return s;
}

void PostgresVerbund::hintergrund() {
    Verbindung c;
    const auto jetzt = [] { return Zeitgeber::now(); };
    // The stations of a hall start together: their counts are spread over the second.
    auto naechsteZaehlung = jetzt();
    {
        std::lock_guard lock(m_);
        naechsteZaehlung += milliseconds(zufall_() % 1000);
    }
    bool lebenszeichen = true; // with every other count
    auto naechsteVerbindung = jetzt();     // of the background's own connection
    auto naechsteScanverbindung = jetzt(); // of the scans' connection
    for (;;) {
        bool scansOhneVerbindung = false;
        {
            std::unique_lock lock(m_);
            auto bis = naechsteVerbindung;
            if (c)
                bis =
                    scanVerbindungDa_ ? naechsteZaehlung : std::min(naechsteZaehlung, naechsteScanverbindung);
            const auto weiter = [&] { return ende_ || geweckt_ || (!c && sofortVerbinden_); };
            if (abgewiesen_) // nothing more to do until the end
                weckruf_.wait(lock, [&] { return ende_; });
            else
                weckruf_.wait_until(lock, bis, weiter);
            if (ende_)
                break;
            geweckt_ = false;
            scansOhneVerbindung = !scanVerbindungDa_;
        }
        Fehler f;
        if (!c) {
            {
                std::lock_guard lock(m_);
                if (jetzt() < naechsteVerbindung && !sofortVerbinden_)
                    continue;
                sofortVerbinden_ = false;
            }
            c = hintergrundVerbinden(f);
            if (!c) {
                fehlerMerken(f);
                std::lock_guard lock(m_);
                // Said once, when the first attempt fails: the station then decides alone.
                if (!erstesMalVersucht_ && !abgewiesen_ && !ende_)
                    anhaengen(meldungen_, Startmeldung(f));
                erstesMalVersucht_ = true;
                ersterVersuchBeendet();
                ++fehlversuche_;
                leer_.notify_all(); // Abgleichen waits no more
                naechsteVerbindung = jetzt() + seconds(1);
                continue;
            }
            // The scans get a connection of this generation.
            std::lock_guard lock(m_);
            erstesMalVersucht_ = true;
            verbunden_ = true;
            if (!bereit_ || bereitGeneration_ != generation_) {
                bereit_.reset();
                scanVerbindungDa_ = false;
            }
            scansOhneVerbindung = !scanVerbindungDa_;
        }
        const auto verloren = [&] {
            fehlerMerken(f);
            c.reset();
            naechsteVerbindung = jetzt() + seconds(1);
            std::lock_guard lock(m_);
            verbunden_ = false;
            leer_.notify_all(); // Abgleichen waits no more
        };
        if (!verlasseneBeenden(c.get(), f) || !nachtragen(c.get(), f)) {
            verloren();
            continue;
        }
        if (scansOhneVerbindung && jetzt() >= naechsteScanverbindung) {
            Serverprozess prozess;
            if (Verbindung s = scanVerbindung(f, prozess)) {
                std::lock_guard lock(m_);
                bereit_ = std::move(s);
                bereitGeneration_ = generation_;
                bereitProzess_ = prozess;
                scanVerbindungDa_ = true;
                letzterFehler_.clear();
                ersterVersuchBeendet();
            } else {
                fehlerMerken(f);
                std::lock_guard lock(m_);
                ersterVersuchBeendet();
                naechsteScanverbindung = jetzt() + seconds(1);
            }
        }
        if (jetzt() >= naechsteZaehlung) {
            naechsteZaehlung = jetzt() + seconds(1);
            if (!zaehlen(c.get(), lebenszeichen, f))
                verloren();
            lebenszeichen = !lebenszeichen;
        }
    }
    // The identity is free at once for another station.
    if (c && !abgewiesen_) {
        Fehler egal;
        Ausfuehren(c.get(), Abmeldung,
                   {zahl(kontrolleId_.load()), kennung_, zahl(static_cast<std::int64_t>(schlange_.Sitzung()))},
                   FristIn(Endefrist, abbruch_), egal);
    }
    std::lock_guard lock(m_);
    hintergrundFertig_ = true;
    beendet_.notify_all();
}

bool PostgresVerbund::verlasseneBeenden(PGconn* c, Fehler& f) {
    std::vector<Serverprozess> prozesse;
    {
        std::lock_guard lock(m_);
        prozesse = verlassen_;
    }
    if (prozesse.empty())
        return true;
    std::string nummern, beginne;
    for (const Serverprozess& p : prozesse) {
        nummern += nummern.empty() ? '{' : ',';
        nummern += std::to_string(p.pid);
        beginne += beginne.empty() ? "{\"" : ",\"";
        for (const char z : p.beginn) {
            if (z == '"' || z == '\\')
                beginne += '\\';
            beginne += z;
        }
        beginne += '"';
    }
    nummern += '}';
    beginne += '}';
    // Only the processes given up, named by number and start (a number alone
    // may belong to another process after a restart or on another server),
    // and only this role's.
    const std::string auswahl =
        " FROM pg_stat_activity WHERE (pid, backend_start::text) IN (SELECT * FROM unnest($1::integer[], "
        "$2::text[])) AND usename = current_user";
    if (!Ausfuehren(c, "SELECT count(pg_terminate_backend(pid))" + auswahl, {nummern, beginne}, hintergrundfrist(),
                    f) &&
        f.sqlstate.empty())
        return false;
    // A process that ends mid-commit finishes the commit: the queue waits for that.
    const auto bis = Zeitgeber::now() + Hintergrundfrist;
    for (;;) {
        const Ergebnis r = Ausfuehren(c, "SELECT count(*)" + auswahl, {nummern, beginne}, hintergrundfrist(), f);
        const auto offen = ErsteZahl(r.get());
        if (!offen)
            return false;
        if (*offen == 0 || Zeitgeber::now() > bis)
            break;
        std::this_thread::sleep_for(milliseconds(10));
    }
    std::lock_guard lock(m_);
    std::erase_if(verlassen_, [&](const Serverprozess& p) {
        return std::find(prozesse.begin(), prozesse.end(), p) != prozesse.end();
    });
    return true;
}

bool PostgresVerbund::nachtragen(PGconn* c, Fehler& f) {
    for (;;) {
        std::vector<Vorgang> stapel;
        {
            std::lock_guard lock(m_);
            if (const std::error_code e = schlange_.Vorne(Stapelgroesse, stapel)) {
                letzterFehler_ = schlangenfehler(e);
                return true;
            }
            if (stapel.empty()) {
                nachzutragen_ = false;
                leer_.notify_all();
                return true;
            }
        }
        const std::uint64_t generation = generation_; // this connection's
        // Each statement has its own deadline: a slow line makes a batch
        // slower, not impossible. The commit writes (a transaction number is
        // taken even when every record is one to confirm only) and waits for
        // the server's disk (and a synchronous standby) whatever the server's
        // own setting: it confirms the seats the scans were granted before,
        // under the same connection (Sicherung::Nachtragen). One round trip.
        if (!Befehle(c, "BEGIN; SET LOCAL synchronous_commit = on; SELECT pg_current_xact_id()",
                     hintergrundfrist(), f))
            return false;
        for (std::size_t i = 0; i < stapel.size(); ++i) {
            if (ohneAnweisung(stapel, i, generation))
                continue;
            if (!senden(c, stapel[i], f)) {
                Fehler egal;
                Befehle(c, "ROLLBACK", hintergrundfrist(), egal);
                return false;
            }
        }
        if (!Befehle(c, "COMMIT", hintergrundfrist(), f))
            return false;
        const bool sitze = std::any_of(stapel.begin(), stapel.end(), [](const Vorgang& v) {
            return v.art != Vorgangsart::Scan && v.offline;
        });
        std::lock_guard lock(m_);
        if (const std::error_code e = schlange_.Erledigt(stapel.size(), sitze)) {
            // Sent but not marked: it is sent again later, and the server takes it once.
            letzterFehler_ = schlangenfehler(e);
            return true;
        }
    }
}

bool PostgresVerbund::senden(PGconn* c, const Vorgang& v, Fehler& f) {
    const std::string id = zahl(kontrolleId_.load());
    switch (v.art) {
    case Vorgangsart::Scan:
        return static_cast<bool>(Ausfuehren(c, Scanzeile,
                                            {id, zahl(v.kennung), kennung_, v.station, zahl(v.zeit), v.nummer,
                                             v.urteil, zahl(v.modus), std::string(v.offline ? "true" : "false")},
                                            hintergrundfrist(), f));
    case Vorgangsart::Freigabe:
        return static_cast<bool>(
            Ausfuehren(c, Nachtragsfreigabe, {id, zahl(v.platz), kennung_}, hintergrundfrist(), f));
    case Vorgangsart::AlleFreigeben:
        return static_cast<bool>(Ausfuehren(c, NachtragAllesFrei, {id, kennung_}, hintergrundfrist(), f));
    case Vorgangsart::Anspruch:
        // The holder of a seat is always seen by the next statement at the latest.
        for (int versuch = 0; versuch < 5; ++versuch) {
            const Ergebnis r =
                Ausfuehren(c, Nachtrag,
                           {id, zahl(v.platz), kennung_, v.station, zahl(v.zeit), v.nummer, zahl(v.kennung)},
                           hintergrundfrist(), f);
            if (!r)
                return false;
            if (ErsteZahl(r.get()).value_or(0) > 0)
                return true;
        }
        f.grund = "Ein Platz konnte nicht nachgetragen werden.";
        f.meldung.clear();
        return false;
    }
    return false;
}

bool PostgresVerbund::zaehlen(PGconn* c, bool lebenszeichen, Fehler& f) {
    const std::string id = zahl(kontrolleId_.load());
    const Ergebnis r =
        lebenszeichen
            ? Ausfuehren(c, ZaehlungMitLebenszeichen,
                         {id, kennung_, zahl(static_cast<std::int64_t>(schlange_.Sitzung()))}, hintergrundfrist(), f)
            : Ausfuehren(c, Zaehlung, {id}, hintergrundfrist(), f);
    const auto n = ErsteZahl(r.get());
    if (!n)
        return false;
    // A count no check can have is not shown.
    if (*n >= 0 && *n <= std::numeric_limits<std::int32_t>::max())
        besucher_ = static_cast<std::int32_t>(*n);
    // No sign of life went in: another run has taken the identity.
    if (lebenszeichen && PQnfields(r.get()) > 1 && std::string_view(PQgetvalue(r.get(), 0, 1)) == "0") {
        abweisen();
        return false;
    }
    return true;
}

std::string Abweisungstext(const std::string& station, const std::string& kennung) {
    return "Diese Station wird von der gemeinsamen Kontrolle abgewiesen: Eine andere Station nimmt mit derselben "
           "Kennung teil (Station \"" +
           station + "\", Kennung " + kennung +
           ").\r\n\r\nDie Karten werden an dieser Station allein geprüft; was sie einlässt, wird dem Server erst "
           "nachgetragen, wenn sie wieder teilnehmen kann.\r\n\r\nWurde dieser Rechner von einer anderen Station "
           "kopiert, vergeben Sie ihm im Dialog \"Gemeinsame Kontrolle\" (Strg + Rechtsklick auf die "
           "Versionsnummer im Hauptfenster) eine neue Kennung und beginnen Sie die Kontrolle neu.";
}

std::string Startmeldung(const Fehler& f) {
    return "Keine Verbindung zur gemeinsamen Kontrolle.\r\n\r\n" + Meldungstext(f) +
           "\r\n\r\nDie Karten werden an dieser Station allein geprüft. Was hier eingelassen wird, wird dem "
           "Server nachgetragen, sobald er erreichbar ist.";
}

std::optional<std::string> VerbindungTesten(const std::string& verbindung, std::chrono::milliseconds frist) {
    Fehler f;
    const Frist bis = FristIn(std::max(frist, PostgresVerbund::Hintergrundfrist));
    Verbindung c = Verbinden(verbindung, bis, f);
    if (c) {
        const auto schema = SchemaEinrichten(c.get(), bis);
        if (!schema)
            return std::nullopt;
        f = *schema;
    }
    return Meldungstext(f);
}

} // namespace gw::verbund
