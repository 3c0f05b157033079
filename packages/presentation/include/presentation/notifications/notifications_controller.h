#pragma once

#include <array>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QSet>

#include "common/stream.h"

#include "notifications_domain/entities/notifications_page_entity.h"
#include "presentation/notifications/notification_view_item.h"
#include "shared/framework/base_getx_controller.h"

namespace presentation {

// What changed in a notifications controller's rows, for the views that show
// them: they take a page or a mark in without going over what they hold.
struct NotificationsChange {
    enum class Kind {
        reset,     // the rows were replaced (a first page)
        appended,  // rows [from, from + count) of `items` were added
        read,      // the rows of `id` were marked read; every row for an empty id
    };
    Kind kind = Kind::reset;
    qsizetype from = 0;
    qsizetype count = 0;
    QString id;
};

// The state of the notifications page: pages the signed-in user's
// notifications from the notification service into rows and keeps the
// user's read marks, which stay on this device and end with the controller
// or the next first-page load.
//
// It keeps every row it paged in, with no window: a row is a few lines of
// text, and the service pages by number from the newest notification, so a
// page asked for again after new ones arrived would not hold the rows let go.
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

    // Told after every change of the rows or their read marks, once the
    // controller's own state (counts included) is up to date.
    common::Stream<NotificationsChange> changes() const { return m_changes.stream(); }

    // Page 1, replacing the rows; a second call while one runs does nothing.
    QCoro::Task<> load();
    // The next page, appended without the ids already listed. True: appended
    // and another follows, or a load was running; false: no next page; none:
    // the request gave nothing.
    QCoro::Task<std::optional<bool>> loadMore();

    // The rows of `app` in load order; all rows for none.
    QList<NotificationViewItem> itemsFor(std::optional<NotificationApp> app) const;
    // Counted as rows come and marks are set, not over the rows.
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
    // Indexes rows [from, end) of `items`: their ids and unread counts.
    void indexFrom(qsizetype from);

    // The rows of each id held, by their place in `items` (rows are only
    // ever appended, so a place never moves until the next first page).
    QHash<QString, QList<qsizetype>> m_rowsOf;
    std::array<int, 5> m_unread{};  // by application, then the rows of none
    common::StreamController<NotificationsChange> m_changes{common::StreamDelivery::Sync};
};

}  // namespace presentation
