/*
 * Checks how activity pages are parsed and how the feed is requested. The first test feeds JSON
 * text straight to the page DTO and looks at which entries survive, how their fields fall back and
 * which shapes throw. The second goes through the repository to a fake server, comparing the query
 * strings sent and the failure and log line produced by an answer that does not parse.
 */
#include <gtest/gtest.h>

#include "crm_data/modules/activity/crm_activity_repository_impl.h"
#include "crm_fixture.h"
#include "testing/log_capture.h"
#include "testing/time_zone.h"

using common::DateTime;
using common::Json;
using crm_domain::CrmActivityEntity;
using crm_domain::CrmActivityPersonEntity;
using testing_support::await;
using testing_support::FakeReply;
using Query = QList<QPair<QString, QString>>;

namespace {

// The base fixture is constructed first, so its parts are ready when the repository's client is
// built from them.
struct ActivityFixture : CrmFixture {
    crm_data::CrmActivityRepositoryImpl repository{
        std::make_shared<crm_data::CrmActivityApiService>(crm_data::CrmDataModule::getCrmDio(parts))};
};

crm_domain::CrmActivityPageEntity pageOf(const char* text) {
    return crm_data::CrmActivityPageApiDto::fromJson(common::parseJson(text)).toEntity();
}

TEST(CrmActivity, EntriesThatAreHiddenDeletedOrUndatedAreLeftOut) {
    // Creation times are compared as local time, so the zone is fixed: 10:00 UTC on this March day
    // is 12:00 in Bucharest.
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    const auto page = pageOf(R"({"next": 3, "results": [
        {"id": 1, "created_at": "2024-03-05T10:00:00Z", "is_hidden": false, "description": "General",
         "description_en": "Called Mara", "description_ro": "", "description_ru": null, "description_it": "Chiamata",
         "comment": "", "category": "chat", "created_by": {"id": 12, "name": "Ana", "photo": {"file": "https://p/a.png"}},
         "record": {"kind": "contact", "id": 501, "name": null}},
        {"id": 2, "created_at": "2024-03-05T10:00:00Z", "is_hidden": true},
        {"id": 3, "created_at": "2024-03-05T10:00:00Z", "deleted_at": ""},
        {"id": 4},
        {"id": 5, "created_at": "yesterday"},
        {"id": 6, "created_at": "2024-03-04", "comment": "  ", "is_system": true,
         "created_by": {"name": null, "photo": {"url": "x"}}},
        {"id": 7, "created_at": "2024-03-04", "created_by": {"id": "sso-1", "photo": ""}},
        {"id": 8, "created_at": "2024-03-04", "created_by": {"photo": 5}}]})");
    EXPECT_EQ(page.next, 3);
    QList<qint64> ids;
    for (const auto& a : page.activities) ids << a.id;
    // Entry 2 is hidden, 3 has a deletion mark that counts even as empty text, 4 has no date and 5
    // has one that does not read. The date-only entries 6 to 8 stay.
    EXPECT_EQ(ids, (QList<qint64>{1, 6, 7, 8}));
    const CrmActivityEntity& first = page.activities[0];
    EXPECT_EQ(first.createdAt, DateTime::utc(2024, 3, 5, 10).toLocal());
    // The empty Romanian and null Russian texts are left out of the list, not kept as blanks.
    EXPECT_EQ(first.descriptions, (QList<QPair<QString, QString>>{{"en", "Called Mara"}, {"it", "Chiamata"}}));
    EXPECT_EQ(first.describedIn("en"), "Called Mara");
    // A language without its own text falls back to the plain description.
    EXPECT_EQ(first.describedIn("ro"), "General");
    EXPECT_EQ(first.describedIn("ru"), "General");
    // An empty comment reads as none, in contrast to the one of two spaces checked below.
    EXPECT_FALSE(first.comment);
    EXPECT_EQ(first.category, "chat");
    EXPECT_EQ(first.type, "");
    EXPECT_FALSE(first.isSystem);
    // The numeric id 12 is expected as text, since ids such as "sso-1" occur as well.
    EXPECT_EQ(first.createdBy, (CrmActivityPersonEntity{"12", "Ana", QStringLiteral("https://p/a.png")}));
    ASSERT_TRUE(first.record);
    EXPECT_EQ(first.record->id, 501);
    EXPECT_EQ(first.record->kind, "contact");
    EXPECT_EQ(first.record->name, "");
    EXPECT_EQ(page.activities[1].comment, "  ");  // spaces stay
    EXPECT_TRUE(page.activities[1].isSystem);
    // With neither a translation nor a plain description the result is empty text.
    EXPECT_EQ(page.activities[1].describedIn("en"), "");
    // The author object is kept although it has no id, a null name and a photo without "file"; the
    // gaps become empty text and no photo.
    EXPECT_EQ(page.activities[1].createdBy, (CrmActivityPersonEntity{"", "", std::nullopt}));
    EXPECT_EQ(page.activities[2].createdBy, (CrmActivityPersonEntity{"sso-1", "", std::nullopt}));
    // A photo of the wrong type, here a number, costs the photo but does not fail the page.
    EXPECT_EQ(page.activities[3].createdBy->photoUrl, std::nullopt);

    // A page without "results" is valid and simply empty.
    EXPECT_TRUE(pageOf(R"({"next": null})").activities.isEmpty());
    // Some defects do fail the whole page: a link as "next", an entry without an id, a record
    // without an id, and a root that is not an object.
    for (const char* wrong : {R"({"next": "https://crm/logs?page=2"})", R"({"results": [{"created_at": "2024"}]})",
                              R"({"results": [{"id": 1, "record": {"kind": "x"}}]})", R"([])", "null"})
        EXPECT_THROW(crm_data::CrmActivityPageApiDto::fromJson(common::parseJson(wrong)), common::TypeError) << wrong;
}

TEST(CrmActivity, TheFeedAsksForItsCategoriesAsOneValue) {
    ActivityFixture f;
    // The replies are used up in order, one per request: a further page, a last page, then one
    // whose "next" is text and so does not parse.
    f.server.onSequence("GET", "/crm/logs/inbox/feed",
                        {FakeReply::json(200, Json{{"next", 2}, {"results", Json::array()}}),
                         FakeReply::json(200, Json{{"next", nullptr}}), FakeReply::json(200, Json{{"next", "2"}})});
    const auto first = await(f.repository.getFeed({"note", "chat", "task", "document", "lifecycle"}, std::nullopt));
    ASSERT_TRUE(first.isRight());
    EXPECT_EQ(first.right().next, 2);
    ASSERT_TRUE(await(f.repository.getFeed({"note", "chat"}, 2)).isRight());
    ASSERT_EQ(f.server.requests().size(), 2);
    // The categories are joined by commas into one parameter, and without a page no "page"
    // parameter is sent at all.
    EXPECT_EQ(queryOf(f.server.requests()[0]), (Query{{"category", "note,chat,task,document,lifecycle"}}));
    EXPECT_EQ(queryOf(f.server.requests()[1]), (Query{{"category", "note,chat"}, {"page", "2"}}));

    // Capturing starts just before the failing call, so the single line expected below belongs to
    // it.
    testing_support::LogCapture log;
    const auto failed = await(f.repository.getFeed({"note"}, 3));
    ASSERT_TRUE(failed.isLeft());
    // The server answered 200, so the failure comes from reading the body and is not a server
    // failure.
    EXPECT_TRUE(failed.left()->is<common::OtherFailure>());
    const QStringList lines = log.lines().filter("error on ");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith("error on getFeed ")) << lines.first().toStdString();
}

}  // namespace
