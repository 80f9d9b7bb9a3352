#pragma once
// The shared check on a PostgreSQL server: the station's real Verbund.
//
// Two connections. The scans' own connection claims and releases seats with
// one atomic statement each and waits no longer than the configured bound;
// a scan never waits for anything else. A background thread with a
// connection of its own does the rest: it connects and reconnects, sets up
// the tables, sends the queue in order (the scan log, and the seats decided
// while offline, recording conflicts), hands a fresh connection to the scans
// when theirs has failed, and asks for the count across stations every
// second.
//
// While the queue holds a claim or release, the scans decide alone too, so
// that the server sees the seats of this station in the order they happened.
//
// The Verbund calls are made from one thread (the station's).

#include "Kennung.h"
#include "Namensdienst.h"
#include "Verbindung.h"
#include "Warteschlange.h"
#include "core/Verbund.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace gw::verbund {

// The longest name of a station, in characters: a label at the door and in
// the report, and part of every record the queue keeps.
inline constexpr std::size_t LaengsterStationsname = 64;
// The longest scan text kept in the log, in bytes.
inline constexpr std::size_t LaengsteNummer = 1000;
// The name cut to LaengsterStationsname characters (UTF-8).
std::string StationsnameBegrenzt(std::string_view name);

// How a seat decided by the server is kept safe from a crash of the server
// (or its failover to a standby) that loses the last moments of its log.
enum class Sicherung {
    // The claim does not wait for the server's disk; the station keeps it
    // until a later waiting commit of its background confirms it, and sends
    // it again after every reconnect until then.
    Nachtragen,
    // The claim waits for the server's disk (and a synchronous standby).
    Dauerhaft,
    // Neither: for comparison in the bench only.
    Ohne,
};

struct Verbundeinstellungen {
    std::string verbindung;               // libpq connection string, without a password
    std::string station;                  // this station's name: its label at the door and in the report
    std::chrono::milliseconds frist{300}; // longest wait of a scan for the server
    // The station's identity, which decides whose a seat is: unique among the
    // stations of a check, the same after a restart or a new name. Empty:
    // "name:" + station (the companion tool's stations are named so).
    std::string kennung{};
    Sicherung sicherung = Sicherung::Nachtragen;
};

class PostgresVerbund final : public Verbund {
public:
    // Opens the queue at `warteschlange` and connects. A connection that fails
    // is no failure: the station decides alone, the background keeps trying,
    // and `meldung` holds the text for the operator. Null only when the queue
    // cannot be opened; `meldung` says why.
    // The queue's file calls go through `datei` (tests put faults in there).
    static std::unique_ptr<PostgresVerbund> Starten(const Verbundeinstellungen& einstellungen,
                                                    const Kontrollangaben& kontrolle,
                                                    const std::string& warteschlange, std::string& meldung,
                                                    Dateischicht& datei = SystemDateischicht());
    // Stops the background; what has not been sent stays in the queue.
    ~PostgresVerbund() override;
    PostgresVerbund(const PostgresVerbund&) = delete;
    PostgresVerbund& operator=(const PostgresVerbund&) = delete;

    Verbundantwort PlatzBeanspruchen(std::int32_t platz, std::string_view nummer) override;
    Verbundantwort PlatzFreigeben(std::int32_t platz, std::string_view nummer) override;
    Verbundantwort AlleFreigeben() override;
    void ScanMelden(std::string_view nummer, std::string_view urteil, std::int16_t modus) override;
    std::optional<std::int32_t> BesucherGesamt() const override;
    bool Offline() const override;
    Schreibfehler LetzterSchreibfehler() const override;
    std::string MeldungAbholen() override;

    // Waits until the queue is empty, at most `hoechstens`, and only while
    // the background is connected to the server or reaches it (an attempt
    // is made at once); true when it is empty.
    bool Abgleichen(std::chrono::milliseconds hoechstens);
    // The last failure met on the way to the server; empty when there was none.
    std::string LetzterFehler() const;

    // How long the background waits for the server in one go.
    static constexpr std::chrono::milliseconds Hintergrundfrist{3000};
    // How long the end of a Verbund waits for its background to give up the
    // station's identity on the server, before every wait is cut short.
    static constexpr std::chrono::milliseconds Endefrist{300};

private:
    PostgresVerbund(const Verbundeinstellungen& einstellungen, const Kontrollangaben& kontrolle,
                    const std::string& warteschlange, Dateischicht& datei);

    Verbundantwort sitzvorgang(Vorgangsart art, std::int32_t platz, std::string_view nummer);
    Verbundantwort offlineVermerken(Vorgang vorgang); // with m_ held
    void bestaetigungVermerken(Vorgang vorgang);
    void scansAufgeben(); // with m_ held
    Vorgang vorgangAnlegen(Vorgangsart art, std::int32_t platz, std::string_view nummer);
    void fehlerMerken(const Fehler& fehler);

    void hintergrund();
    Frist hintergrundfrist() const; // Hintergrundfrist, cut short by the end
    Verbindung hintergrundVerbinden(Fehler& fehler);
    bool anmelden(PGconn* c, Fehler& fehler);
    bool stationAnmelden(PGconn* c, Fehler& fehler);
    void abweisen();
    void ersterVersuchBeendet(); // with m_ held
    // A server process: its number and when it began.
    struct Serverprozess {
        int pid = 0;
        std::string beginn;
        bool operator==(const Serverprozess&) const = default;
    };
    Verbindung scanVerbindung(Fehler& fehler, Serverprozess& prozess);
    bool verlasseneBeenden(PGconn* c, Fehler& fehler);
    bool nachtragen(PGconn* c, Fehler& fehler);
    bool senden(PGconn* c, const Vorgang& v, Fehler& fehler);
    bool zaehlen(PGconn* c, bool lebenszeichen, Fehler& fehler);

    const Verbundeinstellungen einstellungen_;
    const int abbruch_; // readable once the Verbund ends: every wait of the background stops
    const std::string kennung_; // the station's identity
    const Kontrollangaben kontrolle_;
    std::atomic<bool> abgewiesen_{false}; // another running station holds the identity
    std::atomic<std::int64_t> kontrolleId_{0};
    std::atomic<std::int32_t> besucher_{-1};

    Verbindung scans_; // the scans' connection: touched by the station's thread only
    std::uint64_t scansGeneration_ = 0; // the background connection it was made under
    Serverprozess scansProzess_;
    // Counts the background's connections: what the scans did under an
    // earlier one may be lost in a crash of the server and is sent again.
    std::atomic<std::uint64_t> generation_{0};

    mutable std::mutex m_;
    Warteschlange schlange_;
    Verbindung bereit_;             // a fresh connection for the scans, handed over by the background
    std::uint64_t bereitGeneration_ = 0;
    Serverprozess bereitProzess_;
    // Seats decided online under an earlier connection are sent again before
    // the scans go back to the server.
    bool nachzutragen_ = false;
    bool scanVerbindungDa_ = false; // scans_ or bereit_ is there
    bool ende_ = false;
    bool geweckt_ = false;
    std::string letzterFehler_;
    std::string meldungen_; // for MeldungAbholen
    const std::string schlangenpfad_;
    std::string schreibfehler_; // why the last seat could not be queued
    std::vector<Serverprozess> verlassen_; // of scans' connections given up mid-statement
    std::mt19937_64 zufall_;
    bool erstesMalVersucht_ = false; // the background's first connection was tried
    bool verbunden_ = false;         // the background has the server
    bool sofortVerbinden_ = false;   // Abgleichen asks for an attempt now
    std::uint64_t fehlversuche_ = 0; // of the background's connection
    // The scans have their first connection, or the first attempt failed.
    bool ersterVersuchVorbei_ = false;
    bool ersterScanGewartet_ = false; // a scan waited for it in vain: the next ones do not
    std::condition_variable ersterVersuch_;
    bool hintergrundFertig_ = false;
    std::condition_variable beendet_;
    Namensdienst namen_;
    std::condition_variable weckruf_;
    std::condition_variable leer_;
    std::thread hintergrund_;
};

// What the operator is to hear of a queue that was damaged or not this
// check's (Warteschlange::Befund); empty when there is nothing.
std::string Befundtext(const Warteschlange::Befund& befund, const std::string& pfad);

// The operator's text when another running station of the check presents
// the same identity.
std::string Abweisungstext(const std::string& station, const std::string& kennung);

// The operator's text when the shared check cannot be reached.
std::string Startmeldung(const Fehler& fehler);

// For the setup dialog: connects and sets up the tables. Empty when that
// worked, else what the operator is told.
std::optional<std::string> VerbindungTesten(const std::string& verbindung, std::chrono::milliseconds frist);

} // namespace gw::verbund
