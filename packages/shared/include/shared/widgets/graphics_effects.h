#pragma once

class QWidget;

namespace shared {

// Whether a graphics effect may go on `widget` now. Qt draws an effect that
// sits inside another one with a second painter on the device the outer one
// is painting, which fails ("A paint device can only be painted by one
// painter at a time") and drops the frame: an effect goes only where no
// enclosing widget and no widget inside has one. A transition that may not
// add its effect runs without it (the fade is left out, the rest moves).
bool effectAllowed(const QWidget* widget);

}  // namespace shared
