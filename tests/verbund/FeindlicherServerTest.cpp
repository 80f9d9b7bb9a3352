// A server that is broken or hostile costs the station neither its memory
// nor its sense: what is read is bounded, and what comes back is checked.
#include "Scheinserver.h"
#include "Speicher.h"
#include "verbund/PostgresVerbund.h"
#include "verbund/Verbundbericht.h"

#include <gtest/gtest.h>

namespace gw::verbund {
namespace {

using namespace std::chrono_literals;
using test::Scheinserver;

bool enthaelt(const std::string& sql, const char* teil) {
    return sql.find(teil) != std::string::npos;
}

// Rows of 64 MB for the report: libpq would hold every byte of them.
TEST(FeindlicherServer, RiesigeAntwortenWerdenNichtGehalten) {
    Scheinserver server([](const std::string& sql) {
        if (enthaelt(sql, "SELECT id FROM gatewardensoft.kontrolle"))
            return Scheinserver::Antwort{1, {{"1"}}};
        if (enthaelt(sql, "SELECT"))
            return Scheinserver::Antwort{10, {}, 8, 64 * 1024 * 1024};
        return Scheinserver::Antwort{};
    });
    const bool messbar = test::SpitzeZuruecksetzen();
    const long vorher = test::Speicher("VmRSS");
    const auto bericht = VerbundberichtAbfragen(server.verbindung(), std::string(64, 'a'), 10s);
    ASSERT_TRUE(bericht);
    EXPECT_TRUE(bericht->fehler.starts_with("Der Server hat mehr geschickt, als eine Antwort sein kann"))
        << bericht->fehler;
    EXPECT_TRUE(bericht->stationen.empty());
    if (messbar) {
        EXPECT_LT(test::Speicher("VmHWM") - vorher, 32 * 1024) << "kB"; // 16 MiB an answer at most
    }
}

// The tables' version as the server gives it is taken only when it is one.
TEST(FeindlicherServer, EineUnbekannteVersionWirdNichtBenutzt) {
    const struct {
        const char* version;
        const char* gesagt;
    } faelle[] = {{"-1", "(-1)"}, {"-2147483648", "(-2147483648)"}, {"zwei", "(keine Zahl)"}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.version);
        Scheinserver server([&](const std::string& sql) {
            if (enthaelt(sql, "SELECT version FROM gatewardensoft.schemaversion"))
                return Scheinserver::Antwort{1, {{f.version}}};
            return Scheinserver::Antwort{};
        });
        const auto test = VerbindungTesten(server.verbindung(), 300ms);
        ASSERT_TRUE(test);
        EXPECT_EQ(*test, std::string("Die Datenbank nennt eine unbekannte Version der Tabellen der gemeinsamen "
                                     "Kontrolle ") +
                             f.gesagt + ". Sie wird nicht verändert.");
    }
}

} // namespace
} // namespace gw::verbund
