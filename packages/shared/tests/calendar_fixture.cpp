/*
 * Builds one fixed week of calendar entries counted from the given Monday, so tests can rely on
 * known ids and hours. Two lambdas turn a day, an hour and a length into an entry. The list is not
 * in time order: on Wednesday the 15:00 visit is added before the 13:00 demo, so code that needs
 * an order must sort.
 */
#include "calendar_fixture.h"

namespace calendar_test {

using shared::CalendarEntryOptions;
using shared::CalendarGuest;
using shared::CalendarSource;

shared::CalendarEntries sampleWeek(const QDate& monday) {
    auto on = [&](int day, int h, int min = 0) { return QDateTime(monday.addDays(day), QTime(h, min)); };
    auto entry = [&](const QString& id, const QString& title, const QDateTime& start, int minutes,
                     CalendarSource source, QList<CalendarGuest> guests = {}, CalendarEntryOptions options = {}) {
        // Read before `std::move(guests)` below: C++ leaves the order of arguments in one call
        // open, so a size taken there could come from an emptied list.
        const int count = int(guests.size());
        return shared::CalendarEntryViewItem(id, title, start, start.addSecs(minutes * 60), source, count,
                                             std::move(guests), true, 15, {}, std::move(options));
    };
    const QList<CalendarGuest> team{{"Ana Pop", std::nullopt},
                                    {"Mihai Ionescu", std::nullopt},
                                    {"Elena Rusu", std::nullopt},
                                    {"Victor Luca", std::nullopt},
                                    {"Irina Dobre", std::nullopt}};
    shared::CalendarEntries out;
    for (int d = 0; d < 5; ++d)
        out.append(
            entry(QStringLiteral("standup-%1").arg(d), "Stand-up", on(d, 9), 15, CalendarSource::work, team.mid(0, 3)));
    // 10:00 to 11:30, so it overlaps the 10:30 client call and the two must share Monday's column.
    out.append(entry("review", "Design review", on(0, 10), 90, CalendarSource::work, team,
                     {.canRespond = true, .response = shared::CalendarRsvp::accepted, .location = "Room 4"}));
    out.append(entry("client", "Client call: Dacia order", on(0, 10, 30), 60, CalendarSource::crm));
    out.append(entry("lunch", "Lunch with Dan", on(0, 12, 30), 60, CalendarSource::personal));
    out.append(entry("planning", "Sprint planning", on(1, 11), 120, CalendarSource::team, team.mid(1, 3)));
    out.append(entry("invite", "Budget 2025", on(1, 14), 45, CalendarSource::work, team.mid(0, 2),
                     {.needsReply = true, .canRespond = true}));
    out.append(entry("cancelled", "Supplier visit", on(2, 15), 60, CalendarSource::crm, {},
                     {.isCanceled = true, .cancelComment = "Moved to next week"}));
    out.append(entry("demo", "Product demo", on(2, 13), 60, CalendarSource::crm, team.mid(2, 2)));
    out.append(entry("retro", "Retrospective", on(3, 16), 60, CalendarSource::team, team));
    out.append(entry("dentist", "Dentist", on(3, 8), 5, CalendarSource::personal));
    // 22:00 plus 240 minutes ends at 02:00 on Saturday, the case of an entry that crosses
    // midnight.
    out.append(entry("late", "Release night", on(4, 22), 240, CalendarSource::work));
    out.append(entry("gym", "Gym", on(5, 10), 60, CalendarSource::personal));
    out.append(allDay("birthday", monday.addDays(2)));
    // `allDay` uses the id as the title too; `back()` is this entry only until the next append.
    out.back().title = "Ana's birthday";
    out.append(allDay("offsite", monday.addDays(4), CalendarSource::team));
    out.back().title = "Team offsite";
    return out;
}

}  // namespace calendar_test
