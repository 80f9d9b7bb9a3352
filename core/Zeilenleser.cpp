/*
 * Runs a per-byte state machine over zeile_, nachCr_ and zuLang_. The state survives between
 * Hinzufuegen calls, so a CR LF split across two chunks still ends only one line; Verwerfen resets
 * all three.
 */
#include "core/Zeilenleser.h"

namespace gw {

std::vector<std::string> Zeilenleser::Hinzufuegen(std::string_view bytes) {
    std::vector<std::string> zeilen;
    for (const char c : bytes) {
        const bool lfNachCr = c == '\n' && nachCr_;
        nachCr_ = c == '\r';
        if (lfNachCr)
            continue;
        if (c == '\r' || c == '\n') {
            if (!zuLang_ && !zeile_.empty())
                zeilen.push_back(zeile_);
            zeile_.clear();
            zuLang_ = false;
            continue;
        }
        if (zuLang_)
            continue;
        // With 1024 bytes buffered, a 1025th byte drops the line, and zuLang_ swallows bytes until
        // a line end, which then emits nothing.
        if (zeile_.size() >= HoechstLaenge) {
            zeile_.clear();
            zuLang_ = true;
            continue;
        }
        zeile_.push_back(c);
    }
    return zeilen;
}

void Zeilenleser::Verwerfen() {
    zeile_.clear();
    nachCr_ = false;
    zuLang_ = false;
}

} // namespace gw
