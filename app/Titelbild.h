#pragma once
// The station's picture: a ticket with a barcode, drawn rather than shipped
// as a file. The splash window shows it; the program's icon (window, desktop
// menu) is the same ticket on a square.

#include <QImage>

namespace gw {

// The ticket at its splash size, 150 x 210 pixels.
QImage Titelbild();

// The ticket centred on a transparent square of the given side.
QImage Symbolbild(int seite);

} // namespace gw
