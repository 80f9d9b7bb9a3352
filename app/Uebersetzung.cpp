#include "app/Uebersetzung.h"

#include "app/Datumstext.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace gw {

bool QtTexteAufDeutsch(QCoreApplication& anwendung) {
    // Dates and numbers in Qt's own widgets (the file dialog's columns) too.
    QLocale::setDefault(Gebietsschema());
    auto* qt = new QTranslator(&anwendung);
    const QString ordner = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const bool geladen = qt->load(Gebietsschema(), QStringLiteral("qtbase"), QStringLiteral("_"), ordner) ||
                         qt->load(QStringLiteral("qtbase_de"), ordner);
    if (geladen)
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return geladen;
}

} // namespace gw
