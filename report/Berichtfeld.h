#pragma once
// The report window's text control: rich text that the operator may select,
// change, copy and print. Whatever leaves it (copy, drag) leaves as RTF only,
// and Ctrl+C is left to the window's "Kopieren".

#include "report/RtfDokument.h"

#include <QTextEdit>

namespace gw {

class Berichtfeld final : public QTextEdit {
public:
    explicit Berichtfeld(QWidget* eltern = nullptr);

    // The selection as an RTF document (empty without a selection).
    RtfDokument Auswahl() const;
    // The selection as clipboard data: "text/rtf" and nothing else.
    QMimeData* AuswahlAlsRtf() const;

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool event(QEvent* ereignis) override;
};

} // namespace gw
