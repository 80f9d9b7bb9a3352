#include "app/QtBediener.h"

#include "app/Fensterdienste.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <vector>

namespace gw {

namespace {

QMessageBox::Icon Symbolbild(Symbol s) {
    switch (s) {
    case Symbol::Kritisch:
        return QMessageBox::Critical;
    case Symbol::Ausrufezeichen:
        return QMessageBox::Warning;
    case Symbol::Information:
        return QMessageBox::Information;
    case Symbol::Frage:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

struct Knopf {
    QMessageBox::StandardButton art;
    Antwort antwort;
    const char* text;
};

std::vector<Knopf> KnoepfeVon(Knoepfe k) {
    switch (k) {
    case Knoepfe::Ok:
        return {{QMessageBox::Ok, Antwort::Ok, "OK"}};
    case Knoepfe::WiederholenAbbrechen:
        return {{QMessageBox::Retry, Antwort::Wiederholen, "&Wiederholen"},
                {QMessageBox::Cancel, Antwort::Abbrechen, "Abbrechen"}};
    case Knoepfe::JaNeinAbbrechen:
        return {{QMessageBox::Yes, Antwort::Ja, "&Ja"},
                {QMessageBox::No, Antwort::Nein, "&Nein"},
                {QMessageBox::Cancel, Antwort::Abbrechen, "Abbrechen"}};
    }
    return {};
}

constexpr auto AntwortEigenschaft = "gw_antwort";

// A message box would press a button on its plain mnemonic letter ("J" for
// "&Ja"). At the door the scanner keeps typing while a question is open, and
// the exit command barcode holds a J: the question must take only Enter (its
// preselected No), Escape, the arrows and Tab, or Alt with the letter.
class OhneBuchstabentasten : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::KeyPress) {
            const auto* taste = static_cast<QKeyEvent*>(ereignis);
            const bool mitAlt = taste->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
            if (!mitAlt && !taste->text().isEmpty() && taste->text().at(0).isLetterOrNumber())
                return true;
        }
        return QObject::eventFilter(ziel, ereignis);
    }
};

} // namespace

QMessageBox* QtBediener::MeldungsfensterBauen(const Meldung& meldung, QWidget* besitzer) {
    auto* box = new QMessageBox(besitzer);
    box->setTextFormat(Qt::PlainText); // paths and event names are shown as they are
    QString text = QString::fromStdString(meldung.text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box->setText(text);
    box->setWindowTitle(meldung.titel.empty() ? QApplication::applicationDisplayName()
                                              : QString::fromStdString(meldung.titel));
    box->setIcon(Symbolbild(meldung.symbol));
    box->installEventFilter(new OhneBuchstabentasten(box));

    QPushButton* escape = nullptr;
    for (const Knopf& k : KnoepfeVon(meldung.knoepfe)) {
        QPushButton* b = box->addButton(k.art);
        b->setText(QString::fromUtf8(k.text));
        b->setProperty(AntwortEigenschaft, static_cast<int>(k.antwort));
        if (k.antwort == meldung.vorauswahl)
            box->setDefaultButton(b);
        if (k.antwort == Antwort::Abbrechen || meldung.knoepfe == Knoepfe::Ok)
            escape = b;
    }
    box->setEscapeButton(escape);

    if (meldung.hilfeKontext > 0 && hilfe_) {
        QPushButton* hilfeKnopf = box->addButton(QMessageBox::Help);
        hilfeKnopf->setText(QStringLiteral("&Hilfe"));
        // The box would close on any of its buttons; this one only opens help.
        QObject::disconnect(hilfeKnopf, &QAbstractButton::clicked, nullptr, nullptr);
        Hilfe* hilfe = hilfe_;
        const auto kontext = static_cast<std::int16_t>(meldung.hilfeKontext);
        QObject::connect(hilfeKnopf, &QAbstractButton::clicked, box,
                         [hilfe, box, kontext] { hilfe->HilfeAnzeigen(box, kontext); });
    }
    return box;
}

Antwort QtBediener::melden(const Meldung& meldung) {
    QWidget* besitzer = QApplication::activeModalWidget();
    if (!besitzer)
        besitzer = QApplication::activeWindow();
    QPointer<QMessageBox> box = MeldungsfensterBauen(meldung, besitzer);
    // Modal to its window only, so that a help window opened from it stays usable.
    box->setWindowModality(besitzer ? Qt::WindowModal : Qt::ApplicationModal);
    box->exec();
    if (!box)
        return meldung.vorauswahl;
    Antwort antwort = meldung.knoepfe == Knoepfe::Ok ? Antwort::Ok : Antwort::Abbrechen;
    if (QAbstractButton* geklickt = box->clickedButton()) {
        const QVariant a = geklickt->property(AntwortEigenschaft);
        if (a.isValid())
            antwort = static_cast<Antwort>(a.toInt());
    }
    delete box;
    return antwort;
}

void QtBediener::piepen() {
    QApplication::beep();
}

void QtBediener::oeffnen(const std::string& adresse) {
    DokumentOeffnen(QString::fromStdString(adresse));
}

} // namespace gw
