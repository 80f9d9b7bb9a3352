/*
 * Maps the stored values to Einstellungen fields and back through cRegSettings, always in the
 * regSettings section. Loading reads every value as text and turns numbers into values with
 * Zahlwert. Each save function writes its group of values in one cSaveSettings call.
 * StationskennungSichern relies on EinstellungenLaden having filled GemeinsamStationsKennung
 * first; otherwise the field is empty, so a new identity would be made and written over the stored
 * one.
 */
#include "app/EinstellungenLaden.h"

#include "app/Zahlwert.h"

#include <QUuid>

namespace gw {

namespace {

std::string Lesen(const cRegSettings& reg, const QString& name, const QString& vorgabe = QString()) {
    return reg.cGetSetting(RegWurzel::HKEY_CURRENT_USER, regSettings, name, vorgabe).toStdString();
}

// Builds an indexed name, e.g. "regLastChecks_File" and 3 give regLastChecks_File3.
QString MitIndex(const char* name, int i) {
    return QString::fromLatin1(name) + QString::number(i);
}

} // namespace

void EinstellungenLaden(const cRegSettings& reg, Einstellungen& e) {
    e.OrdnerVeranstaltungsDateien = Lesen(reg, QStringLiteral("regFolderForGWDs"));
    e.OrdnerBerichte = Lesen(reg, QStringLiteral("regFolderForReports"));
    // Any nonzero number means on, e.g. "2" is on and "0" is off.
    e.ButtonLeave = Zahlwert(Lesen(reg, QStringLiteral("regButtonLeave"), QStringLiteral("1"))) != 0;
    e.ButtonReset = Zahlwert(Lesen(reg, QStringLiteral("regButtonReset"), QStringLiteral("1"))) != 0;
    e.ScannerGeraet = Lesen(reg, QStringLiteral("regScannerDevice"));
    e.CheckerVollbild = Zahlwert(Lesen(reg, QStringLiteral("regCheckerFullScreen"), QStringLiteral("0"))) != 0;
    e.GemeinsamVerbindung = Lesen(reg, QStringLiteral("regSharedConnection"));
    e.GemeinsamStation = Lesen(reg, QStringLiteral("regSharedStation"));
    e.GemeinsamStationsKennung = Lesen(reg, QStringLiteral("regSharedStationId"));
    // Not one this program made (edited by hand): a new one is made when it is needed.
    if (e.GemeinsamStationsKennung.size() > 64)
        e.GemeinsamStationsKennung.clear();
    // Any result outside 50..5000, NaN included since every comparison with it is false, becomes
    // 300; e.g. 20 gives 300 and 1200 stays 1200.
    const double frist = Zahlwert(Lesen(reg, QStringLiteral("regSharedTimeoutMs")));
    e.GemeinsamFristMs = frist >= GemeinsamFristMin && frist <= GemeinsamFristMax
                             ? static_cast<std::int32_t>(frist)
                             : GemeinsamFristVorgabe;
    // Reads four values for each slot, so the size of LetzteKontrollen fixes how many indices are
    // read.
    for (int i = 0; i < static_cast<int>(e.LetzteKontrollen.size()); ++i) {
        LetzteKontrolle& k = e.LetzteKontrollen[static_cast<std::size_t>(i)];
        k.File = Lesen(reg, MitIndex("regLastChecks_File", i));
        k.Performance = Zahlwert16(Lesen(reg, MitIndex("regLastChecks_Performance", i)));
        k.Description = Lesen(reg, MitIndex("regLastChecks_Description", i));
        k.Date = Lesen(reg, MitIndex("regLastChecks_Date", i));
    }
}

// Converts each name/value pair from KontrolllistenWerte to Qt strings; the result is the one
// cSaveSettings returns.
bool LetzteKontrollenSpeichern(cRegSettings& reg, const Kontrollliste& liste) {
    QList<std::pair<QString, QString>> werte;
    for (const auto& [name, wert] : KontrolllistenWerte(liste))
        werte.emplace_back(QString::fromStdString(name), QString::fromStdString(wert));
    return reg.cSaveSettings(regSettings, werte);
}

bool GemeinsameKontrolleSpeichern(cRegSettings& reg, const Einstellungen& e) {
    return reg.cSaveSettings(
        regSettings, {{QStringLiteral("regSharedConnection"), QString::fromStdString(e.GemeinsamVerbindung)},
                      {QStringLiteral("regSharedStation"), QString::fromStdString(e.GemeinsamStation)},
                      {QStringLiteral("regSharedStationId"), QString::fromStdString(e.GemeinsamStationsKennung)},
                      {QStringLiteral("regSharedTimeoutMs"), QString::number(e.GemeinsamFristMs)}});
}

std::string NeueStationskennung() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// An identity that is already there is kept and nothing is written.
bool StationskennungSichern(cRegSettings& reg, Einstellungen& e) {
    if (!e.GemeinsamStationsKennung.empty())
        return true;
    // Set in memory before the save, so it stays for this run even when the write fails.
    e.GemeinsamStationsKennung = NeueStationskennung();
    return GemeinsameKontrolleSpeichern(reg, e);
}

} // namespace gw
