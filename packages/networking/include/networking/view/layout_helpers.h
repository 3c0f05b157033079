#pragma once

class QLayout;
class QString;
class QVBoxLayout;
class QWidget;

namespace networking {

// Takes every item out of `layout`; their widgets go once control is back
// in the event loop, so a widget may clear the layout that holds it.
void clearLayout(QLayout* layout);
// A frameless, transparent scroll area around `content` that scrolls only
// sideways, or only up and down.
QWidget* sidewaysScroll(QWidget* content, QWidget* parent = nullptr);
QWidget* verticalScroll(QWidget* content, QWidget* parent = nullptr);
// Shows `child` in the middle of `box`, whatever size the box gets.
void centreIn(QWidget* box, QWidget* child);
// A scrolling column in `body`, laid out from the top with the pages'
// margins: 16 at the sides, `top` and `bottom` above and below.
QVBoxLayout* scrollingColumn(QWidget* body, const QString& name, int top, int bottom);

}  // namespace networking
