/*
 * Wraps pread, pwrite and fdatasync so that each retries EINTR and reports errno as
 * std::error_code. The positioned calls take an explicit offset instead of moving the descriptor's
 * file position. SystemDateischicht hands every caller the same single instance.
 */
#include "Protokoll.h"

#include <cerrno>
#include <unistd.h>

namespace gw {

namespace {
std::error_code systemfehler() { return {errno, std::system_category()}; }
} // namespace

std::error_code Dateischicht::schreiben(int fd, std::span<const std::byte> daten, std::int64_t offset) {
    // pwrite may write less than asked. Span and offset advance by n until nothing is left, so 100
    // bytes written as 60 and then 40 end at offset plus 100.
    while (!daten.empty()) {
        const ssize_t n = ::pwrite(fd, daten.data(), daten.size(), static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return systemfehler();
        }
        daten = daten.subspan(static_cast<std::size_t>(n));
        offset += n;
    }
    return {};
}

std::error_code Dateischicht::lesen(int fd, std::span<std::byte> daten, std::int64_t offset, std::size_t& gelesen) {
    gelesen = 0;
    while (gelesen < daten.size()) {
        const ssize_t n = ::pread(fd, daten.data() + gelesen, daten.size() - gelesen,
                                  static_cast<off_t>(offset + static_cast<std::int64_t>(gelesen)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return systemfehler();
        }
        // A return of 0 is end of file. The loop stops early without an error, and gelesen tells
        // the caller how many bytes arrived, so a short file is not a failure here.
        if (n == 0)
            break;
        gelesen += static_cast<std::size_t>(n);
    }
    return {};
}

std::error_code Dateischicht::sichern(int fd) {
    // Flushes the file's data to the disk. An interrupted call is repeated; any other failure is
    // returned.
    while (::fdatasync(fd) != 0) {
        if (errno != EINTR)
            return systemfehler();
    }
    return {};
}

Dateischicht& SystemDateischicht() {
    // Stateless: one instance serves every caller.
    static Dateischicht schicht;
    return schicht;
}

} // namespace gw
