#pragma once

#include <optional>
#include <tuple>

#include <QColor>
#include <QList>
#include <QString>

namespace presentation {

enum class ActivitySource { call, chat, crm, tms, hrm, calendar };
enum class ActivityKind {
    missedCall,
    missedVideo,
    call,
    noAnswer,
    mention,
    reply,
    invite,
    stageChange,
    won,
    application
};
enum class ActivityFilter { all, calls, mentions, apps };
enum class ActivityPeriod { today, yesterday, thisWeek };
enum class ActivityAction {
    openOpportunity,
    message,
    openTask,
    reviewApplication,
    scheduleInterview,
    accept,
    tentative,
    decline
};
enum class CallLogType { missed, noAnswer, incoming, outgoing };

// "ActivitySource.call" and the like.
QString toString(ActivitySource value);
QString toString(ActivityKind value);
QString toString(ActivityFilter value);
QString toString(ActivityPeriod value);
QString toString(ActivityAction value);
QString toString(CallLogType value);

// The tag text of a source: translated for call, chat and calendar.
QString activitySourceLabel(ActivitySource source);
// The colour of the kind badge on avatars.
QColor activityKindColor(ActivityKind kind);

// One call of a call history.
struct CallLogViewItem {
    CallLogType type = CallLogType::missed;
    bool video = false;
    QString when;
    QString duration;  // empty for a call that did not connect

    bool operator==(const CallLogViewItem&) const = default;
};

// One message of a chat entry's thread.
struct ActivityMessageViewItem {
    QString initials;
    QColor color;
    QString author;  // "You" for the user's own message
    QString time;
    QString text;
    bool highlighted = false;

    bool operator==(const ActivityMessageViewItem&) const = default;
};

// The changed field of a record: label, old value, new value.
struct ActivityChange {
    QString label;
    QString from;
    QString to;

    bool operator==(const ActivityChange&) const = default;
};

// The card of a record entry (CRM, tasks, recruiting, calendar).
struct ActivityRecordViewItem {
    QString reference;
    QString title;
    QString body;
    std::optional<ActivityChange> change;
    QList<std::pair<QString, QString>> fields;
    QList<ActivityAction> actions;

    bool operator==(const ActivityRecordViewItem&) const = default;
};

// One entry of the activity feed.
struct ActivityViewItem {
    QString id;
    ActivitySource source = ActivitySource::call;
    ActivityKind kind = ActivityKind::call;
    ActivityPeriod period = ActivityPeriod::today;
    QString time;
    QString title;
    QString subtitle;
    QString person;
    QString initials;
    QColor color;
    int count = 0;
    bool unread = false;
    QList<CallLogViewItem> calls;
    QString conversation;
    QList<ActivityMessageViewItem> thread;
    std::optional<ActivityRecordViewItem> record;

    // Whether the entry is listed under `filter`.
    bool matches(ActivityFilter filter) const;

    bool operator==(const ActivityViewItem&) const = default;
};

// The feed's built-in entries, made anew for every call.
QList<ActivityViewItem> sampleActivity();

}  // namespace presentation
