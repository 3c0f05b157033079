#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QLocale>
#include <QString>

#include "notifications_domain/entities/notification_entity.h"

namespace presentation {

enum class NotificationApp { chat, crm, tms, hrm };
enum class NotificationKind { mention, call, move, won, info };
enum class NotificationAction { openTask, openOpportunity, openLead, open };
enum class NotificationPeriod { today, yesterday, thisWeek, earlier };

// "NotificationApp.chat" and the like.
QString toString(NotificationApp value);
QString toString(NotificationKind value);
QString toString(NotificationAction value);
QString toString(NotificationPeriod value);

// The tab label of an application, translated: "Chat", "CRM", "Tasks", "HRM".
QString notificationAppLabel(NotificationApp app);

// One row of the notifications page, made once from a notification.
struct NotificationViewItem {
    QString id;
    std::optional<NotificationApp> app;
    NotificationKind kind = NotificationKind::info;
    NotificationPeriod period = NotificationPeriod::earlier;
    QString subject;
    QString body;
    QString time;
    std::optional<NotificationAction> action;
    // The chat conversation the notification points at ("/chat/conversations/<id>/"), which its action opens.
    std::optional<QString> conversationId;
    std::optional<QString> changeFrom;
    std::optional<QString> changeTo;
    bool unread = false;

    bool operator==(const NotificationViewItem&) const = default;
};

// A body as plain text, with its first change line taken out.
struct ParsedNotificationBody {
    QString body;
    std::optional<QString> changeFrom;
    std::optional<QString> changeTo;

    bool operator==(const ParsedNotificationBody&) const = default;
};

// The clock and rules that turn a notification into its row. The clock is
// the local time now; tests set their own.
class NotificationRules {
public:
    static QDateTime now();
    // None: the system clock again.
    static void setClock(std::function<QDateTime()> now);

    static std::optional<NotificationApp> appOf(const QString& category);
    static NotificationKind kindOf(const QString& category, bool hasChange);
    static std::optional<NotificationAction> actionOf(const std::optional<QString>& redirectUrl);
    // The conversation id of a chat address; none for any other address.
    static std::optional<QString> conversationOf(const std::optional<QString>& redirectUrl);
    // Calendar days from the day of `sentAt` to today (local dates, so a
    // clock change never moves a day); none without a time.
    static std::optional<qint64> daysAgo(const std::optional<common::DateTime>& sentAt);
    static NotificationPeriod periodOf(std::optional<qint64> daysAgo);
    // "HH:mm", "EEE HH:mm", "d MMM" or "d MMM y" in the locale of `language`.
    static QString timeOf(const std::optional<common::DateTime>& sentAt, std::optional<qint64> daysAgo,
                          const QString& language);
    static QString titleOf(const QString& category);
    static ParsedNotificationBody parseBody(const QString& html);

    static NotificationViewItem viewItem(const notifications_domain::NotificationEntity& n, const QString& language);

    // What every row of one batch shares: today's date and the interface
    // language's locale, worked out once (each reading of the local clock
    // consults the time zone).
    struct Batch {
        QDate today;
        QLocale locale;
        static Batch of(const QString& language);
    };
    static NotificationViewItem viewItem(const notifications_domain::NotificationEntity& n, const Batch& batch);

private:
    static QString timeAt(const QDateTime& local, qint64 daysAgo, const Batch& batch);
};

}  // namespace presentation
