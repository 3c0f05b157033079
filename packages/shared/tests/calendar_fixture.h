#pragma once

#include <memory>
#include <vector>

#include <QDateTime>

#include "common/completer.h"
#include "framework_fixture.h"
#include "shared/calendar/calendar_base_controller.h"

// A calendar whose loads wait until the test answers them.
class FakeCalendarController : public shared::CalendarBaseController {
public:
    struct Request {
        QDateTime from;
        QDateTime to;
        common::Completer<std::optional<shared::CalendarEntries>> answer;
    };

    QCoro::Task<std::optional<shared::CalendarEntries>> fetchEvents(QDateTime from, QDateTime to) override {
        requests.push_back(Request{from, to, {}});
        if (autoAnswer) requests.back().answer.complete(autoEntries);
        return requests.back().answer.future();
    }

    // Loads still waiting when the calendar closes get an empty answer: a load
    // left suspended for good would keep its coroutine frames forever.
    void onClose() override {
        shared::CalendarBaseController::onClose();
        for (Request& request : requests) request.answer.complete(std::nullopt);
    }

    std::vector<Request> requests;
    bool autoAnswer = false;
    std::optional<shared::CalendarEntries> autoEntries;
};

namespace calendar_test {

inline QDateTime at(int y, int m, int d, int h, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

// A timed entry of `source` from `start` lasting `minutes`.
inline shared::CalendarEntryViewItem timed(const QString& id, const QDateTime& start, int minutes,
                                           shared::CalendarSource source = shared::CalendarSource::work,
                                           shared::CalendarEntryOptions options = {}) {
    return shared::CalendarEntryViewItem(id, id, start, start.addSecs(minutes * 60), source, 0, {}, false, 0, {},
                                         std::move(options));
}

inline shared::CalendarEntryViewItem allDay(const QString& id, const QDate& day,
                                            shared::CalendarSource source = shared::CalendarSource::birthdays) {
    return shared::CalendarEntryViewItem(id, id, day.startOfDay(), std::nullopt, source, 0, {}, false, 0, {});
}

// A working week of meetings around `monday`: stand-ups, overlapping reviews,
// an all-day birthday, a cancelled call and an invitation waiting for a reply.
shared::CalendarEntries sampleWeek(const QDate& monday);

}  // namespace calendar_test
