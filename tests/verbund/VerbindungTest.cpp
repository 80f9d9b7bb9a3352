// Connection strings and texts before they reach a server: a password is
// found wherever it hides, every text becomes one PostgreSQL accepts, and a
// string that cannot be read is named as such.
#include "verbund/Verbindung.h"

#include <gtest/gtest.h>

namespace gw::verbund {
namespace {

TEST(Verbindungstext, PasswortWirdGefunden) {
    const std::pair<const char*, bool> faelle[] = {
        {"host=kasse dbname=gw user=tuer", false},
        {"host=kasse password=geheim", true},
        {"host=kasse password = 'mit leerzeichen'", true},
        // Any password keyword: with two, libpq keeps only the last.
        {"host=kasse password=''", true},
        {"host=kasse password=geheim password=''", true},
        {"postgresql://tuer:geheim@kasse/gw", true},
        {"postgresql://tuer@kasse/gw", false},
        {"postgresql://kasse/gw?password=geheim", true},
        {"host='kasse", false}, // unreadable: refused when connecting
    };
    for (const auto& [text, passwort] : faelle)
        EXPECT_EQ(EnthaeltPasswort(text), passwort) << text;
}

TEST(Verbindungstext, AllesWirdGueltigesUtf8OhneNull) {
    const std::string E = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> faelle[] = {
        {"12345678901234", "12345678901234"},
        {"Grüße, €; '); DROP TABLE x; --", "Grüße, €; '); DROP TABLE x; --"},
        {"\xF0\x9F\x8E\xAB", "\xF0\x9F\x8E\xAB"},
        {std::string("a\0b", 3), "a" + E + "b"},
        {"\xFF"
         "a",
         E + "a"},
        {"\xC0\x80", E + E},                 // overlong NUL
        {"\xED\xA0\x80", E + E + E},         // surrogate
        {"ab\xE2\x82", "ab" + E + E},        // cut short
        {"\xF4\x90\x80\x80", E + E + E + E}, // beyond U+10FFFF
    };
    for (const auto& [ein, aus] : faelle)
        EXPECT_EQ(AlsServertext(ein), aus);
}

TEST(Verbindungstext, UnlesbareAngabeWirdBenannt) {
    Fehler f;
    EXPECT_FALSE(Verbinden("host='kasse", FristIn(std::chrono::seconds(1)), f));
    EXPECT_EQ(f.grund, "Die Verbindungsangabe ist fehlerhaft.");
    EXPECT_FALSE(f.meldung.empty());
    EXPECT_FALSE(Verbinden("hots=kasse", FristIn(std::chrono::seconds(1)), f));
    EXPECT_EQ(f.grund, "Die Verbindungsangabe ist fehlerhaft.");
}

} // namespace
} // namespace gw::verbund
