/*
 * Checks how notifications get from the service's JSON reply into the local store and from there
 * to per-user streams. A sync test sets the fake server's reply, runs the use case through a real
 * repository, then looks at the returned entities, the log, the stored rows or the values that the
 * streams gave. The repository and the direct row reads share one store, so the rows found there
 * are the ones the sync wrote. The last test needs neither server nor store and checks the
 * conversions between record, entity and box.
 */
#include <gtest/gtest.h>

#include "data/modules/notifications/repositories/notification_repository_impl.h"
#include "domain/modules/notifications/usecases/notification_use_cases.h"
#include "store/box.h"
#include "store_fixture.h"
#include "testing/time_zone.h"

using namespace data;
using namespace domain;
using common::DateTime;
using common::Json;
using testing_support::await;
using testing_support::FakeReply;

namespace {

const QString kPath = QStringLiteral("/relationship/users/notifications/");

// Builds one record as the service sends it, with `extra` laid over the defaults. The merge is
// shallow: a `data` object in `extra` replaces the whole default one, so {"type": "unknown"} also
// drops autosync and contact_ids. A null in `extra` removes the key, which is how a test asks for
// a record without that field.
Json notification(qint64 id, const char* title, Json extra = Json::object()) {
    Json n{{"id", id},
           {"title", title},
           {"body", std::string("About ") + title},
           {"read", true},
           {"user", "42"},
           {"updated_at", "2024-05-01T10:00:00.123456Z"},
           {"data", {{"type", "add_contact"}, {"autosync", true}, {"contact_ids", {3, 9}}}}};
    n.update(extra);
    // erase() returns the iterator after the removed entry, so the loop must not advance again in
    // that case.
    for (auto it = n.begin(); it != n.end();) it = it->is_null() ? n.erase(it) : std::next(it);
    return n;
}

struct NotificationsFixture : RelationshipStoreFixture {
    NotificationsFixture() {
        repository =
            std::make_shared<NotificationRepositoryImpl>(std::make_shared<NotificationApiService>(relationshipDio()),
                                                         std::make_shared<NotificationLocalSourceImpl>(store));
    }
    void answer(Json results) { server.on("GET", kPath, FakeReply::json(200, Json{{"results", results}})); }
    common::Result<NotificationList> sync() {
        auto result = await(SyncNotificationsUseCase(repository).call());
        settle();
        return result;
    }
    // Reads the box directly, whatever user a row belongs to, so it also shows rows that a
    // per-user stream leaves out.
    QList<NotificationBox> rows() {
        return await(store::Box<NotificationBox>(store, notificationBoxSchema()).getAll());
    }

    std::shared_ptr<NotificationRepositoryImpl> repository;
};

}  // namespace

TEST(RelationshipNotifications, ASyncStoresTheServicesListPerUser) {
    // Pinned because the stored time is compared in local time: 10:00 UTC on 1 May is 13:00 in
    // Bucharest, three hours ahead in summer.
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    NotificationsFixture f;
    // Both streams open before the first sync and give a first value while nothing is stored yet.
    // The value that follows the sync is therefore the second, hence waitFor(2) below.
    Recorder<NotificationList> mine(StreamNotificationsUseCase(f.repository).callStream(QStringLiteral("42")));
    Recorder<NotificationList> nobodys(StreamNotificationsUseCase(f.repository).callStream(QString()));
    ASSERT_TRUE(mine.waitFor(1));
    ASSERT_TRUE(nobodys.waitFor(1));

    // Record 1 is complete, record 2 lacks data, read and user, and record 3 lacks its time and
    // has only a type in data. Records 1 and 3 belong to user 42, record 2 to nobody.
    f.answer(Json::array({notification(1, "Mara was added"),
                          notification(2, "Call Ion", {{"data", nullptr}, {"read", nullptr}, {"user", nullptr}}),
                          notification(3, "Undated", {{"updated_at", nullptr}, {"data", {{"type", "unknown"}}}})}));
    // An undated record takes the current time during the sync, so its time can only be checked
    // against the moments just before and after.
    const DateTime before = DateTime::now();
    testing_support::LogCapture log;
    const auto synced = f.sync();
    const DateTime after = DateTime::now();
    ASSERT_TRUE(synced.isRight());
    ASSERT_EQ(synced.right().size(), 3);
    const NotificationEntity& full = synced.right()[0];
    EXPECT_EQ(full.type, "add_contact");
    EXPECT_EQ(full.contactIds, (QList<qint64>{3, 9}));
    EXPECT_TRUE(full.isRead);
    EXPECT_EQ(full.userId, "42");
    // The returned entity still has all six decimals of the service's time; the stored row,
    // checked further down, is cut to 123 milliseconds.
    EXPECT_EQ(full.dateTime.microsecondsSinceEpoch(),
              DateTime::utc(2024, 5, 1, 10, 0, 0, 123, 456).microsecondsSinceEpoch());
    const NotificationEntity& bare = synced.right()[1];
    EXPECT_FALSE(bare.type);
    EXPECT_FALSE(bare.contactIds);
    EXPECT_FALSE(bare.isRead);
    EXPECT_EQ(bare.userId, "");
    const DateTime undated = synced.right()[2].dateTime;
    EXPECT_FALSE(undated.isBefore(before) || undated.isAfter(after));
    EXPECT_EQ(synced.right()[2].type, "unknown");

    // Counts in the log, never the texts.
    EXPECT_TRUE(log.contains("getNotifications 3"));
    for (const char* text : {"Mara", "Call Ion", "Undated"}) EXPECT_FALSE(log.contains(text)) << text;

    ASSERT_TRUE(mine.waitFor(2));
    ASSERT_EQ(mine.values.last().size(), 2);
    EXPECT_EQ(mine.values.last()[0].id, 1);
    // The store keeps whole milliseconds, in local time.
    EXPECT_EQ(mine.values.last()[0].dateTime, DateTime::local(2024, 5, 1, 13, 0, 0, 123));
    ASSERT_TRUE(nobodys.waitFor(2));
    ASSERT_EQ(nobodys.values.last().size(), 1);
    EXPECT_EQ(nobodys.values.last()[0].title, "Call Ion");

    // Again, with one gone on the service: one row each, none removed.
    f.answer(Json::array({notification(1, "Mara was added", {{"read", false}})}));
    ASSERT_TRUE(f.sync().isRight());
    // Row 1 was overwritten under its id and is now unread, while rows 2 and 3 stay although the
    // reply no longer lists them.
    EXPECT_EQ(f.rows().size(), 3);
    EXPECT_FALSE(f.rows()[0].isRead);

    // A reply without `results` counts as a success with an empty list. The log then says null
    // where a received list gives its length, and the stored rows are left alone.
    f.server.on("GET", kPath, FakeReply::json(200, Json{{"count", 0}}));
    log.clear();
    const auto none = f.sync();
    ASSERT_TRUE(none.isRight());
    EXPECT_TRUE(none.right().isEmpty());
    EXPECT_TRUE(log.contains("getNotifications null"));
    EXPECT_EQ(f.rows().size(), 3);
}

// One record that cannot be read fails the whole sync, which stores nothing.
TEST(RelationshipNotifications, OneBadRecordFailsTheWholeSync) {
    struct Case {
        const char* name;
        Json record;
    };
    const QList<Case> cases = {
        {"no id", notification(0, "x", {{"id", nullptr}})},
        {"no title", notification(5, "x", {{"title", nullptr}})},
        {"no body", notification(5, "x", {{"body", nullptr}})},
        {"a user that is a number", notification(5, "x", {{"user", 42}})},
        {"an unreadable time", notification(5, "x", {{"updated_at", "yesterday"}})},
        {"a contact id that is a text", notification(5, "x", {{"data", {{"contact_ids", {"3"}}}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationsFixture f;
        // The readable record comes first, so an empty box afterwards shows that it was held back
        // too, and not stored before the bad one was reached.
        f.answer(Json::array({notification(1, "fine"), c.record}));
        testing_support::LogCapture log;
        const auto result = f.sync();
        ASSERT_TRUE(result.isLeft());
        EXPECT_TRUE(result.left()->is<common::OtherFailure>());
        EXPECT_EQ(linesStartingWith(log, "getNotifications error ").size(), 1);
        EXPECT_TRUE(f.rows().isEmpty());
    }
    NotificationsFixture f;
    // An HTTP error stays apart from an unreadable record: it arrives as a ServerFailure that
    // keeps the status, where the cases above give an OtherFailure.
    f.server.on("GET", kPath, FakeReply::json(503, Json{{"detail", "later"}}));
    const auto result = f.sync();
    ASSERT_TRUE(result.isLeft());
    EXPECT_EQ(result.left()->as<common::ServerFailure>()->statusCode(), 503);
}

TEST(RelationshipNotifications, TheRecordsWriteTheirKeysAndMapBothWays) {
    const NotificationApiDto dto = NotificationApiDto::fromJson(notification(1, "t"));
    const Json written = dto.toJson();
    // Comparing the dumped text fixes the key order as well as the values: data comes right after
    // body here, although the input record has it last.
    EXPECT_EQ(written.dump(),
              R"({"id":1,"title":"t","body":"About t","data":{"type":"add_contact","autosync":true,)"
              R"("contact_ids":[3,9]},"read":true,"user":"42","updated_at":"2024-05-01T10:00:00.123456Z"})");
    EXPECT_EQ(NotificationApiDto::fromJson(written), dto);
    EXPECT_TRUE(
        dto.toString().startsWith("NotificationApiDto(id: 1, title: t, body: About t, data: "
                                  "NotificationDataApiDto(type: add_contact, autoSync: true"));
    // No store is involved, so the time goes through both mappings without being cut to
    // milliseconds.
    const NotificationEntity entity = ApiNotificationExtension::apiToEntity(dto);
    EXPECT_EQ(BoxNotificationExtension::boxToEntity(EntityNotificationExtension::entityToBox(entity)), entity);
    NotificationBox ownerless = EntityNotificationExtension::entityToBox(entity);
    // A row may have no user, but the entity then holds an empty text instead of an absent value.
    ownerless.userId.reset();
    EXPECT_EQ(BoxNotificationExtension::boxToEntity(ownerless).userId, "");
}
