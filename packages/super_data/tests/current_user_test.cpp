/*
 * Runs the current-user repository and its use cases against a fake server, a real store and a
 * fake credential storage. The tests follow a profile from the server's JSON into the store and
 * out through the streams, then check what sign-out removes and what it leaves. Replies are queued
 * before the calls that use them, and stream results are awaited by processing events.
 */
#include "session_fixture.h"
#include "store/box.h"
#include "super_data/local/boxes/application_box.h"
#include "super_domain/usecases/current_user_use_cases.h"
#include "testing/log_capture.h"

using namespace super_domain;
using common::Json;
using testing_support::await;
using testing_support::FakeReply;
using testing_support::processEventsUntil;

namespace {

// Builds one application as the server sends it. There is no field for visibility on mobile, so
// the tests also cover its default.
Json app(qint64 id, const char* type, const char* token) {
    return {{"id", id},
            {"name", std::string("App ") + std::to_string(id)},
            {"instance_type", {{"type", type}}},
            {"token", token}};
}

// The user holds awkward values on purpose: an id written as 7.0, a null first name and a photo
// that is a bare number. Passing nullptr as the organisation gives a JSON null.
Json profile(Json apps, Json organization) {
    return {{"user", {{"id", 7.0}, {"email", "u@x.io"}, {"first_name", nullptr}, {"photo", 42}, {"position", "Lead"}}},
            {"pinned_applications", std::move(apps)},
            {"organization", std::move(organization)}};
}

// The file of this photo is what later appears as the user's logoUrl.
Json organization(const char* domain) {
    return {
        {"id", 3}, {"name", "Org"}, {"domain_name", domain}, {"photo", {{"id", 1}, {"file", "http://f/photo.png"}}}};
}

class CurrentUserTest : public SessionFixture {
protected:
    std::shared_ptr<CurrentUserRepository> repo() { return get<CurrentUserRepository>(); }
    QList<qint64> ids(const QList<ApplicationEntity>& apps) {
        QList<qint64> out;
        for (const auto& a : apps) out << a.id;
        return out;
    }
};

TEST_F(CurrentUserTest, SyncStoresUserAndAppsPerDomainWithTokensOutsideTheStore) {
    // The replies are used in order: a.io with applications 1 and 2, b.io with 3, then a.io again
    // with just 2.
    m_server.onSequence(
        "POST", "/users/login/user/",
        {FakeReply::json(
             200, profile(Json::array({app(1, "crm", "tok-1"), app(2, "crmFinance", "tok-2")}), organization("a.io"))),
         FakeReply::json(200, profile(Json::array({app(3, "tms", "tok-3")}), organization("b.io"))),
         FakeReply::json(200, profile(Json::array({app(2, "crmFinance", "tok-2")}), organization("a.io")))});
    testing_support::LogCapture log;
    auto sync = get<SyncCurrentUserUseCase>();
    EXPECT_TRUE(await(sync->call({QStringLiteral("a.io")})).isRight());
    // Asked for B's domain with an answer of B: stored under the answer's domain.
    EXPECT_EQ(await(repo()->getProfileFromApi(QStringLiteral("asked.io"))).right(), QStringLiteral("b.io"));
    EXPECT_TRUE(await(sync->call({QStringLiteral("a.io")})).isRight());
    // The first request carries the domain given to the use case, which shows that the use case
    // passes it on unchanged.
    EXPECT_EQ(m_server.requests().first().json(), (Json{{"domain_name", "a.io"}}));
    EXPECT_EQ(m_server.requests().first().header("Authorization"), QByteArray("Bearer acc"));

    QList<ApplicationEntity> a;
    auto sub = repo()->streamApplications(QStringLiteral("a.io")).listen([&](const QList<ApplicationEntity>& apps) {
        a = apps;
    });
    // The list arrives through the event loop, so the test processes events until a filled list
    // has come in.
    ASSERT_TRUE(processEventsUntil([&] { return !a.isEmpty(); }));
    // Application 1 is gone because the second answer for a.io no longer lists it.
    ASSERT_EQ(ids(a), QList<qint64>{2});
    // The token is back in the entity although the row doesn't hold it; it is joined in from the
    // credential storage.
    EXPECT_EQ(a[0].token, QStringLiteral("tok-2"));
    EXPECT_EQ(a[0].type, common::ApplicationType::crmFinance);
    EXPECT_TRUE(a[0].showOnMobile);
    // Reads the ids straight from the store, across domains. Row 3 of b.io survives the last sync
    // of a.io, so a sync replaces the rows of its own domain and no others.
    EXPECT_EQ(await(get<store::Store>(super_data::kSuperAppStore)->read([](store::Transaction& tx) {
                  return tx.findIds(super_data::ApplicationBox::schema().spec());
              })),
              (QList<qint64>{2, 3}));

    const auto user = await(repo()->getCurrentUser());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->id, 7);
    EXPECT_EQ(user->firstName, QString());
    // A bare number as photo is taken as the attachment's id, with an empty path.
    EXPECT_EQ(user->photo, (AttachmentEntity{42, QString(), QString(), std::nullopt}));
    EXPECT_EQ(user->logoUrl, QStringLiteral("http://f/photo.png"));
    EXPECT_EQ(user->jobTitle, QStringLiteral("Lead"));

    // The shared start of the token texts is searched for, so one check covers the three tokens.
    EXPECT_FALSE(log.contains(QStringLiteral("tok-")));
    EXPECT_TRUE(log.contains(QStringLiteral("get user apps")));
    // Looks at the raw bytes of the store, which would also reveal a token left behind in a field
    // that no query returns.
    EXPECT_FALSE(storeBytes().contains("tok-2"));
    EXPECT_EQ(m_storage->entries().value(QStringLiteral("app_token_2")), QStringLiteral("tok-2"));
    EXPECT_FALSE(m_storage->entries().contains(QStringLiteral("app_token_1")));  // stale, removed
}

TEST_F(CurrentUserTest, AProfileWithoutOrganisationOrWithABrokenPhotoIsHandled) {
    // The first reply has a null organisation and must succeed. The second has a text as photo and
    // the third lacks the application list, and both must fail.
    m_server.onSequence("POST", "/users/login/user/",
                        {FakeReply::json(200, profile(Json::array({app(5, "chat", "t")}), nullptr)),
                         FakeReply::json(200, Json{{"user", {{"id", 1}, {"email", "e"}, {"photo", "file.png"}}},
                                                   {"pinned_applications", Json::array()}}),
                         FakeReply::json(200, Json{{"user", {{"id", 1}, {"email", "e"}}}})});
    EXPECT_EQ(await(repo()->getProfileFromApi(QStringLiteral("a.io"))).right(), std::nullopt);
    EXPECT_EQ(await(repo()->getCachedOrganizationDomain()), std::nullopt);
    EXPECT_EQ(await(repo()->getCurrentUser())->logoUrl, std::nullopt);
    // Both broken answers have to come back as a failure in the Result and not as an exception.
    for (int i = 0; i < 2; ++i) {
        const auto result = await(repo()->getProfileFromApi(QStringLiteral("a.io")));
        ASSERT_TRUE(result.isLeft());
        EXPECT_TRUE(result.left()->is<common::OtherFailure>());
    }
}

TEST_F(CurrentUserTest, UpdateProfileNeedsAStoredUserAndSendsTheBody) {
    m_server.on("PATCH", "/users/7/", FakeReply::json(200, Json{{"id", 7}, {"email", "u@x.io"}}));
    auto update = get<UpdateProfileUseCase>();
    UpdateProfileParams params;
    params.lastName = QStringLiteral("L");
    params.photo = 0;
    // No profile has been fetched yet, so there is no id to build the address from. The call must
    // fail before any request is sent, which the empty request list confirms.
    const auto without = await(update->call(params));
    ASSERT_TRUE(without.isLeft());
    EXPECT_TRUE(m_server.requests().isEmpty());

    // Stores user 7, and that id then appears in the path of the PATCH request.
    m_server.on("POST", "/users/login/user/", FakeReply::json(200, profile(Json::array(), organization("a.io"))));
    await(repo()->getProfileFromApi(QStringLiteral("a.io")));
    EXPECT_TRUE(await(update->call(params)).isRight());
    const Json sent = m_server.requestsTo(QStringLiteral("/users/7/")).first().json();
    // Fields that weren't set are sent as null and not left out. The photo was set to 0, and the
    // expected body has no key for it.
    EXPECT_EQ(sent, (Json{{"first_name", nullptr},
                          {"last_name", "L"},
                          {"phone", nullptr},
                          {"position", nullptr},
                          {"linkedin_url", nullptr},
                          {"birth_date", nullptr}}));
}

TEST_F(CurrentUserTest, SignOutOfflineStillClearsEverythingInOrderAndReportsTheServerFailure) {
    m_server.on("POST", "/users/login/user/",
                FakeReply::json(200, profile(Json::array({app(1, "crm", "tok-1")}), organization("a.io"))));
    // The connection is dropped without an answer, which the failure below reports as status code
    // -1.
    m_server.on("GET", "/authorization/token/logout/", FakeReply::dropped());
    await(repo()->getProfileFromApi(QStringLiteral("a.io")));
    await(m_storage->write(QStringLiteral("organization"), QStringLiteral("a.io")));

    // Starts with a value so that the later change to empty must come from the stream and can't be
    // the variable's initial state.
    std::optional<CurrentUserEntity> user = CurrentUserEntity{};
    int userEvents = 0;
    auto sub = repo()->streamCurrentUser().listen([&](const std::optional<CurrentUserEntity>& u) {
        user = u;
        ++userEvents;
    });
    // Waits for the first event before signing out, so the stored user is known to have been seen
    // and the next change can be put down to the sign-out.
    ASSERT_TRUE(processEventsUntil([&] { return userEvents == 1; }));
    ASSERT_TRUE(user);

    // The result is a failure because of the server, yet the checks below find the local data
    // cleared: the server's error is reported without stopping the cleanup.
    const auto result = await(get<LogoutCurrentUserUseCase>()->call());
    ASSERT_TRUE(result.isLeft());
    EXPECT_EQ(result.left()->as<common::ServerFailure>()->statusCode(), -1);
    ASSERT_TRUE(processEventsUntil([&] { return !user.has_value(); }));
    EXPECT_EQ(await(repo()->getCurrentUser()), std::nullopt);
    EXPECT_EQ(await(repo()->getAccessToken()), std::nullopt);
    for (const char* gone : {"access", "refresh", "app_token_1"})
        EXPECT_FALSE(m_storage->entries().contains(QLatin1String(gone))) << gone;
    // The chosen organisation isn't part of the session and has to survive the sign-out.
    EXPECT_TRUE(m_storage->entries().contains(QStringLiteral("organization")));
}

TEST_F(CurrentUserTest, ALocalErrorDuringSignOutDoesNotStopTheLaterStepsAndIsThrownAfter) {
    m_server.on("POST", "/users/login/user/",
                FakeReply::json(200, profile(Json::array({app(1, "crm", "tok-1")}), organization("a.io"))));
    await(repo()->getProfileFromApi(QStringLiteral("a.io")));
    // The credential store breaks: the server call cannot be authorised, the
    // application tokens cannot be removed; the stored user must go all the same.
    m_storage->setFailing(true);
    // Unlike a server failure, which arrives in the Result, a local error is thrown. The checks
    // below show that the later steps ran before that.
    EXPECT_ANY_THROW(await(get<LogoutCurrentUserUseCase>()->call()));
    // Storage is made to work again before the checks, so that they test what was removed and
    // don't fail on the reads themselves.
    m_storage->setFailing(false);
    EXPECT_EQ(await(repo()->getCurrentUser()), std::nullopt);
    EXPECT_EQ(await(repo()->getCachedOrganizationDomain()), std::nullopt);
}

TEST_F(CurrentUserTest, AccessTokenNeedsBothTokensAndTokenIdRoundTrips) {
    // The fixture starts with both tokens in storage. Removing the access token alone is enough to
    // make the result empty, although the refresh token is still there.
    EXPECT_TRUE(await(repo()->getAccessToken()).has_value());
    await(m_storage->remove(QStringLiteral("access")));
    EXPECT_EQ(await(repo()->getAccessToken()), std::nullopt);
    // Nothing is stored at first, so the value read at the end must come from the use case that
    // sets it.
    EXPECT_EQ(await(repo()->getUserTokenId()), std::nullopt);
    await(get<SetUserTokenIdUseCase>()->call({QStringLiteral("7")}));
    EXPECT_EQ(await(get<GetUserTokenIdUseCase>()->call({})), QStringLiteral("7"));
}

}  // namespace
