/*
 * Derives the identifier of a shared check as the SHA-256 of a byte string built from the event
 * and the performance. Abdruck tags every value with its kind and gives texts and lists a length
 * first, so field boundaries cannot shift between events. KontrollKennung writes the fields in a
 * fixed order and hex-encodes the digest. KontrollangabenBilden pairs it with the labels sent to
 * the server.
 */
#include "Kennung.h"

#include <array>
#include <bit>
#include <openssl/evp.h>
#include <stdexcept>

namespace gw::verbund {

namespace {

// A byte string in which no two different events look alike: every field
// carries its kind and length, numbers are little-endian.
class Abdruck {
public:
    // Writes '#' and then the low breite bytes, least significant first: zahl(0x0102, 2) gives
    // '#', 0x02, 0x01. Bytes above breite are dropped.
    void zahl(std::uint64_t wert, int breite) {
        bytes_.push_back('#');
        for (int i = 0; i < breite; ++i)
            bytes_.push_back(static_cast<char>((wert >> (8 * i)) & 0xFF));
    }
    void text(const std::string& t) {
        bytes_.push_back('"');
        // The length before the bytes keeps "ab" + "c" apart from "a" + "bc".
        zahl(t.size(), 8);
        bytes_ += t;
    }
    // The bit pattern is hashed, so 0.0 and -0.0 give different identifiers.
    void kommazahl(double wert) { zahl(std::bit_cast<std::uint64_t>(wert), 8); }
    template <typename T> void liste(const std::vector<T>& werte, auto feld) {
        bytes_.push_back('[');
        // The count comes before the elements, so an empty list still writes '[' and eight zero
        // bytes.
        zahl(werte.size(), 8);
        for (const T& w : werte)
            feld(w);
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

std::string hex(const unsigned char* daten, unsigned int laenge) {
    static constexpr char ziffern[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < laenge; ++i) {
        text.push_back(ziffern[daten[i] >> 4]);
        text.push_back(ziffern[daten[i] & 0x0F]);
    }
    return text;
}

} // namespace

std::string KontrollKennung(const Veranstaltung& v, std::int16_t auffuehrung) {
    Abdruck a;
    // A fixed leading text tags the format; changing it, or the order of the fields, changes every
    // identifier.
    a.text("Gatewardensoft-Kontrolle 1");
    a.text(v.Name);
    // Signed values are cast to unsigned types of the same width, so negative numbers hash as
    // their two's-complement bytes.
    a.zahl(static_cast<std::uint16_t>(v.AnzahlAuffuehrungen), 2);
    a.liste(v.AuffuehrungText1, [&](const std::string& t) { a.text(t); });
    a.liste(v.AuffuehrungText2, [&](const std::string& t) { a.text(t); });
    a.liste(v.AuffuehrungDatum, [&](double d) { a.kommazahl(d); });
    a.liste(v.AuffuehrungKennnummer, [&](std::int16_t n) { a.zahl(static_cast<std::uint16_t>(n), 2); });
    a.zahl(static_cast<std::uint16_t>(v.AnzahlBloecke), 2);
    a.zahl(static_cast<std::uint16_t>(v.AnzahlPlaetze), 2);
    a.zahl(static_cast<std::uint32_t>(v.Sitzplaetze), 4);
    a.liste(v.BlockName, [&](const std::string& t) { a.text(t); });
    a.liste(v.BlockZusatz, [&](const std::string& t) { a.text(t); });
    a.liste(v.BlockAnzahlPlaetze, [&](std::int16_t n) { a.zahl(static_cast<std::uint16_t>(n), 2); });
    a.liste(v.BlockArt, [&](std::uint8_t n) { a.zahl(n, 1); });
    a.liste(v.BlockErsterPlatz, [&](std::int16_t n) { a.zahl(static_cast<std::uint16_t>(n), 2); });
    a.liste(v.Schluessel, [&](const SchluesselTabelle& t) {
        for (const auto& paar : t)
            for (const std::int16_t s : paar)
                a.zahl(static_cast<std::uint16_t>(s), 2);
    });
    // The performance comes last, so each performance of one event gets its own identifier.
    a.zahl(static_cast<std::uint16_t>(auffuehrung), 2);

    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int laenge = 0;
    // Any result other than 1 becomes an exception rather than an empty identifier.
    if (EVP_Digest(a.bytes().data(), a.bytes().size(), digest.data(), &laenge, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 nicht verfügbar");
    return hex(digest.data(), laenge);
}

Kontrollangaben KontrollangabenBilden(const Veranstaltung& v, std::int16_t p) {
    Kontrollangaben k;
    k.kennung = KontrollKennung(v, p);
    k.veranstaltung = v.Name;
    k.auffuehrung = AuffuehrungBezeichnung(v, p);
    return k;
}

} // namespace gw::verbund
