#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QSet>

#include "notifications_domain/entities/notifications_page_entity.h"
#include "presentation/notifications/notification_view_item.h"
#include "shared/framework/base_getx_controller.h"

namespace presentation {

// The state of the notifications page: pages the signed-in user's
// notifications from the notification service into rows and keeps the
// user's read marks, which stay on this device and end with the controller
// or the next first-page load.
class NotificationsController : public shared::BaseGetXController {
    Q_OBJECT
public:
    shared::RxList<NotificationViewItem> items;
    shared::Rx<bool> isLoading{false};
    bool isLoadingMore = false;
    shared::Rx<bool> hasError{false};
    shared::Rx<std::optional<qint64>> nextPage;
    shared::Rx<QSet<QString>> readIds;
    shared::Rx<QSet<QString>> expandedIds;

    void onInit() override;

    // Page 1, replacing the rows; a second call while one runs does nothing.
    QCoro::Task<> load();
    // The next page, appended without the ids already listed. True: appended
    // and another follows, or a load was running; false: no next page; none:
    // the request gave nothing.
    QCoro::Task<std::optional<bool>> loadMore();

    // The rows of `app` in load order; all rows for none.
    QList<NotificationViewItem> itemsFor(std::optional<NotificationApp> app) const;
    int unreadCount(std::optional<NotificationApp> app) const;
    bool isUnread(const NotificationViewItem& item) const;
    void markAsRead(const NotificationViewItem& item);
    void markAllAsRead();
    void toggleCalls(const NotificationViewItem& item);

    // Rows in display order: by period (today, yesterday, this week,
    // earlier), each period in load order.
    static QList<NotificationViewItem> displayOrder(QList<NotificationViewItem> rows);
    // The rows of a page, in its order.
    static QList<NotificationViewItem> rowsOf(const QList<notifications_domain::NotificationEntity>& notifications,
                                              const QString& language);

private:
    QCoro::Task<std::optional<notifications_domain::NotificationsPageEntity>> fetch(qint64 page);
};

}  // namespace presentation
