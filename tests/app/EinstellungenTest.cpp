// The settings store over QSettings and reading it into Einstellungen. Each
// test works in a fresh temporary settings folder, never the user's own.

#include "app/EinstellungenLaden.h"
#include "app/RegSettings.h"
#include "app/Zahlwert.h"
#include "app/fMain.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace gw {
namespace {

// Counts how often a file is written anew in a folder: QSettings writes
// its file beside it and renames it into place, once per sync that writes.
// Every event of the folder is queued, so that the kernel, which merges an
// event into an identical one just before it, never merges two renames.
class Schreibzaehler {
public:
    // IN_NONBLOCK makes read return -1 instead of waiting once the queue is empty, and that is how
    // schreibvorgaenge knows to stop. If the init fails, fd_ stays negative and bereit() reports
    // false.
    Schreibzaehler(const QString& ordner, std::string datei) : datei_(std::move(datei)) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0)
            ::inotify_add_watch(fd_, QFile::encodeName(ordner).constData(), IN_ALL_EVENTS);
    }
    // Closing the inotify descriptor also drops the watch that was added on it.
    ~Schreibzaehler() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool bereit() const { return fd_ >= 0; }
    // The writes of the file since the last call.
    int schreibvorgaenge() {
        int anzahl = 0;
        // Room for sixteen events that each carry a name of the longest length; alignas lets the
        // bytes be read in place as inotify_event records.
        alignas(inotify_event) char puffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
        for (;;) {
            // Reads repeat until the nonblocking descriptor has nothing left (n <= 0), so one call
            // drains the whole queue and the next call counts from zero.
            const ssize_t n = ::read(fd_, puffer, sizeof puffer);
            if (n <= 0)
                return anzahl;
            // Each record is a fixed header followed by e->len bytes of padded name. So with a
            // 16-byte header and len 32, the next record starts 48 bytes further on.
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(puffer + i);
                // Only a move onto the watched name counts as a completed write, because QSettings
                // renames its temporary file onto datei_. Events for the temporary file fail the
                // name check, and len 0 marks events on the folder itself.
                if (e->len > 0 && datei_ == e->name && (e->mask & IN_MOVED_TO))
                    ++anzahl;
                i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    std::string datei_;
    int fd_ = -1;
};

// Makes a folder read-only for as long as it lives. Permission bits do not
// stop root, so under root the folder is made immutable instead; false when
// neither can be had here.
class Schreibschutz {
public:
    // Mode 0555 keeps read and search and removes write for everyone. If even chmod fails,
    // wirksam_ stays false, and the destructor still sets the mode back to 0755.
    explicit Schreibschutz(const QString& ordner) : pfad_(QFile::encodeName(ordner).toStdString()) {
        if (::chmod(pfad_.c_str(), 0555) != 0)
            return;
        // For a process other than root, the permission bits alone block writes.
        if (::geteuid() != 0) {
            wirksam_ = true;
            return;
        }
        const int fd = ::open(pfad_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        // The current attribute flags are read and FS_IMMUTABLE_FL is OR-ed in, so the other flags
        // are kept. Only a successful set marks the guard as effective and as needing to be
        // undone.
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            wirksam_ = unveraenderlich_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }
    // The immutable flag has to be cleared before the chmod, because an immutable folder refuses
    // mode changes even for root; otherwise QTemporaryDir could not remove it afterwards.
    ~Schreibschutz() {
        if (unveraenderlich_) {
            const int fd = ::open(pfad_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                ::close(fd);
        }
        ::chmod(pfad_.c_str(), 0755);
    }
    bool wirksam() const { return wirksam_; }

private:
    std::string pfad_;
    bool wirksam_ = false;
    bool unveraenderlich_ = false;
};

// The warnings logged while it lives.
class Warnungen {
public:
    // The previous handler is saved so the destructor can put it back. While this one is
    // installed, messages are not passed on to it.
    Warnungen() { vorher_ = qInstallMessageHandler(&Warnungen::aufnehmen); }
    ~Warnungen() {
        qInstallMessageHandler(vorher_);
        // The list is static and shared by all instances, so it is emptied here; otherwise the
        // next Warnungen would start with old entries.
        liste().clear();
    }
    // The list is static because a message handler is a plain function pointer with no object to
    // keep it in.
    static std::vector<QString>& liste() {
        static std::vector<QString> l;
        return l;
    }

private:
    // Only QtWarningMsg is recorded; debug, info, critical and fatal messages are dropped.
    static void aufnehmen(QtMsgType typ, const QMessageLogContext&, const QString& text) {
        if (typ == QtWarningMsg)
            liste().push_back(text);
    }
    QtMessageHandler vorher_ = nullptr;
};

class Einstellungsspeicher : public ::testing::Test {
protected:
    // setPath points native user-scope settings at the temporary folder, so every test starts from
    // an empty store. The folder member is created before SetUp runs, which is why its validity is
    // checked first.
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ordner.path());
        // These two names select the file QSettings uses, company folder and then application
        // file, as the file-layout test checks.
        reg.setCompany(QStringLiteral("Billetmachine"));
        reg.setAppName(QStringLiteral("Gatewardensoft"));
    }

    // Reads from the regSettings section for the current user and returns vorgabe when nothing is
    // stored.
    QString Lesen(const QString& name, const QString& vorgabe = QString()) const {
        return reg.cGetSetting(RegWurzel::HKEY_CURRENT_USER, regSettings, name, vorgabe);
    }

    QTemporaryDir ordner;
    cRegSettings reg;
};

// The fields are first set away from their defaults, so the test proves that loading an empty
// store overwrites each of them rather than leaving the old values in place.
TEST_F(Einstellungsspeicher, ErsterStartLiefertDieVorgaben) {
    Einstellungen e;
    e.ButtonLeave = e.ButtonReset = false;
    e.LetzteKontrollen[3].Performance = 9;
    e.ScannerGeraet = "/dev/ttyACM9";
    e.CheckerVollbild = true;
    EinstellungenLaden(reg, e);
    EXPECT_EQ(e.OrdnerVeranstaltungsDateien, "");
    EXPECT_EQ(e.OrdnerBerichte, "");
    EXPECT_TRUE(e.ButtonLeave);
    EXPECT_TRUE(e.ButtonReset);
    EXPECT_EQ(e.ScannerGeraet, ""); // keyboard only
    EXPECT_FALSE(e.CheckerVollbild);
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
    // The expected values follow Zahlwert on the stored text, where any nonzero number means on:
    // "0.5" is on, "1x" reads as 1 and "&H0" is hex zero. Empty text gives on because the default
    // is used.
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

// The checker's full screen is on for a value that is a number other than 0.
TEST_F(Einstellungsspeicher, VollbildFolgtDemZahlwert) {
    // Unlike the buttons, an empty value means off here, and "ja" is no number, so it reads as 0.
    for (const auto& [gespeichert, erwartet] :
         std::initializer_list<std::pair<const char*, bool>>{{"1", true}, {"0", false}, {"", false}, {"ja", false}}) {
        ASSERT_TRUE(reg.cSaveSetting(regSettings, QStringLiteral("regCheckerFullScreen"), QString::fromUtf8(gespeichert)));
        Einstellungen e;
        EinstellungenLaden(reg, e);
        EXPECT_EQ(e.CheckerVollbild, erwartet) << '"' << gespeichert << '"';
    }
}

TEST_F(Einstellungsspeicher, GemeinsameKontrolleKommtZurueckUndIhreFristBleibtImRahmen) {
    Einstellungen e;
    EinstellungenLaden(reg, e);
    EXPECT_EQ(e.GemeinsamVerbindung, ""); // nothing set: the station checks alone
    EXPECT_EQ(e.GemeinsamStation, "");
    EXPECT_EQ(e.GemeinsamFristMs, 300);

    // Non-ASCII text checks that the connection and station names come back unchanged.
    e.GemeinsamVerbindung = "host=saal dbname=karten user=tür";
    e.GemeinsamStation = "Tür Nord";
    e.GemeinsamFristMs = 750;
    ASSERT_TRUE(GemeinsameKontrolleSpeichern(reg, e));
    Einstellungen neu;
    EinstellungenLaden(reg, neu);
    EXPECT_EQ(neu.GemeinsamVerbindung, e.GemeinsamVerbindung);
    EXPECT_EQ(neu.GemeinsamStation, e.GemeinsamStation);
    EXPECT_EQ(neu.GemeinsamFristMs, 750);

    const struct {
        const char* gespeichert;
        std::int32_t frist;
    } faelle[] = {{"50", 50},  {"5000", 5000}, {"49", 300}, {"5001", 300},
                  {"-1", 300}, {"abc", 300},   {"", 300}};
    for (const auto& f : faelle) {
        ASSERT_TRUE(reg.cSaveSetting(regSettings, QStringLiteral("regSharedTimeoutMs"),
                                     QString::fromUtf8(f.gespeichert)));
        // neu is reused for each case, so every case also shows that a load replaces the value
        // left by the previous one.
        EinstellungenLaden(reg, neu);
        EXPECT_EQ(neu.GemeinsamFristMs, f.frist) << '"' << f.gespeichert << '"';
    }
}

// The station's identity in shared checks is made once and kept; one that
// is no identity of this program (edited by hand) is made anew.
TEST_F(Einstellungsspeicher, DieStationskennungWirdEinmalVergebenUndBehalten) {
    Einstellungen e;
    EinstellungenLaden(reg, e);
    EXPECT_EQ(e.GemeinsamStationsKennung, "");
    // With no identity stored, StationskennungSichern is expected to create one and store it.
    // Calling it again once an identity is loaded keeps that identity.
    ASSERT_TRUE(StationskennungSichern(reg, e));
    const std::string kennung = e.GemeinsamStationsKennung;
    EXPECT_EQ(kennung.size(), 36u); // a UUID
    Einstellungen neu;
    EinstellungenLaden(reg, neu);
    EXPECT_EQ(neu.GemeinsamStationsKennung, kennung);
    ASSERT_TRUE(StationskennungSichern(reg, neu));
    EXPECT_EQ(neu.GemeinsamStationsKennung, kennung);
    // A freshly made identity differs from the stored one, so identities are not a fixed value.
    EXPECT_NE(NeueStationskennung(), kennung);

    // Sixty-five x characters form no UUID, so loading leaves the field empty for
    // StationskennungSichern to fill anew.
    ASSERT_TRUE(reg.cSaveSetting(regSettings, QStringLiteral("regSharedStationId"), QString(65, QLatin1Char('x'))));
    EinstellungenLaden(reg, neu);
    EXPECT_EQ(neu.GemeinsamStationsKennung, "");
}

TEST(Zahlwert, LiestDieFuehrendeZahlWieEinstellungenSieMeinen) {
    struct Fall {
        const char* text;
        double wert;
    };
    // Parsing takes the longest leading number: spaces and tabs inside it are skipped (" 1 2 "
    // gives 12), and D works as the exponent letter ("2D2" gives 200). &H and &O prefixes in
    // either case read hex and octal, a comma ends the number ("7,5" gives 7), and a dangling
    // exponent is ignored ("1e" gives 1).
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
    // Halves round to the even neighbour: 1.5 and 2.5 both give 2, and -2.5 gives -2. Any value
    // outside -32768..32767 gives 0 instead of wrapping, including the infinity from "1e400".
    const Fall faelle[] = {
        {"1.5", 2},         {"2.5", 2},   {"-2.5", -2}, {"3", 3},     {"32767", 32767},
        {"-32768", -32768}, {"32768", 0}, {"1e10", 0},  {"1e400", 0}, {"abc", 0},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Zahlwert16(f.text), f.wert) << '"' << f.text << '"';
}

TEST_F(Einstellungsspeicher, TexteKommenUnveraendertZurueck) {
    // Each string probes something the INI format treats specially: surrounding spaces, quotes,
    // semicolons, '#', backslashes, commas (which can be read back as a list) and line breaks.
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
    // "*" works as a key name like any other.
    ASSERT_TRUE(reg.cSaveSetting(regSettings, QStringLiteral("*"), QStringLiteral("Standardwert")));
    EXPECT_EQ(Lesen(QStringLiteral("*")), QStringLiteral("Standardwert"));
}

TEST_F(Einstellungsspeicher, LeererOderFehlenderWertLiefertDieVorgabe) {
    // A stored empty string is treated like no value at all: Lesen returns the default, just as it
    // does for a missing key or an unknown section.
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
    // With the path and names set in SetUp, the store is a single .conf file inside a folder named
    // after the company.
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
    // The second delete of the same key returns false, so the result tells whether something was
    // removed.
    EXPECT_FALSE(reg.cDeleteSetting(regSettings, QStringLiteral("regFolderForGWDs"))); // already gone
    EXPECT_EQ(Lesen(QStringLiteral("regFolderForGWDs")), QString());
    EXPECT_EQ(Lesen(QStringLiteral("regFolderForReports")), QStringLiteral("/b/"));

    // Without a key, the whole section is deleted, and a second call finds nothing. An empty
    // section name is refused, so other sections such as "anderer" survive.
    EXPECT_TRUE(reg.cDeleteSetting(regSettings));
    EXPECT_EQ(Lesen(QStringLiteral("regFolderForReports")), QString());
    EXPECT_FALSE(reg.cDeleteSetting(regSettings));
    EXPECT_FALSE(reg.cDeleteSetting(QString())); // never the whole application key
    EXPECT_EQ(
        reg.cGetSetting(RegWurzel::HKEY_CURRENT_USER, QStringLiteral("anderer"), QStringLiteral("bleibt")),
        QStringLiteral("ja"));
}

// Both names are trimmed of surrounding whitespace, and a blank or null name falls back to the
// default shown at the start.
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
    ASSERT_TRUE(reg.cSaveSetting(regSettings, QStringLiteral("regFolderForGWDs"), QStringLiteral("/a/")));
    // The counter starts after the first save, so the file already exists and that first write is
    // not counted.
    Schreibzaehler zaehler(ordner.filePath(QStringLiteral("Billetmachine")), "Gatewardensoft.conf");
    ASSERT_TRUE(zaehler.bereit());
    // The count sees every write: two single values are two.
    ASSERT_TRUE(reg.cSaveSetting(regSettings, QStringLiteral("regButtonLeave"), QStringLiteral("1")));
    ASSERT_TRUE(reg.cSaveSetting(regSettings, QStringLiteral("regButtonReset"), QStringLiteral("1")));
    // schreibvorgaenge drains the queue, so the next call counts only the writes made after this
    // point.
    ASSERT_EQ(zaehler.schreibvorgaenge(), 2);

    Einstellungen geschrieben;
    // Only the first and last of the ten entries are filled, so the round trip shows both ends are
    // stored and the empty entries come back empty.
    geschrieben.LetzteKontrollen[0] = {"/srv/Konzert.gwd", 7, "Konzert für Groß & Klein", "05.12.2026"};
    geschrieben.LetzteKontrollen[9] = {"/srv/Theater.gwd", 0, "Theater", "01.01.2027"};
    EXPECT_TRUE(LetzteKontrollenSpeichern(reg, geschrieben.LetzteKontrollen));
    EXPECT_EQ(zaehler.schreibvorgaenge(), 1); // all forty values in one write
    EXPECT_EQ(Lesen(QStringLiteral("regLastChecks_Performance0")), QStringLiteral("7"));
    EXPECT_EQ(Lesen(QStringLiteral("regLastChecks_Date9")), QStringLiteral("01.01.2027"));
    // Saving the list leaves the other values in the section untouched.
    EXPECT_EQ(Lesen(QStringLiteral("regFolderForGWDs")), QStringLiteral("/a/"));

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

// A write that cannot reach the file is logged with the file, and reported
// as false; the values stored before stay as they were.
TEST_F(Einstellungsspeicher, EinGescheitertesSpeichernWirdProtokolliert) {
    const QString firmenordner = ordner.filePath(QStringLiteral("Billetmachine"));
    const QString datei = firmenordner + QStringLiteral("/Gatewardensoft.conf");
    // The test runs once with no settings file and once with a file holding "/a/". It expects a
    // failed write neither to create the file nor to overwrite the existing one.
    for (const bool dateiVorhanden : {false, true}) {
        SCOPED_TRACE(dateiVorhanden ? "Datei vorhanden" : "keine Datei");
        // Each pass starts from a fresh company folder, so nothing from the first pass carries
        // over into the second.
        QDir(firmenordner).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(firmenordner));
        if (dateiVorhanden) {
            ASSERT_TRUE(
                reg.cSaveSetting(regSettings, QStringLiteral("regFolderForGWDs"), QStringLiteral("/a/")));
        }
        // The warnings are captured from before the write guard is set, and the list is checked
        // after the block, when the folder is writable again.
        Warnungen warnungen;
        {
            Schreibschutz schutz(firmenordner);
            if (!schutz.wirksam()) {
                // GTEST_SKIP returns from the test body, but the destructors of schutz and
                // warnungen still run and restore the folder mode and the message handler.
                GTEST_SKIP() << "the folder cannot be made read-only here";
            }
            EXPECT_FALSE(
                reg.cSaveSetting(regSettings, QStringLiteral("regFolderForGWDs"), QStringLiteral("/b/")));
            // Even an empty list attempts a write, and it is expected to fail the same way and log
            // the second warning.
            EXPECT_FALSE(LetzteKontrollenSpeichern(reg, Kontrollliste{}));
        }
        // Each failed save logs exactly one warning, and each warning starts with the fixed
        // prefix, the full file path and a colon.
        ASSERT_EQ(Warnungen::liste().size(), 2u);
        for (const QString& w : Warnungen::liste())
            EXPECT_TRUE(w.startsWith(QStringLiteral("Einstellungen nicht gespeichert: ") + datei + u':'))
                << w.toStdString();
        // On the disk; this process keeps the unsaved values in Qt's cache of the file.
        QFile gespeichert(datei);
        // If there was no file before, none appears; if there was one, it still holds "/a/", so
        // the failed "/b/" never reached the disk.
        EXPECT_EQ(gespeichert.open(QIODevice::ReadOnly), dateiVorhanden);
        EXPECT_EQ(gespeichert.readAll().contains("regFolderForGWDs=/a/"), dateiVorhanden);
    }
}

// A trailing slash is added only when it is missing, so the root "/" stays a single slash.
TEST(Programmordner, EndetMitGenauEinemSchraegstrich) {
    EXPECT_EQ(OrdnerMitSchraegstrich(QStringLiteral("/opt/gatewardensoft")),
              QStringLiteral("/opt/gatewardensoft/"));
    EXPECT_EQ(OrdnerMitSchraegstrich(QStringLiteral("/opt/gatewardensoft/")),
              QStringLiteral("/opt/gatewardensoft/"));
    EXPECT_EQ(OrdnerMitSchraegstrich(QStringLiteral("/")), QStringLiteral("/"));
}

} // namespace
} // namespace gw
