#include "app/SysfsWechselmedien.h"

#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace gw {

namespace fs = std::filesystem;

namespace {

std::string geraetenummer(dev_t geraet) {
    return std::to_string(major(geraet)) + ":" + std::to_string(minor(geraet));
}

std::string ersteZeile(const fs::path& datei) {
    std::ifstream f(datei);
    std::string zeile;
    std::getline(f, zeile);
    return zeile;
}

// One line of the mount table: "ID PARENT MAJ:MIN ROOT MOUNTPOINT OPTIONS
// [OPTIONAL...] - FSTYPE SOURCE SUPEROPTIONS".
struct Einhaengung {
    std::string nummer;
    std::string punkt;
    std::string quelle;
};

bool einhaengungLesen(const std::string& zeile, Einhaengung& e) {
    std::istringstream woerter(zeile);
    std::string id, eltern, wurzel, optionen, wort;
    if (!(woerter >> id >> eltern >> e.nummer >> wurzel >> e.punkt >> optionen))
        return false;
    while (woerter >> wort && wort != "-") {
    }
    std::string typ;
    return static_cast<bool>(woerter >> typ >> e.quelle);
}

// The mount point is written with octal escapes for blanks and the like.
std::string entschluesselt(const std::string& punkt) {
    std::string aus;
    for (std::size_t i = 0; i < punkt.size(); ++i) {
        if (punkt[i] == '\\' && i + 3 < punkt.size()) {
            const std::string oktal = punkt.substr(i + 1, 3);
            if (oktal.find_first_not_of("01234567") == std::string::npos) {
                aus.push_back(static_cast<char>(std::stoi(oktal, nullptr, 8)));
                i += 3;
                continue;
            }
        }
        aus.push_back(punkt[i]);
    }
    return aus;
}

bool liegtUnter(const fs::path& pfad, const std::string& punkt) {
    const std::string p = pfad.string();
    if (punkt == "/")
        return true;
    return p == punkt || (p.size() > punkt.size() && p.compare(0, punkt.size(), punkt) == 0 && p[punkt.size()] == '/');
}

} // namespace

SysfsWechselmedien::SysfsWechselmedien(fs::path sys, fs::path mountinfo)
    : sys_(std::move(sys)), mountinfo_(std::move(mountinfo)) {}

fs::path SysfsWechselmedien::geraetVon(const std::string& pfad) const {
    struct stat st {};
    if (::stat(pfad.c_str(), &st) != 0)
        return {};
    const std::string nummer = geraetenummer(st.st_dev);
    std::error_code egal;
    const fs::path direkt = sys_ / "dev" / "block" / nummer;
    if (fs::exists(direkt, egal))
        return direkt;

    // Btrfs, overlays and the like give files a device number of their own;
    // the mount table names the device behind it. Take the mount with that
    // number, else the deepest mount point above the file.
    const fs::path absolut = fs::weakly_canonical(fs::absolute(pfad, egal), egal);
    std::ifstream tabelle(mountinfo_);
    std::string zeile, quelle;
    std::size_t tiefe = 0;
    bool genau = false;
    while (std::getline(tabelle, zeile)) {
        Einhaengung e;
        if (!einhaengungLesen(zeile, e) || e.quelle.rfind("/dev/", 0) != 0)
            continue;
        const std::string punkt = entschluesselt(e.punkt);
        if (e.nummer == nummer) {
            quelle = e.quelle;
            genau = true;
        } else if (!genau && liegtUnter(absolut, punkt) && punkt.size() >= tiefe) {
            tiefe = punkt.size();
            quelle = e.quelle;
        }
    }
    if (quelle.empty())
        return {};
    const fs::path geraet = sys_ / "class" / "block" / fs::path(quelle).filename();
    return fs::exists(geraet, egal) ? geraet : fs::path();
}

bool SysfsWechselmedien::AufWechselmedium(const std::string& pfad) const {
    const fs::path eintrag = geraetVon(pfad);
    if (eintrag.empty())
        return false;
    std::error_code egal;
    fs::path geraet = fs::canonical(eintrag, egal);
    if (egal)
        return false;
    // A partition reports nothing itself; its disk (the folder above) does.
    if (fs::exists(geraet / "partition", egal))
        geraet = geraet.parent_path();
    return ersteZeile(geraet / "removable") == "1";
}

} // namespace gw
