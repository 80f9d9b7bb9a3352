#pragma once
// A push button whose caption wraps onto several centred lines, for long
// captions on narrow buttons. text() keeps the caption unchanged.

#include <QPushButton>

namespace gw {

class Umbruchknopf : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* ereignis) override;
};

} // namespace gw
