/*
 * Checks the notification permission and, unless it is granted, opens a popup whose action either
 * asks for it or leads to the settings.
 */
#include "presentation/startup/push_permission.h"

#include <optional>

#include "presentation/startup/firebase_manager.h"
#include "presentation/startup/main_entry_app_controller.h"
#include "presentation/startup/root_binding.h"
#include "shared/framework/desktop_notifications.h"
#include "shared/popups/app_popup.h"

namespace presentation {

QCoro::Task<> PermissionHandlerMixin::requestNotificationPermission() {
    FirebaseManager::requestToken();
    const shared::PermissionStatus status = co_await mainEntryAppController().getPushNotificationsStatus();
    // Granted: the call service needs no activation on this desktop.
    if (status == shared::PermissionStatus::granted) co_return;
    shared::AppPopup::actionPopup(
        QStringLiteral("enable_push"), QStringLiteral("enable_push_description"),
        [status] {
            if (status == shared::PermissionStatus::denied)
                FirebaseManager::askPushNotifications();
            else if (auto* handler = shared::DesktopPermissionHandler::instance())
                handler->openAppSettings();
        },
        QStringLiteral("enable_push"));
}

}  // namespace presentation
