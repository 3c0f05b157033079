// The current-user controller against fake use cases: realtime follows the
// user while the chat application is there, the organisation switch, the
// sign-out order and the small sign-in operations.
#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>
#include <QPointer>

#include "startup_fakes.h"

namespace presentation_tests {
namespace {

using common::ApplicationType;

class CurrentUserControllerTest : public StartupFixture {
protected:
    void startStreams(std::optional<CurrentUserEntity> first) {
        users->streamCurrentUser();
        settle();
        m_world.users.add(std::move(first));
        settle();
    }
    void deliverApps(QList<ApplicationEntity> apps) {
        m_world.applications.add(std::move(apps));
        settle();
    }
    QStringList realtimeCalls() const {
        QStringList out;
        for (const QString& c : m_world.journal.calls)
            if (c.startsWith(QLatin1String("connect")) || c == QLatin1String("disconnect")) out.push_back(c);
        return out;
    }
    std::string realtime() const { return realtimeCalls().join(", ").toStdString(); }
};

TEST_F(CurrentUserControllerTest, RealtimeFollowsTheUserOnlyWhileTheChatApplicationIsThere) {
    startStreams(user(7, QStringLiteral("sso-7")));
    ASSERT_TRUE(users->currentUserModel.value());
    EXPECT_EQ(users->currentUserModel.value()->ssoId, QStringLiteral("sso-7"));

    // An empty list changes the applications and the session but not realtime.
    deliverApps({});
    EXPECT_TRUE(realtimeCalls().isEmpty());
    EXPECT_TRUE(common::ServiceLocator::instance().get<common::AuthSession>()->apps().isEmpty());

    // With the chat application: connect for the user, then follow the user.
    deliverApps({app(ApplicationType::chat), app(ApplicationType::crm)});
    EXPECT_EQ(realtime(), "connect sso-7");
    EXPECT_EQ(common::ServiceLocator::instance().get<common::AuthSession>()->apps().size(), 2);
    EXPECT_TRUE(users->hasChatApp());
    EXPECT_TRUE(users->hasCrmApp());
    EXPECT_TRUE(users->isFollowingUserForRealtime());

    // Another list with the chat application adds no second listener.
    deliverApps({app(ApplicationType::chat)});
    m_world.users.add(user(8, QStringLiteral("sso-8")));
    settle();
    EXPECT_EQ(realtime(), "connect sso-7, connect sso-8");

    // A user without an SSO id, then no user: disconnect.
    m_world.users.add(user(8, std::nullopt));
    settle();
    m_world.users.add(std::nullopt);
    settle();
    EXPECT_EQ(realtime(), "connect sso-7, connect sso-8, disconnect, disconnect");

    // A list without the chat application stops following and disconnects.
    m_world.users.add(user(9, QStringLiteral("sso-9")));
    settle();
    deliverApps({app(ApplicationType::tms)});
    EXPECT_FALSE(users->isFollowingUserForRealtime());
    const qsizetype before = realtimeCalls().size();
    EXPECT_EQ(realtimeCalls().last(), QStringLiteral("disconnect"));
    m_world.users.add(user(10, QStringLiteral("sso-10")));
    settle();
    EXPECT_EQ(realtimeCalls().size(), before);  // no longer follows the user
}

TEST_F(CurrentUserControllerTest, WhoHearsOfNewApplicationsFindsTheirTokensInTheSession) {
    startStreams(user(7, QStringLiteral("sso-7")));
    QList<qsizetype> seen;
    auto sub = users->applications.listen([&](const QList<ApplicationEntity>&) {
        seen << common::ServiceLocator::instance().get<common::AuthSession>()->apps().size();
    });
    deliverApps({app(ApplicationType::tms), app(ApplicationType::crm)});
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), 2) << "the session had the tokens when the first listener ran";
    // One new list, one notice: what follows the applications loads once.
    EXPECT_EQ(seen.size(), 1);
    deliverApps({app(ApplicationType::tms), app(ApplicationType::crm)});
    EXPECT_EQ(seen.size(), 1) << "the same list again is no change";
}

// A sign-in reads the applications anew: until the service's list is there
// (not the empty cache's), what needs an application token waits for it.
TEST_F(CurrentUserControllerTest, ASignInsApplicationTokensAreWaitedForUntilTheServicesList) {
    auto session = common::ServiceLocator::instance().get<common::AuthSession>();
    session->setApps({});
    startStreams(user(7, QStringLiteral("sso-7")));
    settle();
    EXPECT_FALSE(session->appsKnown()) << "nothing known yet";
    deliverApps({});
    EXPECT_FALSE(session->appsKnown()) << "an empty list is the cache's";
    deliverApps({app(ApplicationType::chat)});
    EXPECT_TRUE(session->appsKnown());
    EXPECT_TRUE(session->getAppByName(QStringLiteral("chat")).has_value());
}

TEST_F(CurrentUserControllerTest, TheOrganisationSwitchPostsOrganizationChangedOnlyWithTheChatApplication) {
    startStreams(user(7, QStringLiteral("sso-7")));
    deliverApps({app(ApplicationType::tms)});
    QStringList events;
    auto sub = shared::rootPersistentController().events().listen(
        [&events](const shared::EventViewModel& e) { events.push_back(e.name); });

    // Into an organisation without the chat application: no event.
    m_world.journal.calls.clear();
    testing_support::await(users->switchOrganization());
    EXPECT_TRUE(m_world.journal.calls.contains("syncCurrentUser acme.example"))
        << m_world.journal.calls.join(", ").toStdString();
    deliverApps({app(ApplicationType::crm)});
    EXPECT_FALSE(events.contains("organizationChanged"));

    // Into one with it: realtime is reconnected and the event is posted once.
    m_world.journal.calls.clear();
    testing_support::await(users->switchOrganization());
    deliverApps({app(ApplicationType::chat)});
    EXPECT_EQ(events.count("organizationChanged"), 1);
    EXPECT_TRUE(realtimeCalls().contains("disconnect"));
    EXPECT_EQ(realtimeCalls().last(), QStringLiteral("connect sso-7"));
    // The one-shot step ran once: a later list posts nothing more.
    deliverApps({app(ApplicationType::chat), app(ApplicationType::tms)});
    EXPECT_EQ(events.count("organizationChanged"), 1);
}

TEST_F(CurrentUserControllerTest, AProfileSyncFinishesAlsoWhenNoOrganisationIsKnown) {
    m_world.ensured = Result<QString>(common::Left<common::FailurePtr>{
        common::makeFailure<common::OtherFailure>(QStringLiteral("Organization domain not available"))});
    testing_support::await(users->syncMyProfile(), std::chrono::seconds(2));
    EXPECT_EQ(m_world.journal.count("ensureOrganization"), 1);
    EXPECT_FALSE(m_world.journal.calls.join(',').contains("syncCurrentUser"));

    m_world.ensured = ok<QString>(QStringLiteral("acme.example"));
    m_world.syncResult = failed<Unit>(500);
    testing_support::await(users->syncMyProfile(), std::chrono::seconds(2));
    EXPECT_EQ(m_world.journal.count("syncCurrentUser acme.example"), 1);
}

TEST_F(CurrentUserControllerTest, AProfileSyncEndsWhenTheControllerClosesWhileItRuns) {
    // Each step's answer arrives after the controller is gone, so none of its
    // callbacks runs; the sync must end all the same.
    const struct {
        const char* name;
        Result<QString> ensured;
    } cases[] = {
        {"while the organisation is checked", ok<QString>(QStringLiteral("acme.example"))},
        {"when no organisation is known",
         Result<QString>(common::Left<common::FailurePtr>{
             common::makeFailure<common::OtherFailure>(QStringLiteral("Organization domain not available"))})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_world.ensured = c.ensured;
        testing_support::await(presentation::RootBinding::dependencies());
        auto* controller = &presentation::currentUserController();
        QPointer<QObject> alive(controller);
        QCoro::Task<> sync = controller->syncMyProfile();
        shared::Controllers::reset();
        EXPECT_NO_THROW(testing_support::await(std::move(sync), std::chrono::seconds(2)));
        EXPECT_TRUE(alive.isNull());
    }
}

TEST_F(CurrentUserControllerTest, SignOutCleansUpFirstThenSignsOutThenAsksForBiometricsAgain) {
    startStreams(user(7, QStringLiteral("sso-7")));
    entry->biometricRequired.set(false);
    users->sendAwayAndStop = []() -> QCoro::Task<> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(30));
        g_world->journal.add(QStringLiteral("heartbeat stopped"));
    };
    m_world.logoutDelayMs = 30;
    m_world.logoutResult = failed<Unit>(500);  // the server's failure still ends in a local sign-out
    m_world.journal.calls.clear();
    int done = 0;
    auto first = users->logout([&done] {
        ++done;
        g_world->journal.add(QStringLiteral("onDone"));
    });
    settle();
    // A second sign-out while the first runs does nothing.
    testing_support::await(users->logout([&done] { ++done; }));
    testing_support::await(std::move(first));
    ASSERT_TRUE(testing_support::processEventsUntil([&done] { return done > 0; }));
    settle();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(m_world.journal.calls, QStringList({"heartbeat stopped", "logoutUseCase", "onDone"}));
    EXPECT_TRUE(entry->biometricRequired.value());
    EXPECT_FALSE(users->containPendingKey(QStringLiteral("logout")));

    // Without a user nothing happens and onDone is not called.
    m_world.users.add(std::nullopt);
    settle();
    testing_support::await(users->logout([&done] { ++done; }));
    settle();
    EXPECT_EQ(done, 1);
}

TEST_F(CurrentUserControllerTest, TheEmailLinkIsCheckedWithTheCodeRequestsAccessToken) {
    int done = 0;
    users->verifyCodeOtpAuth([&done] { ++done; }, QStringLiteral("link-token"));
    settle();
    EXPECT_FALSE(m_world.journal.calls.join(',').contains("verifyOtpLink"));  // nothing to authorise it with

    users->otpLinkToken.set(QStringLiteral("otp-access"));
    users->verifyCodeOtpAuth([&done] { ++done; }, QStringLiteral("link-token"));
    ASSERT_TRUE(testing_support::processEventsUntil([&done] { return done == 1; }));
    EXPECT_EQ(m_world.journal.count("verifyOtpLink link-token otp-access"), 1);
    EXPECT_TRUE(m_world.journal.calls.contains("ensureOrganization"));

    m_world.journal.calls.clear();
    m_world.linkResult = failed<auth_domain::AccessTokenEntity>(400);
    users->verifyCodeOtpAuth([&done] { ++done; }, QStringLiteral("link-token"));
    settle();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(m_world.journal.calls.contains("ensureOrganization"));
}

TEST_F(CurrentUserControllerTest, TheSecureTokenIsTheDevicesBiometricUser) {
    std::optional<bool> answer;
    users->checkSecureToken([&answer](bool mine) { answer = mine; });
    settle();
    EXPECT_FALSE(answer);  // no user: no answer at all

    startStreams(user(7, QStringLiteral("sso-7")));
    users->checkSecureToken([&answer](bool mine) { answer = mine; });
    settle();
    EXPECT_EQ(answer, true);
    EXPECT_EQ(m_world.userTokenId, QStringLiteral("7"));

    m_world.userTokenId = QStringLiteral("8");
    answer.reset();
    users->checkSecureToken([&answer](bool mine) { answer = mine; });
    settle();
    EXPECT_EQ(answer, false);
}

TEST(AuthMethodOrder, TheFixedOrderWinsAndDisabledOrUnknownMethodsGo) {
    // Through the controller: the server lists passkey before the e-mail code;
    // "otp" is not a server name of any method.
    class Methods : public GetAuthMethodsUseCase {
    public:
        Methods() : GetAuthMethodsUseCase(nullptr) {}
        QCoro::Task<Result<QList<AuthMethodEntity>>> call(GetAuthMethodsUseCaseParams) override {
            co_return ok(QList<AuthMethodEntity>{
                {"passkey", true}, {"email_otp", true}, {"google", false}, {"otp", true}, {"telepathy", true}});
        }
    };
    common::ServiceLocator::instance().registerSingleton<GetAuthMethodsUseCase>(std::make_shared<Methods>());
    presentation::CurrentUserController controller;
    QList<presentation::AuthMethodType> result;
    controller.getAuthMethods(QStringLiteral("acme.example"),
                              [&result](const QList<presentation::AuthMethodType>& r) { result = r; });
    ASSERT_TRUE(testing_support::processEventsUntil([&result] { return !result.isEmpty(); }));
    EXPECT_EQ(result, QList<presentation::AuthMethodType>(
                          {presentation::AuthMethodType::otp, presentation::AuthMethodType::passkey}));
    common::ServiceLocator::instance().unregister<GetAuthMethodsUseCase>();
}

}  // namespace
}  // namespace presentation_tests
