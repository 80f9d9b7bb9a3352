#include "report/Berichtdatei.h"

#include "core/Datum.h"
#include "core/Zeichensatz.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace gw {

namespace {

constexpr std::size_t NamensLaenge = 150; // bytes: with the date well below the 255 of a file name

// The length of the UTF-8 character that begins with this byte (1 for a stray byte).
std::size_t Zeichenlaenge(unsigned char c) {
    return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
}

} // namespace

std::string BerichtDateiname(std::string_view veranstaltung, double beginn) {
    std::string name;
    for (std::size_t i = 0; i < veranstaltung.size();) {
        const auto c = static_cast<unsigned char>(veranstaltung[i]);
        const std::size_t n = std::min(Zeichenlaenge(c), veranstaltung.size() - i);
        std::string_view zeichen = veranstaltung.substr(i, n);
        i += n;
        const bool c1Steuerzeichen = n == 2 && c == 0xC2 && static_cast<unsigned char>(zeichen[1]) < 0xA0;
        if (c < 0x20 || c == 0x7F || c1Steuerzeichen)
            zeichen = " ";
        else if (std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
            zeichen = "-";
        if (zeichen == " " && (name.empty() || name.back() == ' '))
            continue; // no leading blank, no run of blanks
        if (zeichen == "." && name.empty())
            continue; // a leading dot would hide the file
        if (name.size() + zeichen.size() > NamensLaenge)
            break;
        name += zeichen;
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    if (name.empty())
        name = "Bericht";
    if (beginn > 0) {
        const Zeitpunkt tag = TageZuDatum(beginn);
        char datum[16];
        std::snprintf(datum, sizeof datum, " %04d-%02d-%02d", tag.jahr, tag.monat, tag.tag);
        name += datum;
    }
    return name;
}

std::string Dateitext(std::string_view utf8) {
    return Utf8ZuCp1252(utf8) + "\r\n";
}

std::error_code DateiSchreiben(const std::string& pfad, std::string_view bytes) {
    const int fd = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return {errno, std::system_category()};
    std::error_code fehler;
    std::size_t weg = 0;
    while (weg < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + weg, bytes.size() - weg);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            fehler = {errno, std::system_category()};
            break;
        }
        weg += static_cast<std::size_t>(n);
    }
    // A full disk may show only when the data is flushed at close.
    if (::close(fd) != 0 && !fehler)
        fehler = {errno, std::system_category()};
    return fehler;
}

} // namespace gw
