/*
 * Drives the user list from the use case down to the HTTP request and back, against a scripted
 * server and an in-memory store. The fixture's route hands out one stored reply, so a test first
 * sets the reply or the stored organisation, then asks for a page and looks at the request or the
 * entities. Two tests use the JSON records without a server, for defaults and for the written key
 * order. Errors have to come back as a Left value, whether they start in the store, on the wire or
 * in the reader.
 */
#include <functional>

#include <gtest/gtest.h>

#include "chat_clients_fixture.h"
#include "conversation_data/models/user_api_dto.h"
#include "conversation_data/repositories/user_repository_impl.h"
#include "conversation_domain/usecases/get_users_use_case.h"

using namespace conversation_data;
using namespace conversation_domain;
using common::DateTime;
using common::Json;
using testing_support::await;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

struct UsersFixture : ChatClientsFixture {
    UsersFixture() {
        // The handler reads the reply when a request arrives, so a test may replace it after
        // construction. It captures this, so a copied or moved fixture would leave it pointing at
        // the old object.
        server.on("GET", "/core/users/", [this](const RecordedRequest&) { return reply; });
    }
    // Turns a Left into an exception, so a test that expects a page fails with the failure's text.
    // Tests about failures call the repository directly instead.
    UsersPageEntity page(std::optional<qint64> number = std::nullopt, std::optional<QString> search = std::nullopt) {
        const auto result = await(GetUsersUseCase(repository).call({number, search}));
        if (result.isLeft()) throw std::runtime_error(result.left()->toString().toStdString());
        return result.right();
    }

    FakeReply reply = FakeReply::json(200, Json{{"count", 0}, {"results", Json::array()}});
    std::shared_ptr<common::InMemorySecureStorage> publicStorage = std::make_shared<common::InMemorySecureStorage>();
    // Has to stay below publicStorage: members are initialised in declaration order, and this
    // initialiser passes that pointer on.
    std::shared_ptr<UserRepository> repository =
        std::make_shared<UserRepositoryImpl>(std::make_shared<UserApiService>(coreDio()), publicStorage);
};

TEST(ChatUsers, TheQueryCarriesPageSearchAndTheStoredOrganisation) {
    struct Case {
        const char* name;
        std::optional<QString> storedOrganization;
        std::optional<qint64> page;
        std::optional<QString> search;
        QList<QPair<QString, QString>> query;  // as the service reads it: "+" is a blank, "%2B" a plus
    };
    // The stored organisation is sent only when its text is an integer. "12" goes out as
    // organization=12, while "north" and "" drop the parameter without failing the call.
    const Case cases[] = {
        {"nothing stored, nothing asked", std::nullopt, std::nullopt, std::nullopt, {}},
        {"a stored organisation", "12", std::nullopt, std::nullopt, {{"organization", "12"}}},
        {"a stored text that is no integer", "north", 3, std::nullopt, {{"page", "3"}}},
        {"an empty stored text", "", std::nullopt, "Ana", {{"search", "Ana"}}},
        {"page, search and organisation in that order",
         "1",
         2,
         "Lee Moran",
         {{"page", "2"}, {"search", "Lee Moran"}, {"organization", "1"}}},
        {"a plus sign in an address stays a plus sign",
         "1",
         std::nullopt,
         "lee+ops@quorvel.test",
         {{"search", "lee+ops@quorvel.test"}, {"organization", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row gives an empty store and an empty request list, so no
        // organisation leaks into the next row and the count of one holds.
        UsersFixture f;
        if (c.storedOrganization) await(f.publicStorage->write("organization_id", *c.storedOrganization));
        f.page(c.page, c.search);
        ASSERT_EQ(f.server.requests().size(), 1);
        const RecordedRequest& r = f.server.requests().first();
        EXPECT_EQ(r.encodedPath, "/core/users/");
        // Compares a list of pairs, so the order of the parameters counts as well as their values.
        EXPECT_EQ(r.query.queryItems(QUrl::FullyDecoded), c.query);
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_EQ(r.header("Authorization"), QByteArray("Bearer acc-t"));
        EXPECT_FALSE(r.header("SAAS-APP-TOKEN").has_value()) << "the core client carries no application token";
    }
}

TEST(ChatUsers, TheOrganisationIsReadAnewOnEveryCall) {
    UsersFixture f;
    await(f.publicStorage->write("organization_id", "1"));
    f.page();
    // The same repository serves both calls; a value kept from construction or from the first call
    // would send "1" twice.
    await(f.publicStorage->write("organization_id", "2"));
    f.page();
    ASSERT_EQ(f.server.requests().size(), 2);
    EXPECT_EQ(f.server.requests()[0].query.queryItemValue("organization"), "1");
    EXPECT_EQ(f.server.requests()[1].query.queryItemValue("organization"), "2");
}

TEST(ChatUsers, APageMapsItsCountsAndUsersInOrder) {
    UsersFixture f;
    f.reply = FakeReply::json(200, Json::parse(R"({"count": 3, "next": 2, "previous": null, "results": [
            {"id": 7, "sso_id": "sso-7", "first_name": "Lee", "last_name": "Moran", "email": "lee@x.test",
             "phone": "+40 700 000 000", "position": "Ops", "language": "en", "about_me": "Hi",
             "linkedin_url": "https://in.example.test/lee", "photo": {"id": 1, "file": "https://img.example.test/lee.png"},
             "birth_date": "1990-05-17", "last_login": "2025-03-01T16:00:00Z", "date_joined": "2024-01-02T08:00:00Z",
             "is_active": true, "archived": false, "settings": {"theme": "dark"}},
            {"id": 8.9, "first_name": "Ana"}]})"));
    const UsersPageEntity page = f.page();
    EXPECT_EQ(page.count, 3);
    EXPECT_EQ(page.next, 2);
    EXPECT_EQ(page.previous, std::nullopt);
    ASSERT_EQ(page.users.size(), 2);
    const UserEntity& lee = page.users[0];
    EXPECT_EQ(lee.id, 7);
    EXPECT_EQ(lee.ssoId, "sso-7");
    EXPECT_EQ(lee.fullName(), "Lee Moran");
    EXPECT_EQ(lee.phone, "+40 700 000 000");
    // Users carry the picture under "file", unlike the chat sender's photo, which has it under
    // "url".
    EXPECT_EQ(lee.photoUrl, "https://img.example.test/lee.png");
    EXPECT_EQ(lee.birthDate, DateTime::local(1990, 5, 17)) << "a calendar day at midnight, not converted";
    // Both texts end in Z and name an instant, so they are converted to local time, unlike the
    // birth date.
    EXPECT_EQ(lee.lastLogin, DateTime::utc(2025, 3, 1, 16).toLocal());
    EXPECT_EQ(lee.dateJoined, DateTime::utc(2024, 1, 2, 8).toLocal());
    EXPECT_TRUE(lee.isActive);
    const UserEntity& ana = page.users[1];
    // The id 8.9 in the answer is cut to 8, not rounded to 9.
    EXPECT_EQ(ana.id, 8);
    EXPECT_EQ(ana.fullName(), "Ana") << "no trailing blank";
    EXPECT_EQ(ana.lastName, "");
    EXPECT_EQ(ana.email, "");
    EXPECT_FALSE(ana.isActive);
    EXPECT_FALSE(ana.archived);
    // The first 44 characters end two letters into "Ana"; the missing sso id is printed as null.
    EXPECT_EQ(ana.toString().left(44), "UserEntity(id: 8, ssoId: null, firstName: An");
}

TEST(ChatUsers, UserFieldsTakeTheirDefaults) {
    struct Case {
        const char* name;
        const char* user;
        // Each row looks at different fields, so it brings its own checks.
        std::function<void(const UserEntity&)> check;
    };
    // A photo of the wrong shape or an unreadable date reads as absent and does not fail the user.
    // Even a plain address as text gives no photo here, although the chat sender's mapping accepts
    // that shape. Flags that are null or missing become false, and missing names become empty
    // text.
    const Case cases[] = {
        {"no names and no e-mail", R"({"id": 1})",
         [](const UserEntity& u) {
             EXPECT_EQ(u.firstName, "");
             EXPECT_EQ(u.lastName, "");
             EXPECT_EQ(u.email, "");
             EXPECT_EQ(u.fullName(), "");
         }},
        {"a photo as text", R"({"id": 1, "photo": "https://img.example.test/a.png"})",
         [](const UserEntity& u) { EXPECT_EQ(u.photoUrl, std::nullopt); }},
        {"a photo as a number", R"({"id": 1, "photo": 5})",
         [](const UserEntity& u) { EXPECT_EQ(u.photoUrl, std::nullopt); }},
        {"a null photo", R"({"id": 1, "photo": null})",
         [](const UserEntity& u) { EXPECT_EQ(u.photoUrl, std::nullopt); }},
        {"a photo without a file", R"({"id": 1, "photo": {"id": 3, "title": "me"}})",
         [](const UserEntity& u) { EXPECT_EQ(u.photoUrl, std::nullopt); }},
        {"a last login that is no date", R"({"id": 1, "last_login": "yesterday", "birth_date": "05/17/1990"})",
         [](const UserEntity& u) {
             EXPECT_EQ(u.lastLogin, std::nullopt);
             EXPECT_EQ(u.birthDate, std::nullopt);
         }},
        {"null and missing flags", R"({"id": 1, "is_active": null})",
         [](const UserEntity& u) {
             EXPECT_FALSE(u.isActive);
             EXPECT_FALSE(u.archived);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UserApiDto dto = UserApiDto::fromJson(Json::parse(c.user));
        c.check(dto.toEntity());
        // Whatever the reader made of a bad photo or date has to survive a write and a second read
        // unchanged.
        EXPECT_EQ(UserApiDto::fromJson(Json::parse(dto.toJson().dump())), dto);
    }
}

TEST(ChatUsers, WiresRecordsWriteEveryKeyInOrder) {
    const UsersPageApiDto page = UsersPageApiDto::fromJson(
        Json::parse(R"({"results": [{"id": 1, "photo": {"file": "f", "size": 2.5}, "settings": {"b": 1, "a": 2}}]})"));
    // The raw text is compared because key order is part of the check. Absent fields are written
    // as null, the photo's size 2.5 comes out as 2, and the free-form settings keep "b" before "a"
    // as they arrived.
    EXPECT_EQ(page.toJson().dump(),
              R"({"count":null,"next":null,"previous":null,"results":[{"id":1,"last_login":null,"is_active":null,)"
              R"("date_joined":null,"first_name":null,"last_name":null,"email":null,"phone":null,"position":null,)"
              R"("sso_id":null,"language":null,"archived":null,"photo":{"id":null,"title":null,"file":"f","size":2,)"
              R"("status":null,"type":null},"about_me":null,"linkedin_url":null,"birth_date":null,)"
              R"("settings":{"b":1,"a":2}}]})");
    EXPECT_EQ(UsersPageApiDto::fromJson(Json::parse(page.toJson().dump())), page);
}

TEST(ChatUsers, FailuresComeBackAsValues) {
    struct Case {
        const char* name;
        FakeReply reply;
        // The expected start of the failure's text; empty marks a row that has to succeed.
        std::string failure;
    };
    // A page may lack its count and results, but one user without an id, or with a number as
    // e-mail, fails the whole page. An answer the reader cannot use is an OtherFailure; a refusal
    // or a lost connection is a ServerFailure, with -1 standing in for the status when none
    // arrived.
    const Case cases[] = {
        {"a page without count and results is empty", FakeReply::json(200, Json::object()), ""},
        {"next as a page address", FakeReply::json(200, Json{{"next", "https://core.example.test/users/?page=2"}}),
         "OtherFailure: "},
        {"a user without an id fails the page",
         FakeReply::json(200, Json{{"results", Json::array({Json{{"id", 1}}, Json{{"first_name", "X"}}})}}),
         "OtherFailure: "},
        {"a name of the wrong type",
         FakeReply::json(200, Json{{"results", Json::array({Json{{"id", 1}, {"email", 4}}})}}), "OtherFailure: "},
        {"an answer without a body", FakeReply::empty(204), "OtherFailure: "},
        {"refused", FakeReply::json(403, Json{{"detail", "Forbidden"}}), "ServerFailure 403 {detail: Forbidden}"},
        {"no connection", FakeReply::dropped(), "ServerFailure -1 null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsersFixture f;
        f.reply = c.reply;
        const auto result = await(f.repository->getUsers(std::nullopt, std::nullopt));
        if (c.failure.empty()) {
            ASSERT_TRUE(result.isRight()) << failureOf(result);
            EXPECT_EQ(result.right(), UsersPageEntity{});
            continue;
        }
        // rfind with position 0 can match only at the very start, which makes this a prefix test:
        // "OtherFailure: " passes whatever detail follows it.
        EXPECT_EQ(failureOf(result).rfind(c.failure, 0), 0u) << failureOf(result);
    }
}

TEST(ChatUsers, AFailingStoreIsAFailureAndSendsNothing) {
    UsersFixture f;
    f.publicStorage->setFailing(true);
    const auto result = await(f.repository->getUsers(1, std::nullopt));
    ASSERT_TRUE(result.isLeft());
    EXPECT_TRUE(result.left()->is<common::OtherFailure>());
    // The organisation is read before anything is sent, so a store error ends the call there. The
    // list is not fetched without its organisation filter.
    EXPECT_TRUE(f.server.requests().isEmpty());
}

}  // namespace
