// The checker window on arbitrary input, as at the door: the event's texts
// come from the input, then keys, typed and pasted text, Enter, line feeds,
// command barcodes, F1, F5, F8 and genuine tickets reach whatever has the
// focus. Nothing may crash or hang; afterwards the focus is still in the
// barcode box, every label shows its text as plain text, and the protocol
// file on disk holds the window's count and seats.
//
// Input: the event's texts separated by 0x01, up to the first 0x00; then
// one operation per byte (see Schritt), some taking the following bytes.

#include "AufzeichnendeDienste.h"
#include "FakeBediener.h"
#include "VorbereiteteKontrolle.h"

#include "app/Anwendung.h"
#include "protocol/Protokoll.h"
#include "tools/Demoveranstaltung.h"
#include "windows/Checkeranschluss.h"
#include "windows/fChecker.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using namespace gw;

struct OhneHauptfenster : Checkeranschluss {
    void KontrolllisteSpeichern(const Kontrollliste&) override {}
    void ProtokolleAnzeigen() override {}
    void VollbildSpeichern(bool) override {}
    void HauptfensterZeigen() override {}
};

// One station for the whole run, as the window lives for the whole program.
struct Station {
    test::FakeBediener bediener;
    test::StellbareUhr uhr;
    test::AufzeichnendeTonausgabe ton;
    test::AufzeichnenderMixer mixer;
    test::AufzeichnendeHilfe hilfe;
    test::ZaehlendeFeststelltaste feststelltaste;
    Anwendung app{Dienste{&bediener, &uhr, &ton, &mixer, &hilfe, &feststelltaste}};
    OhneHauptfenster anschluss;
    // On tmpfs where there is one: the protocol's disk flushes cost nothing there.
    QTemporaryDir ordner{QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/fuzz_checker-XXXXXX")
                                                                   : QDir::tempPath() + QStringLiteral("/fuzz_checker-XXXXXX")};
    fChecker fenster{app, anschluss};
};

Station* station = nullptr;

class Leser {
public:
    Leser(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}
    bool leer() const { return pos_ >= n_; }
    std::uint8_t byte() { return leer() ? 0 : d_[pos_++]; }
    QString text(std::size_t laenge) {
        const std::size_t n = std::min(laenge, n_ - pos_);
        const QString t = QString::fromUtf8(reinterpret_cast<const char*>(d_ + pos_), static_cast<qsizetype>(n));
        pos_ += n;
        return t;
    }
    // Bytes up to the next trenner (consumed), or to the end.
    std::string bis(std::uint8_t trenner) {
        std::string t;
        while (!leer()) {
            const std::uint8_t b = d_[pos_++];
            if (b == trenner)
                break;
            t.push_back(static_cast<char>(b));
        }
        return t;
    }

private:
    const std::uint8_t* d_;
    std::size_t n_;
    std::size_t pos_ = 0;
};

// The event's texts as an event file would give them: UTF-8, whatever it holds.
void TexteSetzen(Veranstaltung& v, const std::string& texte) {
    std::vector<std::string> teile;
    Leser l(reinterpret_cast<const std::uint8_t*>(texte.data()), texte.size());
    while (!l.leer())
        teile.push_back(QString::fromUtf8(QByteArray::fromStdString(l.bis(0x01))).toStdString());
    std::vector<std::string*> ziele{&v.Name, &v.AuffuehrungText1[0], &v.AuffuehrungText2[0]};
    for (std::size_t b = 0; b < v.BlockName.size(); ++b) {
        ziele.push_back(&v.BlockName[b]);
        ziele.push_back(&v.BlockZusatz[b]);
    }
    for (std::size_t i = 0; i < teile.size() && i < ziele.size(); ++i)
        *ziele[i] = teile[i];
}

// Types the text at the focus, one key per character, as a keyboard-wedge
// scanner or a keyboard layout does: any character, not only ASCII.
void tippen(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString zeichen(text[i]);
        if (text[i].isHighSurrogate() && i + 1 < text.size())
            zeichen += text[++i];
        const char16_t c = zeichen[0].unicode();
        Qt::Key taste = Qt::Key_unknown;
        if (c == u'\r')
            taste = Qt::Key_Return;
        else if (c == u'\t')
            taste = Qt::Key_Tab;
        else if (c >= u'0' && c <= u'9')
            taste = static_cast<Qt::Key>(Qt::Key_0 + (c - u'0'));
        else if (c >= u'A' && c <= u'Z')
            taste = static_cast<Qt::Key>(Qt::Key_A + (c - u'A'));
        QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), taste, zeichen, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), taste, zeichen, Qt::NoModifier);
    }
}

void Schritt(Leser& l, const Veranstaltung& v) {
    QWidget* const fokus = nullptr; // keys go where the focus is, as a scanner's do
    switch (l.byte() % 12) {
    case 0:
        tippen(l.text(l.byte() % 24));
        break;
    case 1:
        QTest::keyClick(fokus, Qt::Key_Return);
        break;
    case 2:
        QTest::keyClick(fokus, Qt::Key_J, Qt::ControlModifier); // a line feed
        break;
    case 3:
        QApplication::clipboard()->setText(l.text(l.byte() % 32));
        QTest::keyClick(fokus, Qt::Key_V, Qt::ControlModifier);
        break;
    case 4:
        QTest::keyClick(fokus, Qt::Key_F5);
        break;
    case 5:
        QTest::keyClick(fokus, Qt::Key_F8);
        break;
    case 6:
        tippen(QStringLiteral("MPOVRMX128"));
        break;
    case 7:
        tippen(QStringLiteral("FGJDBBZ578"));
        break;
    case 8: { // a genuine ticket of some seat
        const int platz = (l.byte() | l.byte() << 8) % v.platzAnzahl();
        tippen(QString::fromStdString(KarteFuer(v, 0, platz, l.byte() % 4)));
        break;
    }
    case 9:
        QTest::keyClick(fokus, Qt::Key_F1);
        break;
    case 10:
        QTest::keyClick(fokus, Qt::Key_Enter, Qt::KeypadModifier);
        break;
    default: { // keys that edit or move rather than type
        static constexpr std::pair<Qt::Key, Qt::KeyboardModifier> Tasten[] = {
            {Qt::Key_Escape, Qt::NoModifier},   {Qt::Key_Tab, Qt::NoModifier},     {Qt::Key_Backtab, Qt::ShiftModifier},
            {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier},  {Qt::Key_Left, Qt::NoModifier},
            {Qt::Key_Home, Qt::NoModifier},      {Qt::Key_End, Qt::NoModifier},     {Qt::Key_Up, Qt::NoModifier},
            {Qt::Key_PageDown, Qt::NoModifier},  {Qt::Key_F2, Qt::NoModifier},      {Qt::Key_F4, Qt::AltModifier},
            {Qt::Key_A, Qt::ControlModifier},    {Qt::Key_Z, Qt::ControlModifier},  {Qt::Key_X, Qt::ControlModifier},
            {Qt::Key_Space, Qt::NoModifier},     {Qt::Key_F11, Qt::NoModifier},     {Qt::Key_W, Qt::ControlModifier},
        };
        const auto& [taste, umschalter] = Tasten[l.byte() % std::size(Tasten)];
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), taste, QString(), umschalter);
        break;
    }
    }
}

// The window's count and seats are what the protocol file holds.
void ProtokollPruefen(const Anwendung& app) {
    std::ifstream f(app.kontrolle.ProtokollPfad, std::ios::binary);
    const std::vector<unsigned char> d{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    const Veranstaltung& v = app.veranstaltung;
    const std::size_t plaetze = 43 + 4 * static_cast<std::size_t>(v.blockAnzahl());
    if (d.size() != plaetze + static_cast<std::size_t>(v.platzAnzahl()))
        std::abort();
    const auto gueltig = static_cast<std::int16_t>(d[37] | d[38] << 8);
    if (gueltig != app.kontrolle.AnzahlGueltig)
        std::abort();
    for (std::size_t s = 0; s < static_cast<std::size_t>(v.platzAnzahl()); ++s)
        if (d[plaetze + s] != app.kontrolle.Platzstatus[s])
            std::abort();
}

} // namespace

// Font fallback for characters the window's fonts lack goes through
// fontconfig, whose pattern caches are never freed.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the program ends with the fuzzer, and Qt's own
    // statics are gone by the time a static application would be.
    new QApplication(*argc, *argv);
    station = new Station;
    if (!station->ordner.isValid())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    Station& s = *station;
    Leser l(daten, groesse);
    const std::string texte = l.bis(0x00);

    if (!KontrolleVorbereiten(s.app, s.ordner.path().toStdString(), DemoVeranstaltung(s.uhr.zeit)))
        std::abort();
    TexteSetzen(s.app.veranstaltung, texte);
    s.app.kontrolle.BlockZugelassen[1] = false; // one block belongs to another door
    s.fenster.KontrolleUebernehmen(true);
    if (!QTest::qWaitForWindowActive(&s.fenster))
        std::abort();

    for (int schritte = 0; !l.leer() && schritte < 256; ++schritte)
        Schritt(l, s.app.veranstaltung);

    if (QApplication::focusWidget() != s.fenster.findChild<QLineEdit*>(QStringLiteral("txtBarcode")))
        std::abort();
    for (const QLabel* label : s.fenster.findChildren<QLabel*>())
        if (label->textFormat() != Qt::PlainText)
            std::abort();
    ProtokollPruefen(s.app);
    ProtokollDateiSchliessen(s.app.kontrolle);
    return 0;
}
