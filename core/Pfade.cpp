/*
 * Answers path questions with stat and lstat after string checks that reject empty and wildcard
 * paths without touching the file system; IstSichtbareDatei uses OrdnerVonPfad to split off the
 * name.
 */
#include "Pfade.h"

#include <sys/stat.h>

namespace gw {

namespace {

bool hatPlatzhalter(std::string_view pfad) {
    return pfad.find_first_of("*?") != std::string_view::npos;
}

} // namespace

bool DateiExistiert(const std::string& pfad) {
    if (pfad.empty() || hatPlatzhalter(pfad))
        return false;
    struct stat info {};
    // lstat does not follow a link, so a link whose target is gone still counts as existing.
    return ::lstat(pfad.c_str(), &info) == 0;
}

std::string OrdnerVonPfad(std::string_view pfad) {
    const auto trenner = pfad.find_last_of("/\\");
    if (trenner == std::string_view::npos)
        return {};
    // For "a/b\c" the last separator is '\', giving "a/b\".
    return std::string(pfad.substr(0, trenner + 1));
}

bool IstOrdner(const std::string& pfad) {
    struct stat info {};
    return !pfad.empty() && ::stat(pfad.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IstSichtbareDatei(const std::string& pfad) {
    if (pfad.empty() || hatPlatzhalter(pfad))
        return false;
    const std::string name = pfad.substr(OrdnerVonPfad(pfad).size());
    if (name.empty() || name.front() == '.')
        return false;
    struct stat info {};
    return ::stat(pfad.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace gw
