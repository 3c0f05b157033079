#include "presentation/sign_in/sign_in_controller.h"
#include "sign_in_fixture.h"

using namespace presentation;

namespace {

using SignInControllerTest = sign_in_test::SignInFixture;

TEST_F(SignInControllerTest, EmailRules) {
    SignInController c;
    const struct {
        const char* email;
        bool valid;
    } cases[] = {{"ana@northwind.test", true},  {"lee+ops@quorvel.test", true}, {"a.b-c_d@x-y.co.uk", true},
                 {"ana@northwind", false},      {"", false},                     {"ana @northwind.test", false},
                 {"ana@north wind.test", false}, {"@northwind.test", false}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.email);
        c.emailItem.text = QString::fromUtf8(tc.email);
        c.emailItem.errorMessageKey.reset();
        bool ran = false;
        EXPECT_EQ(c.validFields([&] { ran = true; }, false), tc.valid);
        EXPECT_EQ(ran, tc.valid);
        EXPECT_EQ(c.emailItem.errorMessageKey.has_value(), !tc.valid);
    }
    c.emailItem.text = QStringLiteral("ana@northwind.test");
    c.passwordItem.text.reset();
    EXPECT_FALSE(c.validFields([] {}));
    EXPECT_TRUE(c.passwordItem.errorMessageKey.has_value());
}

TEST_F(SignInControllerTest, LookupPrefersTheDomainAndDropsAnswersForAnEditedEmail) {
    SignInController c;
    c.initItems(sign_in_test::kDemo);
    c.findOrganizations(QStringLiteral("harbor"));
    ASSERT_TRUE(waitFor([&] { return c.authMethods.value().has_value(); }));
    EXPECT_EQ(c.selectedOrganization()->domainName, QStringLiteral("harbor"));

    SignInController d;
    d.initItems(sign_in_test::kDemo);
    d.findOrganizations(QStringLiteral("elsewhere"));  // not listed: the first is chosen
    ASSERT_TRUE(waitFor([&] { return d.hasOrganizations(); }));
    EXPECT_EQ(d.selectedOrganization()->domainName, QStringLiteral("northwind"));

    SignInController e;
    e.initItems(sign_in_test::kDemo);
    e.findOrganizations();
    e.emailItem.text = sign_in_test::kDemo + QStringLiteral("x");  // edited before the answer
    QTest::qWait(500);
    EXPECT_FALSE(e.hasOrganizations());
    EXPECT_FALSE(e.emailItem.errorMessageKey.has_value());
}

// The organisation made current after a QR approval is always the approved one.
TEST_F(SignInControllerTest, QrSignInTakesTheDomainOfTheApprovedOrganisation) {
    SignInController c;
    int signedIn = 0;
    c.onSignedIn = [&] { ++signedIn; };
    c.organizations.set({{1, QStringLiteral("Northwind Studio"), QStringLiteral("northwind"), std::nullopt, true},
                         {2, QStringLiteral("Harbor Labs"), QStringLiteral("harbor"), std::nullopt, false}});

    // Another organisation was approved and its domain is unknown: nothing is paired with it.
    testing_support::await(c.onQrSignedIn({auth_domain::QrLoginStatus::approved, 2, std::nullopt}));
    EXPECT_FALSE(storage->entries().contains(QStringLiteral("organization")));
    EXPECT_EQ(signedIn, 1);

    // The selected organisation was approved: its domain goes with its id.
    testing_support::await(c.onQrSignedIn({auth_domain::QrLoginStatus::approved, 1, std::nullopt}));
    EXPECT_EQ(storage->entries().value(QStringLiteral("organization")), QStringLiteral("northwind"));
    EXPECT_EQ(storage->entries().value(QStringLiteral("organization_id")), QStringLiteral("1"));

    // The result's own domain wins.
    testing_support::await(c.onQrSignedIn({auth_domain::QrLoginStatus::approved, 2, QStringLiteral("harbor")}));
    EXPECT_EQ(storage->entries().value(QStringLiteral("organization")), QStringLiteral("harbor"));
    EXPECT_EQ(signedIn, 3);
}

TEST_F(SignInControllerTest, SocialLoginEventSendsTheKeptStateOrNone) {
    services.server().setRecording(true);
    SignInController c;
    int signedIn = 0;
    c.onSignedIn = [&] { ++signedIn; };
    const auto send = [&](shared::NotificationType kind) {
        c.onNewEvent({QStringLiteral("socialLogin"),
                      shared::DeeplinkViewItem<QString>(QStringLiteral("1"), kind, QStringLiteral("code-1"))});
        EXPECT_TRUE(waitFor([&] { return !c.containPendingKey(QStringLiteral("googleSignIn")); }));
        const auto sent = services.server().requestsTo(QStringLiteral("/core/authorization/social/exchange/"));
        return sent.isEmpty() ? common::Json() : sent.last().json();
    };
    auto body = send(shared::NotificationType::googleSignIn);
    EXPECT_EQ(body["provider"], "google");
    EXPECT_EQ(body["state"], "");
    EXPECT_EQ(body["code"], "code-1");
    c.socialState = QStringLiteral("s-42");
    body = send(shared::NotificationType::entraIdSignIn);
    EXPECT_EQ(body["provider"], "entraid");
    EXPECT_EQ(body["state"], "s-42");
    EXPECT_EQ(signedIn, 0);  // the stand-in cannot finish a redirect sign-in
}

}  // namespace
