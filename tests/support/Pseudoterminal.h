#pragma once
// A pseudo-terminal pair standing in for a scanner in USB serial mode: the
// station opens the device side through a link at a fixed path (as it would
// open /dev/ttyACM0), the test writes what the scanner sends into the other
// side. Pulling the plug closes that side and removes the link; plugging in
// again makes a new pair behind the same link, as udev does.

#include <filesystem>
#include <pty.h>
#include <string>
#include <string_view>
#include <termios.h>
#include <unistd.h>

namespace gw::test {

class Pseudoterminal {
public:
    explicit Pseudoterminal(std::filesystem::path link) : link_(std::move(link)) { einstecken(); }
    ~Pseudoterminal() { abziehen(); }
    Pseudoterminal(const Pseudoterminal&) = delete;
    Pseudoterminal& operator=(const Pseudoterminal&) = delete;

    const std::filesystem::path& pfad() const { return link_; }
    bool eingesteckt() const { return geraet_ >= 0; }

    // What the scanner sends, whole.
    bool schreiben(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(geraet_, bytes.data(), bytes.size());
            if (n <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    void abziehen() {
        if (geraet_ < 0)
            return;
        ::close(geraet_);
        geraet_ = -1;
        std::error_code egal;
        std::filesystem::remove(link_, egal);
    }

    bool einstecken() {
        abziehen();
        int seite = -1;
        char name[256] = {};
        if (::openpty(&geraet_, &seite, name, nullptr, nullptr) != 0) {
            geraet_ = -1;
            return false;
        }
        // Raw, as a USB serial line is: no echo, no line editing, CR stays CR.
        termios t{};
        ::tcgetattr(seite, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(seite, TCSANOW, &t);
        ::close(seite);
        std::error_code fehler;
        std::filesystem::remove(link_, fehler);
        std::filesystem::create_symlink(name, link_, fehler);
        return !fehler;
    }

private:
    std::filesystem::path link_;
    int geraet_ = -1; // the scanner's side
};

} // namespace gw::test
