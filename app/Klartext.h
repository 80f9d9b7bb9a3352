#pragma once
// Text from outside the program (a scan, an event file, a path, a system
// error) is shown exactly as it stands, never read as markup: a QLabel left
// to guess would render "<font …>" and load the file of an "<img src=…>".
// Every label of the station is made here, in plain-text mode.

#include <QString>

class QLabel;
class QWidget;

namespace gw {

// A label that shows its text literally.
QLabel* Textlabel(const QString& text = QString(), QWidget* eltern = nullptr);

// The text as a tooltip that shows it literally, line breaks kept: tooltips
// have no plain-text mode, so the text is escaped into rich text.
QString TooltipText(const QString& text);

} // namespace gw
