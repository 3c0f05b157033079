#pragma once

#include <any>
#include <array>
#include <optional>

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include "shared/framework/view_models.h"
#include "shared/theme/app_colors.h"

namespace shared {

// The views of a calendar screen, in tab order.
enum class CalendarView { month, week, day };

// Where an entry comes from. The order is fixed: colours and labels follow it.
enum class CalendarSource { work, personal, birthdays, crm, team };

inline constexpr std::array<CalendarSource, 5> kCalendarSources{CalendarSource::work, CalendarSource::personal,
                                                                CalendarSource::birthdays, CalendarSource::crm,
                                                                CalendarSource::team};

// The translation key of a source's label ("calendar_work").
QString calendarSourceLabelKey(CalendarSource source);
// The colour that identifies a source in every view.
QColor calendarSourceColor(CalendarSource source);
// The pale background colour of a source.
QColor calendarSourceSoftColor(CalendarSource source);

// The user's answer to an invitation, in button order.
enum class CalendarRsvp { accepted, tentative, declined };

inline constexpr std::array<CalendarRsvp, 3> kCalendarRsvps{CalendarRsvp::accepted, CalendarRsvp::tentative,
                                                            CalendarRsvp::declined};

// The wire value ("accepted", "tentative", "declined").
QString calendarRsvpValue(CalendarRsvp answer);
// The translation key of the answer's button label.
QString calendarRsvpLabelKey(CalendarRsvp answer);
// The answer whose wire value is `value`; none for anything else ("none" included).
std::optional<CalendarRsvp> calendarRsvpFromValue(const QString& value);

// The colour roles of the phone calendar views.
struct CalendarColors {
    static constexpr QColor primaryText = argb(0xFF0B1420);
    static constexpr QColor secondaryText = argb(0xFF3F4A5A);
    static constexpr QColor mutedText = shared::AppColors::foreground.s3;
    static constexpr QColor faintText = argb(0xFFB5BCC5);
    static constexpr QColor accent = shared::AppColors::secondary.s2;
    static constexpr QColor darkAccent = argb(0xFF115E59);
    static constexpr QColor accentTint = argb(0xFFBED9D7);
    static constexpr QColor lightSurface = argb(0xFFF4F6F8);
    static constexpr QColor paleSurface = argb(0xFFF8FAFB);
    static constexpr QColor gridSurface = argb(0xFFFCFCFD);
    static constexpr QColor divider = argb(0xFFE3E8EE);
    static constexpr QColor cardBorder = argb(0xFFEAEEF2);
    static constexpr QColor softBorder = argb(0xFFE8ECF1);
    static constexpr QColor nowRed = argb(0xFFC9372C);
    static constexpr QColor replyText = argb(0xFFA8261D);
    static constexpr QColor replyBackground = argb(0xFFFDECEA);
    static constexpr QColor cancelledGrey = argb(0xFF98A2B3);
    static constexpr QColor cancelledSoft = argb(0xFFF2F4F7);
    static constexpr QColor birthdayOnColor = argb(0xFF3A2A00);
};

// One guest shown as an avatar: the display name (or the e-mail address) and a photo.
struct CalendarGuest {
    QString name;
    std::optional<QString> photoUrl;

    bool operator==(const CalendarGuest&) const = default;
};

// The optional fields of an entry, with their defaults.
struct CalendarEntryOptions {
    bool needsReply = false;
    bool canRespond = false;
    std::optional<CalendarRsvp> response = std::nullopt;
    bool isOrganizer = false;
    bool isMember = false;
    std::optional<QString> location = std::nullopt;
    bool isCanceled = false;
    std::optional<QString> cancelComment = std::nullopt;
};

// One occurrence of an event as every calendar view draws it. Features build
// it from their own records and keep that record in `payload`, which this
// package never reads.
struct CalendarEntryViewItem : BaseViewItem {
    QString id;
    QString title;
    QDateTime startsAt;               // local time
    std::optional<QDateTime> endsAt;  // none: an all-day entry
    CalendarSource source = CalendarSource::work;
    int guestCount = 0;
    QList<CalendarGuest> guests;
    bool needsReply = false;
    bool canRespond = false;
    std::optional<CalendarRsvp> response;
    bool isOrganizer = false;
    bool isMember = false;
    std::optional<QString> location;  // empty locations are passed as none
    bool canJoin = false;
    int reminderMinutes = 0;  // 0: no reminder
    std::any payload;
    bool isCanceled = false;
    std::optional<QString> cancelComment;

    CalendarEntryViewItem() = default;
    CalendarEntryViewItem(QString id, QString title, QDateTime startsAt, std::optional<QDateTime> endsAt,
                          CalendarSource source, int guestCount, QList<CalendarGuest> guests, bool canJoin,
                          int reminderMinutes, std::any payload, CalendarEntryOptions options = {});

    bool isAllDay() const { return !endsAt.has_value(); }

    // The cancelled grey when cancelled, else the source colour.
    QColor color() const;
    // The cancelled pale grey when cancelled, else the source's soft colour.
    QColor soft() const;
    // The text colour on color(): dark on a birthday, else white.
    QColor onColor() const;

    // Every field but the opaque payload.
    bool operator==(const CalendarEntryViewItem& other) const;
};

// The dot colours of a day: the distinct entry colours in entry order, at most three.
QList<QColor> calendarDotColors(const QList<CalendarEntryViewItem>& entries);

}  // namespace shared
