// gatewardensoft-tool report, run as a real process on an event file and a
// protocol written here: the same bytes as the report window saves, dates in
// the environment's locale, and the failures.
#include "FakeBediener.h"
#include "Kindprozess.h"
#include "core/Datum.h"
#include "core/VeranstaltungLaden.h"
#include "protocol/Protokoll.h"
#include "report/Bericht.h"
#include "report/Berichtdatei.h"
#include "tests/protocol/Protokollhilfen.h"
#include "tools/Demoveranstaltung.h"
#include "tools/Veranstaltungsdatei.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace gw {
namespace {

using test::Ausfuehren;
using test::Lauf;

// Used as argv[0], so it must be a path: Ausfuehren spawns without a PATH search.
const std::string Werkzeug = GW_WERKZEUG;
constexpr double Maerz1 = 46082; // Sunday, 1 March 2026

// The German formats of the two moments this test's check ran at.
class Deutsch final : public Datumsformat {
public:
    std::string KurzesDatum(double) const override { return {}; }
    std::string KurzeUhrzeit(double) const override { return {}; }
    std::string LangesDatum(double) const override { return "Sonntag, 1. März 2026"; }
    std::string LangeUhrzeit(double tage) const override {
        // The check started at Maerz1 + 0.75, which is 18:00, and ended at Maerz1 + 0.9375, which
        // is 22:30; the 0.8 cut tells them apart, e.g. 0.75 < 0.8 gives 18:00:00.
        return tage < Maerz1 + 0.8 ? "18:00:00" : "22:30:00";
    }
};

// One environment variable set (or removed) while the object lives.
class Umgebung {
public:
    // The child inherits the environment, so this decides the locale the tool runs in; a null wert
    // removes the variable, and the old value is kept for restoring.
    Umgebung(const char* name, const char* wert) : name_(name) {
        if (const char* alt = std::getenv(name))
            alt_ = alt;
        wert ? ::setenv(name, wert, 1) : ::unsetenv(name);
    }
    ~Umgebung() { alt_ ? ::setenv(name_, alt_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Only the pointer is kept, so name must outlive the object; the callers here pass string
    // literals.
    const char* name_;
    std::optional<std::string> alt_;
};

class Berichtbefehl : public ::testing::Test {
protected:
    test::Arbeitsordner ordner;
    // ordner is declared first and so built first, which this initialiser needs.
    std::string gwd = ordner.datei("Gala.gwd");
    Veranstaltung v;
    Kontrolle k;

    // The demo event, and a check of its first performance that ran on
    // 1 March 2026 from 18:00 to 22:30, written as the station writes it.
    void SetUp() override {
        // Written to disk and loaded back so that v and k hold what the tool itself will load from
        // gwd.
        ASSERT_TRUE(VeranstaltungsdateiSchreiben(DemoVeranstaltung(Maerz1), "5.09", gwd));
        v.Dateipfad = gwd;
        test::FakeBediener bediener;
        ASSERT_TRUE(VeranstaltungLaden(v, k, bediener));
        // Path for performance 0, the performance bericht passes on the command line.
        k.ProtokollPfad = ProtokollPfadBilden(gwd, 0);
        k.Start = Maerz1 + 0.75;
        k.Ende = Maerz1 + 0.9375;
        k.AnzahlGueltig = 3;
        k.AnzahlUngueltig = 1;
        k.AnzahlMehrfach = 2;
        k.BlockZugelassen.assign(k.BlockZugelassen.size(), true);
        k.BlockZugelassen[1] = false;
        // .at throws, failing SetUp, if the demo event has 130 or fewer seats.
        for (const std::size_t s : {0u, 5u, 130u})
            k.Platzstatus.at(s) = 1;
        ASSERT_FALSE(ProtokollSchreiben(v, k));
        ProtokollSperren(k);
    }

    Lauf bericht(std::vector<std::string> optionen = {}) const {
        std::vector<std::string> a{Werkzeug, "report", gwd, "0"};
        a.insert(a.end(), optionen.begin(), optionen.end());
        return Ausfuehren(a);
    }
};

TEST_F(Berichtbefehl, SchreibtWasDasSpeichernDesBerichtsSchreibt) {
    // LC_ALL would override LANG, so it is removed for the run.
    Umgebung lang("LANG", "de_DE.UTF-8"), alle("LC_ALL", nullptr);
    const Lauf rtf = bericht();
    ASSERT_EQ(rtf.rc, 0) << rtf.fehler;
    // Compared byte for byte with what the in-process report code makes with the German formats
    // above.
    EXPECT_EQ(rtf.aus, Dateitext(BerichtRtf(v, k, Deutsch())));
    EXPECT_NE(rtf.aus.find("Anzahl der gescannten Karten: 2\\par "), std::string::npos);
    // \\'e4 is the RTF hex escape for the byte of ä.
    EXPECT_NE(rtf.aus.find("Sonntag, 1. M\\'e4rz 2026, 18:00:00 - 22:30:00\\par "), std::string::npos);

    const Lauf text = bericht({"--text"});
    ASSERT_EQ(text.rc, 0) << text.fehler;
    EXPECT_EQ(text.aus, Dateitext(BerichtKlartext(v, k, Deutsch())));
    EXPECT_EQ(text.aus.find_first_of("\\{}"), std::string::npos);
    EXPECT_NE(text.aus.find("Sitzpl\xe4tze: "), std::string::npos); // Windows-1252
    // The last six bytes must be three CRLF pairs.
    EXPECT_EQ(text.aus.substr(text.aus.size() - 6), "\r\n\r\n\r\n");

    const Lauf csv = bericht({"--csv"});
    ASSERT_EQ(csv.rc, 0) << csv.fehler;
    EXPECT_EQ(csv.aus, BerichtTabelle(v, k));
    EXPECT_TRUE(test::Schreibgeschuetzt(k.ProtokollPfad)); // put aside as the station does
}

TEST_F(Berichtbefehl, DatenFolgenDemGebietsschemaDerUmgebung) {
    const struct {
        const char* lang;
        const char* lcAll;
        std::string zeile;
    } faelle[] = {
        {"de_DE.UTF-8", nullptr, "Sonntag, 1. M\\'e4rz 2026, 18:00:00 - 22:30:00"},
        {"de_DE.UTF-8", "en_US.UTF-8", "Sunday, March 1, 2026, 6:00:00 PM - 10:30:00 PM"},
        {nullptr, nullptr, "Sonntag, 1. M\\'e4rz 2026, 18:00:00 - 22:30:00"}, // no locale: German
        {"C", nullptr, "Sonntag, 1. M\\'e4rz 2026, 18:00:00 - 22:30:00"},
    };
    for (const auto& f : faelle) {
        // LC_TIME is removed too, since it would override LANG for dates; the unset and C cases
        // still expect German.
        Umgebung lang("LANG", f.lang), alle("LC_ALL", f.lcAll), zeit("LC_TIME", nullptr);
        const Lauf l = bericht();
        EXPECT_EQ(l.rc, 0) << l.fehler;
        // Framed by \\par on both sides so that the whole line must match, not only a prefix.
        EXPECT_NE(l.aus.find("\\par \\par " + f.zeile + "\\par "), std::string::npos)
            << (f.lang ? f.lang : "-") << ' ' << (f.lcAll ? f.lcAll : "-");
    }
}

TEST_F(Berichtbefehl, FehlerEndenMitDemGrund) {
    const Lauf falsch = bericht({"--html"});
    EXPECT_EQ(falsch.rc, 2);
    // Exit 2 marks a wrong call, and 1 a failure while running, as the cases below show.
    EXPECT_TRUE(falsch.aus.empty());

    const Lauf hilfe = Ausfuehren({Werkzeug, "report", "--help"});
    EXPECT_EQ(hilfe.rc, 0);
    // rfind at position 0 tests that the help starts with the usage line.
    EXPECT_EQ(hilfe.aus.rfind("Aufruf: gatewardensoft-tool report VERANSTALTUNG.gwd AUFFÜHRUNG "
                              "[--text|--csv] [--shared VERBINDUNG]\n",
                              0),
              0u);

    ::chmod(k.ProtokollPfad.c_str(), 0600);
    // Deleting the protocol makes the performance look unchecked.
    ASSERT_EQ(::unlink(k.ProtokollPfad.c_str()), 0);
    const Lauf fehlt = bericht();
    EXPECT_EQ(fehlt.rc, 1);
    EXPECT_TRUE(fehlt.aus.empty());
    EXPECT_EQ(fehlt.fehler,
              "gatewardensoft-tool report: " + k.ProtokollPfad +
                  ": Aufführung 0 ist noch nicht kontrolliert worden (keine Protokoll-Datei)\n");

    // Performance 7 does not exist in the demo event and is treated like a wrong call.
    const Lauf keineAuffuehrung = Ausfuehren({Werkzeug, "report", gwd, "7"});
    EXPECT_EQ(keineAuffuehrung.rc, 2);
    EXPECT_TRUE(keineAuffuehrung.aus.empty());
}

} // namespace
} // namespace gw
