// Writes the station's icon (the splash picture's ticket) in the sizes of
// the desktop's icon theme: FOLDER/hicolor/<n>x<n>/apps/gatewardensoft.png.
// Run at build time; the installation puts the tree under share/icons.

#include "app/Titelbild.h"

#include <QDir>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gw_symbolbilder FOLDER\n");
        return 2;
    }
    const QDir ziel(QString::fromLocal8Bit(argv[1]));
    for (const int seite : {32, 48, 64, 128, 256}) {
        const QString ordner = QStringLiteral("hicolor/%1x%1/apps").arg(seite);
        const QString datei = ziel.filePath(ordner + QStringLiteral("/gatewardensoft.png"));
        if (!ziel.mkpath(ordner) || !gw::Symbolbild(seite).save(datei, "PNG")) {
            std::fprintf(stderr, "gw_symbolbilder: cannot write %s\n", qPrintable(datei));
            return 1;
        }
    }
    return 0;
}
