#include "core/Ticketnummer.h"
#include "tools/Ticketerzeugung.h"

#include <gtest/gtest.h>

namespace gw {
namespace {

TEST(Pruefziffer, BekannteWerte) {
    EXPECT_EQ(Pruefziffer("0000000000001"), 7);
    EXPECT_EQ(Pruefziffer("9876543210987"), 9);
    EXPECT_EQ(Pruefziffer("3000000000000"), 1);
    EXPECT_EQ(Pruefziffer("0000000000000"), 0);
    EXPECT_EQ(Pruefziffer(""), 0);
}

TEST(Entschluesseln, DreistelligerCodeIstWertMinusDreissig) {
    EXPECT_EQ(Entschluesseln("", 12345), 0);
    EXPECT_EQ(Entschluesseln("045", 777), 15);
    EXPECT_EQ(Entschluesseln("125", 777), 95);
    EXPECT_EQ(Entschluesseln("012", 777), -18);
}

// Values worked out by hand from the decoding rules, so that every pass over
// the groups is pinned down (the ticket generator only inverts six-digit codes).
TEST(Entschluesseln, MehrereGruppenNachDenRegeln) {
    const struct {
        const char* code;
        std::int32_t key;
        std::optional<std::int32_t> wert;
    } faelle[] = {
        {"00", 5, -30},                    // two digits round to one group
        {"999", 1, 969},                   // a group above 99 after - 30 gives three digits
        {"12345", 777, 115183},            // five digits: groups 123 and 45 -> 115, 183
        {"123456789", 31415, 600744333},   // three groups: all four passes act -> 600, 744, 333
        {"1234567890", 4711, 688948413},   // ten digits round to three groups; the 0 is not read
        {"987654321", -4711, 238},         // 0, 238, -739: the minus sign of the last group ends the number
        {"123456789012", 12345, std::nullopt}, // 486, 887, 95, 104: beyond 32 bits
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Entschluesseln(f.code, f.key), f.wert) << f.code << " " << f.key;
}

TEST(Entschluesseln, NurDieResteDesSchluesselsZaehlen) {
    // 233 * 239 * k keeps both remainders of a six-digit code's factors.
    const std::int32_t key = 4711;
    const std::int32_t gleich = key + 233 * 239;
    for (const char* code : {"123456", "000999", "987654", "500500"})
        EXPECT_EQ(Entschluesseln(code, key), Entschluesseln(code, gleich)) << code;
}

TEST(Ticketerzeugung, ErzeugteNummernEntschluesselnZumPlatz) {
    for (std::int32_t key : {36519, 41872, 1, 32767, 233}) {
        for (std::int32_t platz : {0, 1, 99, 100, 4711, 9999}) {
            const auto code = PlatzcodeErzeugen(platz, key);
            ASSERT_TRUE(code) << key << " " << platz;
            EXPECT_EQ(Entschluesseln(*code, key), platz);
        }
    }
    const auto nummer = TicketnummerErzeugen(2, 123, 1000, 2000);
    ASSERT_TRUE(nummer);
    ASSERT_EQ(nummer->size(), 14u);
    EXPECT_EQ(Pruefziffer(nummer->substr(0, 13)), (*nummer)[13] - '0');
}

TEST(Ticketerzeugung, SchluesselTeileFuegenSichZumSchluessel) {
    for (std::int16_t key : {0, 5, 234, 12345, 32767}) {
        for (int teil : {0, 1}) {
            const auto felder = SchluesselVerschluesseln(key, teil);
            ASSERT_TRUE(felder);
            const std::int32_t fest = teil == 0 ? Musterschluessel1 : Musterschluessel2;
            std::string verbunden;
            for (const auto& f : *felder) {
                const auto wert = Entschluesseln(f, fest);
                ASSERT_TRUE(wert);
                ASSERT_GE(*wert, 0);
                if (*wert < 10)
                    verbunden += '0';
                verbunden += std::to_string(*wert);
            }
            EXPECT_EQ(std::stoi(verbunden), key);
        }
    }
}

} // namespace
} // namespace gw
