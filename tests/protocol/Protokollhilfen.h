/*
 * Supplies the protocol tests with a fresh folder per test, a clock with a settable fixed time,
 * raw reads and writes of a file's bytes, a test for a file with no write bit, and a Dateischicht
 * that logs writes and flushes and fails queued calls. Fehlerschicht takes one errno per call from
 * the matching queue and otherwise hands the call to the base layer, so a test can fail any chosen
 * call and check the order of all the others.
 */
#pragma once
// Helpers of the protocol tests: a scratch folder, a fixed clock, the file's
// bytes, and a file layer that logs its calls and fails on demand.

#include "core/Datum.h"
#include "protocol/Protokoll.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace gw::test {

class FesteUhr : public Uhr {
public:
    // 45000.5 is the start time the tests expect after creating a protocol.
    double wert = 45000.5;
    double jetzt() const override { return wert; }
};

using Bytes = std::vector<unsigned char>;

// Reads the whole file as bytes; a file that cannot be opened yields no bytes.
inline Bytes DateiBytes(const std::string& pfad) {
    std::ifstream in(pfad, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file's content, creating the file if it is absent.
inline void DateiSchreiben(const std::string& pfad, const Bytes& bytes) {
    std::ofstream out(pfad, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// True only when the file exists and no write bit is set for owner, group or others; a missing
// file gives false.
inline bool Schreibgeschuetzt(const std::string& pfad) {
    struct stat st {};
    return ::stat(pfad.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// A fresh folder per test, removed afterwards (read-only files included).
class Arbeitsordner {
public:
    Arbeitsordner() {
        // mkdtemp fills the six X's in place, so after the call the string names the folder it
        // created.
        std::string muster = (std::filesystem::temp_directory_path() / "gw-protokoll-XXXXXX").string();
        if (!::mkdtemp(muster.data()))
            throw std::runtime_error("mkdtemp");
        pfad = muster;
    }
    ~Arbeitsordner() {
        // Owner permissions are added first so read-only protocols can be removed; every error is
        // swallowed through ec.
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(pfad, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(pfad, ec);
    }
    std::string datei(const std::string& name) const { return (std::filesystem::path(pfad) / name).string(); }
    std::string pfad;
};

// Logs every call; an errno queued in a list fails that call (0 lets it pass).
class Fehlerschicht : public Dateischicht {
public:
    std::vector<std::string> aufrufe;
    std::deque<int> schreibfehler;
    std::deque<int> sicherfehler;
    std::deque<int> lesefehler;

    // Logs offset and length before deciding whether to fail, so failed writes appear in aufrufe
    // too.
    std::error_code schreiben(int fd, std::span<const std::byte> daten, std::int64_t offset) override {
        aufrufe.push_back("schreiben " + std::to_string(offset) + "+" + std::to_string(daten.size()));
        if (const int f = naechster(schreibfehler))
            return {f, std::system_category()};
        return Dateischicht::schreiben(fd, daten, offset);
    }
    // Reads are never logged, only failed on demand.
    std::error_code lesen(int fd, std::span<std::byte> daten, std::int64_t offset, std::size_t& gelesen) override {
        if (const int f = naechster(lesefehler))
            return {f, std::system_category()};
        return Dateischicht::lesen(fd, daten, offset, gelesen);
    }
    std::error_code sichern(int fd) override {
        aufrufe.push_back("sichern");
        if (const int f = naechster(sicherfehler))
            return {f, std::system_category()};
        return Dateischicht::sichern(fd);
    }

private:
    // An empty queue or a queued 0 lets the call through; any other value is the errno to fail
    // with.
    static int naechster(std::deque<int>& liste) {
        if (liste.empty())
            return 0;
        const int f = liste.front();
        liste.pop_front();
        return f;
    }
};

} // namespace gw::test
