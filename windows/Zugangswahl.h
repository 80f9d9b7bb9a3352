#pragma once
// Changing the blocks admitted at this entrance while a check runs. The
// checker window only asks for it; whoever answers shows the block list
// modally, owned by the checker, and leaves the choice in
// Kontrolle.BlockZugelassen before it returns.

class QWidget;

namespace gw {

class Zugangswahl {
public:
    virtual ~Zugangswahl() = default;
    // Returns once the operator has confirmed at least one block.
    virtual void ZugangWaehlen(QWidget& besitzer) = 0;
};

} // namespace gw
