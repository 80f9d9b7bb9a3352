#pragma once
// The text boxes a scanner types into (the checker's barcode box, the
// sample-card box, the wizard's scanner test): how a key press ends a scan,
// and that no line feed ever stays in such a box.

class QKeyEvent;
class QLineEdit;

namespace gw {

enum class Scantaste {
    Eingabe,        // Enter or Return: the scan is complete
    Zeilenvorschub, // a line feed (Ctrl+J, Ctrl+Enter, a scanner's LF): dropped
    Andere,         // typed into the box as usual
};

Scantaste ScantasteVon(const QKeyEvent& taste);

// Removes every line feed that reaches the box by other ways than a key (a
// paste, a dropped text), keeping the cursor where it was among the rest.
void ZeilenvorschubFernhalten(QLineEdit& feld);

} // namespace gw
