#pragma once
// This process's resident memory as the kernel counts it, for tests that a
// bound on memory holds.

#include <fstream>
#include <string>

namespace gw::test {

// "VmRSS" (now) or "VmHWM" (the peak) in kB; -1 when unknown.
inline long Speicher(const std::string& feld) {
    std::ifstream status("/proc/self/status");
    for (std::string zeile; std::getline(status, zeile);)
        if (zeile.rfind(feld + ":", 0) == 0)
            return std::stol(zeile.substr(feld.size() + 1));
    return -1;
}

// The peak starts again from what is resident now; false when the kernel
// does not allow it, or when the figures say nothing: AddressSanitizer's
// allocator keeps freed memory aside (its quarantine) and pads every block.
inline bool SpitzeZuruecksetzen() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#endif
    std::ofstream f("/proc/self/clear_refs");
    return static_cast<bool>(f << "5" << std::flush);
}

} // namespace gw::test
