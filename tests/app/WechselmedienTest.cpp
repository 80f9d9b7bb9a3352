// Removable media found through a sysfs tree and mount table of the test's
// own: partitions answer through their disk, file systems with devices of
// their own through the mount table.

#include "app/SysfsWechselmedien.h"

#include "../core/Testordner.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace gw {
namespace {

namespace fs = std::filesystem;

class Wechselmedium : public ::testing::Test {
protected:
    test::Testordner ordner;
    fs::path sys = ordner.ordner() / "sys";
    fs::path mountinfo = ordner.ordner() / "mountinfo";
    std::string datei = ordner.pfad("daten/Konzert.gwd");
    std::string nummer; // device number of the test folder

    void SetUp() override {
        fs::create_directories(ordner.ordner() / "daten");
        std::ofstream(datei) << "x";
        struct stat st {};
        ASSERT_EQ(::stat(datei.c_str(), &st), 0);
        nummer = std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
        std::ofstream(mountinfo) << "";
    }

    // A disk with one partition under devices/, its removable flag as given.
    fs::path platte(const std::string& name, const char* entfernbar) {
        const fs::path disk = sys / "devices/pci0000:00/usb1/1-1/host6/block" / name;
        fs::create_directories(disk / (name + "1"));
        std::ofstream(disk / "removable") << entfernbar << "\n";
        std::ofstream(disk / (name + "1") / "partition") << "1\n";
        std::ofstream(disk / (name + "1") / "removable") << "0\n";
        return disk;
    }
    void verweis(const fs::path& von, const fs::path& auf) {
        fs::create_directories(von.parent_path());
        fs::create_directory_symlink(auf, von);
    }
    bool aufWechselmedium(const std::string& pfad) const {
        return SysfsWechselmedien(sys, mountinfo).AufWechselmedium(pfad);
    }
};

TEST_F(Wechselmedium, PartitionAntwortetUeberIhrePlatte) {
    for (const char* entfernbar : {"1", "0"}) {
        fs::remove_all(sys);
        const fs::path disk = platte("sdb", entfernbar);
        verweis(sys / "dev/block" / nummer, disk / "sdb1");
        EXPECT_EQ(aufWechselmedium(datei), std::string(entfernbar) == "1") << entfernbar;
    }
}

TEST_F(Wechselmedium, GanzePlatteOhnePartition) {
    const fs::path disk = platte("sdc", "1");
    verweis(sys / "dev/block" / nummer, disk);
    EXPECT_TRUE(aufWechselmedium(datei));
}

TEST_F(Wechselmedium, EigeneGeraetenummerUeberDieEinhaengetabelle) {
    const fs::path disk = platte("sdd", "1");
    verweis(sys / "class/block/sdd1", disk / "sdd1");
    // Matched by the device number of the mount, wherever it is mounted.
    std::ofstream(mountinfo) << "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                             << "90 22 " << nummer << " / /media/stick rw shared:5 - btrfs /dev/sdd1 rw\n";
    EXPECT_TRUE(aufWechselmedium(datei));
}

TEST_F(Wechselmedium, OhneNummerGiltDerTiefsteEinhaengepunkt) {
    const fs::path disk = platte("sde", "1");
    verweis(sys / "class/block/sde1", disk / "sde1");
    fs::create_directories(sys / "class/block/sda1");
    std::ofstream(sys / "class/block/sda1/removable") << "0\n";
    const fs::path daten = fs::canonical(ordner.ordner() / "daten");
    std::string punkt = daten.string();
    // Blanks in a mount point stand as \040 in the table.
    std::ofstream(mountinfo) << "22 1 0:999 / / rw shared:1 - ext4 /dev/sda1 rw\n"
                             << "91 22 0:998 / " << punkt << " rw - vfat /dev/sde1 rw\n"
                             << "92 22 0:997 / /mnt/mit\\040blank rw - vfat /dev/sdz1 rw\n";
    EXPECT_TRUE(aufWechselmedium(datei));
    std::ofstream(ordner.pfad("woanders.gwd")) << "x";
    EXPECT_FALSE(aufWechselmedium(ordner.pfad("woanders.gwd")));
}

TEST_F(Wechselmedium, UnbekanntesGeraetOderFehlendeDateiWirdNichtAbgelehnt) {
    EXPECT_FALSE(aufWechselmedium(datei));
    EXPECT_FALSE(aufWechselmedium(ordner.pfad("fehlt.gwd")));
    // The machine's own tree answers without failing.
    EXPECT_NO_THROW(SysfsWechselmedien().AufWechselmedium("/"));
}

} // namespace
} // namespace gw
