#include "presentation/sign_in/sign_in_controller.h"

#include <algorithm>

#include "presentation/startup/deep_link.h"
#include "sign_in_fixture.h"

using namespace presentation;
using shared::AuthMethodType;

namespace {

using SignInControllerTest = sign_in_test::SignInFixture;

TEST_F(SignInControllerTest, EmailRules) {
    SignInController c;
    const struct {
        const char* email;
        bool valid;
    } cases[] = {{"ana@northwind.test", true},
                 {"lee+ops@quorvel.test", true},
                 {"a.b-c_d@x-y.co.uk", true},
                 {"ana@northwind", false},
                 {"", false},
                 {"ana @northwind.test", false},
                 {"ana@north wind.test", false},
                 {"@northwind.test", false}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.email);
        c.emailItem.text = QString::fromUtf8(tc.email);
        // One controller serves all the cases, so an error left by a rejected address would
        // otherwise be counted against the next one.
        c.emailItem.errorMessageKey.reset();
        bool ran = false;
        // The false argument leaves the password out of the check. The callback has to run exactly
        // when the result is true, and the error key has to be set exactly when it is not.
        EXPECT_EQ(c.validFields([&] { ran = true; }, false), tc.valid);
        EXPECT_EQ(ran, tc.valid);
        EXPECT_EQ(c.emailItem.errorMessageKey.has_value(), !tc.valid);
    }
    c.emailItem.text = QStringLiteral("ana@northwind.test");
    // With a good e-mail and no password, the default form of the call fails on the password and
    // marks that field.
    c.passwordItem.text.reset();
    EXPECT_FALSE(c.validFields([] {}));
    EXPECT_TRUE(c.passwordItem.errorMessageKey.has_value());
}

TEST_F(SignInControllerTest, LookupPrefersTheDomainAndDropsAnswersForAnEditedEmail) {
    SignInController c;
    c.initItems(sign_in_test::kDemo);
    c.findOrganizations(QStringLiteral("harbor"));
    // The methods are waited for, not just the organisations, because they arrive for an
    // organisation that is already selected.
    ASSERT_TRUE(waitFor([&] { return c.authMethods.value().has_value(); }));
    // An unlisted domain falls back to northwind, as the next case shows, so harbor can only come
    // from the domain that was asked for.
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
    // Proves that the request is still open after the edit. Without this the test could pass on a
    // lookup that never started.
    ASSERT_TRUE(e.containPendingKey(QStringLiteral("getOrganizations")));
    ASSERT_TRUE(waitFor([&] { return !e.containPendingKey(QStringLiteral("getOrganizations")); }))
        << "the answer came and was handled";
    testing_support::flushEvents();
    EXPECT_FALSE(e.hasOrganizations());
    EXPECT_FALSE(e.emailItem.errorMessageKey.has_value());
}

// The organisation made current after a QR approval is always the approved one.
TEST_F(SignInControllerTest, QrSignInTakesTheDomainOfTheApprovedOrganisation) {
    SignInController c;
    int signedIn = 0;
    c.onSignedIn = [&] { ++signedIn; };
    // The trailing true marks organisation 1 as the selected one. The list is set by hand, so no
    // lookup is needed.
    c.organizations.set({{1, QStringLiteral("Northwind Studio"), QStringLiteral("northwind"), std::nullopt, true},
                         {2, QStringLiteral("Harbor Labs"), QStringLiteral("harbor"), std::nullopt, false}});

    // Another organisation was approved and its domain is unknown: nothing is paired with it.
    testing_support::await(c.onQrSignedIn({auth_domain::QrLoginStatus::approved, 2, std::nullopt}));
    // The list does hold harbor for id 2, yet neither that nor the selected northwind may be
    // stored when the result brings no domain for an organisation that is not selected. The
    // sign-in itself still counts.
    EXPECT_FALSE(storage->entries().contains(QStringLiteral("organization")));
    EXPECT_EQ(signedIn, 1);

    // The selected organisation was approved: its domain goes with its id.
    testing_support::await(c.onQrSignedIn({auth_domain::QrLoginStatus::approved, 1, std::nullopt}));
    EXPECT_EQ(storage->entries().value(QStringLiteral("organization")), QStringLiteral("northwind"));
    EXPECT_EQ(storage->entries().value(QStringLiteral("organization_id")), QStringLiteral("1"));

    // The result's own domain wins.
    testing_support::await(c.onQrSignedIn({auth_domain::QrLoginStatus::approved, 2, QStringLiteral("harbor")}));
    EXPECT_EQ(storage->entries().value(QStringLiteral("organization")), QStringLiteral("harbor"));
    // Each of the three approvals reports one sign-in, whether or not a domain was stored.
    EXPECT_EQ(signedIn, 3);
}

// The browser's return finishes a redirect sign-in only when it echoes the
// state this page kept when it started that sign-in.
TEST_F(SignInControllerTest, SocialReturnIsExchangedOnlyWithTheKeptState) {
    // The checks below read the requests back from the server, so recording has to be on before
    // the first case.
    services.server().setRecording(true);
    const struct {
        const char* name;
        // The optional tells "nothing kept" from "an empty state kept". Both must be refused, the
        // second even though the two sides are equal.
        std::optional<QString> kept;
        QString returned;
        shared::NotificationType kind;
        QString provider;
        bool exchanged;
    } cases[] = {
        {"google, same state", QStringLiteral("s-42"), QStringLiteral("s-42"), shared::NotificationType::googleSignIn,
         QStringLiteral("google"), true},
        {"entra id, same state", QStringLiteral("s-7"), QStringLiteral("s-7"), shared::NotificationType::entraIdSignIn,
         QStringLiteral("entraid"), true},
        {"no sign-in started here", std::nullopt, QStringLiteral("s-42"), shared::NotificationType::googleSignIn,
         QStringLiteral("google"), false},
        {"another state", QStringLiteral("s-42"), QStringLiteral("s-43"), shared::NotificationType::googleSignIn,
         QStringLiteral("google"), false},
        {"empty state both sides", QString(), QString(), shared::NotificationType::apple, QStringLiteral("apple"),
         false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The server is shared by the cases, so an exchange made by an earlier one would spoil the
        // check that none was sent.
        services.server().clearRequests();
        SignInController c;
        c.socialState = tc.kept;
        const DeepLinkItem item(QStringLiteral("1"), tc.kind, SocialSignInReturn{"code-1", tc.returned, tc.provider});
        c.onNewEvent({QStringLiteral("socialLogin"), item});
        if (tc.exchanged) {
            // Waits for the recorded request and also for the pending key to clear, because the
            // controller lives only for this turn of the loop. The same key is checked for both
            // providers.
            ASSERT_TRUE(waitFor([&] {
                return !services.server()
                            .requestsTo(QStringLiteral("/core/authorization/social/exchange/"))
                            .isEmpty() &&
                       !c.containPendingKey(QStringLiteral("googleSignIn"));
            }));
            const auto body =
                services.server().requestsTo(QStringLiteral("/core/authorization/social/exchange/")).last().json();
            EXPECT_EQ(body["provider"], tc.provider.toStdString());
            EXPECT_EQ(body["state"], tc.returned.toStdString());
            EXPECT_EQ(body["code"], "code-1");
        } else {
            // An exchange would start in the handling of the event.
            testing_support::flushEvents();
            EXPECT_TRUE(services.server().requestsTo(QStringLiteral("/core/authorization/social/exchange/")).isEmpty());
            // The key is checked as well as the request, since a pending key would show an
            // exchange that had begun but not yet reached the server.
            EXPECT_FALSE(c.containPendingKey(QStringLiteral("googleSignIn")));
        }
    }
}

// The methods come from the current-user controller in their fixed order, with
// the passkey always offered last.
TEST_F(SignInControllerTest, MethodsOfTheSelectedOrganisationEndWithThePasskey) {
    SignInController c;
    c.initItems(sign_in_test::kDemo);
    c.findOrganizations(QStringLiteral("northwind"));
    ASSERT_TRUE(waitFor([&] { return c.authMethods.value().has_value(); }));
    const QList<AuthMethodType> methods = *c.authMethods.value();
    ASSERT_FALSE(methods.isEmpty());
    EXPECT_EQ(methods.last(), AuthMethodType::passkey);
    EXPECT_TRUE(methods.contains(AuthMethodType::form));
    // The last element is left out because the passkey stands at the end whatever its enum value.
    // The others must follow the order of the enum.
    EXPECT_TRUE(std::is_sorted(methods.begin(), methods.end() - 1));
    // Looking up the organisation also stores its domain, with no sign-in needed.
    EXPECT_EQ(storage->entries().value(QStringLiteral("organization")), QStringLiteral("northwind"));
}

}  // namespace
