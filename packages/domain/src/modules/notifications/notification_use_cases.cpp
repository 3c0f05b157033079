/*
 * Fetches notifications and stores them, streams the stored ones, and lists a notification's
 * fields for its text and hash.
 */
#include "domain/modules/notifications/usecases/notification_use_cases.h"

#include "common/detach.h"
#include "common/record_form.h"
#include "domain/core/lazy_stream.h"

namespace domain {

template <class Out>
void fieldsOf(const NotificationEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("title", r.title);
    out.field("body", r.body);
    out.field("type", r.type);
    out.field("contactIds", r.contactIds);
    out.field("isRead", r.isRead);
    out.field("userId", r.userId);
    out.field("dateTime", r.dateTime);
}

RECORD_TEXT_AND_HASH(NotificationEntity)

QCoro::Task<common::Result<NotificationList>> SyncNotificationsUseCase::call() {
    // Only a successful answer is stored; a failure goes to the caller and starts no write. The
    // write is not awaited, so the caller may have the list before the database does.
    auto notifications = co_await m_repository->getNotifications();
    if (notifications.isRight())
        common::detach(m_repository->insertLocaleNotifications(notifications.right()),
                       QStringLiteral("store the notifications"));
    co_return notifications;
}

common::Stream<NotificationList> StreamNotificationsUseCase::callStream(QString userId) {
    // The source is obtained at once but listened to only when the lambda runs, which is why the
    // lambda keeps its own copy.
    auto source = m_repository->streamLocalNotifications(std::move(userId));
    return lazyStream<NotificationList>([source](std::function<void(const NotificationList&)> deliver) {
        return source.listen([deliver](const NotificationList& list) { deliver(list); });
    });
}

}  // namespace domain
