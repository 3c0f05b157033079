/*
 * Supplies the colours, label keys and reply values of calendar entries and compares entries by
 * value. The looks come from two constant tables indexed by the numeric value of an enum, so a row
 * must stay at the position of its enumerator. A cancelled entry swaps the colours of its source
 * for grey ones, which the entry's own colour methods take care of; the free functions know just
 * the source.
 */
#include "shared/calendar/calendar_entry_view_item.h"

namespace shared {

namespace {

struct SourceLook {
    const char* labelKey;
    quint32 color;
    quint32 soft;
};

constexpr SourceLook kSourceLooks[] = {
    {"calendar_work", 0xFFD92D50, 0xFFFCE4E9},      {"calendar_personal", 0xFF2F6FED, 0xFFE3ECFD},
    {"calendar_birthdays", 0xFFE5A400, 0xFFFBF1D6}, {"calendar_crm_meetings", 0xFF0F7B5F, 0xFFE3F1EC},
    {"calendar_team", 0xFF7C3AED, 0xFFEFE7FD},
};

// The reference points into a table that lives as long as the program, so callers may keep it.
const SourceLook& lookOf(CalendarSource source) { return kSourceLooks[static_cast<int>(source)]; }

struct RsvpText {
    const char* value;
    const char* labelKey;
};

constexpr RsvpText kRsvpTexts[] = {
    {"accepted", "calendar_rsvp_going"},
    {"tentative", "calendar_rsvp_maybe"},
    {"declined", "calendar_rsvp_not_going"},
};

}  // namespace

QString calendarSourceLabelKey(CalendarSource source) { return QString::fromLatin1(lookOf(source).labelKey); }
QColor calendarSourceColor(CalendarSource source) { return argb(lookOf(source).color); }
QColor calendarSourceSoftColor(CalendarSource source) { return argb(lookOf(source).soft); }

QString calendarRsvpValue(CalendarRsvp answer) {
    return QString::fromLatin1(kRsvpTexts[static_cast<int>(answer)].value);
}
QString calendarRsvpLabelKey(CalendarRsvp answer) {
    return QString::fromLatin1(kRsvpTexts[static_cast<int>(answer)].labelKey);
}
// Compares with the text calendarRsvpValue gives for each answer, so both directions share one
// table. The match is exact: "Accepted" with a capital yields nullopt.
std::optional<CalendarRsvp> calendarRsvpFromValue(const QString& value) {
    for (CalendarRsvp answer : kCalendarRsvps) {
        if (calendarRsvpValue(answer) == value) return answer;
    }
    return std::nullopt;
}

// The parameters share the members' names, and inside the parentheses a name means the parameter.
// Code added to the body would therefore see strings and lists that have already been moved from,
// unless it wrote this->.
CalendarEntryViewItem::CalendarEntryViewItem(QString id, QString title, QDateTime startsAt,
                                             std::optional<QDateTime> endsAt, CalendarSource source, int guestCount,
                                             QList<CalendarGuest> guests, bool canJoin, int reminderMinutes,
                                             std::any payload, CalendarEntryOptions options)
    : id(std::move(id)),
      title(std::move(title)),
      startsAt(std::move(startsAt)),
      endsAt(std::move(endsAt)),
      source(source),
      guestCount(guestCount),
      guests(std::move(guests)),
      needsReply(options.needsReply),
      canRespond(options.canRespond),
      response(options.response),
      isOrganizer(options.isOrganizer),
      isMember(options.isMember),
      location(std::move(options.location)),
      canJoin(canJoin),
      reminderMinutes(reminderMinutes),
      payload(std::move(payload)),
      isCanceled(options.isCanceled),
      cancelComment(std::move(options.cancelComment)) {}

QColor CalendarEntryViewItem::color() const {
    return isCanceled ? CalendarColors::cancelledGrey : calendarSourceColor(source);
}

QColor CalendarEntryViewItem::soft() const {
    return isCanceled ? CalendarColors::cancelledSoft : calendarSourceSoftColor(source);
}

QColor CalendarEntryViewItem::onColor() const {
    // A cancelled birthday is painted grey, so it takes white text like the rest.
    if (source == CalendarSource::birthdays && !isCanceled) return CalendarColors::birthdayOnColor;
    return QColor(Qt::white);
}

// The payload takes no part, since std::any has no equality operator: two entries that differ in
// nothing else count as equal.
bool CalendarEntryViewItem::operator==(const CalendarEntryViewItem& o) const {
    return id == o.id && title == o.title && startsAt == o.startsAt && endsAt == o.endsAt && source == o.source &&
           guestCount == o.guestCount && guests == o.guests && needsReply == o.needsReply &&
           canRespond == o.canRespond && response == o.response && isOrganizer == o.isOrganizer &&
           isMember == o.isMember && location == o.location && canJoin == o.canJoin &&
           reminderMinutes == o.reminderMinutes && isCanceled == o.isCanceled && cancelComment == o.cancelComment;
}

// Returns up to three different colours in the order they first appear. Cancelled entries share
// one grey whatever their source, so two of them add a single dot.
QList<QColor> calendarDotColors(const QList<CalendarEntryViewItem>& entries) {
    QList<QColor> colors;
    for (const CalendarEntryViewItem& e : entries) {
        const QColor c = e.color();
        if (!colors.contains(c)) colors.append(c);
        if (colors.size() == 3) break;
    }
    return colors;
}

}  // namespace shared
