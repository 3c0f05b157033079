#pragma once

#include <QString>
#include <QWidget>

#include "super_domain/entities/current_user_entity.h"

namespace app_shell {

// Stand-ins for pages whose screens are not part of this build yet: the
// welcome page shown when nobody is signed in, and the workspace page naming
// the signed-in user.
QWidget* buildWelcomePage();
QWidget* buildWorkspacePlaceholder(const super_domain::CurrentUserEntity& user);

// What the main window shows when start-up stopped at an error.
QWidget* buildStartupFailurePage(const QString& message);

}  // namespace app_shell
