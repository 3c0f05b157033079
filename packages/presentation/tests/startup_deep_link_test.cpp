// Links: what the parser makes of each form, what the routing does with each
// kind, the 3-second gate, links acted on once, and the two bounded waits.
#include <gtest/gtest.h>

#include "common/http/api_hosts.h"
#include "startup_fakes.h"

namespace presentation_tests {
namespace {

using presentation::DeepLinkFactory;
using presentation::DeepLinkItem;
using presentation::DeepLinkRouting;
using presentation::MeetingLinkData;
using presentation::SocialSignInReturn;
using shared::NotificationType;

// One link and what the parser must make of it. An empty kind means the link is rejected, and then
// the payload is not looked at.
struct ParseCase {
    const char* link;
    std::optional<NotificationType> kind;
    presentation::DeepLinkPayload payload;
};

TEST(DeepLinkParser, EveryFormOfLinkGivesItsKindAndPayload) {
    // The parser recognises a social sign-in return by the configured redirect address, so the
    // hosts have to be known before any link is parsed.
    common::ApiUrl::setHosts(common::ApiHosts::defaults());
    const QString base = common::ApiHosts::defaults().deepLink;  // the redirect address of social sign-in
    // A meeting link needs `meet` in first place and exactly one code after it, so "meet/abc/def"
    // and "x/meet/abc" are rejected. The program's own scheme carries no organisation, so its
    // domain stays empty, while a web link gives its host as the domain. The two pairing forms
    // keep the whole link as payload and count only under the program's own scheme.
    const QList<ParseCase> cases = {
        {"quorvel://meet/abc", NotificationType::meetingLink, MeetingLinkData{"abc", std::nullopt}},
        {"quorvel://meet/abc/def", std::nullopt, {}},
        {"https://acme.example/meet/abc", NotificationType::meetingLink,
         MeetingLinkData{"abc", QStringLiteral("acme.example")}},
        {"http://acme.example/meet/xyz", NotificationType::meetingLink,
         MeetingLinkData{"xyz", QStringLiteral("acme.example")}},
        {"https://acme.example/meet", std::nullopt, {}},
        {"https://acme.example/x/meet/abc", std::nullopt, {}},
        {"https://account.example/authentication/email-otp-link?token=e1", NotificationType::emailOtp,
         QStringLiteral("e1")},
        {"https://account.example/reset-password-confirm?token=r1", NotificationType::resetPassword,
         QStringLiteral("r1")},
        // Both path words: the e-mail link wins; any scheme and host.
        {"quorvel://x/email-otp-link/reset-password-confirm?token=t", NotificationType::emailOtp, QStringLiteral("t")},
        {"quorvel://qr-login?sid=S&n=N", NotificationType::qrLogin, QStringLiteral("quorvel://qr-login?sid=S&n=N")},
        {"quorvel://callrecord?sid=S&nonce=N", NotificationType::callRecordLogin,
         QStringLiteral("quorvel://callrecord?sid=S&nonce=N")},
        {"https://qr-login/?sid=S&n=N", std::nullopt, {}},
        {"quorvel://elsewhere/abc", std::nullopt, {}},
        {"not a link", std::nullopt, {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.link);
        const auto item = DeepLinkFactory::parseLink(QString::fromUtf8(c.link));
        // Stops the test on a mismatch, so that past the `continue` both the item and the expected
        // kind are known to hold a value.
        ASSERT_EQ(item.has_value(), c.kind.has_value());
        if (!item) continue;
        EXPECT_EQ(item->type, *c.kind);
        EXPECT_EQ(item->payload, c.payload);
        // Only the presence of an id is checked, as its value is not part of what a link promises.
        EXPECT_FALSE(item->id.isEmpty());
    }

    // The browser's return from a redirect sign-in, under the redirect address.
    const QList<std::tuple<QString, NotificationType, QString>> social = {
        {base + "?code=c1&state=s1&provider=google", NotificationType::googleSignIn, "google"},
        {base + "entraid?code=c2&state=s2", NotificationType::entraIdSignIn, "entraid"},
        {base + "apple?code=c3&state=s3", NotificationType::apple, "apple"},
    };
    // The provider may come from the query, as in "?code=c1&state=s1&provider=google", or from the
    // path after the redirect address, as in "entraid?code=c2&state=s2". Both must end up in the
    // same payload field.
    for (const auto& [link, kind, provider] : social) {
        SCOPED_TRACE(link.toStdString());
        const auto item = DeepLinkFactory::parseLink(link);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->type, kind);
        // payloadAs() gives a pointer that is null when the payload is of another type, so this
        // has to hold before the next line follows it.
        ASSERT_TRUE(item->payloadAs<SocialSignInReturn>());
        EXPECT_EQ(item->payloadAs<SocialSignInReturn>()->provider, provider);
    }
    // The right address is not enough: the provider must be a known one and a code must be
    // present. In the third link those are fine but the host is not the redirect's.
    EXPECT_FALSE(DeepLinkFactory::parseLink(base + "?code=c1&state=s1&provider=myspace"));
    EXPECT_FALSE(DeepLinkFactory::parseLink(base + "google?state=s1"));  // no code
    EXPECT_FALSE(DeepLinkFactory::parseLink("https://elsewhere.example/google?code=c&state=s"));

    // A deployment may point the redirect at the program's own scheme.
    common::ApiHosts hosts = common::ApiHosts::defaults();
    // "social" is then the host part of an own-scheme link, a place where an unknown word such as
    // "elsewhere" is otherwise rejected. The redirect address has to be taken into account for
    // this scheme too.
    hosts.deepLink = QStringLiteral("quorvel://social/");
    common::ApiUrl::setHosts(hosts);
    const auto own = DeepLinkFactory::parseLink(QStringLiteral("quorvel://social/google?code=c&state=s"));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->type, NotificationType::googleSignIn);
    EXPECT_EQ(*own->payloadAs<SocialSignInReturn>(), (SocialSignInReturn{"c", "s", "google"}));
    // The hosts are global, and later tests in the same process expect the defaults.
    common::ApiUrl::setHosts(common::ApiHosts::defaults());
}

TEST(DeepLinkParser, TheReturnedStateMustMatchTheKeptOne) {
    const SocialSignInReturn back{"code", "state-1", "google"};
    EXPECT_TRUE(back.stateMatches(QStringLiteral("state-1")));
    EXPECT_FALSE(back.stateMatches(QStringLiteral("state-2")));
    EXPECT_FALSE(back.stateMatches(std::nullopt));
    // Plain equality would accept this pair, since both sides are empty. An empty returned state
    // must never match, just as a missing kept state does not in the line above.
    EXPECT_FALSE((SocialSignInReturn{"code", "", "google"}).stateMatches(QString()));
}

TEST(DeepLinkParser, DomainTestAndArguments) {
    // The names match when they are equal or when one continues the other by whole labels:
    // "acme.example.eu" extends "acme.example", and "acme" is its beginning.
    EXPECT_TRUE(DeepLinkRouting::isDomainOf("acme.example", "acme.example"));
    EXPECT_TRUE(DeepLinkRouting::isDomainOf("acme.example.eu", "acme.example"));
    EXPECT_TRUE(DeepLinkRouting::isDomainOf("acme", "acme.example"));
    EXPECT_FALSE(DeepLinkRouting::isDomainOf("other.example", "acme.example"));
    EXPECT_EQ(presentation::AppLinks::linkFromArguments({"--verbose", "quorvel://meet/abc"}),
              QStringLiteral("quorvel://meet/abc"));
    // Options and plain file names are passed over, and without a link among the arguments the
    // result is empty.
    EXPECT_EQ(presentation::AppLinks::linkFromArguments({"--tsl-taskbar-menu=7", "file.txt"}), std::nullopt);
    // Built fresh instead of read through timings(), so shortened values set by another test
    // cannot show up here.
    const DeepLinkRouting::Timings defaults;
    EXPECT_EQ(defaults.linkGateMs, 3000);
    EXPECT_EQ(defaults.organizationChangedMs, 30000);
    EXPECT_EQ(defaults.chatAppMs, 20000);
}

// Replaces the navigation entries with ones that write to the journal, so a test reads from
// journal strings which page or question a link led to. Tests can choose the answer to a question
// through m_confirm, the outcome of entering a meeting through m_meetingStatus, and play the
// user's choice on a pairing through m_accept and m_deny.
class DeepLinkRoutingTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        // No gate time, and 200 ms for each of the two waits instead of 30 and 20 seconds, so a
        // test can let a wait run out.
        DeepLinkRouting::timings() = {0, 200, 200};
        auto& nav = presentation::startupNavigation();
        // Routing through the factory drops links while there is no navigator, so the tests need
        // one reported as present.
        nav.hasNavigator = [] { return true; };
        nav.openResetPasswordPage = [this](const QString& token) { m_world.journal.add("resetPage " + token); };
        nav.openSuperMainPage = [this] { m_world.journal.add("superMainPage"); };
        nav.openDevicePairing = [this](const presentation::SessionDeviceViewItem& device, std::function<void()> accept,
                                       std::function<void()> deny) {
            m_world.journal.add("pairing " + device.sid + " " + device.deviceName.value_or("?") + " " +
                                device.ipAddress.value_or("?"));
            // Kept instead of called, so a test can check that nothing is approved before the user
            // has chosen.
            m_accept = std::move(accept);
            m_deny = std::move(deny);
        };
        nav.enterMeeting =
            [this](const QString& code) -> QCoro::Task<Result<presentation::StartupNavigation::MeetingEntry>> {
            m_world.journal.add("enterMeeting " + code);
            // Any status but 200 becomes a server failure carrying that status, which the routing
            // turns into an error key. On success the conversation id is built from the code, so
            // "m1" shows up later as "callPage conv-m1".
            if (m_meetingStatus != 200)
                co_return Result<presentation::StartupNavigation::MeetingEntry>(common::Left<common::FailurePtr>{
                    common::makeFailure<common::ServerFailure>(common::Json::object(), m_meetingStatus)});
            co_return ok(presentation::StartupNavigation::MeetingEntry{"conv-" + code, "Meeting"});
        };
        nav.openCallPage = [this](const presentation::StartupNavigation::MeetingEntry& m) {
            m_world.journal.add("callPage " + m.conversationId);
        };
        nav.openMessagesPage = [this](const presentation::MessagePayload& m) {
            m_world.journal.add("messages " + m.conversationId);
        };
        nav.confirm = [this](const QString& title, const QString&, const QString& argument) -> QCoro::Task<bool> {
            m_world.journal.add("confirm " + title + " " + argument);
            co_return m_confirm;
        };
        nav.showError = [this](const QString& key) { m_world.journal.add("error " + key); };
        // Whole events are stored, not just their names, because the social sign-in check reads
        // the link item carried inside one.
        m_events = shared::rootPersistentController().events().listen(
            [this](const shared::EventViewModel& e) { m_seenEvents.push_back(e); });
    }
    // A meeting link's host is compared with the organisation's domain, so a signed-in state needs
    // both the user and the organisation.
    void signIn() {
        users->currentUser.set(user(7, QStringLiteral("sso-7")));
        m_world.organization = CurrentOrganization{QStringLiteral("acme.example"), 1};
    }
    static DeepLinkItem item(NotificationType type, presentation::DeepLinkPayload payload) {
        return DeepLinkItem(QStringLiteral("1"), type, std::move(payload));
    }
    // The gate closes for no time here: each link is routed.
    void route(const DeepLinkItem& i) {
        // Gives the zero-length gate of a previous link a turn of the loop to open again;
        // otherwise this link could be dropped. The second settle lets work finish that the
        // routing started but did not wait for.
        settle();
        testing_support::await(DeepLinkRouting::route(i), std::chrono::seconds(5));
        settle();
    }
    void routeLink(const char* link) {
        const auto i = DeepLinkFactory::parseLink(QString::fromUtf8(link));
        // An ASSERT in a helper leaves only the helper: the test goes on, without this link having
        // been routed.
        ASSERT_TRUE(i) << link;
        route(*i);
    }
    QStringList eventNames() const {
        QStringList names;
        for (const auto& e : m_seenEvents) names.push_back(e.name);
        return names;
    }

    std::function<void()> m_accept, m_deny;
    int m_meetingStatus = 200;
    bool m_confirm = true;
    QList<shared::EventViewModel> m_seenEvents;
    common::Subscription m_events;
};

// signIn() is deliberately not called. The journal would show a scan, a meeting or a page, but a
// contact link speaks through an event, so the events are checked separately.
TEST_F(DeepLinkRoutingTest, KindsThatNeedAUserDoNothingWithoutOne) {
    route(item(NotificationType::addContact, std::monostate{}));
    route(item(NotificationType::message, presentation::MessagePayload{"c1", 3, std::nullopt}));
    routeLink("quorvel://meet/abc");
    routeLink("quorvel://qr-login?sid=S&n=N");
    routeLink("quorvel://callrecord?sid=S&nonce=N");
    EXPECT_TRUE(m_world.journal.calls.isEmpty()) << m_world.journal.calls.join(", ").toStdString();
    EXPECT_FALSE(eventNames().contains("networkingDeepLink"));
}

TEST_F(DeepLinkRoutingTest, EachKindDoesItsOneThing) {
    signIn();
    // Without the chat application the meeting link below would wait its 200 ms and then give up.
    users->applications.assignAll({app(common::ApplicationType::chat)});

    route(item(NotificationType::syncContact, std::monostate{}));
    EXPECT_TRUE(eventNames().contains("networkingDeepLink"));

    route(item(NotificationType::message, presentation::MessagePayload{"c1", 3, QStringLiteral("acme.example")}));
    EXPECT_TRUE(m_world.journal.calls.contains("messages c1"));

    // A meeting of the current organisation (host = domain + more labels): no question.
    routeLink("https://acme.example.eu/meet/m1");
    EXPECT_TRUE(m_world.journal.calls.contains("callPage conv-m1"));
    EXPECT_FALSE(m_world.journal.calls.join(',').contains("confirm"));

    routeLink("https://account.example/reset-password-confirm?token=r1");
    EXPECT_TRUE(m_world.journal.calls.contains("resetPage r1"));

    routeLink("https://link.quorvel.app/google?code=c9&state=s9");
    ASSERT_TRUE(eventNames().contains("socialLogin"));
    // Points into the stored list, so it is used before another link is routed and the list can
    // grow.
    const auto* social = m_seenEvents.last().dataAs<DeepLinkItem>();
    ASSERT_TRUE(social);
    EXPECT_EQ(*social->payloadAs<SocialSignInReturn>(), (SocialSignInReturn{"c9", "s9", "google"}));

    // The code request's access token authorises the check of the e-mail link; the journal entry
    // below names both, first the link's token, then this one.
    users->otpLinkToken.set(QStringLiteral("otp-access"));
    routeLink("https://account.example/authentication/email-otp-link?token=e1");
    // The main page opens at the end of a chain of sign-in steps that can outlast the routing
    // itself, hence the extra wait.
    ASSERT_TRUE(
        testing_support::processEventsUntil([this] { return m_world.journal.calls.contains("superMainPage"); }));
    EXPECT_EQ(m_world.journal.count("verifyOtpLink e1 otp-access"), 1);
}

TEST_F(DeepLinkRoutingTest, PairingLinksShowTheRequestingDeviceAndApproveOnlyOnAccept) {
    signIn();
    ScanQrAuthResultEntity scanned;
    // The first two fields are the device name and the address, which the pairing page must show
    // so the user can tell who is asking.
    scanned.webDevice = WebDeviceEntity{QStringLiteral("Firefox on Linux"), QStringLiteral("203.0.113.9"), {}, {}, {}};
    m_world.scanResult = ok(scanned);

    routeLink("quorvel://callrecord?sid=S1&nonce=N1");
    // The callback is stored when the pairing page opens, so its presence tells that the scan has
    // been answered and the page is up.
    ASSERT_TRUE(testing_support::processEventsUntil([this] { return bool(m_accept); }));
    EXPECT_TRUE(m_world.journal.calls.contains("scan S1 N1"));
    EXPECT_TRUE(m_world.journal.calls.contains("pairing S1 Firefox on Linux 203.0.113.9"));
    EXPECT_FALSE(m_world.journal.calls.join(',').contains("accept"));  // nothing without the user's choice
    m_deny();
    ASSERT_TRUE(testing_support::processEventsUntil([this] { return m_world.journal.calls.contains("deny S1"); }));
    EXPECT_FALSE(m_world.journal.calls.join(',').contains("accept"));

    // Clears the first pairing's callback; otherwise the next wait would end at once on the old
    // one.
    m_accept = nullptr;
    // This form names its second value "n" where the other says "nonce"; both reach the scan in
    // the same way, here as "scan S2 N2".
    routeLink("quorvel://qr-login?sid=S2&n=N2");
    ASSERT_TRUE(testing_support::processEventsUntil([this] { return bool(m_accept); }));
    EXPECT_TRUE(m_world.journal.calls.contains("scan S2 N2"));
    m_accept();
    ASSERT_TRUE(testing_support::processEventsUntil([this] { return m_world.journal.calls.contains("accept S2 1"); }));

    // A failed scan opens nothing.
    m_accept = nullptr;
    // The callback was cleared just before, so if it is still empty after routing, no pairing page
    // was opened.
    m_world.scanResult = failed<ScanQrAuthResultEntity>(410);
    routeLink("quorvel://callrecord?sid=S3&nonce=N3");
    EXPECT_FALSE(m_accept);
}

TEST_F(DeepLinkRoutingTest, TheGateDropsALinkWithinItsTimeAndLetsOneThroughAfterwards) {
    // Long enough that the second link, routed straight after the first, falls inside the closed
    // time.
    DeepLinkRouting::timings().linkGateMs = 150;
    auto first = DeepLinkFactory::parseLink("https://a.example/reset-password-confirm?token=one");
    // Another token than the first, so that only the gate, and not the rule of acting on a link
    // once, can be what drops it.
    auto second = DeepLinkFactory::parseLink("https://a.example/reset-password-confirm?token=two");
    // Calls the routing directly, since the route() helper settles before and after and would use
    // up part of the gate's time.
    testing_support::await(DeepLinkRouting::route(*first));
    EXPECT_TRUE(DeepLinkRouting::linkGateClosed());
    testing_support::await(DeepLinkRouting::route(*second));
    EXPECT_EQ(m_world.journal.calls, QStringList({"resetPage one"}));
    ASSERT_TRUE(testing_support::processEventsUntil([] { return !DeepLinkRouting::linkGateClosed(); }));
    // The very link that was dropped goes through now: being dropped by the gate does not count as
    // having been acted on.
    testing_support::await(DeepLinkRouting::route(*second));
    EXPECT_EQ(m_world.journal.calls, QStringList({"resetPage one", "resetPage two"}));
}

// The gate, the links acted on and the timings are the wiring's: a fresh
// locator acts on the same link again, with the default gate and entries.
TEST_F(DeepLinkRoutingTest, AFreshWiringHasAnOpenGateNoLinkActedOnAndTheDefaultTimings) {
    // A whole minute, so the gate cannot open by itself during the test; if it is open after the
    // reset, the reset did it.
    DeepLinkRouting::timings().linkGateMs = 60000;
    const auto link = DeepLinkFactory::parseLink("https://a.example/reset-password-confirm?token=one");
    testing_support::await(DeepLinkRouting::route(*link));
    ASSERT_TRUE(DeepLinkRouting::linkGateClosed());

    // Drops everything held in the locator, the entries set up by the fixture included.
    common::ServiceLocator::instance().reset();
    EXPECT_FALSE(DeepLinkRouting::linkGateClosed());
    EXPECT_EQ(DeepLinkRouting::timings().linkGateMs, DeepLinkRouting::Timings{}.linkGateMs);
    // Fetched again after the reset, because the entries of the first wiring are gone with it.
    auto& nav = presentation::startupNavigation();
    EXPECT_TRUE(nav.hasNavigator && nav.confirm && nav.showError) << "the defaults";
    EXPECT_FALSE(nav.openResetPasswordPage) << "the first wiring's page is not this one's";
    nav.openResetPasswordPage = [this](const QString& token) { m_world.journal.add("fresh " + token); };
    testing_support::await(DeepLinkRouting::route(*link));
    // The same link object led to a page twice, so the record of links acted on was dropped as
    // well.
    EXPECT_EQ(m_world.journal.calls, QStringList({"resetPage one", "fresh one"}));
}

TEST_F(DeepLinkRoutingTest, ResetAndEmailLinksAreActedOnOncePerRun) {
    users->otpLinkToken.set(QStringLiteral("otp-access"));
    // The gate has no length here, so it is the once-only rule that stops the second round. Both
    // kinds are sent in turn to show that one does not disturb the other's record.
    for (int i = 0; i < 2; ++i) {
        routeLink("https://account.example/reset-password-confirm?token=r1");
        routeLink("https://account.example/authentication/email-otp-link?token=e1");
    }
    EXPECT_EQ(m_world.journal.count("resetPage r1"), 1);
    EXPECT_EQ(m_world.journal.count("verifyOtpLink e1 otp-access"), 1);
    // The rule goes by the link, not by its kind: a reset link with a new token still opens the
    // page.
    routeLink("https://account.example/reset-password-confirm?token=r2");
    EXPECT_EQ(m_world.journal.count("resetPage r2"), 1);
}

TEST_F(DeepLinkRoutingTest, AMeetingOfAnotherOrganisationAsksAndSwitchesFirst) {
    signIn();
    // Connects the controller to the fake streams, so that the application list added later
    // reaches it and can complete the switch.
    users->streamCurrentUser();
    settle();
    // The host of the link is found among the user's organisations here; the stored current one is
    // still "acme.example".
    m_world.organizations = ok(QList<OrganizationEntity>{{2, "Other", "other.example", std::nullopt}});
    // Started but not awaited: the routing stops midway for the new organisation's applications,
    // which the test itself has to deliver.
    auto routing = DeepLinkRouting::route(*DeepLinkFactory::parseLink("https://other.example/meet/m2"));
    // The list must come after the switch has been stored. Sent earlier, it would count for the
    // old organisation and the switch would go on waiting.
    ASSERT_TRUE(testing_support::processEventsUntil(
        [this] { return m_world.journal.calls.contains("setOrganization other.example"); }));
    m_world.applications.add({app(common::ApplicationType::chat)});  // the new organisation has chat
    testing_support::await(std::move(routing), std::chrono::seconds(5));
    EXPECT_TRUE(m_world.journal.calls.contains("confirm meeting_other_organization_title other.example"));
    EXPECT_TRUE(m_world.journal.calls.contains("callPage conv-m2"));
}

TEST_F(DeepLinkRoutingTest, ASwitchWithoutOrganizationChangedGivesUpAfterItsTimeOut) {
    signIn();
    users->streamCurrentUser();
    settle();
    m_world.organizations = ok(QList<OrganizationEntity>{{2, "Other", "other.example", std::nullopt}});
    auto routing = DeepLinkRouting::route(*DeepLinkFactory::parseLink("https://other.example/meet/m3"));
    ASSERT_TRUE(testing_support::processEventsUntil(
        [this] { return m_world.journal.calls.contains("setOrganization other.example"); }));
    m_world.applications.add({app(common::ApplicationType::tms)});  // no chat: no event
    // Started only when the switch has been stored, so part of the 200 ms may already have passed;
    // the check below asks for 150.
    QElapsedTimer timer;
    timer.start();
    testing_support::await(std::move(routing), std::chrono::seconds(5));
    EXPECT_GE(timer.elapsed(), 150);                                              // it waited for the event
    // Running out of time ends the routing but does not undo the switch: the new organisation
    // remains, only the meeting is not entered.
    EXPECT_EQ(m_world.organization.domainName, QStringLiteral("other.example"));  // stays stored
    EXPECT_FALSE(m_world.journal.calls.join(',').contains("enterMeeting"));

    // Declining the question switches nothing.
    m_confirm = false;
    // The switch above left "other.example" stored. Without going back, the next link would belong
    // to the current organisation and no question would be asked.
    m_world.organization = CurrentOrganization{QStringLiteral("acme.example"), 1};
    // Removes the earlier "setOrganization" entry, which the check below would otherwise find.
    m_world.journal.calls.clear();
    routeLink("https://other.example/meet/m4");
    EXPECT_FALSE(m_world.journal.calls.join(',').contains("setOrganization"));
}

TEST_F(DeepLinkRoutingTest, AMeetingWaitsForTheChatApplicationAndReportsFailures) {
    signIn();
    // No chat application: the wait gives up and nothing is entered.
    routeLink("quorvel://meet/m5");
    EXPECT_FALSE(m_world.journal.calls.join(',').contains("enterMeeting"));

    // It arrives during the wait: the meeting is entered.
    settle();
    // Begins with no chat application present, so the routing is already waiting when the next
    // line delivers it. The own-scheme link names no organisation, so no question comes in
    // between.
    auto routing = DeepLinkRouting::route(*DeepLinkFactory::parseLink("quorvel://meet/m6"));
    users->applications.assignAll({app(common::ApplicationType::chat)});
    testing_support::await(std::move(routing));
    EXPECT_TRUE(m_world.journal.calls.contains("callPage conv-m6"));

    // 404 means the meeting does not exist and gets its own message; another failure, here 500, is
    // reported as a failed join.
    m_meetingStatus = 404;
    routeLink("quorvel://meet/m7");
    m_meetingStatus = 500;
    routeLink("quorvel://meet/m8");
    EXPECT_TRUE(m_world.journal.calls.contains("error meeting_link_not_found"));
    EXPECT_TRUE(m_world.journal.calls.contains("error meeting_join_failed"));
}

TEST_F(DeepLinkRoutingTest, WithoutANavigatorLinksAreDropped) {
    presentation::startupNavigation().hasNavigator = [] { return false; };
    // Goes in through the factory, as the check for a navigator is what is tested. The call gives
    // nothing to await, so settle() allows time for any action to show up in the journal.
    DeepLinkFactory().routeDeepLink(*DeepLinkFactory::parseLink("https://a.example/reset-password-confirm?token=x"));
    settle();
    EXPECT_TRUE(m_world.journal.calls.isEmpty());
    EXPECT_FALSE(DeepLinkRouting::linkGateClosed());
}

}  // namespace
}  // namespace presentation_tests
