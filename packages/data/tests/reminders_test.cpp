/*
 * Checks what the reminder use cases send to the service and how they read its answers. Calls go
 * through a real repository and HTTP client to a fake server, which records the requests so that a
 * test can compare the query or the body with the expected one. Reading a single record is tested
 * without the server, by parsing JSON into the record type and mapping that to an entity. Starts
 * are sent in UTC but read back as local times, so the tests whose results depend on the offset
 * fix the time zone.
 */
#include <gtest/gtest.h>

#include "data/modules/reminders/repositories/reminders_repository_impl.h"
#include "domain/modules/reminders/usecases/reminder_use_cases.h"
#include "relationship_fixture.h"
#include "testing/time_zone.h"

using namespace data;
using namespace domain;
using common::DateTime;
using common::Json;
using testing_support::await;
using testing_support::FakeReply;

namespace {

// One reminder as the service sends it. Fields without a value are present as null, unlike in most
// of the hand-written records further down, which leave them out.
Json reminderJson(qint64 id, qint64 contact) {
    return Json{{"id", id},
                {"datetime_start", "2024-03-06T09:00:00.000Z"},
                {"repetition_rule", nullptr},
                {"name", "Catch up"},
                {"message", nullptr},
                {"status", "active"},
                {"contact", contact},
                {"parent_reminder", nullptr}};
}

// Answers for creating a reminder and for changing reminder 5 are set up front. A test that needs
// another answer registers its own for the same method and path, which then takes over.
struct RemindersFixture : RelationshipFixture {
    RemindersFixture() {
        repository = std::make_shared<RemindersRepositoryImpl>(std::make_shared<ReminderApiService>(relationshipDio()));
        server.on("POST", "/relationship/reminders/", FakeReply::json(201, reminderJson(5, 7)));
        server.on("PATCH", "/relationship/reminders/5/", FakeReply::json(200, reminderJson(5, 7)));
    }
    // The pairs keep the order in which they were sent, so comparing the lists checks the order of
    // the parameters too.
    QList<QPair<QString, QString>> lastQuery() const { return server.requests().last().query.queryItems(); }
    // This and lastQuery() need a request to have been made, because last() must not be called on
    // an empty list.
    Json lastBody() const { return server.requests().last().json(); }
    // A server holding `count` reminders that answers one page of "per_page".
    void holdReminders(int count) {
        // The handler runs after this method has returned, so it captures the count by value.
        server.on("GET", "/relationship/reminders/", [count](const testing_support::RecordedRequest& request) {
            // A request without per_page gives 0 here and gets an empty page, which a check on the
            // number of reminders would notice.
            const int perPage = request.query.queryItemValue(QStringLiteral("per_page")).toInt();
            Json results = Json::array();
            // With 150 reminders and a page size of 100 this sends records 1 to 100 and sets next
            // to 2; with 2 reminders it sends both and next is 0.
            for (int i = 1; i <= std::min(count, perPage); ++i) results.push_back(reminderJson(i, 7));
            return FakeReply::json(200,
                                   Json{{"count", count}, {"next", count > perPage ? 2 : 0}, {"results", results}});
        });
    }

    std::shared_ptr<RemindersRepositoryImpl> repository;
};

using Query = QList<QPair<QString, QString>>;

}  // namespace

TEST(RelationshipReminders, EachListAsksInTheServicesOrderAndLeavesOutWhatItDoesNotFilter) {
    RemindersFixture f;
    f.holdReminders(2);
    struct Case {
        const char* what;
        // Kept as a function so that the request is made inside the loop, and lastQuery() then
        // belongs to the case being checked.
        std::function<QCoro::Task<common::Result<ReminderList>>()> call;
        Query query;
    };
    // A filter that is not set stays out of the query. The week call takes its start first, but
    // the query has the end first: 12 March goes out as before and 5 March as after. The one date
    // given to upcoming is a lower bound, the one given to missed an upper bound. Except for the
    // full list, these ask for reminders that do not recur, with an explicit false.
    const QList<Case> cases{
        {"every reminder", [&] { return GetRemindersUseCase(f.repository).call(); }, Query{{"per_page", "100"}}},
        {"this week",
         [&] {
             return GetWeekRemindersUseCase(f.repository).call({"2024-03-05", "2024-03-12"});
         },
         Query{{"datetime_start_before", "2024-03-12"},
               {"datetime_start_after", "2024-03-05"},
               {"is_recurring", "false"},
               {"per_page", "100"}}},
        {"upcoming", [&] { return GetUpcomingRemindersUseCase(f.repository).call({"2024-03-05"}); },
         Query{{"datetime_start_after", "2024-03-05"},
               {"status", "active"},
               {"is_recurring", "false"},
               {"per_page", "100"}}},
        {"missed",
         [&] {
             return GetMissedRemindersUseCase(f.repository).call({"2024-03-05", "missed"});
         },
         Query{{"datetime_start_before", "2024-03-05"},
               {"status", "missed"},
               {"is_recurring", "false"},
               {"per_page", "100"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto listed = await(c.call());
        ASSERT_TRUE(listed.isRight());
        EXPECT_EQ(listed.right().size(), 2);
        EXPECT_EQ(f.lastQuery(), c.query);
    }
    // Goes to the repository directly. Only the recurring filter has a value, and the three absent
    // ones send nothing.
    const auto recurring = await(f.repository->getReminders({std::nullopt, std::nullopt, true, std::nullopt}));
    ASSERT_TRUE(recurring.isRight());
    EXPECT_EQ(f.lastQuery(), (Query{{"is_recurring", "true"}, {"per_page", "100"}}));
}

TEST(RelationshipReminders, OnlyTheFirstHundredAreRead) {
    RemindersFixture f;
    // More than one page holds, so the server announces a second page in `next`, which the list
    // call does not follow.
    f.holdReminders(150);
    const auto listed = await(GetRemindersUseCase(f.repository).call());
    ASSERT_TRUE(listed.isRight());
    EXPECT_EQ(listed.right().size(), 100);
    EXPECT_EQ(f.server.requests().size(), 1);  // no second page is asked for
}

TEST(RelationshipReminders, ARecordReadsItsDefaultsAndKeepsNoUntilDate) {
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    struct Case {
        const char* what;
        Json record;
        std::function<void(const ReminderEntity&)> check;
    };
    // Apart from contact, each record has only what its case is about, so contact alone is enough
    // to read one. A start marked as UTC is converted to local time, but a date alone is local
    // midnight; taken as midnight UTC it would be 02:00 in Bucharest. Without a rule, frequency
    // and interval have no value, whereas specificDays holds an empty list, as it also does for a
    // rule without days. An id sent as 12.0 reads as 12.
    const QList<Case> cases{
        {"no status reads completed", Json{{"contact", 3}, {"datetime_start", "2024-03-06T09:00:00Z"}},
         [](const ReminderEntity& r) {
             EXPECT_EQ(r.statusType, "completed");
             EXPECT_EQ(r.dateStart, DateTime::utc(2024, 3, 6, 9).toLocal());
             EXPECT_FALSE(r.dateStart.isUtc());
         }},
        {"a date alone is local midnight", Json{{"contact", 3}, {"datetime_start", "2024-03-06"}, {"status", "missed"}},
         [](const ReminderEntity& r) {
             EXPECT_EQ(r.dateStart, DateTime::local(2024, 3, 6));
             EXPECT_EQ(r.statusType, "missed");
         }},
        {"no rule: no frequency, no interval, no days", Json{{"contact", 3}},
         [](const ReminderEntity& r) {
             EXPECT_FALSE(r.repetitionFreq);
             EXPECT_FALSE(r.repetitionInterval);
             EXPECT_EQ(r.specificDays, QList<QString>());
         }},
        {"a weekly rule; UNTIL is not kept",
         Json{{"contact", 3},
              {"id", 12.0},
              {"parent_reminder", 4},
              {"repetition_rule",
               {{"FREQ", "WEEKLY"}, {"UNTIL", "2030-03-06T09:00:00.000Z"}, {"INTERVAL", 2}, {"BYDAY", {"MO", "TH"}}}}},
         [](const ReminderEntity& r) {
             EXPECT_EQ(r.id, 12);
             EXPECT_EQ(r.parentReminder, 4);
             EXPECT_EQ(r.repetitionFreq, "WEEKLY");
             EXPECT_EQ(r.repetitionInterval, 2);
             EXPECT_EQ(r.specificDays, (QList<QString>{"MO", "TH"}));
             EXPECT_FALSE(r.toString().contains("2030"));
         }},
        {"a rule without days", Json{{"contact", 3}, {"repetition_rule", {{"FREQ", "DAILY"}}}},
         [](const ReminderEntity& r) {
             EXPECT_EQ(r.repetitionFreq, "DAILY");
             EXPECT_EQ(r.specificDays, QList<QString>());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.check(ApiReminderExtension::apiToEntity(ReminderApiDto::fromJson(c.record)));
    }
    // Without a start, or with one that cannot be read, it starts now.
    for (const Json& start : {Json(nullptr), Json("soon")}) {
        const DateTime before = DateTime::now();
        const ReminderEntity r = ApiReminderExtension::apiToEntity(
            ReminderApiDto::fromJson(Json{{"contact", 3}, {"datetime_start", start}}));
        EXPECT_FALSE(r.dateStart.isBefore(before));
        EXPECT_FALSE(r.dateStart.isAfter(DateTime::now()));
    }
    // A reminder inside a contact carries the contact's CRM id.
    EXPECT_EQ(ApiReminderExtension::apiToEntity(ReminderApiDto::fromJson(Json{{"contact", 3}}), 55).contactCrmId, 55);
    // Without the second argument the entity has no CRM id, and the contact's own id is not used
    // in its place.
    EXPECT_FALSE(ApiReminderExtension::apiToEntity(ReminderApiDto::fromJson(Json{{"contact", 3}})).contactCrmId);
}

TEST(RelationshipReminders, APageThatCannotBeReadFailsAsAWhole) {
    RemindersFixture f;
    // Complete except for the contact. Placed after a good record below, it shows that the good
    // one is not returned on its own.
    Json noContact = reminderJson(2, 7);
    noContact.erase("contact");
    struct Case {
        const char* what;
        Json page;
        // True where the page gives an empty list instead of a failure.
        bool reads;
    };
    // `next` must not be a text, even though no further page is asked for. A missing `results` is
    // accepted and reads as an empty list.
    const QList<Case> cases{
        {"a record without contact", Json{{"results", {reminderJson(1, 7), noContact}}}, false},
        {"a text in next", Json{{"next", "2"}, {"results", Json::array()}}, false},
        {"a text as contact", Json{{"results", {Json{{"contact", "7"}}}}}, false},
        {"no results", Json{{"count", 0}}, true},
        {"no body", Json(nullptr), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null page stands for a reply with no body at all, which fails, unlike a body that
        // merely lacks `results`.
        f.server.on("GET", "/relationship/reminders/",
                    c.page.is_null() ? FakeReply::empty(200) : FakeReply::json(200, c.page));
        const auto listed = await(GetRemindersUseCase(f.repository).call());
        if (c.reads) {
            ASSERT_TRUE(listed.isRight());
            EXPECT_TRUE(listed.right().isEmpty());
        } else {
            // The server answered 200, so it is the reading that fails, and the result is an
            // OtherFailure and not a ServerFailure.
            ASSERT_TRUE(listed.isLeft());
            EXPECT_TRUE(listed.left()->is<common::OtherFailure>());
        }
    }
}

TEST(RelationshipReminders, ANewReminderSendsItsRuleUntilSixYearsOn) {
    // Bucharest is two hours ahead of UTC in winter and three in summer, so 09:30 on 15 July goes
    // out as 06:30.
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    RemindersFixture f;
    // Makes an active reminder for contact 7. None of the expected bodies has a status, because a
    // creation does not send it.
    const auto reminder = [](DateTime start, std::optional<QString> freq, std::optional<qint64> interval,
                             std::optional<QList<QString>> days, std::optional<QString> message) {
        ReminderEntity r;
        r.contact = 7;
        r.dateStart = start;
        r.repetitionFreq = std::move(freq);
        r.repetitionInterval = interval;
        r.specificDays = std::move(days);
        r.message = std::move(message);
        r.statusType = QStringLiteral("active");
        return r;
    };
    struct Case {
        const char* what;
        ReminderEntity reminder;
        // Compared as dumped text, so the key order counts, and so does the difference between a
        // null and a missing key.
        Json body;
    };
    // An unset `datetime_end` or `name` is sent as null, but an empty or absent message and an
    // absent rule are left out. INTERVAL falls back to 1. BYDAY is null without a list of days and
    // [] for an empty one. UNTIL is the start plus six years, counted in local time and sent in
    // UTC: 00:30 on 1 March 2024 leads to 00:30 on 1 March 2030, which is 22:30 UTC on 28
    // February. As 2030 has no 29 February, a start on that day runs until 1 March.
    const QList<Case> cases{
        {"once: no rule, an empty message left out",
         reminder(DateTime::utc(2024, 3, 6, 9), std::nullopt, std::nullopt, std::nullopt, QStringLiteral("")),
         Json{{"contact", 7},
              {"datetime_start", "2024-03-06T09:00:00.000Z"},
              {"datetime_end", nullptr},
              {"name", nullptr}}},
        {"weekly without an interval on two days",
         reminder(DateTime::utc(2024, 3, 6, 9), QStringLiteral("WEEKLY"), std::nullopt, QList<QString>{"MO", "TH"},
                  QStringLiteral("Ask about the move")),
         Json{{"contact", 7},
              {"datetime_start", "2024-03-06T09:00:00.000Z"},
              {"datetime_end", nullptr},
              {"name", nullptr},
              {"message", "Ask about the move"},
              {"repetition_rule",
               {{"FREQ", "WEEKLY"}, {"UNTIL", "2030-03-06T09:00:00.000Z"}, {"INTERVAL", 1}, {"BYDAY", {"MO", "TH"}}}}}},
        {"29 February goes to 1 March, daily without days",
         reminder(DateTime::utc(2024, 2, 29, 10), QStringLiteral("DAILY"), 3, std::nullopt, std::nullopt),
         Json{{"contact", 7},
              {"datetime_start", "2024-02-29T10:00:00.000Z"},
              {"datetime_end", nullptr},
              {"name", nullptr},
              {"repetition_rule",
               {{"FREQ", "DAILY"}, {"UNTIL", "2030-03-01T10:00:00.000Z"}, {"INTERVAL", 3}, {"BYDAY", nullptr}}}}},
        {"a summer start keeps its local time of day",
         reminder(DateTime::local(2024, 7, 15, 9, 30), QStringLiteral("MONTHLY"), 1, QList<QString>{}, std::nullopt),
         Json{{"contact", 7},
              {"datetime_start", "2024-07-15T06:30:00.000Z"},
              {"datetime_end", nullptr},
              {"name", nullptr},
              {"repetition_rule",
               {{"FREQ", "MONTHLY"},
                {"UNTIL", "2030-07-15T06:30:00.000Z"},
                {"INTERVAL", 1},
                {"BYDAY", Json::array()}}}}},
        {"a local 1 March just after midnight is 28 February in UTC six years on",
         reminder(DateTime::local(2024, 3, 1, 0, 30), QStringLiteral("YEARLY"), 1, std::nullopt, std::nullopt),
         Json{{"contact", 7},
              {"datetime_start", "2024-02-29T22:30:00.000Z"},
              {"datetime_end", nullptr},
              {"name", nullptr},
              {"repetition_rule",
               {{"FREQ", "YEARLY"}, {"UNTIL", "2030-02-28T22:30:00.000Z"}, {"INTERVAL", 1}, {"BYDAY", nullptr}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto added = await(AddReminderUseCase(f.repository).call(c.reminder));
        ASSERT_TRUE(added.isRight());
        EXPECT_EQ(f.lastBody().dump(), c.body.dump());
    }
    ReminderEntity named = cases.first().reminder;
    // The first case sent a null name; once set, the name goes out under the same key.
    named.name = QStringLiteral("Coffee");
    ASSERT_TRUE(await(AddReminderUseCase(f.repository).call(named)).isRight());
    EXPECT_EQ(f.lastBody()["name"], "Coffee");
}

TEST(RelationshipReminders, ReschedulingAndReplanningSendOnlyWhatTheyCarry) {
    RemindersFixture f;
    // Rescheduling sends an empty message, which a creation would leave out. Only an absent
    // message, as in the next call, keeps the key out of the body.
    ASSERT_TRUE(await(UpdateReminderUseCase(f.repository).call({5, QStringLiteral(""), DateTime::utc(2024, 4, 1, 8)}))
                    .isRight());
    EXPECT_EQ(f.lastBody().dump(), R"({"datetime_start":"2024-04-01T08:00:00.000Z","message":""})");
    ASSERT_TRUE(
        await(UpdateReminderUseCase(f.repository).call({5, std::nullopt, DateTime::utc(2024, 4, 1, 8)})).isRight());
    EXPECT_EQ(f.lastBody().dump(), R"({"datetime_start":"2024-04-01T08:00:00.000Z"})");
    EXPECT_EQ(f.server.requests().last().path, "/relationship/reminders/5/");

    // The status set here is in neither of the bodies expected below, so replanning does not
    // change it on the service.
    ReminderEntity replanned;
    replanned.id = 5;
    replanned.contact = 7;
    replanned.statusType = QStringLiteral("missed");
    replanned.dateStart = DateTime::utc(2024, 4, 1, 8);
    replanned.repetitionFreq = QStringLiteral("WEEKLY");
    const auto changed = await(UpdateRecurrenceUseCase(f.repository).call({5, replanned}));
    ASSERT_TRUE(changed.isRight());
    EXPECT_EQ(changed.right().id, 5);
    // An unset name or message is left out, where a creation would send the name as null. The rule
    // is built as for a creation: UNTIL six years after the start, INTERVAL 1 when none is given
    // and BYDAY null without days.
    EXPECT_EQ(f.lastBody().dump(), R"({"datetime_start":"2024-04-01T08:00:00.000Z","repetition_rule":{"FREQ":"WEEKLY",)"
                                   R"("UNTIL":"2030-04-01T08:00:00.000Z","INTERVAL":1,"BYDAY":null},"contact":7})");

    // Without a frequency the whole repetition_rule key is missing, while name, message and
    // parent_reminder now appear because they have values.
    replanned.repetitionFreq.reset();
    replanned.name = QStringLiteral("Lunch");
    replanned.message = QStringLiteral("Bring the book");
    replanned.parentReminder = 2;
    ASSERT_TRUE(await(UpdateRecurrenceUseCase(f.repository).call({5, replanned})).isRight());
    EXPECT_EQ(f.lastBody().dump(),
              R"({"datetime_start":"2024-04-01T08:00:00.000Z","name":"Lunch","message":"Bring the book",)"
              R"("contact":7,"parent_reminder":2})");
}

TEST(RelationshipReminders, DismissingSucceedsWhateverTheAnswerCarries) {
    RemindersFixture f;
    // No body, a body that is not JSON and a JSON body: dismissing succeeds with each, so the
    // result does not depend on reading the answer.
    for (const FakeReply& answer :
         {FakeReply::empty(204), FakeReply::text(200, "gone"), FakeReply::json(200, Json{{"detail", "Deleted."}})}) {
        f.server.on("DELETE", "/relationship/reminders/5/", answer);
        const auto dismissed = await(DismissReminderUseCase(f.repository).call({5}));
        EXPECT_TRUE(dismissed.isRight());
    }
    // The status does matter: a 404 is reported as a failure and not taken to mean that the
    // reminder is already gone.
    f.server.on("DELETE", "/relationship/reminders/5/", FakeReply::json(404, Json{{"detail", "Not found."}}));
    const auto missing = await(DismissReminderUseCase(f.repository).call({5}));
    // Must hold before the next line, which uses the result as a pointer.
    ASSERT_TRUE(serverFailure(failureOf(missing)));
    EXPECT_EQ(serverFailure(failureOf(missing))->statusCode(), 404);
}

// Only a failed creation is logged, by its label and the error, never with
// what the reminder says or the user's tokens.
TEST(RelationshipReminders, AFailedCreationLogsItsLabelWithoutTheBody) {
    RemindersFixture f;
    f.server.on("POST", "/relationship/reminders/", FakeReply::json(400, Json{{"contact", {"Unknown."}}}));
    ReminderEntity r;
    r.contact = 7;
    // A text that is easy to find, so the checks below can tell whether any of the message reached
    // the log.
    r.message = QStringLiteral("Call Ana about the contract");
    testing_support::LogCapture log;
    const auto added = await(AddReminderUseCase(f.repository).call(r));
    ASSERT_TRUE(serverFailure(failureOf(added)));
    ASSERT_EQ(linesStartingWith(log, "addReminder impl ").size(), 1);
    EXPECT_FALSE(log.contains("Call Ana"));
    // One of the two tokens that the fixture stored before the call.
    EXPECT_FALSE(log.contains("acc-rel"));

    // Drops the line that the creation logged, which would otherwise make the last check fail.
    log.clear();
    f.server.on("PATCH", "/relationship/reminders/5/", FakeReply::json(500, Json::object()));
    // Sends the same message again, so the search for its text covers a failed change as well as a
    // failed creation.
    EXPECT_TRUE(await(UpdateReminderUseCase(f.repository).call({5, r.message, DateTime::now()})).isLeft());
    EXPECT_FALSE(log.contains("Call Ana"));
    EXPECT_FALSE(log.contains("impl "));  // only a creation is logged
}
