/*
 * Feeds the shared calendar with CRM meetings. fetchEvents() turns the visible range into a query,
 * waits for the use case and maps each meeting to a calendar entry. The entry carries the whole
 * meeting as its payload, and meetingOf() takes it out again when the entry is opened.
 * joinAddress() decides both whether an entry offers joining and which address is opened, so the
 * two cannot disagree.
 */
#include "crm/pages/calendar/crm_calendar_controller.h"

#include "common/guard.h"
#include "shared/calendar/calendar_dates.h"
#include "shared/framework/url_launcher.h"

namespace crm {

using crm_domain::CrmMeetingEntity;
using shared::CalendarEntryViewItem;

namespace {

common::DateTime localMidnight(const QDate& day) { return common::DateTime::local(day.year(), day.month(), day.day()); }

}  // namespace

crm_domain::GetCrmMeetingsUseCaseParams CrmCalendarController::queryOf(const QDateTime& from, const QDateTime& to) {
    const QDate end = to.date();
    // The query ends at midnight of the day before `to`: a range up to 15 June asks for `.to` = 14
    // June. On the first of a month this passes day 0, which the helper has to turn into the last
    // day of the month before.
    return {.from = common::DateTime::fromQDateTime(from),
            .to = localMidnight(shared::calendar::dateFromFields(end.year(), end.month(), end.day() - 1)),
            .owner = std::nullopt};
}

QCoro::Task<std::optional<shared::CalendarEntries>> CrmCalendarController::fetchEvents(QDateTime from, QDateTime to) {
    auto alive = common::guard(this);
    auto useCase = getUseCase<crm_domain::GetCrmMeetingsUseCase>();
    const auto answer = co_await useCase->call(queryOf(from, to));
    // A failed request and a controller that went away during the wait both give none, which
    // differs from the empty list of a range without meetings.
    if (!alive || answer.isLeft()) co_return std::nullopt;
    co_return entriesOf(answer.right());
}

shared::CalendarEntries CrmCalendarController::entriesOf(const QList<CrmMeetingEntity>& meetings) {
    // One zone for the whole reply: converting through it reads no system files.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    shared::CalendarEntries entries;
    entries.reserve(meetings.size());
    for (const CrmMeetingEntity& meeting : meetings) entries << entryOf(meeting, zone);
    return entries;
}

std::optional<QUrl> CrmCalendarController::joinAddress(const CrmMeetingEntity& meeting) {
    if (!meeting.onlineMeetingUrl) return std::nullopt;
    // Strict parsing makes a malformed address invalid instead of repairing it. An address without
    // a host, or with a scheme other than http and https, is dropped before the launcher's own
    // rule is asked.
    const QUrl url(*meeting.onlineMeetingUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    if (!shared::UrlLauncherUtils::isAllowed(url)) return std::nullopt;
    return url;
}

CalendarEntryViewItem CrmCalendarController::entryOf(const CrmMeetingEntity& meeting, const QTimeZone& zone) {
    const auto at = [&zone](const common::DateTime& t) {
        return QDateTime::fromMSecsSinceEpoch(t.millisecondsSinceEpoch(), zone);
    };
    QList<shared::CalendarGuest> guests;
    guests.reserve(meeting.attendees.size() + meeting.participants.size());
    for (const auto& attendee : meeting.attendees) guests.push_back({attendee.name, attendee.photoUrl});
    for (const auto& participant : meeting.participants) guests.push_back({participant.user.name, std::nullopt});
    // Counted before the call below: C++ leaves the order of evaluating arguments open, so a
    // size() next to std::move(guests) could read a list already emptied.
    const int guestCount = int(guests.size());
    shared::CalendarEntryOptions options;
    if (!meeting.location.isEmpty()) options.location = meeting.location;
    options.isCanceled = meeting.isCanceled();
    if (!meeting.cancelComment.isEmpty()) options.cancelComment = meeting.cancelComment;
    return CalendarEntryViewItem(
        QStringLiteral("crm_meeting:") + QString::number(meeting.id), meeting.title, at(meeting.startsAt),
        meeting.isAllDay ? std::nullopt : std::optional<QDateTime>(at(meeting.endsAt)), shared::CalendarSource::crm,
        guestCount, std::move(guests), joinAddress(meeting).has_value(), 0, meeting, options);
}

const CrmMeetingEntity* CrmCalendarController::meetingOf(const CalendarEntryViewItem& entry) {
    // The pointer form of any_cast gives null for a payload of another type instead of throwing.
    // The result points into the entry, so it must not outlive it.
    return std::any_cast<CrmMeetingEntity>(&entry.payload);
}

}  // namespace crm
