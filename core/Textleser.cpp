/*
 * Bytes come from the stream buffer through schauen and nehmen, which count consumed bytes and
 * report the end once the limit is reached; zeichen folds both line ends into one marker, and
 * Zeile and Feld collect bytes up to their delimiter before converting them with Cp1252ZuUtf8.
 */
#include "Textleser.h"

#include "Zeichensatz.h"

namespace gw {

namespace {
constexpr int Ende = std::char_traits<char>::eof();
}

int Textleser::schauen() {
    if (gelesen_ >= HoechstumfangDatei)
        return Ende;
    return quelle_.sgetc();
}

int Textleser::nehmen() {
    if (gelesen_ >= HoechstumfangDatei)
        return Ende;
    const int c = quelle_.sbumpc();
    if (c != Ende)
        ++gelesen_;
    return c;
}

int Textleser::zeichen() {
    const int c = nehmen();
    if (c == '\n')
        return Zeilenende;
    // The LF is only peeked, so "a\rb" stays three ordinary characters.
    if (c == '\r' && schauen() == '\n') {
        nehmen();
        return Zeilenende;
    }
    return c;
}

std::optional<std::string> Textleser::Zeile() {
    if (schauen() == Ende)
        return std::nullopt;
    std::string bytes;
    for (int c = zeichen(); c != Ende && c != Zeilenende; c = zeichen()) {
        // The check comes before appending, so an entry of exactly HoechstlaengeEintrag bytes
        // succeeds and one more byte fails.
        if (bytes.size() == HoechstlaengeEintrag)
            return std::nullopt;
        bytes += static_cast<char>(c);
    }
    return Cp1252ZuUtf8(bytes);
}

std::optional<std::string> Textleser::Feld() {
    while (schauen() == ' ' || schauen() == '\t')
        nehmen();
    if (schauen() == Ende)
        return std::nullopt;

    std::string bytes;
    int c = 0;
    if (schauen() == '"') {
        nehmen();
        // The quoted text ends at its closing quote; a missing one ends with the line.
        for (c = zeichen(); c != Ende && c != Zeilenende && c != '"'; c = zeichen()) {
            if (bytes.size() == HoechstlaengeEintrag)
                return std::nullopt;
            bytes += static_cast<char>(c);
        }
        // Whatever stands between the closing quote and the delimiter is ignored.
        while (c == '"' || (c != Ende && c != Zeilenende && c != ','))
            c = zeichen();
        // The delimiter is consumed by now: for the input "a,b" x,c this field is a,b and the next
        // Feld starts at c.
        return Cp1252ZuUtf8(bytes);
    }

    for (c = zeichen(); c != Ende && c != Zeilenende && c != ','; c = zeichen()) {
        if (bytes.size() == HoechstlaengeEintrag)
            return std::nullopt;
        bytes += static_cast<char>(c);
    }
    const auto letztes = bytes.find_last_not_of(" \t");
    // An all-blank value gives npos, which erases everything and leaves an empty field.
    bytes.erase(letztes == std::string::npos ? 0 : letztes + 1);
    return Cp1252ZuUtf8(bytes);
}

} // namespace gw
