#pragma once

#include <QWidget>

namespace app {

// The first screen of the main view.
QWidget* buildRootWidget();

}  // namespace app
