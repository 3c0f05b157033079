#pragma once

#include <qcoro/qcorotask.h>

namespace presentation {

// Asks, when the workspace opens, for the notification permission: nothing
// when it is granted; otherwise the "enable_push" pop-up, whose confirm asks
// the system (status denied) or opens the program's system settings.
struct PermissionHandlerMixin {
    static QCoro::Task<> requestNotificationPermission();
};

}  // namespace presentation
