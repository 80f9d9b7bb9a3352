#pragma once
// The fixture of the protocol tests that work on the small test event.

#include "FakeBediener.h"
#include "Protokollhilfen.h"
#include "tests/core/Testveranstaltung.h"

#include <gtest/gtest.h>

namespace gw::test {

// The test event and its check, the protocol path in a fresh folder; the
// file open at the end of a test is closed.
class Protokollfall : public ::testing::Test {
protected:
    Arbeitsordner ordner;
    Veranstaltung v = TestVeranstaltung();
    Kontrolle k = TestKontrolle(v);
    FakeBediener bediener;
    FesteUhr uhr;

    void SetUp() override {
        v.Dateipfad = ordner.datei("Konzert.gwd");
        k.ProtokollPfad = ProtokollPfadBilden(v.Dateipfad, 0);
    }
    void TearDown() override { ProtokollDateiSchliessen(k); }
};

} // namespace gw::test
