#pragma once
// Small path helpers for the event and protocol files. Paths are UTF-8; the
// station runs on Linux, but a path may still carry Windows separators when it
// was remembered from elsewhere, so both '/' and '\' separate folders.

#include <string>
#include <string_view>

namespace gw {

// True if a file system entry (file, folder, link) exists at exactly this path.
// A path with a wildcard ('*' or '?') and the empty path give false without looking.
bool DateiExistiert(const std::string& pfad);

// The part of the path up to and including its last separator; empty without one.
std::string OrdnerVonPfad(std::string_view pfad);

// True if the path names an existing folder (also through a link).
bool IstOrdner(const std::string& pfad);

// True if the path names a readable event file: a regular file (also through a
// link) whose name does not start with '.'. Hidden files, folders, devices,
// pipes and sockets count as no file, as does an empty or wildcard path.
bool IstSichtbareDatei(const std::string& pfad);

} // namespace gw
