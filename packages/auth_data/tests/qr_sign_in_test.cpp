#include <gtest/gtest.h>

#include "auth_domain/usecases/cancel_qr_login_use_case.h"
#include "auth_domain/usecases/start_qr_login_use_case.h"
#include "auth_domain/usecases/wait_qr_login_use_case.h"
#include "auth_test_support.h"

using namespace auth_domain;
using auth_data::AuthRepositoryImpl;
using auth_test::AuthFixture;
using common::Json;
using testing_support::await;
using testing_support::FakeReply;

namespace {
const QString kStart = QStringLiteral("/authorization/qr/start/");
const QString kWait = QStringLiteral("/authorization/qr/wait/");
const QString kCancel = QStringLiteral("/authorization/qr/cancel/");
const QString kOrganizations = QStringLiteral("/customers/me/organizations/");

const Json kSessionAnswer = {{"session_id", "qs-1"},
                             {"web_token", "wt-1"},
                             {"qr_payload", "quorvel://qr-login?sid=qs-1&n=x"},
                             {"expires_in", 90.5},
                             {"poll_interval", 2.9}};
}  // namespace

TEST(QrSignIn, StartSendsTheDomainOnlyWhenThereIsOne) {
    const QList<std::pair<std::optional<QString>, Json>> cases = {
        {std::nullopt, Json::object()},
        {QString(""), Json::object()},
        {QString("acme"), Json{{"domain_name", "acme"}}},
    };
    for (const auto& [domain, body] : cases) {
        SCOPED_TRACE(domain.value_or("<none>").toStdString());
        AuthFixture f;
        f.server.on("POST", kStart, FakeReply::json(200, kSessionAnswer));

        const auto result = await(StartQrLoginUseCase(f.repository).call({domain}));

        ASSERT_TRUE(result.isRight());
        EXPECT_EQ(f.server.requests().first().json(), body);
    }
}

TEST(QrSignIn, StartReadsTheSessionWithWholeSecondsAndDefaults) {
    AuthFixture f;
    f.server.onSequence("POST", kStart,
                        {FakeReply::json(200, kSessionAnswer),
                         FakeReply::json(200, {{"session_id", "qs-2"}, {"web_token", "wt-2"}, {"qr_payload", "p"}})});

    const auto first = await(f.repository->startQrLogin(std::nullopt));
    const auto second = await(f.repository->startQrLogin(std::nullopt));

    ASSERT_TRUE(first.isRight());
    EXPECT_EQ(first.right().qrSessionId, "qs-1");
    EXPECT_EQ(first.right().qrWebToken, "wt-1");
    EXPECT_EQ(first.right().qrCodeText, "quorvel://qr-login?sid=qs-1&n=x");
    EXPECT_EQ(first.right().expiresIn, std::chrono::seconds(90));
    EXPECT_EQ(first.right().pollInterval, std::chrono::seconds(2));
    ASSERT_TRUE(second.isRight());
    EXPECT_EQ(second.right().expiresIn, std::chrono::seconds(120));
    EXPECT_EQ(second.right().pollInterval, std::chrono::seconds(2));
}

TEST(QrSignIn, StartWithoutASessionIdIsAnOtherFailure) {
    AuthFixture f;
    f.server.on("POST", kStart, FakeReply::json(200, {{"web_token", "wt-1"}, {"qr_payload", "p"}}));

    const auto result = await(f.repository->startQrLogin("acme"));

    ASSERT_TRUE(result.isLeft());
    EXPECT_TRUE(result.left()->is<common::OtherFailure>());
}

TEST(QrSignIn, WaitReadsEveryStatusAndAnyOtherAsPending) {
    const QList<std::pair<Json, QrLoginStatus>> cases = {
        {{{"status", "pending"}}, QrLoginStatus::pending},
        {{{"status", "scanned"}}, QrLoginStatus::scanned},
        {{{"status", "denied"}}, QrLoginStatus::denied},
        {{{"status", "canceled"}}, QrLoginStatus::canceled},
        {{{"status", "expired"}}, QrLoginStatus::expired},
        {{{"status", "Approved"}}, QrLoginStatus::pending},
        {{{"status", "unheard-of"}}, QrLoginStatus::pending},
        {{{"status", nullptr}}, QrLoginStatus::pending},
        {Json::object(), QrLoginStatus::pending},
        // Approved without tokens: nothing is stored, nothing looked up.
        {{{"status", "approved"}, {"organization_id", 9}}, QrLoginStatus::approved},
    };
    for (const auto& [answer, status] : cases) {
        SCOPED_TRACE(answer.dump());
        AuthFixture f;
        f.server.on("POST", kWait, FakeReply::json(200, answer));

        const auto result = await(WaitQrLoginUseCase(f.repository).call({"qs-1", "wt-1"}));

        ASSERT_TRUE(result.isRight());
        EXPECT_EQ(result.right().loginStatus, status);
        EXPECT_EQ(result.right().approvedOrganizationId, std::nullopt);
        EXPECT_EQ(result.right().approvedDomainName, std::nullopt);
        EXPECT_EQ(f.server.requests().first().json(), (Json{{"session_id", "qs-1"}, {"web_token", "wt-1"}}));
        EXPECT_TRUE(f.server.requestsTo(kOrganizations).isEmpty());
        EXPECT_TRUE(f.storage->entries().isEmpty());
    }
}

TEST(QrSignIn, AWaitHeldPastTheReceiveTimeOutIsPendingAndOtherErrorsFail) {
    AuthFixture f(std::chrono::milliseconds(300));
    f.server.onSequence("POST", kWait,
                        {FakeReply::json(200, {{"status", "scanned"}}).after(std::chrono::seconds(2)),
                         FakeReply::json(500, {{"detail", "boom"}})});

    const auto held = await(f.repository->waitQrLogin("qs-1", "wt-1"));
    const auto broken = await(f.repository->waitQrLogin("qs-1", "wt-1"));

    ASSERT_TRUE(held.isRight());
    EXPECT_EQ(held.right().loginStatus, QrLoginStatus::pending);
    ASSERT_TRUE(broken.isLeft());
    ASSERT_TRUE(broken.left()->is<common::ServerFailure>());
    EXPECT_EQ(broken.left()->as<common::ServerFailure>()->statusCode(), 500);
}

TEST(QrSignIn, ApprovalStoresTheTokensThenLooksUpTheDomainWithTheNewToken) {
    AuthFixture f;
    f.server.on("POST", kWait,
                FakeReply::json(
                    200, {{"status", "approved"}, {"access", "acc-q"}, {"refresh", "ref-q"}, {"organization_id", 9}}));
    std::optional<QString> accessWhenLookedUp;
    f.server.on("GET", kOrganizations, [&](const testing_support::RecordedRequest&) {
        accessWhenLookedUp = f.stored("refresh").has_value() ? f.stored("access") : std::nullopt;
        return FakeReply::json(200, Json::array({{{"id", 7}, {"current", true}, {"domain_name", "other"}},
                                                 {{"id", 9}, {"current", false}, {"domain_name", "acme"}}}));
    });

    const auto result = await(WaitQrLoginUseCase(f.repository).call({"qs-1", "wt-1"}));

    ASSERT_TRUE(result.isRight());
    EXPECT_EQ(result.right().loginStatus, QrLoginStatus::approved);
    EXPECT_EQ(result.right().approvedOrganizationId, 9);
    EXPECT_EQ(result.right().approvedDomainName, "acme");
    EXPECT_EQ(f.storage->writes, QStringList({"access", "refresh"}));
    EXPECT_EQ(accessWhenLookedUp, "acc-q");
    const auto lookUp = f.server.requestsTo(kOrganizations);
    ASSERT_EQ(lookUp.size(), 1);
    EXPECT_EQ(lookUp.first().header("Authorization"), QByteArray("Bearer acc-q"));
}

TEST(QrSignIn, ApprovalForAnotherOrganisationNeverTakesTheCurrentOnesDomain) {
    // The other device approved organisation 5, which the list lacks: neither
    // the current organisation nor the only one may lend its domain.
    const QList<std::pair<const char*, Json>> lists = {
        {"current one", Json::array({{{"id", 7}, {"current", true}, {"domain_name", "other"}},
                                     {{"id", 9}, {"domain_name", "third"}}})},
        {"only one", Json::array({{{"id", 7}, {"domain_name", "other"}}})},
    };
    for (const auto& [name, list] : lists) {
        SCOPED_TRACE(name);
        AuthFixture f;
        f.server.on("POST", kWait,
                    FakeReply::json(200, {{"status", "approved"}, {"access", "acc-q"}, {"organization_id", 5}}));
        f.server.on("GET", kOrganizations, FakeReply::json(200, list));

        const auto result = await(f.repository->waitQrLogin("qs-1", "wt-1"));

        ASSERT_TRUE(result.isRight());
        EXPECT_EQ(result.right().loginStatus, QrLoginStatus::approved);
        EXPECT_EQ(result.right().approvedOrganizationId, 5);
        EXPECT_EQ(result.right().approvedDomainName, std::nullopt);
        EXPECT_EQ(f.stored("access"), "acc-q");
        EXPECT_EQ(f.stored("refresh"), "");
    }
}

TEST(QrSignIn, AFailedDomainLookUpStillApproves) {
    AuthFixture f;
    f.server.on("POST", kWait,
                FakeReply::json(200, {{"status", "approved"}, {"access", "acc-q"}, {"organization_id", 9}}));
    f.server.on("GET", kOrganizations, FakeReply::json(401, {{"detail", "no"}}));

    const auto result = await(f.repository->waitQrLogin("qs-1", "wt-1"));

    ASSERT_TRUE(result.isRight());
    EXPECT_EQ(result.right().loginStatus, QrLoginStatus::approved);
    EXPECT_EQ(result.right().approvedOrganizationId, 9);
    EXPECT_EQ(result.right().approvedDomainName, std::nullopt);
}

TEST(QrSignIn, DomainPickRules) {
    const Json current7Other9 =
        Json::array({{{"id", 7}, {"current", true}, {"domain_name", "seven"}}, {{"id", 9}, {"domain_name", "nine"}}});
    struct Case {
        const char* name;
        Json list;
        std::optional<qint64> id;
        std::optional<QString> domain;
    };
    const QList<Case> cases = {
        {"the id wins over current", current7Other9, 9, QString("nine")},
        {"an id given as a float", Json::array({{{"id", 9.0}, {"domain_name", "nine"}}}), 9, QString("nine")},
        {"an unknown id takes nothing", current7Other9, 5, std::nullopt},
        {"without an id, the element without id",
         Json::array({{{"id", 7}, {"domain_name", "seven"}}, {{"domain_name", "plain"}}}), std::nullopt,
         QString("plain")},
        {"without an id, the current one", current7Other9, std::nullopt, QString("seven")},
        {"without an id, the only one", Json::array({{{"id", 7}, {"domain_name", "seven"}}}), std::nullopt,
         QString("seven")},
        {"without an id, two others",
         Json::array({{{"id", 7}, {"domain_name", "seven"}}, {{"id", 9}, {"domain_name", "nine"}}}), std::nullopt,
         std::nullopt},
        {"elements that are no objects do not count", Json::array({1, "x", {{"id", 7}, {"domain_name", "seven"}}}),
         std::nullopt, QString("seven")},
        {"an empty list", Json::array(), 9, std::nullopt},
        {"a domain that is no text", Json::array({{{"id", 9}, {"domain_name", 3}}}), 9, std::nullopt},
        {"an answer that is no list", Json{{"id", 9}, {"domain_name", "nine"}}, 9, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AuthRepositoryImpl::pickOrganizationDomain(c.list, c.id), c.domain);
    }
}

TEST(QrSignIn, CancelSendsTheSessionAndEndsAWaitInProgress) {
    AuthFixture f;
    // The service holds the wait open and answers it once the session is cancelled.
    f.server.on("POST", kWait, FakeReply::json(200, {{"status", "canceled"}}).after(std::chrono::milliseconds(400)));
    f.server.on("POST", kCancel, FakeReply::empty(204));

    auto waiting = WaitQrLoginUseCase(f.repository).call({"qs-1", "wt-1"});
    const auto cancelled = await(CancelQrLoginUseCase(f.repository).call({"qs-1", "wt-1"}));
    const auto waited = await(std::move(waiting));

    ASSERT_TRUE(cancelled.isRight());
    EXPECT_EQ(f.server.requestsTo(kCancel).first().json(), (Json{{"session_id", "qs-1"}, {"web_token", "wt-1"}}));
    ASSERT_TRUE(waited.isRight());
    EXPECT_EQ(waited.right().loginStatus, QrLoginStatus::canceled);
}
