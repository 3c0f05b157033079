/*
 * Drives the record controllers through loads, section changes, reloads and field saves, checking
 * both the state they expose and the requests they cause. Records, field definitions and
 * permissions travel over the fake HTTP server, while meetings and tasks stay pending until a test
 * answers the recorded call. A test therefore decides when those replies land, and waits with
 * waitUntil for state that settles after the awaited call has finished.
 */
#include "common/detach.h"
#include "crm/pages/records/crm_company_controller.h"
#include "crm/pages/records/crm_contact_controller.h"
#include "crm_domain/modules/contacts/entities/crm_phone_digits.h"
#include "crm_record_fixture.h"

// The contact's and the company's controllers against the CRM client on the
// fake server; their tasks, meetings and option lists come from the
// fixture's waiting repositories.
namespace crm_screens {
namespace {

using namespace std::chrono_literals;
using crm_domain::CrmMeetingEntity;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

TEST_F(CrmRecordTest, AContactLoadsItsPermissionsFieldsAndMeetingsAndItsTasksOnceOpened) {
    serveContact(contactJson());
    crm::CrmContactController controller(511);
    EXPECT_TRUE(testing_support::await(controller.load()));
    ASSERT_TRUE(controller.record());
    EXPECT_EQ(controller.record()->name(), "Ana Pop");
    // A finished load() does not promise the definitions and the permissions, so both are waited
    // for before being read.
    waitUntil([&] { return controller.fields().size() == 1 && controller.permissions().has_value(); });
    EXPECT_EQ(controller.fields()[0].labelIn(QStringLiteral("en")), "Shoe size");
    EXPECT_EQ(controller.permissions()->operationalStatus, "informed");
    // The meetings call is recorded but still unanswered here, so load() has finished without
    // waiting for its reply.
    ASSERT_EQ(meetings->recordCalls.size(), 1);
    EXPECT_EQ(meetings->recordCalls[0]->asked.kind, "contact");
    EXPECT_EQ(meetings->recordCalls[0]->asked.id, 511);
    EXPECT_TRUE(tasks->calls.isEmpty());
    answerMeetings();

    // The tasks come the first time their tab is opened, and with every
    // later load; the meetings with every load.
    controller.open(crm::CrmRecordSection::tasks);
    // The second opening happens while the first tasks call is still pending, and it must not ask
    // again.
    controller.open(crm::CrmRecordSection::tasks);
    ASSERT_EQ(tasks->calls.size(), 1);
    EXPECT_EQ(tasks->calls[0]->asked.record, 511);
    EXPECT_EQ(tasks->calls[0]->asked.page, std::nullopt);
    tasks->calls[0]->succeed({});
    // An empty answer gives a known count of 0, which differs from the nullopt of a count not yet
    // known.
    waitUntil([&] { return controller.tasks.count() == 0; });
    controller.open(crm::CrmRecordSection::meetings);
    // Still the one call made by the first load: opening the meetings section asks for nothing by
    // itself.
    EXPECT_EQ(meetings->recordCalls.size(), 1);
    EXPECT_TRUE(testing_support::await(controller.load()));
    EXPECT_EQ(tasks->calls.size(), 2);
    EXPECT_EQ(meetings->recordCalls.size(), 2);
    // The reload drops the earlier count of 0 back to unknown until its own tasks call is
    // answered.
    EXPECT_EQ(controller.tasks.count(), std::nullopt);
    tasks->calls[1]->succeed({});
    answerMeetings();

    // A failed reload keeps the contact and its definitions; a failed first
    // load says so.
    server().on("GET", QStringLiteral("/crm/contacts/511"), FakeReply::json(503, Json{{"detail", "down"}}));
    server().on("GET", QStringLiteral("/crm/custom-fields/"), FakeReply::json(503, Json{{"detail", "down"}}));
    EXPECT_FALSE(testing_support::await(controller.load()));
    // load() reports the failure through its result, while failed() stays false because the
    // earlier contact can still be shown.
    EXPECT_FALSE(controller.failed());
    EXPECT_FALSE(controller.isLoading());
    EXPECT_TRUE(controller.record());
    // A new controller has no earlier contact to fall back on, so the same 503 now sets failed().
    crm::CrmContactController other(511);
    EXPECT_FALSE(testing_support::await(other.load()));
    EXPECT_TRUE(other.failed());
    EXPECT_FALSE(other.record());
}

TEST_F(CrmRecordTest, ACompanyLoadsItsFieldsAndMeetingsWithoutPermissions) {
    server().on("GET", QStringLiteral("/crm/companies/601"), FakeReply::json(200, companyJson()));
    crm::CrmCompanyController controller(601);
    EXPECT_TRUE(testing_support::await(controller.load()));
    ASSERT_TRUE(controller.record());
    // The service sends one phone string for a company, and the entity exposes it as a list with
    // one number.
    EXPECT_EQ(controller.record()->phones, QList<QString>{QStringLiteral("+40264111222")});
    waitUntil([&] { return controller.fields().size() == 1; });
    EXPECT_EQ(controller.fields()[0].labelIn(QStringLiteral("en")), "Founded");
    EXPECT_EQ(
        asked("GET", QStringLiteral("/crm/custom-fields/")).last().query.queryItemValue(QStringLiteral("entity_type")),
        "company");
    // Checked after the definitions have arrived, so the follow-up requests of the load have had
    // time to go out.
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/crm/gdpr/contacts/601/permissions")).isEmpty());
    ASSERT_EQ(meetings->recordCalls.size(), 1);
    EXPECT_EQ(meetings->recordCalls[0]->asked.kind, "company");
    // Latest start first.
    const auto at = [](int hour) { return common::DateTime::local(2026, 3, 2, hour); };
    // Answered out of order on purpose: starts at 9, 15 and 12 for ids 1, 2 and 3 must come out as
    // 2, 3, 1.
    meetings->recordCalls[0]->succeed(
        {meeting(1, at(9), at(10)), meeting(2, at(15), at(16)), meeting(3, at(12), at(13))});
    waitUntil([&] { return controller.meetings.items().size() == 3; });
    QList<qint64> order;
    for (const auto& m : controller.meetings.items()) order << m.id;
    EXPECT_EQ(order, (QList<qint64>{2, 3, 1}));
    controller.open(crm::CrmRecordSection::tasks);
    ASSERT_EQ(tasks->calls.size(), 1);
    EXPECT_EQ(tasks->calls[0]->asked.record, 601);

    // A failed meetings reload keeps the list on screen without an error.
    EXPECT_TRUE(testing_support::await(controller.load()));
    // The last call is the one made by the reload; the first was already answered above.
    meetings->recordCalls.last()->fail();
    waitUntil([&] { return !controller.meetings.isLoading(); });
    EXPECT_EQ(controller.meetings.items().size(), 3);
    EXPECT_FALSE(controller.meetings.hasError());
}

TEST_F(CrmRecordTest, TheNextMeetingIsTheFirstNotCancelledNorOver) {
    // The current time is a fixed value handed to the function, so the results do not depend on
    // the clock.
    const common::DateTime now = common::DateTime::local(2026, 3, 2, 12);
    // Gives a time a number of hours from now, negative for the past. The widening to qint64 comes
    // before the multiplication because even one hour is 3,600,000,000 microseconds, too many for
    // a 32-bit int.
    const auto hours = [&](int h) {
        return common::DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() +
                                                            qint64(h) * 3600 * 1'000'000);
    };
    // Each row holds the meetings and the id expected, with nullopt for no meeting. A meeting
    // under way, from 11 to 13 when now is 12, still counts as next; one that ended at 10 does
    // not.
    const struct {
        const char* name;
        QList<CrmMeetingEntity> meetings;
        std::optional<qint64> next;
    } cases[] = {
        {"none", {}, std::nullopt},
        {"under way", {meeting(1, hours(-1), hours(1))}, 1},
        {"over", {meeting(1, hours(-3), hours(-2))}, std::nullopt},
        {"cancelled", {meeting(1, hours(2), hours(3), "canceled")}, std::nullopt},
        {"earliest start wins", {meeting(1, hours(5), hours(6)), meeting(2, hours(2), hours(3))}, 2},
        {"cancelled earlier one skipped",
         {meeting(1, hours(5), hours(6)), meeting(2, hours(2), hours(3), "canceled")},
         1},
    };
    for (const auto& c : cases) {
        const auto next = crm::crmNextMeeting(c.meetings, now);
        // Ids are compared as optionals, so a missing result is checked like a found one, and the
        // row's name tells which case failed.
        EXPECT_EQ(next ? std::optional(next->id) : std::nullopt, c.next) << c.name;
    }
}

TEST_F(CrmRecordTest, ASaveShowsItsValueWhileItRunsAndANotReloadedSaveReadsTheContactOnce) {
    serveContact(contactJson());
    // Holds back the PATCH reply long enough to observe the saving state. The handler reads the
    // delay at each request, so setting it after serveContact still works.
    patchDelay = 200ms;
    crm::CrmContactController controller(511);
    testing_support::await(controller.load());
    answerMeetings();
    // The outer optional tells whether the save has finished; the inner one is its message,
    // nullopt on success.
    std::optional<std::optional<QString>> answer;
    // Runs the save without awaiting it, so the test can look at the controller meanwhile. The
    // controller and the answer are passed as parameters rather than captured, because captures
    // would live in the temporary lambda, which is gone before the coroutine resumes.
    common::detach(
        [](crm::CrmContactController& c, auto& out) -> QCoro::Task<> {
            out = co_await c.updateField({crm_domain::CrmContactField::jobTitle, QStringLiteral("Head buyer")},
                                         crm::CrmPendingValue(QStringLiteral("Head buyer")));
        }(controller, answer),
        QStringLiteral("test"));
    const crm::CrmFieldKey key = crm::crmStandardFieldKey(crm_domain::CrmContactField::jobTitle);
    EXPECT_EQ(key, "CrmContactField.jobTitle");
    // No event loop has run since the save started, so the mark and the pending value must be set
    // before its first suspension.
    EXPECT_TRUE(controller.isSaving(key));
    EXPECT_EQ(std::get<QString>(controller.pendingValues().value(key)), "Head buyer");
    waitUntil([&] { return answer.has_value(); });
    EXPECT_EQ(*answer, std::nullopt);
    EXPECT_FALSE(controller.isSaving(key));
    EXPECT_FALSE(controller.pendingValues().contains(key));
    EXPECT_EQ(controller.record()->jobTitle, "Head buyer");
    // Only the changed field is sent, not the whole contact.
    EXPECT_EQ(asked("PATCH", QStringLiteral("/crm/contacts/511")).last().json(), (Json{{"job_title", "Head buyer"}}));

    // A custom field goes to its own route and the re-read contact shows.
    server().on("PATCH", QStringLiteral("/crm/contacts/511/custom-field-values"), FakeReply::json(200, Json::object()));
    patchDelay = 0ms;

    // Taken, but the contact could not be read back: no message, one more read.
    server().onSequence("GET", QStringLiteral("/crm/contacts/511"),
                        {FakeReply::json(503, Json{{"detail", "down"}}), FakeReply::json(200, contactJson("Owner"))});
    // Counted before the save, so that the difference below covers only the reads this save
    // causes.
    const qsizetype reads = asked("GET", QStringLiteral("/crm/contacts/511")).size();
    EXPECT_EQ(testing_support::await(controller.updateCustomField(
                  41, QList<crm_domain::CrmCustomFieldValueItem>{{{QStringLiteral("value"), QStringLiteral("42")}}},
                  crm::CrmPendingValue(QStringLiteral("42")))),
              std::nullopt);
    // "Owner" is found only in the second reply of the sequence, so seeing it proves that the read
    // was repeated after the 503.
    waitUntil([&] { return controller.record()->jobTitle == QStringLiteral("Owner"); });
    answerMeetings();
    // Lets pending events run first, so that a surplus read would show up in the count.
    testing_support::flushEvents();
    // Two more reads: the one answered with 503 and the one that brought "Owner".
    EXPECT_EQ(asked("GET", QStringLiteral("/crm/contacts/511")).size(), reads + 2);
    EXPECT_TRUE(snackText().isEmpty());

    // A national landline or phone is refused before anything is sent; a
    // server's refusal comes back as its message.
    const qsizetype patches = asked("PATCH", QStringLiteral("/crm/contacts/511")).size();
    // "0264 123 456" has no international prefix, so the save ends with the fixed message.
    EXPECT_EQ(testing_support::await(
                  controller.updateField({crm_domain::CrmContactField::landline, QStringLiteral("0264 123 456")}, {})),
              crm_domain::CrmPhoneDigits::kMessage);
    // A leading plus is not enough: in "+0721555014" a 0 follows it, and the number is refused as
    // well.
    EXPECT_EQ(testing_support::await(controller.updateField(
                  {crm_domain::CrmContactField::phones,
                   QList<crm_domain::CrmContactPhoneEntity>{{std::nullopt, QStringLiteral("+0721555014"), true}}},
                  {})),
              crm_domain::CrmPhoneDigits::kMessage);
    EXPECT_EQ(asked("PATCH", QStringLiteral("/crm/contacts/511")).size(), patches);
    server().on("PATCH", QStringLiteral("/crm/contacts/511"),
                FakeReply::json(400, Json{{"email", Json::array({"Enter a valid email address."})}}));
    // The message joins the field name and the text from the 400 body, as "email: " followed by
    // the sentence.
    EXPECT_EQ(testing_support::await(
                  controller.updateField({crm_domain::CrmContactField::email, QStringLiteral("ana@")}, {})),
              "email: Enter a valid email address.");
    EXPECT_EQ(controller.record()->jobTitle, "Owner");
}

}  // namespace
}  // namespace crm_screens
