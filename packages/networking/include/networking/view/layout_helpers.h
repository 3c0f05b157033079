#pragma once

class QLayout;
class QWidget;

namespace networking {

// Takes every item out of `layout`; their widgets go once control is back
// in the event loop, so a widget may clear the layout that holds it.
void clearLayout(QLayout* layout);
// A frameless, transparent scroll area around `content` that scrolls only
// sideways, or only up and down.
QWidget* sidewaysScroll(QWidget* content, QWidget* parent = nullptr);
QWidget* verticalScroll(QWidget* content, QWidget* parent = nullptr);

}  // namespace networking
