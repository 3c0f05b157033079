/*
 * Runs the sign-in use cases and the repository behind them against a fake HTTP server and a test
 * credential store. Each test builds its own AuthFixture, scripts the server's replies before the
 * call, awaits the operation to its end, then checks the result, the request the server recorded
 * and what the store holds. The ways of signing in that end with tokens share one table, which
 * runs once against a good reply and once against a rejection. The remaining tests cover replies
 * with missing fields, transport and storage errors, the starts of multi-step sign-ins, password
 * reset and the wiring of the use cases.
 */
#include <gtest/gtest.h>

#include "auth_domain/di/auth_domain_module.h"
#include "auth_domain/platform/passkey_authenticator.h"
#include "auth_domain/usecases/cancel_qr_login_use_case.h"
#include "auth_domain/usecases/init_apple_auth_use_case.h"
#include "auth_domain/usecases/init_entra_id_auth_use_case.h"
#include "auth_domain/usecases/init_google_auth_use_case.h"
#include "auth_domain/usecases/init_passkey_auth_use_case.h"
#include "auth_domain/usecases/login_use_case.h"
#include "auth_domain/usecases/request_otp_code_use_case.h"
#include "auth_domain/usecases/reset_password_confirm_use_case.h"
#include "auth_domain/usecases/reset_password_use_case.h"
#include "auth_domain/usecases/social_login_use_case.h"
#include "auth_domain/usecases/start_qr_login_use_case.h"
#include "auth_domain/usecases/verify_otp_code_use_case.h"
#include "auth_domain/usecases/verify_otp_link_use_case.h"
#include "auth_domain/usecases/verify_passkey_auth_use_case.h"
#include "auth_domain/usecases/wait_qr_login_use_case.h"
#include "auth_test_support.h"
#include "testing/log_capture.h"

using namespace auth_domain;
using auth_test::AuthFixture;
using common::Json;
using common::Result;
using common::Unit;
using testing_support::await;
using testing_support::FakeReply;

namespace {

using Repo = std::shared_ptr<auth_data::AuthRepositoryImpl>;

// Lets a use case that returns a value fit the table's Result<Unit>. Only a success is mapped; a
// failure passes through as it was, so the rejection test can still look inside it.
template <class T>
Result<Unit> dropValue(const Result<T>& result) {
    return result.map([](const T&) { return common::unit; });
}

// One way of signing in that ends with tokens, run through its use case.
struct SignInCase {
    const char* name;
    QString path;
    // Takes the repository as an argument because the table is built before any fixture exists.
    std::function<Result<Unit>(const Repo&)> run;
    Json expectedBody;
    // None means that the request must carry no Authorization header, not that the header goes
    // unchecked.
    std::optional<QByteArray> authorization;
};

QList<SignInCase> signInCases() {
    const QString credential = QStringLiteral(R"({"id":"cred-1","type":"public-key","response":{"signature":"c2ln"}})");
    // The use case receives the credential as text, but the request must hold it as a nested JSON
    // object, so the expected body is built from the parsed form.
    const Json credentialJson = common::parseJson(credential.toUtf8());
    return {
        {"password",
         "/authorization/token/",
         [](const Repo& r) {
             // The temporary use case lives until the end of this full expression, and await
             // finishes within it, so the object outlasts its running task.
             return await(LoginUseCase(r).call({"ana@quorvel.test", "secret", "acme"}));
         },
         {{"username", "ana@quorvel.test"}, {"password", "secret"}, {"domain_name", "acme"}},
         std::nullopt},
        {"e-mail code",
         "/authorization/token/otp/verify/",
         [](const Repo& r) {
             // The two values part ways: the code goes into the body, while the key appears only
             // in the header, as "Token otp-key".
             return await(VerifyOtpCodeUseCase(r).call({"482913", "otp-key"}));
         },
         {{"otp_code", "482913"}},
         QByteArray("Token otp-key")},
        {"e-mail link",
         "/authorization/token/otp/link/verify/",
         [](const Repo& r) {
             return dropValue(await(VerifyOtpLinkUseCase(r).call({"link-token", "otp-key"})));
         },
         {{"token", "link-token"}},
         QByteArray("Token otp-key")},
        {"social exchange",
         "/authorization/social/exchange/",
         [](const Repo& r) {
             // The redirect address given here differs from the one in the expected body: the
             // request carries the app's own link address, whatever the caller passes.
             return await(SocialLoginUseCase(r).call({"code-1", "state-1", "https://elsewhere.test/", "google"}));
         },
         {{"provider", "google"},
          {"code", "code-1"},
          {"state", "state-1"},
          {"redirect_uri", "https://link.quorvel.test/"}},
         std::nullopt},
        {"passkey",
         "/authorization/passkey/authenticate/verify/",
         [credential](const Repo& r) {
             // The lambda holds its own copy of the credential, since it runs after signInCases
             // has returned and the local string is gone.
             return await(VerifyPasskeyAuthUseCase(r).call({"ch-1", credential}));
         },
         {{"platform", "mobile"}, {"challenge_id", "ch-1"}, {"credential", credentialJson}},
         std::nullopt},
        {"passkey without challenge id",
         "/authorization/passkey/authenticate/verify/",
         [credential](const Repo& r) {
             // Without a challenge id the key is left out of the body altogether; a null value
             // would not match the expected object.
             return await(VerifyPasskeyAuthUseCase(r).call({std::nullopt, credential}));
         },
         {{"platform", "mobile"}, {"credential", credentialJson}},
         std::nullopt},
    };
}

}  // namespace

TEST(SignIn, EveryMethodSendsItsRequestAndStoresAccessThenRefresh) {
    for (const auto& c : signInCases()) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps the request count and the list of writes at zero; the
        // two passkey cases even share a path.
        AuthFixture f;
        f.server.on("POST", c.path,
                    FakeReply::json(200, {{"access", "acc-1"}, {"refresh", "ref-1"}, {"organization_id", 12}}));

        const auto result = c.run(f.repository);

        // The message is evaluated only when the check fails, which is the only time there is a
        // left side to read. A failed ASSERT also leaves the test, so later cases do not run.
        ASSERT_TRUE(result.isRight()) << result.left()->toString().toStdString();
        ASSERT_EQ(f.server.requests().size(), 1);
        const auto& request = f.server.requests().first();
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.json(), c.expectedBody) << request.json().dump();
        if (c.authorization) {
            EXPECT_EQ(request.headerCount("Authorization"), 1);
            EXPECT_EQ(request.header("Authorization"), c.authorization);
        } else {
            EXPECT_EQ(request.headerCount("Authorization"), 0);
        }
        // The list comparison is sensitive to order: access must be written before refresh, each
        // exactly once.
        EXPECT_EQ(f.storage->writes, QStringList({"access", "refresh"}));
        EXPECT_EQ(f.stored("access"), "acc-1");
        EXPECT_EQ(f.stored("refresh"), "ref-1");
        // The organisation id of the answer is not kept.
        EXPECT_EQ(f.storage->entries().size(), 2);
    }
}

TEST(SignIn, RejectedCredentialsGiveTheServerFailureAndStoreNothing) {
    const Json errorBody = {{"detail", "No active account found with the given credentials"}};
    for (const auto& c : signInCases()) {
        SCOPED_TRACE(c.name);
        AuthFixture f;
        // The same table as above, now answered with status 400, so every way of signing in must
        // report a rejection alike.
        f.server.on("POST", c.path, FakeReply::json(400, errorBody));

        const auto result = c.run(f.repository);

        ASSERT_TRUE(result.isLeft());
        const auto* failure = result.left()->as<common::ServerFailure>();
        // Stops here on another kind of failure, because the lines below dereference the pointer.
        ASSERT_NE(failure, nullptr);
        EXPECT_EQ(failure->statusCode(), 400);
        // The whole JSON body of the answer travels with the failure, not just its detail text.
        EXPECT_EQ(failure->errorObject(), errorBody);
        EXPECT_TRUE(f.storage->entries().isEmpty());
    }
}

TEST(SignIn, WithoutAConnectionTheFailureHasNoBodyAndStatusMinusOne) {
    AuthFixture f;
    // The connection ends without an HTTP answer, so there is neither a status nor a body to
    // report; -1 takes the place of the status.
    f.server.on("POST", "/authorization/token/", FakeReply::dropped());

    const auto result = await(f.repository->login("ana", "secret", "acme"));

    ASSERT_TRUE(result.isLeft());
    const auto* failure = result.left()->as<common::ServerFailure>();
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->statusCode(), -1);
    EXPECT_FALSE(failure->errorObject().has_value());
    EXPECT_TRUE(f.storage->entries().isEmpty());
}

TEST(SignIn, AnswerWithoutRefreshStoresTheEmptyText) {
    AuthFixture f;
    f.server.on("POST", "/authorization/token/otp/link/verify/", FakeReply::json(200, {{"access", "acc-2"}}));

    const auto result = await(f.repository->verifyOtpLinkAuth("link", "otp-key"));

    ASSERT_TRUE(result.isRight());
    // Only the access token is in the answer, so refresh and organisation stay unset in the
    // entity. The store differs: it gets an empty text under "refresh" instead of no entry.
    EXPECT_EQ(result.right(), (AccessTokenEntity{"acc-2", std::nullopt, "", std::nullopt}));
    EXPECT_EQ(f.stored("access"), "acc-2");
    EXPECT_EQ(f.stored("refresh"), "");
}

TEST(SignIn, AFailingCredentialStoreIsAnOtherFailure) {
    AuthFixture f;
    f.server.on("POST", "/authorization/token/", FakeReply::json(200, {{"access", "acc-1"}}));
    // The server still answers 200 with an access token, so the failure can only come from saving
    // it. A sign-in whose tokens cannot be stored does not count as a success.
    f.storage->setFailing(true);
    testing_support::LogCapture log;

    const auto result = await(f.repository->login("ana", "secret", "acme"));

    ASSERT_TRUE(result.isLeft());
    EXPECT_TRUE(result.left()->is<common::OtherFailure>());
    EXPECT_TRUE(log.contains("login error "));
    // The error is logged under the operation's name, but the password passed to login must not
    // appear in the log.
    EXPECT_FALSE(log.contains("secret"));
}

TEST(SignIn, AnAnswerWithoutAccessIsAnOtherFailure) {
    AuthFixture f;
    // A missing refresh token is tolerated, a missing access token is not: the call fails before
    // anything is written, even though the status is 200.
    f.server.on("POST", "/authorization/token/", FakeReply::json(200, {{"refresh", "r"}}));

    const auto result = await(f.repository->login("ana", "secret", "acme"));

    ASSERT_TRUE(result.isLeft());
    EXPECT_TRUE(result.left()->is<common::OtherFailure>());
    EXPECT_TRUE(f.storage->entries().isEmpty());
}

TEST(SignIn, ACredentialThatIsNoJsonFailsWithoutARequest) {
    AuthFixture f;

    testing_support::LogCapture log;
    // The value c2ln has no quotes, so the text does not parse. That is found before anything is
    // sent, and no reply is scripted because none is needed.
    const auto result = await(VerifyPasskeyAuthUseCase(f.repository).call({"ch-1", "{\"signature\": c2ln"}));

    ASSERT_TRUE(result.isLeft());
    // A parse error must not carry pieces of the credential into the log.
    EXPECT_FALSE(log.contains("c2ln"));
    EXPECT_TRUE(result.left()->is<common::OtherFailure>());
    EXPECT_TRUE(f.server.requests().isEmpty());
}

TEST(SignIn, EmailCodeRequestSendsTheLinkPageAndKeepsNothing) {
    AuthFixture f;
    f.server.on("POST", "/authorization/token/otp/request/",
                FakeReply::json(200, {{"masked_destination", "a***@quorvel.test"},
                                      {"wait", 60},
                                      {"otp_access_token", "otp-key"},
                                      {"sent", true}}));

    const auto result = await(RequestOtpCodeUseCase(f.repository).call({"ana@quorvel.test", "acme"}));

    ASSERT_TRUE(result.isRight());
    // The wait of 60 becomes the waiting time, and the key goes back to the caller, who must pass
    // it on when verifying the code or link.
    EXPECT_EQ(result.right(), (OtpRequestEntity{true, "a***@quorvel.test", 60, "otp-key"}));
    // The caller gives only the user name and domain; the page address is added by the
    // repository's side.
    const Json expected = {{"redirect_url", "https://account.quorvel.test/authentication/email-otp-link"},
                           {"username", "ana@quorvel.test"},
                           {"domain_name", "acme"}};
    EXPECT_EQ(f.server.requests().first().json(), expected);
    EXPECT_TRUE(f.storage->entries().isEmpty());
}

TEST(SignIn, SocialStartsSendTheDeepLinkToTheirProvidersPath) {
    struct Case {
        const char* path;
        std::function<Result<SocialProviderEntity>(const Repo&)> run;
    };
    const QList<Case> cases = {
        {"/authorization/social/google/start/",
         [](const Repo& r) {
             return await(InitGoogleAuthUseCase(r).call({"acme", "ignored"}));
         }},
        {"/authorization/social/entraid/start/",
         [](const Repo& r) {
             return await(InitEntraIdAuthUseCase(r).call({"acme", "ignored"}));
         }},
        {"/authorization/social/apple/start/",
         [](const Repo& r) {
             return await(InitAppleAuthUseCase(r).call({"acme", "ignored"}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        AuthFixture f;
        // All three paths get the same reply naming "google", so the Entra ID and Apple cases show
        // that the provider in the entity comes from the answer, not from the path.
        f.server.on(
            "POST", c.path,
            FakeReply::json(200, {{"provider", "google"}, {"auth_url", "https://idp.test/a"}, {"state", "s-1"}}));

        const auto result = c.run(f.repository);

        ASSERT_TRUE(result.isRight());
        EXPECT_EQ(result.right(), (SocialProviderEntity{"google", "https://idp.test/a", "s-1"}));
        // The second argument, "ignored", must not show up: the deep link is sent in its place.
        EXPECT_EQ(f.server.requests().first().json(),
                  (Json{{"domain_name", "acme"}, {"redirect_uri", "https://link.quorvel.test/"}}));
    }
}

TEST(SignIn, PasskeyStartSendsOnlyThePlatform) {
    AuthFixture f;
    f.server.on("POST", "/authorization/passkey/authenticate/start/",
                FakeReply::json(200, {{"challenge", "Y2g"},
                                      {"challenge_id", "ch-1"},
                                      {"rpId", "quorvel.test"},
                                      {"userVerification", "preferred"},
                                      {"allowCredentials", {"cred-1", "cred-2"}}}));

    const auto result = await(InitPasskeyAuthUseCase(f.repository).call({}));

    ASSERT_TRUE(result.isRight());
    // The ids keep the order of the answer, cred-1 then cred-2, and rpId becomes the relying party
    // id.
    const PasskeyResponseEntity expected{"Y2g", "ch-1", QList<QString>{"cred-1", "cred-2"}, "quorvel.test",
                                         "preferred"};
    EXPECT_EQ(result.right(), expected);
    EXPECT_EQ(f.server.requests().first().json(), (Json{{"platform", "mobile"}}));
}

TEST(SignIn, PasswordResetReturnsTheAnswerTextAndConfirmationSendsTheNewPassword) {
    AuthFixture f;
    f.server.on("POST", "/authorization/v2/password/request/", FakeReply::json(200, {{"detail", "sent"}}));
    f.server.on("POST", "/authorization/v2/password/reset/", FakeReply::json(200, {{"ok", true}}));

    const auto reset = await(ResetPasswordUseCase(f.repository).call("ana@quorvel.test"));
    const auto confirm = await(ResetPasswordConfirmUseCase(f.repository).call({"n3w-pass", "n3w-pass2", "reset-tok"}));

    ASSERT_TRUE(reset.isRight());
    // On success the caller gets the answer's body as compact JSON text, not the value of its
    // detail field.
    EXPECT_EQ(reset.right(), R"({"detail":"sent"})");
    EXPECT_TRUE(confirm.isRight());
    // Both calls reach the same server, so each request is picked by its path.
    EXPECT_EQ(f.server.requestsTo("/authorization/v2/password/request/").first().json(),
              (Json{{"redirect_url", "https://account.quorvel.test/authentication/reset-password-confirm"},
                    {"username", "ana@quorvel.test"}}));
    EXPECT_EQ(f.server.requestsTo("/authorization/v2/password/reset/").first().json(),
              (Json{{"password", "n3w-pass2"}, {"confirm_password", "n3w-pass"}, {"token", "reset-tok"}}));
    EXPECT_TRUE(f.storage->entries().isEmpty());
}

TEST(SignIn, ClearTokensRemovesBoth) {
    AuthFixture f;
    // Fills the store first, so that the empty reads below show a removal and not a store that
    // never held tokens.
    await(f.tokens->setTokens("a", "r"));

    await(f.repository->clearTokens());

    EXPECT_EQ(await(f.tokens->getAccessToken()), std::nullopt);
    EXPECT_EQ(await(f.tokens->getRefreshToken()), std::nullopt);
}

TEST(SignIn, OnLinuxThePasskeyAuthenticatorReportsNoPasskeyAndNothingIsVerified) {
    AuthFixture f;
    f.server.on(
        "POST", "/authorization/passkey/authenticate/start/",
        FakeReply::json(
            200,
            {{"challenge", "Y2g"}, {"challenge_id", "ch-1"}, {"rpId", "quorvel.test"}, {"allowCredentials", nullptr}}));
    const auto challenge = await(InitPasskeyAuthUseCase(f.repository).call({}));
    ASSERT_TRUE(challenge.isRight());

    const auto request = PasskeyAssertionRequest::fromChallenge(challenge.right());
    EXPECT_EQ(request.relyingPartyId, "quorvel.test");
    EXPECT_EQ(request.challenge, "Y2g");
    // A null list in the answer becomes no list at all, which is distinct from an empty one.
    EXPECT_EQ(request.allowCredentials, std::nullopt);
    const auto authenticator = makePlatformPasskeyAuthenticator();
    EXPECT_FALSE(authenticator->isAvailable());
    // Unlike the repository's operations, the authenticator reports failure by throwing, and
    // awaiting its task raises the exception here.
    EXPECT_THROW(await(authenticator->authenticate(request)), PasskeyAuthenticatorError);
    EXPECT_TRUE(f.server.requestsTo("/authorization/passkey/authenticate/verify/").isEmpty());
}

TEST(SignIn, UseCasesResolveOverTheOneRegisteredRepository) {
    AuthFixture f;
    common::ServiceLocator locator;
    // Registered under the interface type, since that is what the use cases take; it must be in
    // place before the first use case is resolved.
    locator.registerSingleton<AuthRepository>(f.repository);
    configureAuthDomainDependencies(locator);
    f.server.on("POST", "/authorization/token/", FakeReply::json(200, {{"access", "acc-1"}, {"refresh", "ref-1"}}));

    const auto login = locator.get<LoginUseCase>();
    // Two lookups must give the same object, as expected of a singleton.
    EXPECT_EQ(login, locator.get<LoginUseCase>());
    EXPECT_TRUE(await(login->call({"ana", "secret", "acme"})).isRight());
    // The token lands in this fixture's store, which shows that the resolved use case works on the
    // repository registered above.
    EXPECT_EQ(f.stored("access"), "acc-1");
    // Resolving each one runs its registration, so a use case left out of the module would show up
    // here.
    EXPECT_TRUE(locator.get<CancelQrLoginUseCase>() && locator.get<WaitQrLoginUseCase>() &&
                locator.get<StartQrLoginUseCase>() && locator.get<InitAppleAuthUseCase>() &&
                locator.get<VerifyOtpLinkUseCase>() && locator.get<ResetPasswordConfirmUseCase>());
}
