#pragma once
// Between the formatted text of an RTF document and Qt's text document: the
// report window shows the one as the other, and copies and saves what the
// operator selected or changed back as RTF.

#include "report/RtfDokument.h"

class QTextDocument;

namespace gw {

// Replaces the document's contents with the paragraphs and runs, each
// character in its font, size, weight, slant, underline and colour. Texts
// are inserted as text, never read as markup.
void RtfInTextdokument(const RtfDokument& rtf, QTextDocument& dokument);

// The characters from position von up to (not including) bis, with their
// formats; a paragraph end inside the range ends a paragraph.
RtfDokument TextdokumentAlsRtf(const QTextDocument& dokument, int von, int bis);

} // namespace gw
