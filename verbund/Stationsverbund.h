#pragma once
// The station's shared check: made from the settings when a check starts at
// this door, ended with it, and asked for a report's part. What the operator has to know on the way (no
// server, a password in the settings, a queue that cannot be opened) is
// said through the Bediener; the check goes on at this station alone.

#include "PostgresVerbund.h"
#include "core/Bediener.h"

#include <memory>
#include <optional>
#include <string>

namespace gw::verbund {

class Stationsverbund final : public Verbunddienst {
public:
    explicit Stationsverbund(Bediener& bediener) : bediener_(bediener) {}
    ~Stationsverbund() override;

    Verbund* Starten(const Einstellungen& einstellungen, const Veranstaltung& veranstaltung,
                     const Kontrolle& kontrolle) override;
    void Beenden() override;
    std::optional<Verbundbericht> Bericht(const Einstellungen& einstellungen,
                                          const Veranstaltung& veranstaltung,
                                          const Kontrolle& kontrolle) override;

    // How long the end of a check waits for the server to hear the rest.
    static constexpr std::chrono::milliseconds Abgleichfrist{2000};

private:
    Bediener& bediener_;
    std::unique_ptr<PostgresVerbund> verbund_;
};

// The shared check of a running check, as PostgresVerbund::Starten: named by
// its event and performance, with its queue beside the protocol file.
std::unique_ptr<PostgresVerbund> KontrolleVerbinden(const Verbundeinstellungen& einstellungen,
                                                    const Veranstaltung& veranstaltung,
                                                    const Kontrolle& kontrolle, std::string& meldung);

// The station's name in a shared check: the one set, else the host name;
// at most LaengsterStationsname characters.
std::string Stationsname(const Einstellungen& einstellungen);

// The operator's text when a connection string carries a password.
extern const char* const PasswortGehoertNichtHinein;

// Why a connection string cannot be kept in the settings: one that libpq
// cannot read, or one with a password. Empty when it can (an empty string,
// which turns the shared check off, can).
std::optional<std::string> VerbindungsangabePruefen(const std::string& verbindung);

} // namespace gw::verbund
