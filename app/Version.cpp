#include "app/Version.h"

namespace gw {

// GW_VERSION comes from the project version in CMake.
QString Versionsnummer() {
    return QStringLiteral(GW_VERSION);
}

QString VersionsText() {
    return QStringLiteral("Version ") + Versionsnummer();
}

} // namespace gw
