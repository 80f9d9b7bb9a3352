#include "app/Hilfeanzeige.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QWindow>
#include <optional>

namespace gw {

namespace {

const QString Inhaltsdatei = QStringLiteral("inhalt.txt");

// The table of contents, or the reason it cannot be used.
struct Inhalt {
    QList<Hilfethema> themen;
    QString fehler;
};

Inhalt InhaltLesen(const QString& ordner) {
    const QString pfad = QDir(ordner).filePath(Inhaltsdatei);
    QFile datei(pfad);
    if (!datei.exists())
        return {{}, QStringLiteral("Die Hilfedatei %1 wurde nicht gefunden.").arg(pfad)};
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Text))
        return {
            {},
            QStringLiteral("Die Hilfedatei %1 kann nicht gelesen werden: %2").arg(pfad, datei.errorString())};
    Inhalt inhalt;
    const QStringList zeilen = QString::fromUtf8(datei.readAll()).split(u'\n');
    for (const QString& roh : zeilen) {
        const QString zeile = roh.trimmed();
        if (zeile.isEmpty() || zeile.startsWith(u'#'))
            continue;
        const QStringList teile = zeile.split(u'|');
        if (teile.size() != 3)
            continue;
        Hilfethema t;
        bool zahl = false;
        t.kontext = teile[0].trimmed().toInt(&zahl);
        if (!zahl)
            t.kontext = 0;
        t.datei = teile[1].trimmed();
        t.titel = teile[2].trimmed();
        if (!t.datei.isEmpty())
            inhalt.themen.append(t);
    }
    if (inhalt.themen.isEmpty())
        inhalt.fehler = QStringLiteral("Die Hilfedatei %1 enthält kein Inhaltsverzeichnis.").arg(pfad);
    return inhalt;
}

// The help window stays above the window that asked for it. A modal
// question is no owner: its modality would lock the help as well.
void BesitzerSetzen(HilfeFenster& hilfe, QWidget* besitzer) {
    QWidget* fenster = besitzer ? besitzer->window() : nullptr;
    QWindow* eigner = fenster && !fenster->isModal() ? fenster->windowHandle() : nullptr;
    hilfe.winId(); // the native window, so that the owner can be set before it is shown
    QWindow* eigenes = hilfe.windowHandle();
    if (!eigenes || eigenes->transientParent() == eigner)
        return;
    // The window system learns of an owner when the window is shown.
    if (hilfe.isVisible())
        hilfe.hide();
    eigenes->setTransientParent(eigner);
}

} // namespace

// A dialog-type window, since X11 window managers keep only those above
// the window they belong to; it keeps its minimise and maximise buttons.
HilfeFenster::HilfeFenster(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fHilfe"));
    // Help opens beside the work and leaves the keyboard where it was: at
    // the door the scanner types into the checker window, also while the
    // help is open.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Gatewardensoft Hilfe"));
    resize(900, 640);

    lstInhalt_ = new QTreeWidget;
    lstInhalt_->setObjectName(QStringLiteral("lstInhalt"));
    lstInhalt_->setHeaderLabel(QStringLiteral("Inhalt"));
    lstInhalt_->setRootIsDecorated(false);
    txtHilfe_ = new QTextBrowser;
    txtHilfe_->setObjectName(QStringLiteral("txtHilfe"));
    txtHilfe_->setOpenExternalLinks(true);

    auto* teiler = new QSplitter;
    teiler->addWidget(lstInhalt_);
    teiler->addWidget(txtHilfe_);
    teiler->setStretchFactor(1, 1);
    teiler->setSizes({300, 600});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(teiler);

    connect(lstInhalt_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && item->data(0, Qt::UserRole).toString() != aktuelleSeite())
            SeiteZeigen(item->data(0, Qt::UserRole).toString());
    });
    // Links between the pages keep the contents in step.
    // (source() still names the old page while this signal is delivered.)
    connect(txtHilfe_, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& url) { AuswahlAbgleichen(url.fileName()); });
}

void HilfeFenster::InhaltSetzen(const QString& ordner, const QList<Hilfethema>& themen) {
    ordner_ = ordner;
    txtHilfe_->setSearchPaths({ordner});
    const QSignalBlocker sperre(lstInhalt_);
    lstInhalt_->clear();
    for (const Hilfethema& t : themen) {
        auto* item = new QTreeWidgetItem(lstInhalt_, {t.titel});
        item->setData(0, Qt::UserRole, t.datei);
    }
}

void HilfeFenster::SeiteZeigen(const QString& datei) {
    txtHilfe_->setSource(QUrl::fromLocalFile(QDir(ordner_).filePath(datei)));
    AuswahlAbgleichen(datei);
}

QString HilfeFenster::aktuelleSeite() const {
    return txtHilfe_->source().fileName();
}

void HilfeFenster::AuswahlAbgleichen(const QString& seite) {
    for (int i = 0; i < lstInhalt_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstInhalt_->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toString() == seite) {
            const QSignalBlocker sperre(lstInhalt_);
            lstInhalt_->setCurrentItem(item);
            return;
        }
    }
}

Hilfeanzeige::Hilfeanzeige(QString hilfeOrdner, Bediener& bediener)
    : ordner_(std::move(hilfeOrdner)), bediener_(bediener) {}

Hilfeanzeige::~Hilfeanzeige() = default;

void Hilfeanzeige::HilfeAnzeigen(QWidget* besitzer, std::int16_t kontext) {
    const Inhalt inhalt = InhaltLesen(ordner_);
    if (!inhalt.fehler.isEmpty()) {
        bediener_.melden({"Der Hilfetext kann nicht angezeigt werden.\r\n"
                          "Installieren Sie ggf. die Microsoft HTML-Hilfe neu.\r\n\r\n" +
                              inhalt.fehler.toStdString(),
                          "Keine Hilfe", Knoepfe::Ok, Symbol::Ausrufezeichen, Antwort::Ok});
        return;
    }

    // First the contents with their first page, then the topic.
    if (!fenster_) {
        fenster_ = std::make_unique<HilfeFenster>();
        fenster_->InhaltSetzen(ordner_, inhalt.themen);
        fenster_->SeiteZeigen(inhalt.themen.front().datei);
        if (besitzer)
            fenster_->move(besitzer->frameGeometry().center() - fenster_->rect().center());
        else
            FensterZentrieren(*fenster_);
    } else {
        fenster_->InhaltSetzen(ordner_, inhalt.themen);
    }
    BesitzerSetzen(*fenster_, besitzer);
    fenster_->showNormal();
    fenster_->raise();

    std::optional<Hilfethema> thema;
    for (const Hilfethema& t : inhalt.themen) {
        if (t.kontext == kontext && t.kontext != 0) {
            thema = t;
            break;
        }
    }
    if (!thema || !QFileInfo::exists(QDir(ordner_).filePath(thema->datei))) {
        fenster_->SeiteZeigen(inhalt.themen.front().datei);
        bediener_.melden({"Der Hilfetext kann nicht angezeigt werden.", "Hilfetext", Knoepfe::Ok,
                          Symbol::Ausrufezeichen, Antwort::Ok});
        return;
    }
    fenster_->SeiteZeigen(thema->datei);
}

} // namespace gw
