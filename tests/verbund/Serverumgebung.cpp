/*
 * Registers a gtest global environment that builds one Testdatenbank before all tests and destroys
 * it afterwards; Server() returns that instance.
 */
#include "Serverumgebung.h"

namespace gw::test {

namespace {

class Serverumgebung : public ::testing::Environment {
public:
    void SetUp() override { server = std::make_unique<Testdatenbank>(); }
    void TearDown() override { server.reset(); }
    std::unique_ptr<Testdatenbank> server;
};

Serverumgebung* const umgebung =
    static_cast<Serverumgebung*>(::testing::AddGlobalTestEnvironment(new Serverumgebung));

} // namespace

Testdatenbank& Server() {
    return *umgebung->server;
}

} // namespace gw::test
