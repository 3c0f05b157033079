#pragma once

#include <functional>

class QWidget;

namespace shared {

class Navigator;

// A page pushed in the phone layout whose place the desktop layout shows in
// another form (a dialog, a pane beside the rail): whenever the page is on
// top of `navigator` while the window is at least as wide as the desktop
// layout (it grew past the breakpoint, or what covered it was popped), the
// page closes and `reopen` shows the desktop's form of the same place. Once:
// the page is gone after it.
//
//     reopenOnDesktop(page, navigator, [id] { shell->openChat(id); });
void reopenOnDesktop(QWidget* page, Navigator* navigator, std::function<void()> reopen);

}  // namespace shared
