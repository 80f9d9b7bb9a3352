#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when the test ends.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gw::test {

class Testordner {
public:
    Testordner() {
        std::string muster = (std::filesystem::temp_directory_path() / "gw-test-XXXXXX").string();
        if (::mkdtemp(muster.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        pfad_ = muster;
    }
    ~Testordner() {
        std::error_code egal;
        std::filesystem::remove_all(pfad_, egal);
    }
    Testordner(const Testordner&) = delete;
    Testordner& operator=(const Testordner&) = delete;

    std::string pfad(std::string_view name) const { return (pfad_ / name).string(); }
    const std::filesystem::path& ordner() const { return pfad_; }

    // Writes the bytes as they are and returns the file's path.
    std::string datei(std::string_view name, std::string_view bytes) const {
        const std::string p = pfad(name);
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

private:
    std::filesystem::path pfad_;
};

} // namespace gw::test
