#include <gtest/gtest.h>

#include "auth_data/api/auth_api_service.h"
#include "common/http/interceptors.h"
#include "common/http/network_util.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"

using namespace auth_data;
using common::Json;
using common::TypeError;
using testing_support::await;
using testing_support::FakeHttpServer;
using testing_support::FakeReply;

TEST(AuthDtos, ReadersFollowTheRecordRules) {
    const auto token = AccessTokenApiDto::fromJson(common::parseJson(R"({"access": "a", "organization_id": 12.0})"));
    EXPECT_EQ(token, (AccessTokenApiDto{"a", std::nullopt, 12}));
    EXPECT_EQ(token.toJson(), (Json{{"access", "a"}, {"refresh", nullptr}, {"organization_id", 12}}));
    EXPECT_EQ(AccessTokenApiDto::fromJson(Json{{"access", "a"}, {"refresh", "r"}}).organizationId, std::nullopt);

    const auto otp = OtpRequestApiDto::fromJson(Json{{"otp_access_token", "t"}, {"sent", true}, {"wait", 60}});
    EXPECT_EQ(otp.waitingTime, 60);
    EXPECT_TRUE(otp.sent);

    const auto passkey =
        PasskeyResponseApiDto::fromJson(Json{{"challenge", "c"}, {"rpId", "rp"}, {"allowCredentials", nullptr}});
    EXPECT_EQ(passkey.relyingPartyId, "rp");
    EXPECT_EQ(passkey.allowCredentials, std::nullopt);
    EXPECT_EQ(PasskeyResponseApiDto::fromJson(Json{{"allowCredentials", {"x", "y"}}}).allowCredentials,
              (QList<QString>{"x", "y"}));

    const struct {
        const char* what;
        std::function<void()> read;
    } failing[] = {
        {"access missing",
         [] {
             AccessTokenApiDto::fromJson(Json{{"refresh", "r"}});
         }},
        {"access is a number",
         [] {
             AccessTokenApiDto::fromJson(Json{{"access", 5}});
         }},
        {"otp without sent",
         [] {
             OtpRequestApiDto::fromJson(Json{{"otp_access_token", "t"}});
         }},
        {"otp without token",
         [] {
             OtpRequestApiDto::fromJson(Json{{"sent", true}});
         }},
        {"credential is an object",
         [] {
             PasskeyResponseApiDto::fromJson(Json{{"allowCredentials", {Json::object()}}});
         }},
        {"provider missing",
         [] {
             SocialProviderApiDto::fromJson(Json{{"auth_url", "u"}});
         }},
        {"answer is no map", [] { AccessTokenApiDto::fromJson(Json::array()); }},
    };
    for (const auto& f : failing) EXPECT_THROW(f.read(), TypeError) << f.what;
}

namespace {
class AuthApiServiceTest : public ::testing::Test {
protected:
    FakeHttpServer server;
    AuthApiService api{common::NetworkUtil::buildDio(
        [](const common::HttpClientPtr&) {
            return QList<common::InterceptorPtr>{std::make_shared<common::HeadersInterceptor>()};
        },
        server.baseUrl())};
};
}  // namespace

TEST_F(AuthApiServiceTest, SendsEachOperationToItsPathWithItsBody) {
    const Json token = {{"access", "a"}, {"refresh", "r"}};
    server.on("POST", "/authorization/token/", FakeReply::json(200, token));
    server.on("POST", "/authorization/qr/start/", FakeReply::json(200, Json{{"session_id", "s"}}));
    server.on("POST", "/authorization/social/entraid/start/", FakeReply::json(200, Json{{"provider", "entraid"}}));
    server.on("POST", "/authorization/token/refresh/", FakeReply::json(200, token));

    EXPECT_EQ(await(api.login(Json{{"username", "u"}, {"password", "p"}, {"domain_name", "acme"}})).access, "a");
    EXPECT_EQ(await(api.startQrLogin(Json::object()))["session_id"], "s");
    EXPECT_EQ(await(api.initEntraAuth(Json{{"domain_name", "acme"}, {"redirect_uri", "x"}})).provider, "entraid");
    EXPECT_EQ(await(api.refresh(Json{{"refresh", nullptr}})).refresh, "r");

    const auto& requests = server.requests();
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests[0].json(), (Json{{"username", "u"}, {"password", "p"}, {"domain_name", "acme"}}));
    EXPECT_EQ(requests[1].body, "{}");  // a QR start without a domain posts an empty object
    EXPECT_EQ(requests[3].json(), (Json{{"refresh", nullptr}}));
    for (const auto& r : requests) EXPECT_EQ(r.headerCount("authorization"), 0) << r.path.toStdString();
}

TEST_F(AuthApiServiceTest, OnlyTheCallsGivenAnAuthorizationCarryOne) {
    server.on("POST", "/authorization/token/otp/verify/", FakeReply::json(200, Json{{"access", "a"}}));
    server.on("POST", "/authorization/token/otp/link/verify/", FakeReply::json(200, Json{{"access", "b"}}));
    server.on("GET", "/customers/me/organizations/",
              FakeReply::json(200, Json::array({Json{{"id", 1}, {"current", true}, {"domain_name", "acme"}}})));

    await(api.verifyOtpRequest(Json{{"otp_code", "123456"}}, QString("Token otp-1")));
    await(api.verifyLinkRequest(Json{{"token", "t"}}, QString("Token otp-2")));
    const Json orgs = await(api.myOrganizations(QString("Bearer acc")));
    EXPECT_EQ(orgs[0]["domain_name"], "acme");

    const auto& r = server.requests();
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].headerCount("authorization"), 1);
    EXPECT_EQ(r[0].header("authorization"), "Token otp-1");
    EXPECT_EQ(r[1].header("authorization"), "Token otp-2");
    EXPECT_EQ(r[2].header("authorization"), "Bearer acc");
    EXPECT_TRUE(r[2].body.isEmpty());
}

TEST_F(AuthApiServiceTest, PasswordResetGivesTheAnswerAsText) {
    server.on("POST", "/authorization/v2/password/request/", FakeReply::json(200, Json{{"detail", "sent"}}));
    EXPECT_EQ(await(api.resetPassword(Json{{"redirect_url", "x"}, {"username", "u"}})), R"({"detail":"sent"})");
    server.on("POST", "/authorization/v2/password/request/", FakeReply::empty(200));
    EXPECT_THROW(await(api.resetPassword(Json::object())), TypeError);
}

TEST_F(AuthApiServiceTest, BadRecordsAndHttpErrorsReachTheCaller) {
    server.on("POST", "/authorization/token/", FakeReply::json(200, Json{{"refresh", "r"}}));
    EXPECT_THROW(await(api.login(Json::object())), TypeError);
    server.on("POST", "/authorization/token/", FakeReply::json(400, Json{{"detail", "bad"}}));
    EXPECT_THROW(await(api.login(Json::object())), common::HttpException);
}
