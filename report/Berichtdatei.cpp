#include "report/Berichtdatei.h"

#include "core/Zeichensatz.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace gw {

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
