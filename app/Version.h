#pragma once
// The program's version as the operator sees it.

#include <QString>

namespace gw {

// "1.0.5": major, minor and revision of the build.
QString Versionsnummer();
// "Version 1.0.5".
QString VersionsText();

} // namespace gw
