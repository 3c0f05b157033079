#pragma once

#include <array>
#include <optional>

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include "conversation_domain/entities/user_entity.h"
#include "conversation_domain/usecases/meeting_use_case_params.h"

// The rules of the new-meeting form, apart from its widgets.
namespace presentation {

enum class MeetingKind { scheduled, linkOnly };

enum class MeetingRepeat { none, weekdays, weekly, everyTwoWeeks, monthly };

inline constexpr std::array<MeetingRepeat, 5> kMeetingRepeats{MeetingRepeat::none, MeetingRepeat::weekdays,
                                                              MeetingRepeat::weekly, MeetingRepeat::everyTwoWeeks,
                                                              MeetingRepeat::monthly};
inline constexpr std::array<int, 5> kMeetingDurations{15, 30, 45, 60, 90};
inline constexpr std::array<int, 6> kMeetingReminders{0, 5, 10, 30, 60, 1440};

struct NewMeetingRules {
    // The "repeat" value sent: "none", "weekdays", "weekly", "biweekly", "monthly".
    static QString repeatValue(MeetingRepeat repeat);
    // The translated label, with the start's weekday or day of month where it has one.
    static QString repeatLabel(MeetingRepeat repeat, const QDateTime& start);
    // "15 min" below an hour, else hours: "1" for 60, "1.5" for 90.
    static QString durationLabel(int minutes);
    static QString reminderLabel(int minutes);

    // The start of a sheet opened without one: on today the next whole hour,
    // on any other cursor day 10:00 of that day.
    static QDateTime defaultStart(const QDate& cursor, const QDateTime& now);

    // A guest address: the whole trimmed text matches the address pattern.
    static bool isGuestAddress(const QString& text);

    // The initials of an avatar: the first letters of the first two words, upper-cased.
    static QString initials(const QString& name);
    // One of five colours, the same for the same name.
    static QColor avatarColor(const QString& name);
    // The full name, else the e-mail address.
    static QString colleagueName(const conversation_domain::UserEntity& user);

    struct Form {
        QString title;
        MeetingKind kind = MeetingKind::scheduled;
        QDateTime start;
        int duration = 30;
        MeetingRepeat repeat = MeetingRepeat::none;
        int reminder = 10;
        QList<QString> memberSsoIds;
        QList<QString> guests;
        std::optional<QString> conversationId;
    };
    // The request of a filled form; a link-only meeting starts `now`, never
    // repeats and reminds nobody.
    static conversation_domain::CreateMeetingUseCaseParams params(const Form& form, const QDateTime& now,
                                                                  const QString& timezone);
    // The local zone's IANA name, else the system's name of it.
    static QString timezoneName();
};

}  // namespace presentation
