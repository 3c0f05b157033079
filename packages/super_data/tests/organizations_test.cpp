/*
 * Checks the organisations repository and its use cases against a fake HTTP server: the paged
 * search by email, the sign-in methods of a domain, the CRM check, and the current organisation.
 * That last one lives in three places at once: the repository's cache, the credential store and
 * the session object, and the tests compare them after each change. Tests of server calls use the
 * repository wired by the fixture, while tests of the stored choice build their own over a given
 * store, so that a second instance can play the next run. Replies have to be registered on the
 * server before the call that needs them.
 */
#include "session_fixture.h"
#include "super_data/repositories/organizations_repository_impl.h"
#include "super_domain/usecases/organization_use_cases.h"
#include "testing/log_capture.h"

using namespace super_domain;
using common::Json;
using testing_support::await;
using testing_support::FakeReply;

namespace {

// Every page of the search is posted to this one path. The page number travels in the query, so
// one registered sequence serves all the pages.
const QString kSearchPath = QStringLiteral("/applications/networking/organizations/by-email/");

// The texts are derived from the id, so org(7) is named "Org 7" with the domain "7.io". It has
// neither logo nor photo; a test that needs one adds it.
Json org(qint64 id) {
    return {{"id", id}, {"name", "Org " + std::to_string(id)}, {"domain_name", std::to_string(id) + ".io"}};
}

// With std::nullopt the "count" key is left out altogether, which is different from a count of 0.
Json page(std::optional<int> count, QList<qint64> ids) {
    // Made an array explicitly, so that an empty id list gives "results": [] and not null.
    Json results = Json::array();
    for (qint64 id : ids) results.push_back(org(id));
    Json p = {{"results", results}};
    if (count) p["count"] = *count;
    return p;
}

class OrganizationsTest : public SessionFixture {
protected:
    std::shared_ptr<OrganizationsRepository> repo() { return get<OrganizationsRepository>(); }

    // A repository as a new run of the program builds it: over `storage`,
    // with its own session object and an empty cache.
    std::shared_ptr<OrganizationsRepository> freshRepo(common::SecureStoragePtr storage,
                                                       std::shared_ptr<common::AuthSession> session) {
        // The API services are the registered ones, so requests still reach the fake server.
        // Storage and session come from the test, which keeps its own pointers to look at both
        // after a call.
        return std::make_shared<super_data::OrganizationsRepositoryImpl>(
            get<super_data::OrganizationsApiService>(), get<super_data::OrganizationSettingsApiService>(),
            std::move(storage), std::move(session));
    }
};

TEST_F(OrganizationsTest, SearchFollowsThePagesUntilTheCountOrAnEmptyPage) {
    struct Case {
        const char* name;
        QList<FakeReply> pages;
        QStringList requestedPages;
        QList<qint64> ids;
    };
    // The search stops when the ids gathered reach the count, or when a page brings nothing. With
    // count 3, pages of 2 and 1 give 3 ids and no third request. With count 10, page 2 is empty,
    // so the search ends with 1 id instead of asking for ever. Without a count, or without
    // "results", the first page is also the last.
    const QList<Case> cases = {
        {"count reached",
         {FakeReply::json(200, page(3, {1, 2})), FakeReply::json(200, page(3, {3}))},
         {"1", "2"},
         {1, 2, 3}},
        {"empty page before count",
         {FakeReply::json(200, page(10, {1})), FakeReply::json(200, page(10, {}))},
         {"1", "2"},
         {1}},
        {"no count", {FakeReply::json(200, page(std::nullopt, {4, 5}))}, {"1"}, {4, 5}},
        {"no results", {FakeReply::json(200, Json{{"count", 2}})}, {"1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server outlives the loop, so requests of the previous case would otherwise be
        // counted in this one.
        m_server.clearRequests();
        m_server.onSequence("POST", kSearchPath, c.pages);
        const auto result = await(get<GetOrganizationsUseCase>()->call({QStringLiteral("a@b.io")}));
        // result.right() is read below, so a failure has to end the test here.
        ASSERT_TRUE(result.isRight());
        QList<qint64> ids;
        for (const auto& o : result.right()) ids << o.id;
        EXPECT_EQ(ids, c.ids);
        QStringList requested;
        // The email has to be in the body of each page's request, not just the first, while the
        // query parameter alone moves from "1" to "2".
        for (const auto& r : m_server.requests()) {
            requested << r.query.queryItemValue(QStringLiteral("page"));
            EXPECT_EQ(r.json(), (Json{{"email", "a@b.io"}}));
            EXPECT_FALSE(r.header("authorization"));  // the search is made before sign-in
        }
        EXPECT_EQ(requested, c.requestedPages);
    }
}

TEST_F(OrganizationsTest, AFailingPageFailsTheWholeSearch) {
    struct Case {
        const char* name;
        FakeReply second;
        bool server;
        int status;
    };
    // The first two cases are server failures, the dropped connection with -1 in place of an HTTP
    // status. The broken page arrives with status 200 but its element has only an id, so decoding
    // fails and the result is an OtherFailure; its status of 0 is not compared.
    const QList<Case> cases = {
        {"server error", FakeReply::json(500, Json{{"detail", "boom"}}), true, 500},
        {"no answer", FakeReply::dropped(), true, -1},
        {"broken page", FakeReply::json(200, Json{{"results", {{{"id", 9}}}}}), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first page gives 2 of 5 ids, which forces a second request. Those 2 ids must not
        // come back as a partial success when that request fails.
        m_server.onSequence("POST", kSearchPath, {FakeReply::json(200, page(5, {1, 2})), c.second});
        const auto result = await(repo()->getAllOrganizations(QStringLiteral("a@b.io")));
        ASSERT_TRUE(result.isLeft());
        if (c.server)
            EXPECT_EQ(result.left()->as<common::ServerFailure>()->statusCode(), c.status);
        else
            EXPECT_TRUE(result.left()->is<common::OtherFailure>());
    }
}

TEST_F(OrganizationsTest, TheImageComesFromTheLogoOnly) {
    // Both organisations carry an image object of the same shape, and only the key differs. That
    // shows that the key decides.
    Json withLogo = org(1);
    withLogo["logo"] = {{"id", 1}, {"file", "http://f/logo.png"}};
    Json withPhoto = org(2);
    withPhoto["photo"] = {{"id", 2}, {"file", "http://f/photo.png"}};
    // The count equals the two results given here, so one page is enough.
    m_server.on("POST", kSearchPath, FakeReply::json(200, Json{{"count", 2}, {"results", {withLogo, withPhoto}}}));
    const auto list = await(repo()->getAllOrganizations(QStringLiteral("a@b.io"))).right();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0], (OrganizationEntity{1, QStringLiteral("Org 1"), QStringLiteral("1.io"),
                                           QStringLiteral("http://f/logo.png")}));
    // A photo is not used as a substitute: the image stays unset.
    EXPECT_EQ(list[1].imageUrl, std::nullopt);
}

TEST_F(OrganizationsTest, TheDomainTravelsAsOneEncodedPathSegment) {
    // Each special character would change the URL if it went out raw: the slashes and ".." would
    // alter the path, "?" would start a query and "#" a fragment.
    const QString domain = QStringLiteral("a b/../c?d#e.io");
    // The route is registered under the decoded domain. The form sent over the wire is checked
    // separately through encodedPath.
    m_server.on("GET", QStringLiteral("/organizations/info/") + domain + u'/',
                FakeReply::json(200, Json{{"auth_methods",
                                           {{{"method", "password"}, {"enabled", true}},
                                            {{"method", "passkey"}, {"enabled", false}},
                                            {{"method", "google"}}}}}));
    const auto result = await(get<GetAuthMethodsUseCase>()->call({domain}));
    ASSERT_TRUE(result.isRight());
    // The order of the reply is kept, and "google", which has no "enabled" key, counts as
    // disabled.
    EXPECT_EQ(result.right(), (QList<AuthMethodEntity>{{QStringLiteral("password"), true},
                                                       {QStringLiteral("passkey"), false},
                                                       {QStringLiteral("google"), false}}));
    ASSERT_EQ(m_server.requests().size(), 1);
    EXPECT_EQ(m_server.requests()[0].encodedPath, QStringLiteral("/organizations/info/a%20b%2F..%2Fc%3Fd%23e.io/"));
    // An empty query shows that the "?" of the domain stayed inside the path.
    EXPECT_TRUE(m_server.requests()[0].query.isEmpty());

    // A null list is a decoding failure and not an empty list of methods, so a caller can tell the
    // two apart.
    m_server.on("GET", QStringLiteral("/organizations/info/x.io/"),
                FakeReply::json(200, Json{{"auth_methods", nullptr}}));
    const auto broken = await(repo()->getAuthMethods(QStringLiteral("x.io")));
    ASSERT_TRUE(broken.isLeft());
    EXPECT_TRUE(broken.left()->is<common::OtherFailure>());
}

using Stored = QHash<QString, QString>;

TEST_F(OrganizationsTest, SettingTheCurrentOrganisationKeepsTheIdOnlyForTheSameDomain) {
    struct Case {
        const char* name;
        Stored before;
        QString domain;
        std::optional<qint64> id;
        CurrentOrganization after;
        Stored stored;
    };
    const QString a = QStringLiteral("a.io"), b = QStringLiteral("b.io");
    // The starting point of most cases: a.io with id 7, as the credential store holds it. The id
    // is stored as text.
    const Stored a7 = {{"organization", a}, {"organization_id", "7"}};
    // An id belongs to its domain. From a.io/7, setting a.io without an id keeps 7, but setting
    // b.io without an id drops it, since 7 would then point to an organisation of the other
    // domain. An id that is given replaces the old one in both situations.
    const QList<Case> cases = {
        {"first choice", {}, a, 7, {a, 7}, a7},
        {"same domain, no id", a7, a, std::nullopt, {a, 7}, a7},
        {"other domain, no id", a7, b, std::nullopt, {b, std::nullopt}, {{"organization", b}}},
        {"other domain with id", a7, b, 9, {b, 9}, {{"organization", b}, {"organization_id", "9"}}},
        {"same domain, new id", a7, a, 8, {a, 8}, {{"organization", a}, {"organization_id", "8"}}},
        {"nothing known, no id", {}, b, std::nullopt, {b, std::nullopt}, {{"organization", b}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto storage = std::make_shared<common::InMemorySecureStorage>();
        // The store is filled before the repository exists, as if an earlier run had left these
        // entries.
        for (auto it = c.before.begin(); it != c.before.end(); ++it) await(storage->write(it.key(), it.value()));
        auto session = std::make_shared<common::AuthSession>();
        auto repository = freshRepo(storage, session);
        await(repository->setCurrentOrganization(c.domain, c.id));
        EXPECT_EQ(await(repository->getCurrentOrganization()), c.after);
        EXPECT_EQ(session->organizationId(), c.after.organizationId);
        // The whole content is compared, so a leftover "organization_id" fails the case. In "other
        // domain, no id" the key has to be removed, or the next run would pair b.io with 7.
        EXPECT_EQ(storage->entries(), c.stored);
        // The next run reads the same organisation back.
        auto nextSession = std::make_shared<common::AuthSession>();
        // This instance starts with an empty cache and a new session, so the values can only come
        // from the store.
        EXPECT_EQ(await(freshRepo(storage, nextSession)->getCurrentOrganization()), c.after);
        EXPECT_EQ(nextSession->organizationId(), c.after.organizationId);
    }
}

TEST_F(OrganizationsTest, ReadingTheCurrentOrganisationCachesWhatWasStored) {
    struct Case {
        const char* name;
        Stored stored;
        CurrentOrganization expected;
    };
    // A stored id that does not parse as a number, such as "x1", is read as no id. The domain
    // beside it is still used and the read does not fail.
    const QList<Case> cases = {
        {"nothing", {}, {}},
        {"both", {{"organization", "a.io"}, {"organization_id", "12"}}, {QStringLiteral("a.io"), 12}},
        {"id not a number",
         {{"organization", "a.io"}, {"organization_id", "x1"}},
         {QStringLiteral("a.io"), std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto storage = std::make_shared<common::InMemorySecureStorage>();
        for (auto it = c.stored.begin(); it != c.stored.end(); ++it) await(storage->write(it.key(), it.value()));
        auto session = std::make_shared<common::AuthSession>();
        // A leftover id that the first read has to overwrite. With nothing stored the session must
        // end up without an id, not with 99.
        session->setOrganizationId(99);
        auto repository = freshRepo(storage, session);
        // Two first reads at once agree.
        auto first = repository->getCurrentOrganization();
        // Started before the first read is awaited, so both are under way with the cache still
        // unfilled.
        auto second = repository->getCurrentOrganization();
        EXPECT_EQ(await(std::move(first)), c.expected);
        EXPECT_EQ(await(std::move(second)), c.expected);
        EXPECT_EQ(session->organizationId(), c.expected.organizationId);
        // Once read, the store is not asked again.
        storage->setFailing(true);
        EXPECT_EQ(await(repository->getCurrentOrganization()), c.expected);
    }
}

TEST_F(OrganizationsTest, CredentialStoreErrorsReachTheCallerAfterMemoryChanged) {
    auto storage = std::make_shared<common::InMemorySecureStorage>();
    auto session = std::make_shared<common::AuthSession>();
    auto repository = freshRepo(storage, session);
    storage->setFailing(true);
    // A failed first read throws and must not be cached as "no organisation"; the read after the
    // store recovers has to succeed.
    EXPECT_ANY_THROW(await(repository->getCurrentOrganization()));
    storage->setFailing(false);
    // This read fills the cache. Without it the check after the failed write could not be answered
    // while the store is failing.
    await(repository->getCurrentOrganization());
    storage->setFailing(true);
    // The write fails and the caller gets the exception, yet cache and session already hold a.io
    // with id 4. The new choice is therefore valid for this run although it was not stored.
    EXPECT_ANY_THROW(await(repository->setCurrentOrganization(QStringLiteral("a.io"), 4)));
    EXPECT_EQ(await(repository->getCurrentOrganization()), (CurrentOrganization{QStringLiteral("a.io"), 4}));
    EXPECT_EQ(session->organizationId(), 4);
}

TEST_F(OrganizationsTest, TheSwitchIsLoggedWithoutTheCrmToken) {
    // Created before the calls, so that it captures what they log.
    testing_support::LogCapture log;
    m_server.on(
        "GET", "/crm/integrations/quorvel-calls/config",
        FakeReply::json(200, Json{{"id", 1}, {"mobile_app", {{"version_name", "2.0"}, {"download_url", "http://d"}}}}));
    const auto crm = await(get<ValidateCrmIntegrationUseCase>()->call({QStringLiteral("saas-secret")}));
    ASSERT_TRUE(crm.isRight());
    EXPECT_EQ(crm.right(), (CrmIntegrationEntity{false, QStringLiteral("2.0"), QStringLiteral("http://d")}));
    // The token did go out as a header, so its absence from the log below says something.
    EXPECT_EQ(m_server.requests().last().header("SAAS-APP-TOKEN"), QByteArray("saas-secret"));
    await(get<SetOrganizationUseCase>()->call({QStringLiteral("a.io"), 3}));
    EXPECT_TRUE(log.contains(QStringLiteral("setCurrentOrganization a.io")));
    EXPECT_FALSE(log.contains(QStringLiteral("saas-secret")));
    // The use case works on the registered session, the same object that other users of the
    // locator get.
    EXPECT_EQ(get<common::AuthSession>()->organizationId(), 3);
}

}  // namespace
