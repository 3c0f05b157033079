/*
 * Checks how saved views are read out of a settings answer and how a new view is written: its key,
 * its record and the request around it. Reading the answer and making a key are static functions
 * tested on their own, while the rest goes through a repository talking to a fake server. A save
 * first asks for the user's profile to learn the owner id and then posts the view. The repository
 * keeps that id between calls, so the order of saves within a test matters.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "crm_data/modules/views/crm_views_repository_impl.h"
#include "crm_fixture.h"
#include "testing/log_capture.h"
#include "testing/time_zone.h"

using common::DateTime;
using common::Json;
using crm_data::CrmViewsRepositoryImpl;
using testing_support::await;
using testing_support::FakeReply;

namespace {

// The repository is held by value and remembers the owner id, so saves on one fixture influence
// each other and a new fixture starts without an owner.
struct ViewsFixture : CrmFixture {
    CrmViewsRepositoryImpl repository{
        std::make_shared<crm_data::CrmViewsApiService>(crm_data::CrmDataModule::getCrmDio(parts))};
};

// Gives the keys in the order the object iterates them. The expected lists below are not
// alphabetical, so comparing with them also checks that fields are written in a fixed order.
QStringList keysOf(const Json& object) {
    QStringList keys;
    for (const auto& [key, value] : object.items()) keys << QString::fromStdString(key);
    return keys;
}

// Sorted by creation time, 11:00 before 10:00, and then the views without a date, which here keep
// their stored order.
TEST(CrmViews, ViewsOfASettingsAnswerNewestFirstUndatedLast) {
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    // An entry counts as a view when its key starts with exactly "view:" and its value is a
    // record. Nothing more is required: the bare key "view:" with an empty record still gives a
    // view.
    const auto views = CrmViewsRepositoryImpl::viewsOf(common::parseJson(R"({"config": {
        "view:ten": {"name": " Ten ", "filters": {"b": [1, 2], "a": null}, "created_at": "2024-03-05T10:00:00Z"},
        "view:undated": {"name": "Undated", "filters": []},
        "View:capital": {"name": "Skipped: the prefix is exact"},
        "columns": {"name": "Skipped: no view"},
        "view:eleven": {"name": "   ", "created_at": "2024-03-05T11:00:00.250Z"},
        "view:text": "Skipped: no record",
        "view:": {}
    }})"));
    QStringList keys;
    for (const auto& v : views) keys << v.key;
    EXPECT_EQ(keys, (QStringList{"view:eleven", "view:ten", "view:undated", "view:"}));
    // A name that is blank after trimming gets the same placeholder as a missing one.
    EXPECT_EQ(views[0].name, "Untitled view");
    EXPECT_EQ(views[1].name, "Ten");
    EXPECT_EQ(views[1].filters.dump(), R"({"b":[1,2],"a":null})");  // in their stored order
    ASSERT_TRUE(views[1].createdAt);
    EXPECT_EQ(*views[1].createdAt, DateTime::utc(2024, 3, 5, 10).toLocal());
    EXPECT_FALSE(views[1].createdAt->isUtc());
    // Filters that are not an object, here a list, become an empty object, so users of a view can
    // rely on having an object.
    EXPECT_EQ(views[2].filters, Json::object());
    EXPECT_FALSE(views[2].createdAt);
    EXPECT_EQ(views[3].name, "Untitled view");

    // An answer without a config record means no views. It is not treated as an error.
    for (const char* answer : {"null", "[]", R"({"config": null})", R"({"config": ["view:a"]})", R"({})"})
        EXPECT_TRUE(CrmViewsRepositoryImpl::viewsOf(common::parseJson(answer)).isEmpty()) << answer;
}

TEST(CrmViews, TheViewsOfAnEntityAreAskedForOnTheFiltersSurface) {
    ViewsFixture f;
    // The replies are used up in order: the first call succeeds and the second gets the 500.
    f.server.onSequence("GET", "/crm/view-settings/resolved",
                        {FakeReply::json(200, common::parseJson(R"({"config": {"view:a": {"name": "A"}}})")),
                         FakeReply::json(500, Json{{"detail", "Down."}})});
    const auto views = await(f.repository.getViews(QStringLiteral("opportunity")));
    ASSERT_TRUE(views.isRight());
    ASSERT_EQ(views.right().size(), 1);
    EXPECT_EQ(views.right().first().name, "A");
    ASSERT_EQ(f.server.requests().size(), 1);
    EXPECT_EQ(queryOf(f.server.requests().first()),
              (QList<QPair<QString, QString>>{{"surface", "filters"}, {"entity", "opportunity"}}));

    testing_support::LogCapture log;
    const auto failed = await(f.repository.getViews(QStringLiteral("opportunity")));
    ASSERT_TRUE(failed.isLeft());
    EXPECT_EQ(failed.left()->as<common::ServerFailure>()->statusCode(), 500);
    const QStringList lines = log.lines().filter("error on ");
    ASSERT_EQ(lines.size(), 1);
    // The start and the end of the line are pinned, and the text between the brackets is left
    // open. The response body is part of this line, unlike the lines for reading tasks.
    EXPECT_TRUE(lines.first().startsWith("error on getViews HttpError ["));
    EXPECT_TRUE(lines.first().endsWith(" {detail: Down.} "));
}

TEST(CrmViews, ASaveSendsItsRecordUnderANewKeyAndGivesTheStoredView) {
    ViewsFixture f;
    // The first profile has no usable id, so the second save reads it again;
    // from then on the id read is kept, whatever later profiles say.
    f.server.onSequence("GET", "/crm/users/profile",
                        {FakeReply::json(200, Json("no profile")), FakeReply::json(200, Json{{"id", "42"}}),
                         FakeReply::json(200, Json{{"id", 7}})});
    f.server.on("POST", "/crm/view-settings/save", FakeReply::json(200, Json{{"config", Json::object()}}));
    const Json filters = common::parseJson(R"({"owner": [3, 1], "stage": null, "search": "north"})");
    // The expected owners follow the profile replies. A profile that is not a record gives null,
    // the text "42" is read as the number 42, and the third save keeps 42 although its profile
    // says 7.
    const struct {
        std::optional<QString> scope;
        Json owner;
    } saves[] = {{QStringLiteral("domain:2"), nullptr}, {std::nullopt, 42}, {QStringLiteral("domain:3"), 42}};
    // Taken before the first save, as a lower bound for the creation times.
    const DateTime before = DateTime::now();
    QSet<QString> keys;
    for (const auto& save : saves) {
        const auto saved = await(f.repository.saveView(QStringLiteral("opportunity"), filters, QStringLiteral("kanban"),
                                                       QStringLiteral("  Mine  "), save.scope));
        ASSERT_TRUE(saved.isRight());
        // The profile is asked for first, so the last recorded request is the save itself.
        const auto& request = f.server.requests().last();
        ASSERT_EQ(request.path, "/crm/view-settings/save");
        const Json body = request.json();
        EXPECT_EQ(keysOf(body), (QStringList{"surface", "entity", "pipeline", "scope", "config"}));
        EXPECT_EQ(body["surface"], "filters");
        EXPECT_EQ(body["entity"], "opportunity");
        EXPECT_TRUE(body["pipeline"].is_null());
        // This scope belongs to the request and is "me" whatever the caller passes. The caller's
        // own scope goes into the view's record further down.
        EXPECT_EQ(body["scope"], "me");
        // The config holds just the new view, so a save does not send the existing ones back.
        ASSERT_EQ(body["config"].size(), 1u);
        const Json& config = body.at("config");
        // The key is generated during the save, so it is taken from the request and compared with
        // the one returned.
        const std::string key = config.begin().key();
        const Json& record = config.begin().value();
        EXPECT_EQ(QString::fromStdString(key), saved.right().key);
        keys.insert(saved.right().key);
        // Without a scope the field is left out of the record. An unknown owner is treated
        // differently: owner_id stays in the record as null.
        const QStringList recordKeys =
            save.scope ? QStringList{"name", "filters", "view", "layout", "owner_id", "scope", "created_at"}
                       : QStringList{"name", "filters", "view", "layout", "owner_id", "created_at"};
        EXPECT_EQ(keysOf(record), recordKeys);
        EXPECT_EQ(record["name"], "  Mine  ");  // sent as typed
        EXPECT_EQ(record["filters"].dump(), filters.dump());
        EXPECT_EQ(record["view"], Json::object());
        EXPECT_EQ(record["layout"], "kanban");
        EXPECT_EQ(record["owner_id"], save.owner);
        if (save.scope) EXPECT_EQ(record["scope"], save.scope->toStdString());
        const QString at = QString::fromStdString(record["created_at"].get<std::string>());
        // The time is sent in UTC with a Z, and with three or six fraction digits.
        EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?Z$)"))
                        .match(at)
                        .hasMatch())
            << at.toStdString();
        // The answer does not hold the view: it is the one sent, its name trimmed.
        EXPECT_EQ(saved.right().name, "Mine");
        EXPECT_EQ(saved.right().filters.dump(), filters.dump());
        ASSERT_TRUE(saved.right().createdAt);
        // A creation time up to one millisecond before `before` still passes, so a clock reading
        // cut to whole milliseconds does not fail the test.
        EXPECT_FALSE(saved.right().createdAt->isBefore(before.addMicroseconds(-1000)));
    }
    EXPECT_EQ(keys.size(), 3);
    EXPECT_EQ(f.server.requests().size(), 6);  // a profile before every save

    // Forgotten (at sign-out, or for another organisation): read again.
    f.repository.forgetOwner();
    // The id now differs from the kept 42, so finding 9 in the record below shows that the owner
    // was really forgotten.
    f.server.on("GET", "/crm/users/profile", FakeReply::json(200, Json{{"id", 9.0}}));
    ASSERT_TRUE(await(f.repository.saveView(QStringLiteral("opportunity"), Json::object(), QStringLiteral("kanban"),
                                            QStringLiteral("Theirs"), std::nullopt))
                    .isRight());
    EXPECT_EQ(f.server.requests().last().json()["config"].begin()->at("owner_id"), 9);
}

TEST(CrmViews, TheSavedViewIsTheOneTheAnswerHoldsUnderItsKey) {
    ViewsFixture f;
    f.server.on("GET", "/crm/users/profile", FakeReply::json(200, Json{{"id", 5}}));
    // The service answers with every view; the new one among them, as stored.
    f.server.on("POST", "/crm/view-settings/save", [](const testing_support::RecordedRequest& request) {
        // The entry is renamed before another is added, while begin() can refer to nothing but the
        // new view.
        Json config = request.json()["config"];
        config.begin().value()["name"] = "Stored name";
        // A second view in the answer means the right one has to be found by its key, and not by
        // being the sole entry.
        config["view:older"] = {{"name", "Older"}, {"created_at", "2020-01-01T00:00:00Z"}};
        return FakeReply::json(200, Json{{"config", config}});
    });
    const auto saved = await(f.repository.saveView(QStringLiteral("opportunity"), Json::object(),
                                                   QStringLiteral("kanban"), QStringLiteral("Typed"), std::nullopt));
    ASSERT_TRUE(saved.isRight());
    // The stored name wins over the typed one, so the result comes from the answer whenever the
    // answer holds the key.
    EXPECT_EQ(saved.right().name, "Stored name");
}

// A profile request that fails stops the save. This differs from a profile that arrives without a
// usable id, which lets the save go on with a null owner.
TEST(CrmViews, AFailedProfileFailsTheSaveBeforeAnythingIsSent) {
    ViewsFixture f;
    f.server.on("GET", "/crm/users/profile", FakeReply::json(403, Json{{"detail", "No access."}}));
    testing_support::LogCapture log;
    const auto saved = await(f.repository.saveView(QStringLiteral("opportunity"), Json::object(),
                                                   QStringLiteral("kanban"), QStringLiteral("Mine"), std::nullopt));
    ASSERT_TRUE(saved.isLeft());
    EXPECT_EQ(saved.left()->as<common::ServerFailure>()->statusCode(), 403);
    // The one request is the profile, so the view was not posted.
    ASSERT_EQ(f.server.requests().size(), 1);
    const QStringList lines = log.lines().filter("error on ");
    ASSERT_EQ(lines.size(), 1);
    // The failure is logged under saveView, the operation the caller asked for, although the
    // profile request caused it.
    EXPECT_TRUE(lines.first().startsWith("error on saveView HttpError ["));
}

// Views are stored as fields of one object, so a repeated key would replace an existing view.
TEST(CrmViews, KeysAreLowercaseVersionFourUuidsNeverRepeated) {
    // The prefix must match what viewsOf looks for, capitals included, or a saved view would be
    // skipped when read back. The 4 marks the version, and one of 8, 9, a or b marks the variant.
    const QRegularExpression form(
        QStringLiteral("^view:[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> keys;
    for (int i = 0; i < 10'000; ++i) {
        const QString key = CrmViewsRepositoryImpl::newViewKey();
        // Five characters of prefix and 36 of UUID make 41. ASSERT ends the test at the first bad
        // key instead of reporting thousands.
        ASSERT_EQ(key.size(), 41);
        ASSERT_TRUE(form.match(key).hasMatch()) << key.toStdString();
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 10'000);
}

}  // namespace
