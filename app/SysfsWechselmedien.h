#pragma once
// Removable media as the Linux kernel reports them: the block device that
// holds a file (found by the file's device number in /sys/dev/block, or
// through the mount table /proc/self/mountinfo for file systems that number
// their devices themselves), or the disk it is a partition of, carries
// "removable" = 1 in sysfs. Plain file reads; the roots can be moved so that
// tests give it a tree of their own.

#include "core/Wechselmedium.h"

#include <filesystem>

namespace gw {

class SysfsWechselmedien final : public Wechselmedien {
public:
    explicit SysfsWechselmedien(std::filesystem::path sys = "/sys",
                                std::filesystem::path mountinfo = "/proc/self/mountinfo");

    // False when the file or its device cannot be found: such a file is not
    // refused for a medium nobody can name.
    bool AufWechselmedium(const std::string& pfad) const override;

private:
    std::filesystem::path geraetVon(const std::string& pfad) const;

    std::filesystem::path sys_;
    std::filesystem::path mountinfo_;
};

} // namespace gw
