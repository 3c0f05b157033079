// The workspace calendar's controller against a fake chat service: the
// 42-day window it asks for, the newest load winning over late answers, no
// request without the chat application, reloads after answers and
// repeating meetings, the colleague filter, and the request of a new meeting.
#include <gtest/gtest.h>

#include "calendar_fixture.h"
#include "presentation/calendar/new_meeting_rules.h"

namespace calendar_test {
namespace {

using namespace presentation;
using namespace std::chrono_literals;
using shared::CalendarRsvp;
using testing_support::await;

using CalendarControllerTest = CalendarTest;

// Hands the controller to the registry, which owns it from then on. The first load starts by
// itself a little later, so a test that needs special answers or settings has to set them up
// before calling this, and a test that counts requests has to wait for that load first.
CalendarController* registerController() {
    return shared::Controllers::put(std::make_unique<CalendarController>(), QStringLiteral("test"));
}

TEST_F(CalendarControllerTest, AsksForTheFortyTwoDaysFromTheMondayBeforeTheFirstInUtc) {
    // Fixes the local zone so that the UTC offsets are known: two hours in winter and three in
    // summer.
    tasks_test::TimeZoneScope zone("Europe/Bucharest");
    const struct {
        const char* name;
        QDate cursor;
        QDate from;
    } cases[] = {
        {"a month that begins on a Monday starts on its first", QDate(2025, 9, 17), QDate(2025, 9, 1)},
        {"a month that begins on a Wednesday starts on the Monday before", QDate(2025, 10, 30), QDate(2025, 9, 29)},
        {"the window crosses the change of the clocks", QDate(2025, 3, 5), QDate(2025, 2, 24)},
    };
    CalendarController* c = registerController();
    // The controller's own first load must be over before the requests are cleared, or it would be
    // counted in the first case.
    ASSERT_TRUE(waitFor([&] { return rangeRequests().size() == 1 && !c->loading(); }));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        server.clearRequests();
        c->moveTo(k.cursor);
        ASSERT_TRUE(waitFor([&] { return rangeRequests().size() == 1 && !c->loading(); }));
        const RecordedRequest r = rangeRequests().first();
        const QDateTime from = QDateTime(k.from, QTime(0, 0));
        EXPECT_EQ(r.query.queryItemValue("from", QUrl::FullyDecoded), from.toUTC().toString(Qt::ISODateWithMs));
        // The end is 42 calendar days on, not 42 times 24 hours. For March 2025 the window runs
        // from 24 February 00:00 local, 2025-02-23T22:00Z, to 7 April 00:00 local,
        // 2025-04-06T21:00Z, which is an hour shorter because the clocks go forward in between.
        EXPECT_EQ(r.query.queryItemValue("to", QUrl::FullyDecoded),
                  QDateTime(k.from.addDays(42), QTime(0, 0)).toUTC().toString(Qt::ISODateWithMs));
        EXPECT_TRUE(r.query.queryItemValue("from").endsWith(u'Z')) << "the range goes in UTC";
        EXPECT_FALSE(r.query.hasQueryItem("unread"));
    }
    // Another day of the same month asks for nothing.
    server.clearRequests();
    // The loop ended on 5 March, so this moves to 8 March, inside the window that is already
    // loaded.
    c->moveTo(cases[2].cursor.addDays(3));
    testing_support::flushEvents();
    EXPECT_TRUE(rangeRequests().isEmpty());
}

TEST_F(CalendarControllerTest, TheNewestLoadWinsOverALateAnswerAndLoadingStaysOnUntilItComes) {
    const QDateTime inMarch(QDate(2025, 3, 10), QTime(9, 0));
    const QDateTime inApril(QDate(2025, 4, 14), QTime(9, 0));
    server.on("GET", kMeetings, [&](const RecordedRequest& r) {
        // The March window starts on 24 February, so its UTC start begins with 2025-02. The April
        // window starts on 31 March and takes the other branch, as does the first load for the
        // current month.
        const bool forMarch = r.query.queryItemValue("from").startsWith(QStringLiteral("2025-02"));
        if (forMarch)
            return FakeReply::json(200, Json::array({meetingJson("m1", "March meeting", inMarch)})).after(600ms);
        return FakeReply::json(200, Json::array({meetingJson("a1", "April meeting", inApril)})).after(150ms);
    });
    CalendarController* c = registerController();
    ASSERT_TRUE(waitFor([&] { return !c->loading(); }));
    // The first load was also answered with the April meeting. Without clearing it, the wait for
    // entries below would succeed before the new April load had answered.
    c->entries.clear();
    c->moveTo(QDate(2025, 3, 12));
    // A second March load whose end the test can await; the April load starts after it.
    QCoro::Task<> march = c->loadEvents();
    c->moveTo(QDate(2025, 4, 14));
    EXPECT_TRUE(c->loading());
    ASSERT_TRUE(waitFor([&] { return !c->entries().isEmpty(); }));
    EXPECT_EQ(titlesOf(c->entries()), QStringList{"April meeting"});
    // Loading follows the newest load alone: it is off here although the slower March answers are
    // still due.
    EXPECT_FALSE(c->loading());
    // The March answers arrive later and are dropped.
    await(std::move(march));
    EXPECT_EQ(titlesOf(c->entries()), QStringList{"April meeting"});
    EXPECT_FALSE(c->loading());

    // A failed load keeps what is shown.
    server.on("GET", kMeetings, FakeReply::json(500, Json{{"detail", "Down"}}));
    c->moveTo(QDate(2025, 6, 2));
    ASSERT_TRUE(waitFor([&] { return !c->loading(); }));
    EXPECT_EQ(titlesOf(c->entries()), QStringList{"April meeting"});
}

TEST_F(CalendarControllerTest, WithoutTheChatApplicationNothingIsAskedUntilItIsAdded) {
    // Set before the controller is registered, so that even its first load is held back.
    setChatApplication(false);
    CalendarController* c = registerController();
    testing_support::flushEvents();
    // Counts every request to the path, not just those for a range, so nothing at all may be sent.
    EXPECT_TRUE(server.requestsTo(kMeetings).isEmpty());
    EXPECT_TRUE(c->entries().isEmpty());
    EXPECT_FALSE(c->loading());
    c->stepMonth(1);
    testing_support::flushEvents();
    EXPECT_TRUE(server.requestsTo(kMeetings).isEmpty());

    // The meeting is dated on the cursor after the step, so it lies in the month that is being
    // shown when the load comes.
    server.on("GET", kMeetings,
              FakeReply::json(200, Json::array({meetingJson("m1", "Kick-off", QDateTime(c->cursor(), QTime(10, 0)))})));
    // Adding the application is enough to start the load; the test calls nothing on the
    // controller.
    setChatApplication(true);
    ASSERT_TRUE(waitFor([&] { return c->entries().size() == 1; }));
    EXPECT_EQ(rangeRequests().size(), 1);
}

TEST_F(CalendarControllerTest, EntriesCarryTheUsersReplyStateAndOneEntryPerOccurrence) {
    // Today lies in the month the controller opens on, so the meetings belong to its first window.
    const QDateTime start(QDate::currentDate(), QTime(9, 0));
    Json weekly = meetingJson(
        "w1", "Weekly", start, 30, "none",
        Json{{"repeat", "weekly"},
             {"occurrences", Json::array({Json{{"starts_at", iso(start).toStdString()},
                                               {"ends_at", iso(start.addSecs(1800)).toStdString()}},
                                          Json{{"starts_at", iso(start.addDays(7)).toStdString()},
                                               {"ends_at", iso(start.addDays(7).addSecs(1800)).toStdString()}}})}});
    Json mine = meetingJson("o1", "Mine", start.addSecs(7200), 30, std::nullopt,
                            Json{{"created_by", userJson(kMe, QStringLiteral("Ana"))}});
    server.on("GET", kMeetings, FakeReply::json(200, Json::array({weekly, mine})));
    CalendarController* c = registerController();
    // The weekly meeting lists two occurrences and gives two entries, and the single one gives
    // one, hence 3.
    ASSERT_TRUE(waitFor([&] { return c->entries().size() == 3; }));
    const auto& e = c->entries();
    // Entries keep the order of the answer and are not sorted by start: the second Weekly is a
    // week away, yet it comes before Mine, which is two hours after the first.
    EXPECT_EQ(titlesOf(e), (QStringList{"Weekly", "Weekly", "Mine"}));
    EXPECT_TRUE(e[0].needsReply && e[0].canRespond && !e[0].isOrganizer);
    // Each entry takes the start of its own occurrence, not that of the meeting.
    EXPECT_EQ(e[1].startsAt, start.addDays(7));
    EXPECT_TRUE(e[2].isOrganizer && !e[2].needsReply);
    EXPECT_EQ(e[2].source, shared::CalendarSource::work);
}

TEST_F(CalendarControllerTest, AStoredAnswerReloadsAndAFailedOneDoesNot) {
    const QDateTime start(QDate::currentDate(), QTime(9, 0));
    server.on("GET", kMeetings, FakeReply::json(200, Json::array({meetingJson("m1", "Review", start, 30, "none")})));
    CalendarController* c = registerController();
    ASSERT_TRUE(waitFor([&] { return c->entries().size() == 1 && !c->loading(); }));
    // A copy, because the reload after the stored answer replaces the list this entry came from.
    const auto entry = c->entries().first();
    const struct {
        const char* name;
        int status;
        bool stored;
    } cases[] = {{"stored", 204, true}, {"refused", 400, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        server.on("POST", rsvpPath("m1"), FakeReply::empty(k.status));
        server.clearRequests();
        // The result tells whether the server took the answer: true for 204, false for 400. In
        // both cases the request is sent with the same body.
        EXPECT_EQ(await(c->rsvp(entry, CalendarRsvp::accepted)), k.stored);
        EXPECT_EQ(server.requestsTo(rsvpPath("m1")).first().json(), (Json{{"response", "accepted"}}));
        if (k.stored) {
            EXPECT_TRUE(waitFor([&] { return rangeRequests().size() == 1 && !c->loading(); }));
        } else {
            // There is no event to wait for when nothing should happen, so pending work is run and
            // the absence of a request is checked.
            testing_support::flushEvents();
            EXPECT_TRUE(rangeRequests().isEmpty());
        }
    }
}

TEST_F(CalendarControllerTest, ACreatedMeetingShowsAtOnceAndARepeatingOneAlsoReloads) {
    CalendarController* c = registerController();
    ASSERT_TRUE(waitFor([&] { return rangeRequests().size() == 1 && !c->loading(); }));
    const QDateTime start(c->cursor(), QTime(14, 0));
    // The answer to creating a meeting gives a single entry, which is all a one-off needs. A
    // repeating meeting has further occurrences in the window, and those come with a reload.
    const struct {
        const char* name;
        const char* repeat;
        int reloads;
    } cases[] = {{"one-off", "none", 0}, {"weekly", "weekly", 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        server.clearRequests();
        c->entries.clear();
        server.on("POST", kMeetings,
                  FakeReply::json(201, meetingJson("n1", "Planning", start, 45, std::nullopt,
                                                   Json{{"repeat", k.repeat},
                                                        {"created_by", userJson(kMe, QStringLiteral("Ana"))}})));
        // The reload's answer is late, so the appended entry shows first.
        server.on("GET", kMeetings, FakeReply::json(200, Json::array()).after(300ms));
        conversation_domain::CreateMeetingUseCaseParams p;
        p.title = "Planning";
        p.startsAt = common::DateTime::fromQDateTime(start);
        p.durationMinutes = 45;
        p.repeat = k.repeat;
        const auto result = await(c->createMeeting(p));
        ASSERT_TRUE(result.isRight());
        // Read as soon as the creation ends, while the delayed reload is still out, so the entry
        // can only come from the creation's own answer.
        EXPECT_EQ(titlesOf(c->entries()), QStringList{"Planning"});
        if (k.reloads) {
            // The fake list is empty, which makes the replacement visible: Planning disappears
            // once the reload has answered.
            ASSERT_TRUE(waitFor([&] { return !c->loading() && c->entries().isEmpty(); }))
                << "the reload's answer replaces the appended entries";
        }
        testing_support::flushEvents();
        EXPECT_EQ(rangeRequests().size(), k.reloads);
    }
    // A failure changes nothing.
    server.on("POST", kMeetings, FakeReply::json(400, Json{{"title", Json::array({"A title is required."})}}));
    c->entries.clear();
    // The failure comes back as the left side of the result, and no entry is added for the meeting
    // that was refused.
    EXPECT_TRUE(await(c->createMeeting({})).isLeft());
    EXPECT_TRUE(c->entries().isEmpty());
}

TEST_F(CalendarControllerTest, TheColleagueSearchKeepsOnlyInvitableColleagues) {
    // Builds one account as the server sends it. A null id has to become a JSON null, since a null
    // C string cannot be turned into JSON text.
    auto user = [](const char* sso, const char* name, bool active, bool archived) {
        return Json{{"id", 1},
                    {"sso_id", sso ? Json(sso) : Json(nullptr)},
                    {"first_name", name},
                    {"last_name", ""},
                    {"email", std::string(name) + "@example.test"},
                    {"is_active", active},
                    {"archived", archived}};
    };
    server.on(
        "GET", kUsers,
        FakeReply::json(
            200, Json{{"count", 6},
                      {"next", nullptr},
                      {"previous", nullptr},
                      {"results", Json::array({user("sso-1", "Bea", true, false), user("sso-me", "Me", true, false),
                                               user("sso-2", "Gone", false, false), user("sso-3", "Old", true, true),
                                               user(nullptr, "Nobody", true, false), user("", "Empty", true, false),
                                               user("sso-4", "Cai", true, false)})}}));
    CalendarController* c = registerController();
    // A query of blanks sends no search parameter at all, and other text is trimmed first, so " be
    // " goes out as "be".
    const struct {
        const char* query;
        std::optional<QString> search;
    } cases[] = {{"   ", std::nullopt}, {" be ", QStringLiteral("be")}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.query);
        server.clearRequests();
        const auto found = await(c->searchColleagues(QString::fromLatin1(k.query)));
        QStringList names;
        for (const auto& u : found) names << u.firstName;
        // The fake server gives the same accounts whatever the query, so the filtering is the
        // controller's own work. Bea and Cai remain once the user, the inactive and the archived
        // account and those without an id are dropped.
        EXPECT_EQ(names, (QStringList{"Bea", "Cai"}));
        const RecordedRequest r = server.requestsTo(kUsers).first();
        EXPECT_EQ(r.query.hasQueryItem("search"), k.search.has_value());
        if (k.search) EXPECT_EQ(r.query.queryItemValue("search"), *k.search);
        EXPECT_FALSE(r.query.hasQueryItem("page"));
    }
    server.on("GET", kUsers, FakeReply::json(500, Json::object()));
    // A failed search gives an empty list, so a caller cannot tell it from a search without
    // matches.
    EXPECT_TRUE(await(c->searchColleagues("x")).isEmpty());
}

TEST_F(CalendarControllerTest, TheRequestOfANewMeetingCarriesTheFormAndTheSource) {
    tasks_test::TimeZoneScope zone("Europe/Bucharest");
    CalendarController* c = registerController();
    server.on("POST", kMeetings, FakeReply::json(201, meetingJson("n1", "x", QDateTime::currentDateTime())));
    const QDateTime start(QDate(2025, 3, 3), QTime(10, 0));
    // The current time is passed in rather than read from the clock, which gives the link-only
    // meeting a start that can be compared exactly.
    const QDateTime now(QDate(2025, 3, 1), QTime(8, 15));
    NewMeetingRules::Form scheduled{.title = "  Plan  ",
                                    .start = start,
                                    .duration = 90,
                                    .repeat = MeetingRepeat::everyTwoWeeks,
                                    .reminder = 30,
                                    .memberSsoIds = {"sso-2", "sso-1"},
                                    .guests = {"g@example.test"}};
    // The copy still has the start, the fortnightly repeat and the 30 minute reminder of the
    // scheduled form. The expected body shows that a link-only meeting ignores them: it starts
    // now, does not repeat and reminds nobody.
    NewMeetingRules::Form link = scheduled;
    link.kind = MeetingKind::linkOnly;
    link.guests = {};
    link.memberSsoIds = {};
    link.conversationId = "c-9";
    // Bucharest is two hours ahead of UTC in early March, so the scheduled start of 10:00 becomes
    // 08:00Z and the current time of 08:15 becomes 06:15Z. The title loses its outer blanks, and
    // the members keep the order of the form.
    const struct {
        const char* name;
        NewMeetingRules::Form form;
        Json body;
    } cases[] = {
        {"scheduled", scheduled,
         Json{{"title", "Plan"},
              {"starts_at", "2025-03-03T08:00:00.000Z"},
              {"duration_minutes", 90},
              {"timezone", "Europe/Bucharest"},
              {"repeat", "biweekly"},
              {"reminder_minutes", 30},
              {"remind_guests", true},
              {"member_sso_ids", {"sso-2", "sso-1"}},
              {"guest_emails", {"g@example.test"}},
              {"conversation_id", nullptr},
              {"source", "quorvel"}}},
        {"link only, from a chat", link,
         Json{{"title", "Plan"},
              {"starts_at", "2025-03-01T06:15:00.000Z"},
              {"duration_minutes", 90},
              {"timezone", "Europe/Bucharest"},
              {"repeat", "none"},
              {"reminder_minutes", 0},
              {"remind_guests", false},
              {"member_sso_ids", Json::array()},
              {"guest_emails", Json::array()},
              {"conversation_id", "c-9"},
              {"source", "quorvel"}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        server.clearRequests();
        ASSERT_TRUE(
            await(c->createMeeting(NewMeetingRules::params(k.form, now, NewMeetingRules::timezoneName()))).isRight());
        // The whole body is compared, so an extra or a missing field fails the test just as a
        // wrong value does.
        EXPECT_EQ(server.requestsTo(kMeetings).last().json(), k.body);
    }
}

}  // namespace
}  // namespace calendar_test
