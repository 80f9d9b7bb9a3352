// The settings store over QSettings and reading it into Einstellungen. Each
// test works in a fresh temporary settings folder, never the user's own.

#include "app/EinstellungenLaden.h"
#include "app/RegSettings.h"
#include "app/Zahlwert.h"
#include "app/fMain.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace gw {
namespace {

class Einstellungsspeicher : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ordner.path());
        reg.setCompany(QStringLiteral("Billetmachine"));
        reg.setAppName(QStringLiteral("Gatewardensoft"));
    }

    QString Lesen(const QString& name, const QString& vorgabe = QString()) const {
        return reg.cGetSetting(RegWurzel::HKEY_CURRENT_USER, regSettings, name, vorgabe);
    }

    QTemporaryDir ordner;
    cRegSettings reg;
};

TEST_F(Einstellungsspeicher, ErsterStartLiefertDieVorgaben) {
    Einstellungen e;
    e.ButtonLeave = e.ButtonReset = false;
    e.LetzteKontrollen[3].Performance = 9;
    EinstellungenLaden(reg, e);
    EXPECT_EQ(e.OrdnerVeranstaltungsDateien, "");
    EXPECT_EQ(e.OrdnerBerichte, "");
    EXPECT_TRUE(e.ButtonLeave);
    EXPECT_TRUE(e.ButtonReset);
    for (const LetzteKontrolle& k : e.LetzteKontrollen) {
        EXPECT_EQ(k.File, "");
        EXPECT_EQ(k.Performance, 0);
        EXPECT_EQ(k.Description, "");
        EXPECT_EQ(k.Date, "");
    }
}

TEST_F(Einstellungsspeicher, KnopfschalterFolgenDemZahlwert) {
    struct Fall {
        const char* gespeichert;
        bool erwartet;
    };
    const Fall faelle[] = {
        {"0", false},   {"1", true},    {"-1", true},  {"2", true},  {"abc", false},
        {"", true}, // empty: default "1"
        {" 0 ", false}, {"0.0", false}, {"0.5", true}, {"1x", true}, {"&H0", false},
    };
    for (const Fall& f : faelle) {
        ASSERT_TRUE(reg.cSaveSetting(regSettings, QStringLiteral("regButtonLeave"),
                                     QString::fromUtf8(f.gespeichert)));
        ASSERT_TRUE(reg.cSaveSetting(regSettings, QStringLiteral("regButtonReset"),
                                     QString::fromUtf8(f.gespeichert)));
        Einstellungen e;
        EinstellungenLaden(reg, e);
        EXPECT_EQ(e.ButtonLeave, f.erwartet) << '"' << f.gespeichert << '"';
        EXPECT_EQ(e.ButtonReset, f.erwartet) << '"' << f.gespeichert << '"';
    }
}

TEST(Zahlwert, LiestDieFuehrendeZahlWieEinstellungenSieMeinen) {
    struct Fall {
        const char* text;
        double wert;
    };
    const Fall faelle[] = {
        {"12abc", 12}, {" 1 2 ", 12},  {"-3.5", -3.5}, {"+4", 4},    {"1e3", 1000}, {"2D2", 200},
        {"&H1F", 31},  {"&o17", 15},   {".5", 0.5},    {"abc", 0},   {"", 0},       {"-", 0},
        {"1e", 1},     {"3 . 2", 3.2}, {"7,5", 7},     {"\t\n9", 9}, {"&Z1", 0},
    };
    for (const Fall& f : faelle)
        EXPECT_DOUBLE_EQ(Zahlwert(f.text), f.wert) << '"' << f.text << '"';
}

TEST(Zahlwert, Als16BitZahlMitHalbenZurGeradenUndOhneUeberlauf) {
    struct Fall {
        const char* text;
        std::int16_t wert;
    };
    const Fall faelle[] = {
        {"1.5", 2},         {"2.5", 2},   {"-2.5", -2}, {"3", 3},     {"32767", 32767},
        {"-32768", -32768}, {"32768", 0}, {"1e10", 0},  {"1e400", 0}, {"abc", 0},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Zahlwert16(f.text), f.wert) << '"' << f.text << '"';
}

TEST_F(Einstellungsspeicher, TexteKommenUnveraendertZurueck) {
    const QString werte[] = {
        QStringLiteral("/home/kasse/Veranstaltungen/"),
        QStringLiteral("  Leerzeichen an beiden Enden  "),
        QStringLiteral("Größe: Übung & Ärger; \"zitiert\" = 'ja', #kein Kommentar"),
        QStringLiteral("C:\\Pfad\\mit\\Backslash\\"),
        QStringLiteral("a, b, c"),
        QStringLiteral("Zeile 1\r\nZeile 2"),
        QStringLiteral("x"), // the last character must survive
    };
    for (const QString& w : werte) {
        ASSERT_TRUE(reg.cSaveSetting(regSettings, QStringLiteral("regFolderForReports"), w));
        EXPECT_EQ(Lesen(QStringLiteral("regFolderForReports")), w);
    }
    ASSERT_TRUE(reg.cSaveSetting(regSettings, QStringLiteral("*"), QStringLiteral("Standardwert")));
    EXPECT_EQ(Lesen(QStringLiteral("*")), QStringLiteral("Standardwert"));
}

TEST_F(Einstellungsspeicher, LeererOderFehlenderWertLiefertDieVorgabe) {
    ASSERT_TRUE(reg.cSaveSetting(regSettings, QStringLiteral("regFolderForGWDs"), QString()));
    EXPECT_EQ(Lesen(QStringLiteral("regFolderForGWDs"), QStringLiteral("vorgabe")),
              QStringLiteral("vorgabe"));
    EXPECT_EQ(Lesen(QStringLiteral("gibtEsNicht"), QStringLiteral("vorgabe")), QStringLiteral("vorgabe"));
    EXPECT_EQ(reg.cGetSetting(RegWurzel::HKEY_CURRENT_USER, QStringLiteral("andererAbschnitt"),
                              QStringLiteral("regFolderForGWDs"), QStringLiteral("v")),
              QStringLiteral("v"));
}

TEST_F(Einstellungsspeicher, LiegtProFirmaUndProgrammInEinerDateiMitDemAbschnittAlsGruppe) {
    ASSERT_TRUE(reg.cSaveSetting(regSettings, QStringLiteral("regButtonLeave"), QStringLiteral("0")));
    QFile datei(ordner.filePath(QStringLiteral("Billetmachine/Gatewardensoft.conf")));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QByteArray inhalt = datei.readAll();
    EXPECT_TRUE(inhalt.contains("[regSettings]")) << inhalt.toStdString();
    EXPECT_TRUE(inhalt.contains("regButtonLeave=0")) << inhalt.toStdString();
}

TEST_F(Einstellungsspeicher, LoeschenEinesWertesUndDesGanzenAbschnitts) {
    ASSERT_TRUE(reg.cSaveSetting(regSettings, QStringLiteral("regFolderForGWDs"), QStringLiteral("/a/")));
    ASSERT_TRUE(reg.cSaveSetting(regSettings, QStringLiteral("regFolderForReports"), QStringLiteral("/b/")));
    ASSERT_TRUE(reg.cSaveSetting(QStringLiteral("anderer"), QStringLiteral("bleibt"), QStringLiteral("ja")));

    EXPECT_TRUE(reg.cDeleteSetting(regSettings, QStringLiteral("regFolderForGWDs")));
    EXPECT_FALSE(reg.cDeleteSetting(regSettings, QStringLiteral("regFolderForGWDs"))); // already gone
    EXPECT_EQ(Lesen(QStringLiteral("regFolderForGWDs")), QString());
    EXPECT_EQ(Lesen(QStringLiteral("regFolderForReports")), QStringLiteral("/b/"));

    EXPECT_TRUE(reg.cDeleteSetting(regSettings));
    EXPECT_EQ(Lesen(QStringLiteral("regFolderForReports")), QString());
    EXPECT_FALSE(reg.cDeleteSetting(regSettings));
    EXPECT_FALSE(reg.cDeleteSetting(QString())); // never the whole application key
    EXPECT_EQ(
        reg.cGetSetting(RegWurzel::HKEY_CURRENT_USER, QStringLiteral("anderer"), QStringLiteral("bleibt")),
        QStringLiteral("ja"));
}

TEST(RegSettings, FirmaUndProgrammnameWerdenGetrimmtUndFallenAufVorgaben) {
    cRegSettings reg;
    EXPECT_EQ(reg.Company(), QStringLiteral("VB and VBA Program Settings"));
    EXPECT_EQ(reg.AppName(), QStringLiteral("Gatewardensoft"));
    reg.setCompany(QStringLiteral("  Billetmachine "));
    reg.setAppName(QStringLiteral(" Probe  "));
    EXPECT_EQ(reg.Company(), QStringLiteral("Billetmachine"));
    EXPECT_EQ(reg.AppName(), QStringLiteral("Probe"));
    reg.setCompany(QStringLiteral("   "));
    reg.setAppName(QString());
    EXPECT_EQ(reg.Company(), QStringLiteral("VB and VBA Program Settings"));
    EXPECT_EQ(reg.AppName(), QStringLiteral("Gatewardensoft"));
}

TEST_F(Einstellungsspeicher, DieListeDerLetztenKontrollenKommtVollstaendigZurueck) {
    Einstellungen geschrieben;
    geschrieben.LetzteKontrollen[0] = {"/srv/Konzert.gwd", 7, "Konzert für Groß & Klein", "05.12.2026"};
    geschrieben.LetzteKontrollen[9] = {"/srv/Theater.gwd", 0, "Theater", "01.01.2027"};
    LetzteKontrollenSpeichern(reg, geschrieben);
    EXPECT_EQ(Lesen(QStringLiteral("regLastChecks_Performance0")), QStringLiteral("7"));
    EXPECT_EQ(Lesen(QStringLiteral("regLastChecks_Date9")), QStringLiteral("01.01.2027"));

    Einstellungen gelesen;
    EinstellungenLaden(reg, gelesen);
    for (std::size_t i = 0; i < 10; ++i) {
        const LetzteKontrolle& a = geschrieben.LetzteKontrollen[i];
        const LetzteKontrolle& b = gelesen.LetzteKontrollen[i];
        EXPECT_EQ(b.File, a.File) << i;
        EXPECT_EQ(b.Performance, a.Performance) << i;
        EXPECT_EQ(b.Description, a.Description) << i;
        EXPECT_EQ(b.Date, a.Date) << i;
    }
}

TEST(Programmordner, EndetMitGenauEinemSchraegstrich) {
    EXPECT_EQ(OrdnerMitSchraegstrich(QStringLiteral("/opt/gatewardensoft")),
              QStringLiteral("/opt/gatewardensoft/"));
    EXPECT_EQ(OrdnerMitSchraegstrich(QStringLiteral("/opt/gatewardensoft/")),
              QStringLiteral("/opt/gatewardensoft/"));
    EXPECT_EQ(OrdnerMitSchraegstrich(QStringLiteral("/")), QStringLiteral("/"));
}

} // namespace
} // namespace gw
