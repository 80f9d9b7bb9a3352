#include "app/RegSettings.h"

#include <QSettings>
#include <QStringList>
#include <QtGlobal>

namespace gw {

namespace {

const QString StandardFirma = QStringLiteral("VB and VBA Program Settings");
const QString Produktname = QStringLiteral("Gatewardensoft");

// Trims blanks only, as the stored names were always trimmed.
QString OhneRandLeerzeichen(const QString& s) {
    qsizetype a = 0, e = s.size();
    while (a < e && s.at(a) == u' ')
        ++a;
    while (e > a && s.at(e - 1) == u' ')
        --e;
    return s.mid(a, e - a);
}

// A section may name nested keys with backslashes, as in a registry path.
QString Gruppe(const QString& section) {
    QString g = section;
    g.replace(u'\\', u'/');
    return g;
}

// The unnamed value of a section: "*", or no name at all.
QString Wertname(const QString& key) {
    return key.isEmpty() ? QStringLiteral("*") : key;
}

const char* Fehlergrund(QSettings::Status status) {
    switch (status) {
    case QSettings::AccessError:
        return "Schreiben fehlgeschlagen (kein Schreibrecht oder Datenträger voll)";
    case QSettings::FormatError:
        return "Formatfehler";
    case QSettings::NoError:
        break;
    }
    return "unbekannter Fehler";
}

// A store that cannot be written (a read-only folder or file) is logged and
// left alone.
bool Beschreibbar(const QSettings& s) {
    if (s.isWritable())
        return true;
    qWarning("Einstellungen nicht gespeichert: %s: Datei oder Ordner nicht beschreibbar",
             qUtf8Printable(s.fileName()));
    return false;
}

// Writes the changes to the file and flushes it. The operator is never told
// (a setting is not worth a message box at the door), so a failure is logged.
bool Sichern(QSettings& s) {
    s.sync();
    if (s.status() == QSettings::NoError)
        return true;
    qWarning("Einstellungen nicht gespeichert: %s: %s", qUtf8Printable(s.fileName()),
             Fehlergrund(s.status()));
    return false;
}

} // namespace

cRegSettings::cRegSettings() : company_(StandardFirma), appName_(Produktname) {}

void cRegSettings::setCompany(const QString& company) {
    const QString c = OhneRandLeerzeichen(company);
    company_ = c.isEmpty() ? StandardFirma : c;
}

void cRegSettings::setAppName(const QString& appName) {
    const QString a = OhneRandLeerzeichen(appName);
    appName_ = a.isEmpty() ? Produktname : a;
}

bool cRegSettings::cDeleteSetting(const QString& section, const QString& key) {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, company_, appName_);
    if (key.isEmpty()) {
        // Deleting the application key itself is never meant.
        if (section.isEmpty())
            return false;
        const QString g = Gruppe(section);
        const qsizetype schnitt = g.lastIndexOf(u'/');
        s.beginGroup(schnitt < 0 ? QString() : g.left(schnitt));
        const bool vorhanden = s.childGroups().contains(schnitt < 0 ? g : g.mid(schnitt + 1));
        s.endGroup();
        if (!vorhanden)
            return false;
        s.remove(g);
    } else {
        s.beginGroup(Gruppe(section));
        if (!s.contains(key))
            return false;
        s.remove(key);
        s.endGroup();
    }
    return Sichern(s);
}

QString cRegSettings::cGetSetting(RegWurzel, const QString& section, const QString& key,
                                  const QString& Default) const {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, company_, appName_);
    s.beginGroup(Gruppe(section));
    const QVariant v = s.value(Wertname(key));
    // An unquoted hand-edited value with commas reads back as a list.
    const QString text = v.typeId() == QMetaType::QStringList ? v.toStringList().join(u", ") : v.toString();
    return text.isEmpty() ? Default : text;
}

bool cRegSettings::cSaveSetting(const QString& section, const QString& key, const QString& setting) {
    return cSaveSettings(section, {{key, setting}});
}

bool cRegSettings::cSaveSettings(const QString& section, const QList<std::pair<QString, QString>>& settings) {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, company_, appName_);
    if (!Beschreibbar(s))
        return false;
    s.beginGroup(Gruppe(section));
    for (const auto& [key, setting] : settings)
        s.setValue(Wertname(key), setting);
    s.endGroup();
    return Sichern(s);
}

} // namespace gw
