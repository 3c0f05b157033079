/*
 * Holds the rules of the new meeting form as functions without form state: the texts for its
 * choices, the default start, the guest address check, colleague avatars and the request itself.
 * The sheet gathers its fields in a Form, and params() turns that into what the controller sends,
 * using repeatValue() for the wire word.
 */
#include "presentation/calendar/new_meeting_rules.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include "common/date_time.h"
#include "shared/framework/translations.h"

namespace presentation {

QString NewMeetingRules::repeatValue(MeetingRepeat repeat) {
    switch (repeat) {
        case MeetingRepeat::none: return QStringLiteral("none");
        case MeetingRepeat::weekdays: return QStringLiteral("weekdays");
        case MeetingRepeat::weekly: return QStringLiteral("weekly");
        case MeetingRepeat::everyTwoWeeks: return QStringLiteral("biweekly");
        case MeetingRepeat::monthly: return QStringLiteral("monthly");
    }
    // Reached only for a value that no case names; it then counts as not repeating.
    return QStringLiteral("none");
}

QString NewMeetingRules::repeatLabel(MeetingRepeat repeat, const QDateTime& start) {
    const QString weekday = QLocale().toString(start.date(), QStringLiteral("dddd"));
    switch (repeat) {
        case MeetingRepeat::none: return shared::tr(QStringLiteral("meeting_repeat_none"));
        case MeetingRepeat::weekdays: return shared::tr(QStringLiteral("meeting_repeat_weekdays"));
        case MeetingRepeat::weekly: return shared::tr(QStringLiteral("meeting_repeat_weekly"), {weekday});
        case MeetingRepeat::everyTwoWeeks: return shared::tr(QStringLiteral("meeting_repeat_two_weeks"), {weekday});
        case MeetingRepeat::monthly:
            return shared::tr(QStringLiteral("meeting_repeat_monthly"), {QString::number(start.date().day())});
    }
    return {};
}

// Whole hours print without a fraction: 45 stays in minutes, 60 gives "1" and 90 gives "1.5".
QString NewMeetingRules::durationLabel(int minutes) {
    if (minutes <= 59) return shared::tr(QStringLiteral("meeting_minutes"), {QString::number(minutes)});
    const QString hours = minutes % 60 == 0 ? QString::number(minutes / 60) : QString::number(minutes / 60.0);
    return shared::tr(QStringLiteral("meeting_hours"), {hours});
}

// Every value above 60 gets the day-before text, so 120 and 1440 would read the same.
QString NewMeetingRules::reminderLabel(int minutes) {
    if (minutes == 0) return shared::tr(QStringLiteral("meeting_no_reminder"));
    if (minutes < 60) return shared::trCount(QStringLiteral("meeting_minutes_before"), minutes);
    if (minutes == 60) return shared::tr(QStringLiteral("meeting_hour_before"));
    return shared::tr(QStringLiteral("meeting_day_before"));
}

// Today gives the next full hour: 14:25 becomes 14:00 plus 3600 seconds, so 15:00, and 23:40
// carries over to midnight of the next day. Any other day starts at 10:00.
QDateTime NewMeetingRules::defaultStart(const QDate& cursor, const QDateTime& now) {
    if (cursor == now.date()) return QDateTime(now.date(), QTime(now.time().hour(), 0)).addSecs(3600);
    return QDateTime(cursor, QTime(10, 0));
}

// The whole trimmed text must match. A plain domain needs a dot and an ending of two or more
// letters, so "ann@site" fails.
bool NewMeetingRules::isGuestAddress(const QString& text) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
        R"(^(([^<>()[\]\\.,;:\s@"]+(\.[^<>()[\]\\.,;:\s@"]+)*)|(".+"))@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|(([a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,}))$)")));
    return pattern.match(text.trimmed()).hasMatch();
}

QString NewMeetingRules::initials(const QString& name) {
    const QStringList words = name.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QString out;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i) out += words[i].left(1);
    return out.toUpper();
}

QColor NewMeetingRules::avatarColor(const QString& name) {
    // The modulus must equal the number of colours; the hash is unsigned, so the index cannot be
    // negative.
    static const QRgb colors[] = {0xFF0F766E, 0xFFB54708, 0xFFDB2777, 0xFF2F6FED, 0xFF7C3AED};
    return QColor::fromRgba(colors[qHash(name) % 5]);
}

QString NewMeetingRules::colleagueName(const conversation_domain::UserEntity& user) {
    const QString full = user.fullName();
    return full.isEmpty() ? user.email : full;
}

conversation_domain::CreateMeetingUseCaseParams NewMeetingRules::params(const Form& form, const QDateTime& now,
                                                                        const QString& timezone) {
    // A link-only meeting starts now, without repeat or reminder, whatever the form still holds
    // from earlier choices. The duration is sent for both kinds.
    const bool scheduled = form.kind == MeetingKind::scheduled;
    conversation_domain::CreateMeetingUseCaseParams p;
    p.title = form.title.trimmed();
    p.startsAt = common::DateTime::fromQDateTime(scheduled ? form.start : now);
    p.durationMinutes = form.duration;
    p.timezone = timezone;
    p.repeat = scheduled ? repeatValue(form.repeat) : QStringLiteral("none");
    p.reminderMinutes = scheduled ? form.reminder : 0;
    p.remindGuests = !form.guests.isEmpty();
    p.memberSsoIds = form.memberSsoIds;
    p.guestEmails = form.guests;
    p.conversationId = form.conversationId;
    return p;
}

QString NewMeetingRules::timezoneName() {
    const QByteArray id = QTimeZone::systemTimeZoneId();
    if (!id.isEmpty()) return QString::fromUtf8(id);
    // The fallback is an abbreviation for the current moment, so it can differ between summer and
    // winter.
    return QTimeZone::systemTimeZone().displayName(QDateTime::currentDateTime(), QTimeZone::ShortName);
}

}  // namespace presentation
