#pragma once
// The station's help: German HTML pages in a folder beside the program,
// listed in its table of contents "inhalt.txt", one topic a line:
//     context number | file | title        ("-" for a page without a number)
// The help window shows the contents on the left and the page on the right.
// It stays above the window that asked for it and leaves the keyboard with
// that window.

#include "app/Fensterdienste.h"
#include "core/Bediener.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

class QTextBrowser;
class QTreeWidget;

namespace gw {

struct Hilfethema {
    int kontext = 0; // 0: reached through the contents only
    QString datei;
    QString titel;
};

class HilfeFenster final : public QWidget {
    Q_OBJECT
public:
    explicit HilfeFenster(QWidget* parent = nullptr);

    void InhaltSetzen(const QString& ordner, const QList<Hilfethema>& themen);
    void SeiteZeigen(const QString& datei);
    QString aktuelleSeite() const; // file name of the page shown

private:
    void AuswahlAbgleichen(const QString& seite);

    QString ordner_;
    QTreeWidget* lstInhalt_;
    QTextBrowser* txtHilfe_;
};

class Hilfeanzeige final : public Hilfe {
public:
    // hilfeOrdner: the folder that holds inhalt.txt and the pages.
    Hilfeanzeige(QString hilfeOrdner, Bediener& bediener);
    ~Hilfeanzeige() override;

    void HilfeAnzeigen(QWidget* besitzer, std::int16_t kontext) override;

    // The help window once it has been shown, else nullptr.
    HilfeFenster* fenster() const { return fenster_.get(); }

private:
    QString ordner_;
    Bediener& bediener_;
    std::unique_ptr<HilfeFenster> fenster_;
};

} // namespace gw
