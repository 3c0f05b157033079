/*
 * Runs the user repository and its use cases against a fake HTTP server and a real store, and
 * checks both the requests sent and the rows left behind. A sync fetches the current user and
 * stores it as a single row; an update sends a PATCH, stores the answer and then syncs. The
 * fixture answers the fetch with one standard user, and tests replace that reply to bring about
 * failures or odd records. After calls whose effects arrive later, settle runs before rows or
 * stream values are counted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/modules/app_user/repositories/app_user_repository_impl.h"
#include "domain/modules/app_user/usecases/app_user_use_cases.h"
#include "store/box.h"
#include "store_fixture.h"

using namespace data;
using namespace domain;
using common::Json;
using testing_support::await;
using testing_support::FakeReply;

namespace {

const QString kCurrent = QStringLiteral("/relationship/users/current");

Json userJson(Json id = "42") {
    return Json{{"id", id},
                {"email", "ana@quorvel.test"},
                {"first_name", "Ana"},
                {"last_name", "Ionescu"},
                {"phone", "+40721555000"},
                {"job_title", "Head of partnerships"},
                {"organization", {{"id", 3.7}, {"name", "Quorvel Labs"}, {"domain_name", "quorvel.test"}}},
                {"website", "https://quorvel.test"},
                {"linkedin", "https://linkedin.test/in/ana"},
                {"birthday", "1990-04-12"},
                {"photo", {{"id", 8}, {"file", "http://127.0.0.1/ana.png"}}},
                {"is_active", true},
                {"date_joined", "2021-02-03T04:05:06Z"}};
}

// The base class is built first, so the store and the server already exist when the repository is
// put together. Registering the reply here lets a test sync without further setup.
struct AppUserFixture : RelationshipStoreFixture {
    AppUserFixture() {
        repository = std::make_shared<AppUserRepositoryImpl>(std::make_shared<AppUserApiService>(relationshipDio()),
                                                             std::make_shared<AppUserLocalSourceImpl>(store));
        server.on("GET", kCurrent, FakeReply::json(200, userJson()));
    }
    QList<AppUserBox> rows() { return await(store::Box<AppUserBox>(store, appUserBoxSchema()).getAll()); }

    std::shared_ptr<AppUserRepositoryImpl> repository;
};

}  // namespace

TEST(RelationshipAppUser, TheSyncedUserIsStoredOnceAndStreamedWithoutRepeats) {
    AppUserFixture f;
    // Declared before the stream, whose callback holds a reference to it, so that it outlives the
    // callback.
    QList<std::tuple<bool, bool, bool>> statuses;
    Recorder<AppUserValue> stream(StreamAppUserUseCase(f.repository).callStream([&](bool a, bool b, bool c) {
        statuses << std::tuple(a, b, c);
    }));
    // The first value comes from the still empty store and holds no user. Waiting for it before
    // the sync keeps it apart from the synced one.
    ASSERT_TRUE(stream.waitFor(1));
    EXPECT_FALSE(stream.values[0]);

    testing_support::LogCapture log;
    await(SyncAppUserUseCase(f.repository).call());
    ASSERT_TRUE(stream.waitFor(2));
    const AppUserEntity& user = *stream.values[1];
    EXPECT_EQ(user.id, 42);
    EXPECT_EQ(user.organization, "Quorvel Labs");
    // The row keeps the photo's address but not its id: the service sent 8, and the entity reads
    // 0.
    EXPECT_EQ(user.photo, (AttachmentEntity{0, QStringLiteral("http://127.0.0.1/ana.png"), QString(), QString()}));
    EXPECT_EQ(user.isActive, true);
    EXPECT_FALSE(user.address);

    // The same answer again: still one row, and nothing new on the stream.
    await(SyncAppUserUseCase(f.repository).call());
    // Gives a late stream value the chance to arrive; without it the count of two below could pass
    // too early.
    f.settle();
    EXPECT_EQ(f.rows().size(), 1);
    EXPECT_EQ(stream.values.size(), 2);
    // One status for each of the two stream values, and the same triple with and without a user.
    EXPECT_EQ(statuses, (QList<std::tuple<bool, bool, bool>>(2, {true, true, false})));

    // The log says which parts came, never what they say.
    EXPECT_EQ(linesStartingWith(log, "syncAppUser ").size(), 2);
    EXPECT_TRUE(log.contains("syncAppUser organization 1 jobTitle 1 linkedin 1"));
    for (const char* personal : {"Quorvel Labs", "Head of partnerships", "linkedin.test"})
        EXPECT_FALSE(log.contains(personal)) << personal;
    // Two of the three logged parts are dropped, so the flags have to change from 1 1 1 to 0 1 0.
    // The job title stays as a control.
    Json bare = userJson();
    bare.erase("organization");
    bare.erase("linkedin");
    f.server.on("GET", kCurrent, FakeReply::json(200, bare));
    log.clear();
    await(SyncAppUserUseCase(f.repository).call());
    EXPECT_TRUE(log.contains("syncAppUser organization 0 jobTitle 1 linkedin 0"));
    f.settle();
    // A part missing from a good answer clears the stored one; the earlier organization is not
    // kept.
    EXPECT_FALSE(f.rows().first().organization);
}

// Saves started together, before either has written, still leave one row:
// the last one's.
TEST(RelationshipAppUser, OverlappingSavesLeaveOneRow) {
    AppUserFixture f;
    AppUserLocalSourceImpl source(f.store);
    // QCoro tasks start when they are called, not when awaited. Collecting all three before the
    // first await is what makes the saves overlap.
    std::vector<QCoro::Task<>> saves;
    for (const char* name : {"Ana", "Bianca", "Carmen"}) {
        AppUserBox user;
        user.userId = QStringLiteral("42");
        user.firstName = QString::fromLatin1(name);
        saves.push_back(source.saveAppUser(std::move(user)));
    }
    for (auto& save : saves) await(std::move(save));
    f.settle();
    const QList<AppUserBox> rows = f.rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().firstName, QStringLiteral("Carmen"));
}

// A failed or unreadable answer keeps the stored row.
TEST(RelationshipAppUser, AFailedSyncKeepsTheStoredUser) {
    AppUserFixture f;
    // Puts the row of "Ana" in place, which the cases below must leave untouched.
    ASSERT_TRUE(await(f.repository->syncAppUser()).isRight());
    struct Case {
        const char* name;
        FakeReply reply;
        // Tells which failure is expected: true for a ServerFailure from the status code, false
        // for an OtherFailure from an answer that arrived but could not be read.
        bool server;
    };
    // The same 42 as in the standard answer, but as a JSON number, which the record refuses.
    Json numericId = userJson(42);
    Json wrongType = userJson();
    wrongType["is_active"] = "yes";
    Json noId = userJson();
    noId.erase("id");
    const QList<Case> cases = {{"server error", FakeReply::json(500, Json{{"detail", "down"}}), true},
                               {"id is a number", FakeReply::json(200, numericId), false},
                               {"id missing", FakeReply::json(200, noId), false},
                               {"value of another type", FakeReply::json(200, wrongType), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.server.on("GET", kCurrent, c.reply);
        testing_support::LogCapture log;
        const auto result = await(f.repository->syncAppUser());
        ASSERT_TRUE(result.isLeft());
        EXPECT_EQ(result.left()->is<common::ServerFailure>(), c.server);
        EXPECT_EQ(result.left()->is<common::OtherFailure>(), !c.server);
        // The summary line belongs to a sync that succeeded, so a failed one must leave none.
        EXPECT_TRUE(linesStartingWith(log, "syncAppUser").isEmpty());
        ASSERT_EQ(f.rows().size(), 1);
        EXPECT_EQ(f.rows()[0].firstName, "Ana");
    }
    // A service id that is not a decimal number is kept as it came and reads as 0.
    f.server.on("GET", kCurrent, FakeReply::json(200, userJson("u-42")));
    ASSERT_TRUE(await(f.repository->syncAppUser()).isRight());
    EXPECT_EQ(f.rows()[0].userId, "u-42");
    EXPECT_EQ(f.rows()[0].toEntity().id, 0);
}

TEST(RelationshipAppUser, AnUpdateSendsTheEditableFieldsAndSyncsAfterwards) {
    AppUserFixture f;
    // The address object is sent even for a user without one, with its five keys set to null.
    const char* emptyAddress = R"("address":{"street":null,"city":null,"state":null,"zip_code":null,"country":null})";
    AppUserEntity full;
    full.id = 42;
    // Stands in the entity but in none of the expected bodies, so sending the email would fail the
    // comparison. The same holds for isActive, dateJoined and the first two address values, 9 and
    // "work".
    full.email = QStringLiteral("never@sent.test");
    full.firstName = QStringLiteral("Ana");
    full.lastName = QStringLiteral("Ionescu");
    full.phone = QStringLiteral("+40721555000");
    full.jobTitle = QStringLiteral("Partner");
    full.organization = QStringLiteral("Quorvel");
    full.website = QStringLiteral("https://quorvel.test");
    full.linkedin = QStringLiteral("https://linkedin.test/in/ana");
    full.birthday = QStringLiteral("1990-04-12");
    full.isActive = true;
    full.dateJoined = QStringLiteral("2021");
    full.address = AddressEntity{9,
                                 QStringLiteral("work"),
                                 QStringLiteral("Str. Lunga 1"),
                                 QStringLiteral("Romania"),
                                 QStringLiteral("Brasov county"),
                                 QStringLiteral("Brasov"),
                                 QStringLiteral("500001"),
                                 std::nullopt};
    // Three photo states come out of one user. Without a photo the body says null; with id 0,
    // which is how a stored photo reads, the key is left out; with id 77 the body carries 77.
    AppUserEntity storedPhoto = full;
    storedPhoto.photo = AttachmentEntity{0, QStringLiteral("http://127.0.0.1/ana.png"), QString(), QString()};
    AppUserEntity newPhoto = full;
    newPhoto.photo = AttachmentEntity{77, QStringLiteral("http://127.0.0.1/new.png"), QString(), QString()};
    AppUserEntity bare;
    bare.id = 42;
    struct Case {
        const char* name;
        AppUserEntity user;
        std::string body;
    };
    // Bodies are compared as dumped text, so the order of the keys counts as well as their values.
    // The photo goes between these fields and the address.
    const std::string fields =
        R"("first_name":"Ana","last_name":"Ionescu","phone":"+40721555000","job_title":"Partner",)"
        R"("organization":"Quorvel","website":"https://quorvel.test","linkedin":"https://linkedin.test/in/ana",)"
        R"("birthday":"1990-04-12",)";
    const std::string address =
        R"("address":{"street":"Str. Lunga 1","city":"Brasov","state":"Brasov county","zip_code":"500001",)"
        R"("country":"Romania"})";
    const QList<Case> cases = {
        {"no photo: null", full, "{" + fields + R"("photo":null,)" + address + "}"},
        {"the stored photo: left alone", storedPhoto, "{" + fields + address + "}"},
        {"a new photo: its id", newPhoto, "{" + fields + R"("photo":77,)" + address + "}"},
        {"nothing but the id", bare,
         R"({"first_name":null,"last_name":null,"phone":null,"job_title":null,"organization":null,"website":null,)"
         R"("linkedin":null,"birthday":null,"photo":null,)" +
             std::string(emptyAddress) + "}"},
    };
    f.server.on("PATCH", "/relationship/users/42/", FakeReply::json(200, userJson()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the count afresh for each case, so that the exact numbers below do not include
        // earlier cases.
        f.server.clearRequests();
        ASSERT_TRUE(await(UpdateAppUserUseCase(f.repository).call({c.user})).isRight());
        const auto patches = f.server.requestsTo("/relationship/users/42/");
        ASSERT_EQ(patches.size(), 1);
        EXPECT_EQ(patches[0].method, "PATCH");
        EXPECT_EQ(patches[0].json().dump(), c.body);
        // The answer is stored, then the user synced.
        ASSERT_EQ(f.server.requests().size(), 2);
        EXPECT_EQ(f.server.requests()[1].path, kCurrent);
    }

    // A failed sync after the change does not fail the change.
    f.server.on("GET", kCurrent, FakeReply::json(500, Json{{"detail", "down"}}));
    // The PATCH still answers 200 and just the fetch is down, so the result has to follow the
    // PATCH.
    EXPECT_TRUE(await(f.repository->updateAppUser(full)).isRight());
    EXPECT_EQ(f.rows().size(), 1);
}

// A failed change stores nothing; a user without a known id is sent nowhere
// (its change would reach "users/0/").
TEST(RelationshipAppUser, ARefusedOrUnaddressableUpdateStoresNothing) {
    AppUserFixture f;
    AppUserEntity user;
    user.id = 42;
    user.firstName = QStringLiteral("Changed");
    f.server.on("PATCH", "/relationship/users/42/", FakeReply::json(400, Json{{"first_name", {"Too long."}}}));
    const auto refused = await(f.repository->updateAppUser(user));
    ASSERT_TRUE(refused.isLeft());
    EXPECT_EQ(refused.left()->as<common::ServerFailure>()->statusCode(), 400);
    // Nothing was synced in this test before, so an empty store shows that the refused values were
    // not written.
    EXPECT_TRUE(f.rows().isEmpty());
    // A refused change also ends the sequence: the sync that follows a good update is not sent.
    EXPECT_TRUE(f.server.requestsTo(kCurrent).isEmpty());

    // Drops the refused PATCH from the record; otherwise the check for no requests at all would
    // fail because of it.
    f.server.clearRequests();
    user.id = 0;
    const auto unaddressed = await(UpdateAppUserUseCase(f.repository).call({user}));
    ASSERT_TRUE(unaddressed.isLeft());
    // With id 0 the use case fails before anything is sent, hence no ServerFailure, which would
    // need an answer.
    EXPECT_TRUE(unaddressed.left()->is<common::OtherFailure>());
    EXPECT_TRUE(f.server.requests().isEmpty());
    EXPECT_TRUE(f.rows().isEmpty());
}

TEST(RelationshipAppUser, TheShareLinkIsThePicturesBytes) {
    AppUserFixture f;
    // 310 bytes: the 8 of the PNG signature, 300 zeros and 2 more. The lengths are given because a
    // zero byte would end a C string. The zeros and 0xff would not survive being handled as text,
    // so equality shows that the bytes pass through unchanged.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, '\0') + QByteArray("\xff\x01", 2);
    FakeReply picture = FakeReply::text(200, png);
    // The text helper is used for its raw body, so the type is set to that of a picture
    // afterwards.
    picture.contentType = "image/png";
    f.server.on("GET", "/relationship/users/qr-code-link/", picture);
    const auto link = await(GetShareLinkUseCase(f.repository).call());
    ASSERT_TRUE(link.isRight());
    EXPECT_EQ(link.right(), png);

    f.server.on("GET", "/relationship/users/qr-code-link/", FakeReply::json(404, Json{{"detail", "Not found."}}));
    const auto missing = await(GetShareLinkUseCase(f.repository).call());
    ASSERT_TRUE(missing.isLeft());
    EXPECT_EQ(missing.left()->as<common::ServerFailure>()->statusCode(), 404);
}

TEST(RelationshipAppUser, TheUserRecordReadsStrictlyAndWritesItsFourteenKeys) {
    const AppUserApiDto dto = AppUserApiDto::fromJson(userJson());
    // The 3.7 of the standard answer is cut, not rounded, which would give 4.
    EXPECT_EQ(dto.organization->id, 3);
    // One key more than the thirteen read, so a part that did not come is still written.
    EXPECT_EQ(dto.toJson().size(), 14u);
    // Reading what was written must give an equal record. This also covers the parts that were
    // absent.
    EXPECT_EQ(AppUserApiDto::fromJson(dto.toJson()), dto);
    EXPECT_TRUE(dto.toString().startsWith("AppUserApiDto(id: 42"));
    EXPECT_TRUE(dto.organization->toString().startsWith("OrganizationApiDto(id: 3"));
    const AppUserBox row = dto.toBox();
    // A row made from an answer has no place in the store yet, so its dbId starts at 0.
    EXPECT_EQ(row.dbId, 0);
    EXPECT_EQ(row.organization, "Quorvel Labs");
    EXPECT_EQ(row.photoUrl, "http://127.0.0.1/ana.png");
    // Covers both ways of having no value: the organization is null and the photo key is missing.
    // Either must leave the row's column unset.
    Json noOrganization = userJson();
    noOrganization["organization"] = nullptr;
    noOrganization.erase("photo");
    EXPECT_FALSE(AppUserApiDto::fromJson(noOrganization).toBox().organization);
    EXPECT_FALSE(AppUserApiDto::fromJson(noOrganization).toBox().photoUrl);
    Json badOrganization = userJson();
    // Strictness reaches into nested records: a number where the organization's name belongs
    // refuses the whole user.
    badOrganization["organization"]["name"] = 5;
    EXPECT_THROW(AppUserApiDto::fromJson(badOrganization), common::TypeError);
}
