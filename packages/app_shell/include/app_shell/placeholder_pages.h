#pragma once

#include <QString>
#include <QWidget>

namespace app_shell {

// What the main window shows when start-up stopped at an error.
QWidget* buildStartupFailurePage(const QString& message);

}  // namespace app_shell
