/*
 * Checks how CRM meetings are fetched and mapped. A range goes through the use case, which asks
 * the repository for page after page and joins the results; the meetings of a single opportunity,
 * company or contact take one request each. The mapping test works on the wire records alone, with
 * reading and turning into entities as two steps. A meeting without a usable start is left out
 * quietly, whereas one without an id fails the whole request.
 */
#include <gtest/gtest.h>

#include "crm_data/modules/meetings/crm_meetings_repository_impl.h"
#include "crm_domain/modules/meetings/usecases/get_crm_meetings_use_case.h"
#include "crm_fixture.h"
#include "testing/log_capture.h"
#include "testing/time_zone.h"

using common::DateTime;
using common::Json;
using crm_domain::CrmMeetingEntity;
using crm_domain::GetCrmMeetingsUseCase;
using crm_domain::GetCrmMeetingsUseCaseParams;
using testing_support::await;
using testing_support::FakeReply;
using Query = QList<QPair<QString, QString>>;

namespace {

// The order of the members matters: the base must exist first because the client is built from its
// parts, and range takes the repository declared above it.
struct MeetingsFixture : CrmFixture {
    std::shared_ptr<crm_data::CrmMeetingsRepositoryImpl> repository =
        std::make_shared<crm_data::CrmMeetingsRepositoryImpl>(
            std::make_shared<crm_data::CrmMeetingsApiService>(crm_data::CrmDataModule::getCrmDio(parts)));
    GetCrmMeetingsUseCase range{repository};
};

// The start is needed: without one the meeting would be dropped on mapping and its id would be
// missing from the results.
Json meeting(qint64 id) {
    return {{"id", id}, {"title", "Call " + std::to_string(id)}, {"starts_at", "2024-03-05T10:00:00Z"}};
}

// The count of 999 does not fit any list used here, so paging that went by the count instead of
// "next" would ask for too many pages and be noticed.
Json pageOf(std::initializer_list<qint64> ids, Json next) {
    Json results = Json::array();
    for (const qint64 id : ids) results.push_back(meeting(id));
    return {{"count", 999}, {"next", std::move(next)}, {"previous", nullptr}, {"results", results}};
}

QList<qint64> idsOf(const QList<CrmMeetingEntity>& meetings) {
    QList<qint64> ids;
    for (const auto& m : meetings) ids << m.id;
    return ids;
}

TEST(CrmMeetings, ARangeIsReadPageAfterPageTenAtMost) {
    // Both times lie close to midnight, so converting them before taking the day could shift it:
    // 23:59 UTC on 31 March is already 1 April in a zone east of UTC.
    const DateTime from = DateTime::local(2024, 3, 1, 23, 30);
    const DateTime to = DateTime::utc(2024, 3, 31, 23, 59);
    // The first request names no page, and the nine after it ask for 2, since each answer names 2
    // as its next. That makes ten, where reading stops although yet another page is named.
    const QStringList tenPages = {QString(), "2", "2", "2", "2", "2", "2", "2", "2", "2"};
    const struct {
        const char* name;
        QList<FakeReply> pages;
        std::optional<QString> owner;
        QStringList pagesSent;  // the "page" of each request, empty for none
        QList<qint64> ids;
        bool fails;
    } cases[] = {
        {"one page without a next",
         {FakeReply::json(200, pageOf({1, 2}, nullptr))},
         "sso-1",
         {QString()},
         {1, 2},
         false},
        {"every page names a next",
         {FakeReply::json(200, pageOf({7}, 2))},
         std::nullopt,
         tenPages,
         {7, 7, 7, 7, 7, 7, 7, 7, 7, 7},
         false},
        {"the next page is asked for by its number",
         {FakeReply::json(200, pageOf({1}, 5)), FakeReply::json(200, pageOf({2}, 9.7)),
          FakeReply::json(200, pageOf({3}, nullptr))},
         std::nullopt,
         {QString(), "5", "9"},
         {1, 2, 3},
         false},
        {"a failing third page fails the range",
         {FakeReply::json(200, pageOf({1}, 2)), FakeReply::json(200, pageOf({2}, 3)),
          FakeReply::json(502, Json{{"detail", "Bad gateway"}})},
         std::nullopt,
         {QString(), "2", "3"},
         {},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeetingsFixture f;
        // The last reply is repeated once the list is used up; the row with ten requests relies on
        // this, as it gives a single page.
        f.server.onSequence("GET", "/crm/meetings", c.pages);
        const auto result = await(f.range.call(GetCrmMeetingsUseCaseParams{from, to, c.owner}));
        // Must hold before the loop below, which indexes the requests by the expected list.
        ASSERT_EQ(f.server.requests().size(), c.pagesSent.size());
        for (qsizetype i = 0; i < c.pagesSent.size(); ++i) {
            // The days of the values in their own zones.
            Query expected{{"date_from", "2024-03-01"}, {"date_to", "2024-03-31"}};
            if (c.owner) expected.append({QStringLiteral("owner"), *c.owner});
            // The number is sent whole: a "next" of 9.7 asks for page 9.
            if (!c.pagesSent[i].isEmpty()) expected.append({QStringLiteral("page"), c.pagesSent[i]});
            expected.append({QStringLiteral("per_page"), QStringLiteral("200")});
            // The pairs are compared as a list, so their order counts too: dates, owner, page,
            // then per_page.
            EXPECT_EQ(queryOf(f.server.requests()[i]), expected) << i;
        }
        // A failure on a later page gives up the pages already read: the row that ends in a 502
        // returns no meetings, although ids 1 and 2 had arrived.
        ASSERT_EQ(result.isLeft(), c.fails);
        if (c.fails) {
            EXPECT_EQ(result.left()->as<common::ServerFailure>()->statusCode(), 502);
            continue;
        }
        EXPECT_EQ(idsOf(result.right()), c.ids);
    }
}

TEST(CrmMeetings, EachMeetingIsMappedByItsRules) {
    // Pins the local zone, so the times below do not depend on the machine: 10:00 UTC on this day
    // is 12:00 in Bucharest.
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    const auto page = crm_data::CrmMeetingsPageApiDto::fromJson(common::parseJson(R"({
        "count": 7.9, "next": null, "previous": 1, "results": [
        {"id": 1, "title": null, "body": " kept ", "starts_at": "2024-03-05T10:00:00Z", "ends_at": null,
         "status": "canceled", "is_online_meeting": true, "online_meeting_url": "https://meet.example.test/a",
         "attendees": [{"name": "", "email": "guest@example.test", "photo": "", "contact": 501.0},
                       {"name": "Mara", "photo": "https://cdn.example.test/m.png", "response": "accepted"},
                       {}],
         "participants": [{"user": null, "response": "declined"},
                          {"user": {"id": 42, "email": "ana@example.test"}, "response": "accepted"},
                          {"user": {"name": "Lee"}}],
         "organizer": {"id": "sso-1", "name": "Ana", "email": "ana@example.test"}, "host": null,
         "can_edit": true},
        {"id": 2, "starts_at": "not a date"},
        {"id": 3},
        {"id": 4, "starts_at": "2024-03-05T10:00:00Z", "ends_at": "2024-03-05T11:30:00Z", "status": "Canceled",
         "is_online_meeting": true, "online_meeting_url": ""},
        {"id": 5, "starts_at": "2024-03-05", "is_online_meeting": false, "online_meeting_url": "https://x",
         "is_all_day": true, "status": "cancelled"}]})"))
                          .toEntity();
    // Numbers with a point are cut to whole ones, so 7.9 gives 7.
    EXPECT_EQ(page.count, 7);
    EXPECT_EQ(page.previous, 1);
    ASSERT_EQ(idsOf(page.meetings), (QList<qint64>{1, 4, 5}));  // without a start a meeting is left out
    const CrmMeetingEntity& first = page.meetings[0];
    EXPECT_EQ(first.title, "");
    EXPECT_EQ(first.body, " kept ");
    EXPECT_EQ(first.startsAt, DateTime::utc(2024, 3, 5, 10).toLocal());
    // Without an end the meeting ends when it starts, and endsAt is filled in either case.
    EXPECT_EQ(first.endsAt, first.startsAt);
    // Only the exact text "canceled" counts. Meeting 4 has a capital letter and meeting 5 a double
    // l, and both stay uncancelled below.
    EXPECT_TRUE(first.isCanceled());
    EXPECT_EQ(first.onlineMeetingUrl, "https://meet.example.test/a");
    ASSERT_EQ(first.attendees.size(), 3);
    // An empty name falls back to the email, and the empty photo becomes none instead of an empty
    // address.
    EXPECT_EQ(first.attendees[0].name, "guest@example.test");
    EXPECT_FALSE(first.attendees[0].photoUrl);
    EXPECT_EQ(first.attendees[0].contactId, 501);
    EXPECT_EQ(first.attendees[1].photoUrl, "https://cdn.example.test/m.png");
    EXPECT_EQ(first.attendees[1].response, "accepted");
    // An attendee without a single field is kept as a blank entry, unlike a participant without a
    // user.
    EXPECT_EQ(first.attendees[2], (crm_domain::CrmMeetingAttendeeEntity{}));
    // Three participants are given, but the one whose user is null is left out, together with its
    // response.
    ASSERT_EQ(first.participants.size(), 2);
    // The numeric id becomes the text "42", since ids may also be texts such as "sso-1". The
    // missing name is filled with the email, which is why the address stands twice.
    EXPECT_EQ(first.participants[0].user,
              (crm_domain::CrmMeetingUserEntity{"42", "ana@example.test", "ana@example.test"}));
    EXPECT_EQ(first.participants[1].user, (crm_domain::CrmMeetingUserEntity{"", "Lee", ""}));
    EXPECT_EQ(first.participants[1].response, "");
    ASSERT_TRUE(first.organizer);
    EXPECT_EQ(first.organizer->id, "sso-1");
    EXPECT_FALSE(first.host);
    EXPECT_TRUE(first.canEdit);
    // A permission that the answer leaves out counts as not given.
    EXPECT_FALSE(first.canCancel);
    EXPECT_FALSE(page.meetings[1].isCanceled());
    // The link needs both a set flag and a text: here the flag is set but the address is empty,
    // and in meeting 5 there is an address but the flag is false.
    EXPECT_FALSE(page.meetings[1].onlineMeetingUrl);
    EXPECT_EQ(page.meetings[1].endsAt, DateTime::utc(2024, 3, 5, 11, 30).toLocal());
    EXPECT_FALSE(page.meetings[2].onlineMeetingUrl);
    EXPECT_FALSE(page.meetings[2].isCanceled());
    EXPECT_TRUE(page.meetings[2].isAllDay);

    // Written back, read again: the same record.
    const auto dto = crm_data::CrmMeetingsPageApiDto::fromJson(pageOf({1, 2}, 3));
    EXPECT_EQ(crm_data::CrmMeetingsPageApiDto::fromJson(dto.toJson()), dto);
    std::string text;
    // writeJson appends straight to a string, and its text must match the dump of toJson character
    // by character.
    dto.writeJson(text);
    EXPECT_EQ(text, dto.toJson().dump());
}

TEST(CrmMeetings, RecordMeetingsAreTheirFirstPageOfAHundred) {
    MeetingsFixture f;
    // This answer and the company's name a next page, yet only three requests are counted below:
    // record meetings do not follow "next".
    f.server.on("GET", "/crm/meetings", FakeReply::json(200, pageOf({1, 2}, 2)));
    f.server.on("GET", "/crm/companies/601/meetings", FakeReply::json(200, pageOf({3}, 2)));
    f.server.on("GET", "/crm/contacts/501/meetings", FakeReply::json(200, pageOf({4}, nullptr)));
    EXPECT_EQ(idsOf(await(f.repository->getOpportunityMeetings(101)).right()), (QList<qint64>{1, 2}));
    EXPECT_EQ(idsOf(await(f.repository->getCompanyMeetings(601)).right()), (QList<qint64>{3}));
    EXPECT_EQ(idsOf(await(f.repository->getContactMeetings(501)).right()), (QList<qint64>{4}));
    ASSERT_EQ(f.server.requests().size(), 3);
    // The opportunity goes as a query value on the general path, while company and contact are
    // part of the path and send only the page size.
    EXPECT_EQ(queryOf(f.server.requests()[0]), (Query{{"opportunity", "101"}, {"per_page", "100"}}));
    EXPECT_EQ(queryOf(f.server.requests()[1]), (Query{{"per_page", "100"}}));
    EXPECT_EQ(queryOf(f.server.requests()[2]), (Query{{"per_page", "100"}}));
}

TEST(CrmMeetings, AMeetingWithoutAnIdFailsTheRequestWithOneLineWithoutTheBody) {
    MeetingsFixture f;
    // The inner braces make a list of one object, with a title as its only key. The title doubles
    // as a marker to look for in the log.
    f.server.on("GET", "/crm/meetings", FakeReply::json(200, Json{{"results", Json::array({{{"title", "No id"}}})}}));
    testing_support::LogCapture log;
    // Start and end may be the same day. Calling the repository directly keeps it to one page and
    // one log line under its own method name.
    const auto result = await(f.repository->getMeetings(DateTime::local(2024, 3, 5), DateTime::local(2024, 3, 5),
                                                        std::nullopt, std::nullopt, 200));
    ASSERT_TRUE(result.isLeft());
    EXPECT_TRUE(result.left()->is<common::OtherFailure>());
    const QStringList lines = log.lines().filter("error on ");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith("error on getMeetings ")) << lines.first().toStdString();
    // The title is part of the answer's data and must not reach the log.
    EXPECT_FALSE(lines.first().contains("No id"));
}

}  // namespace
