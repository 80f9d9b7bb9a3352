#pragma once
// One throwaway PostgreSQL cluster for the whole test program (setting one up
// takes about a second), and a fresh database for each test.

#include "Testdatenbank.h"

#include <gtest/gtest.h>
#include <memory>

namespace gw::test {

Testdatenbank& Server();

class MitServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Server().bereit()) << Server().fehler;
        static int nummer = 0;
        datenbank = "test" + std::to_string(++nummer);
        verbindung = Server().neueDatenbank(datenbank);
    }
    std::string sql(const std::string& anweisung) const { return Server().wert(anweisung, datenbank); }
    Testdatenbank::Zeilen zeilen(const std::string& anweisung) const {
        return Server().ausfuehren(anweisung, datenbank);
    }

    std::string datenbank;
    std::string verbindung;
};

} // namespace gw::test
