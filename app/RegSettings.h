#pragma once
// The settings store: string values per user, in named sections below
// "Software\<Company>\<AppName>". On Linux this is QSettings' native store,
// a per-user INI file ($XDG_CONFIG_HOME/<Company>/<AppName>.conf), in which
// Company and AppName name the file and each section is a group, so every
// value name and string value stays as it is. A value name "*" stands for
// the section's default value and is kept under that name.
//
// Nothing here shows a message: reads fall back to their default, saves and
// deletes report false, and a write that does not reach the file is logged
// (qWarning: the file and what failed). No file is held open between calls.

#include <QList>
#include <QString>

#include <utility>

namespace gw {

// The root a value is read from; the station only ever uses the current user's.
enum class RegWurzel { HKEY_CURRENT_USER };

// The one section that holds the station's settings.
inline const QString regSettings = QStringLiteral("regSettings");

class cRegSettings {
public:
    cRegSettings();

    // Blanks at either end are dropped; an empty name falls back to
    // "VB and VBA Program Settings" (Company) or the product name (AppName).
    void setCompany(const QString& company);
    QString Company() const { return company_; }
    void setAppName(const QString& appName);
    QString AppName() const { return appName_; }

    // With a key: deletes that value of the section. Without: deletes the
    // whole section. True when there was something to delete and it went.
    bool cDeleteSetting(const QString& section, const QString& key = QString());
    // The value, or Default when it is missing or empty.
    QString cGetSetting(RegWurzel group, const QString& section, const QString& key,
                        const QString& Default = QString()) const;
    // True when the value was written to the store.
    bool cSaveSetting(const QString& section, const QString& key, const QString& setting);
    // Several values of one section, in their order, written to the store in
    // one go: the file is written and flushed once for all of them. True
    // when they all reached it.
    bool cSaveSettings(const QString& section, const QList<std::pair<QString, QString>>& settings);

private:
    QString company_;
    QString appName_;
};

} // namespace gw
