// The device manager controller: the session rows, the platform read from
// the user agent, pairing codes, the "nearby" test and accept/deny.
#include <gtest/gtest.h>

#include <QNetworkInterface>

#include "shared/framework/translations.h"
#include "startup_fakes.h"

namespace presentation_tests {
namespace {

using presentation::DeviceManagerController;

// One row of the table: two inputs, then the expected answers of appPlatform, isMobile and the
// start of displayName. The platform and the mobile flag are independent: "Safari on iOS" expects
// no platform but still counts as mobile.
struct AgentCase {
    std::optional<QString> deviceName;
    std::optional<QString> userAgent;
    std::optional<QString> platform;
    bool mobile;
    QString display;  // with the texts' keys, as the tests have no translations loaded
};

// The rows pin which input decides. "Quorvel/2.0 (45; iOS 17.1)" gives ios, and the lower-case
// "quorvel/3" shows that the program's name matches in either case. "Chrome on Windows" gets no
// platform although its agent mentions Windows NT, while "Unknown Browser on Android" counts as
// the android app despite a plain Mozilla agent. An empty device name behaves like a missing one
// and shows "-".
TEST(DeviceSessionRows, ThePlatformComesFromTheProgramsUserAgentOrTheBrowserName) {
    const QList<AgentCase> cases = {
        {std::nullopt, "Quorvel/2.0 (45; iOS 17.1)", "ios", true, "mobile_app_on"},
        {std::nullopt, "Quorvel/2.0 (45; Mac OS X 14.2)", "macos", false, "desktop_app_on"},
        {std::nullopt, "Quorvel/1.1.8 (129; windows)", "windows", false, "desktop_app_on"},
        {std::nullopt, "quorvel/3 (1; Android 14; Pixel)", "android", true, "mobile_app_on"},
        {"Unknown Browser on Android", "Mozilla/5.0", "android", true, "mobile_app_on"},
        {"Chrome on Windows", "Mozilla/5.0 (Windows NT 10.0)", std::nullopt, false, "Chrome on Windows"},
        {"Safari on iOS", std::nullopt, std::nullopt, true, "Safari on iOS"},
        {std::nullopt, std::nullopt, std::nullopt, false, "-"},
        {"", "Mozilla", std::nullopt, false, "-"},
    };
    for (const AgentCase& c : cases) {
        // Names the row in a failure message, since all the rows run through the same three
        // expectations.
        SCOPED_TRACE((c.deviceName.value_or("none") + " / " + c.userAgent.value_or("none")).toStdString());
        EXPECT_EQ(DeviceManagerController::appPlatform(c.deviceName, c.userAgent), c.platform);
        EXPECT_EQ(DeviceManagerController::isMobile(c.deviceName, c.userAgent), c.mobile);
        // The display text is the translation, whose argument comes last.
        const QString shown = shared::tr(c.display).section(QStringLiteral("{}"), 0, 0);
        // Only the text before the "{}" placeholder is compared, so the argument filled in after
        // it is not checked. A display without a placeholder, such as "Chrome on Windows", is used
        // whole as the prefix.
        EXPECT_TRUE(DeviceManagerController::displayName(c.deviceName, c.userAgent).startsWith(shown));
    }
}

// Bad or missing session data must still give a usable row: a session without an address shows
// "-", and a date that can't be parsed becomes nullopt instead of an error.
TEST(DeviceSessionRows, MissingAddressAndUnreadableDate) {
    super_domain::AccountSessionEntity session;
    session.id = QStringLiteral("s1");
    session.createdAt = QStringLiteral("yesterday-ish");
    const auto row = DeviceManagerController::toViewItem(session);
    EXPECT_EQ(row.ipAddress, QStringLiteral("-"));
    EXPECT_EQ(row.createdAt, std::nullopt);
    // The same session with an ISO 8601 date now has a value, which shows that the nullopt above
    // came from the text of the date.
    session.createdAt = QStringLiteral("2024-01-05T14:07:00Z");
    EXPECT_TRUE(DeviceManagerController::toViewItem(session).createdAt.has_value());
}

TEST(NearbyDevice, TheFirstThreeOctetsDecide) {
    int listed = 0;
    // The lambda refers to a local variable, so it must be replaced before the test returns; the
    // later setAddressLister calls do that.
    DeviceManagerController::setAddressLister([&listed] {
        ++listed;
        return QStringList{"fe80::1", "192.168.1.7"};
    });
    // The IPv6 entry comes first in the list, so a match here also shows that an address of
    // another form doesn't end the search.
    EXPECT_TRUE(DeviceManagerController::isOnSameSubnet("192.168.1.40"));
    EXPECT_FALSE(DeviceManagerController::isOnSameSubnet("192.168.2.40"));
    // The two calls above have already used the lister, so the counter starts again from zero for
    // the check below.
    listed = 0;
    // "10.0.0" has only three parts and is turned down before the machine's addresses are asked
    // for.
    EXPECT_FALSE(DeviceManagerController::isOnSameSubnet("10.0.0"));
    EXPECT_EQ(listed, 0);  // not even listed

    DeviceManagerController::setAddressLister([] { return QStringList{"192.168.2.7"}; });
    EXPECT_FALSE(DeviceManagerController::isOnSameSubnet("192.168.1.40"));
    // An exception from the lister must not reach the caller; the answer is simply "not nearby".
    DeviceManagerController::setAddressLister([]() -> QStringList { throw std::runtime_error("no interfaces"); });
    EXPECT_FALSE(DeviceManagerController::isOnSameSubnet("192.168.1.40"));
    // A listed address that is too short to have three octets must neither match nor break the
    // comparison.
    DeviceManagerController::setAddressLister([] { return QStringList{"192"}; });
    EXPECT_FALSE(DeviceManagerController::isOnSameSubnet("192.168.1.40"));

    // The machine's own interfaces: an address of one of them is nearby.
    DeviceManagerController::setAddressLister({});
    // An empty function takes the fake lister away, so this list depends on the computer running
    // the test. It may hold nothing usable, and then the loop below checks nothing.
    const QStringList own = DeviceManagerController::machineAddresses();
    EXPECT_FALSE(own.contains("127.0.0.1"));
    for (const QString& address : own) {
        // Three dots mark an IPv4 address; others, such as IPv6 ones, are passed over. One match
        // is enough, hence the break.
        if (address.count('.') != 3) continue;
        EXPECT_TRUE(DeviceManagerController::isOnSameSubnet(address));
        break;
    }

    // A lister belongs to the wiring it was set in: a fresh locator lists the interfaces.
    DeviceManagerController::setAddressLister([] { return QStringList{"203.0.113.77"}; });
    // This has to be an ASSERT: if the fake list weren't in force, the comparison after the reset
    // would prove nothing.
    ASSERT_EQ(DeviceManagerController::machineAddresses(), QStringList{"203.0.113.77"});
    // Resetting the locator drops the lister with it, so the next call must give the same
    // addresses as the first real listing.
    common::ServiceLocator::instance().reset();
    EXPECT_EQ(DeviceManagerController::machineAddresses(), own);
}

class DeviceManagerControllerTest : public StartupFixture {};

// Three sessions go into the stream and one row comes out: "a" is the current device, "b" has no
// authMethod, and only "c" passes both conditions. The test then checks that a failed sync shows
// up in the refresh state.
TEST_F(DeviceManagerControllerTest, TheListLeavesOutThisDeviceAndSessionsWithoutASignInMethod) {
    devices->getSessions();
    settle();
    // Opening the list triggers exactly one sync, although no session has been delivered yet.
    EXPECT_EQ(m_world.journal.count("syncSessions"), 1);
    EXPECT_EQ(devices->sessionsLoader.refreshController.loadState.value(),
              shared::RefreshController::LoadState::noMore);
    super_domain::AccountSessionEntity mine, anonymous, other;
    mine.id = "a";
    mine.isCurrent = true;
    mine.authMethod = "password";
    anonymous.id = "b";
    other.id = "c";
    other.authMethod = "qr_login";
    other.ipAddress = "203.0.113.4";
    m_world.sessions.add({mine, anonymous, other});
    settle();
    // An ASSERT, because at(0) below would be out of range on an empty list.
    ASSERT_EQ(devices->sessions.size(), 1);
    EXPECT_EQ(devices->sessions.at(0).id, QStringLiteral("c"));
    EXPECT_EQ(devices->sessions.at(0).ipAddress, QStringLiteral("203.0.113.4"));

    // The fake reads this field when it is called, so the change takes effect on the next sync
    // without registering anything again.
    m_world.syncResult = failed<Unit>(500);
    devices->syncSessions();
    settle();
    EXPECT_EQ(devices->sessionsLoader.refreshController.refreshState.value(),
              shared::RefreshController::RefreshState::failed);
}

// A code needs the quorvel scheme, the qr-login host and both sid and n. The rejected texts each
// break one of these, apart from "%%%", which is no link at all.
TEST_F(DeviceManagerControllerTest, OnlyAFullPairingCodeStartsAScan) {
    // A fixed address keeps the nearby flag of the scanned device independent of the real network;
    // it shares 192.168.1 with the web device's 192.168.1.40.
    DeviceManagerController::setAddressLister([] { return QStringList{"192.168.1.7"}; });
    ScanQrAuthResultEntity scanned;
    scanned.webDevice = WebDeviceEntity{QStringLiteral("Edge"), QStringLiteral("192.168.1.40"), {}, {}, {}};
    m_world.scanResult = ok(scanned);
    int callbacks = 0;
    for (const char* text :
         {"quorvel://qr-login?sid=S", "quorvel://other?sid=S&n=N", "https://qr-login?sid=S&n=N", "%%%"})
        devices->deepLinkFromQrCode(QString::fromUtf8(text),
                                    [&callbacks](const ScanQrAuthResultEntity&) { ++callbacks; });
    devices->deepLinkFromQrCode(std::nullopt, [&callbacks](const ScanQrAuthResultEntity&) { ++callbacks; });
    settle();
    // An empty journal shows that the bad codes were stopped before the scan use case, not merely
    // that their callbacks stayed silent.
    EXPECT_TRUE(m_world.journal.calls.isEmpty());

    devices->deepLinkFromQrCode(QStringLiteral("quorvel://qr-login?sid=S&n=N"),
                                [&callbacks](const ScanQrAuthResultEntity&) { ++callbacks; });
    // The scan finishes asynchronously, so the test waits for the callback before it looks at the
    // journal and the pending device.
    ASSERT_TRUE(testing_support::processEventsUntil([&callbacks] { return callbacks == 1; }));
    EXPECT_EQ(m_world.journal.calls, QStringList({"scan S N"}));
    ASSERT_TRUE(devices->pendingDevice.value());
    EXPECT_EQ(*devices->pendingDevice.value(),
              (presentation::SessionDeviceViewItem{"S", "Edge", "192.168.1.40", true}));

    // A failed scan keeps the device and calls nobody.
    m_world.scanResult = failed<ScanQrAuthResultEntity>(404);
    devices->initScanCode(
        "N2", [&callbacks](const ScanQrAuthResultEntity&) { ++callbacks; }, "S2");
    settle();
    // The count is still 1 from the good scan, and the pending device still carries S rather than
    // S2.
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(devices->pendingDevice.value()->sid, QStringLiteral("S"));
}

// The organisation is read at the moment of accepting: the first call finds none and records
// "accept S none", the second finds 42 and records "accept S 42". Only a successful answer runs
// the callback.
TEST_F(DeviceManagerControllerTest, AcceptCarriesTheOrganisationWhenThereIsOneAndFailuresCallNobody) {
    int accepted = 0;
    devices->acceptConnect("S", [&accepted] { ++accepted; });
    ASSERT_TRUE(testing_support::processEventsUntil([&accepted] { return accepted == 1; }));
    EXPECT_TRUE(m_world.journal.calls.contains("accept S none"));
    // A successful accept also refreshes the session list once.
    EXPECT_EQ(m_world.journal.count("syncSessions"), 1);

    m_world.organization = CurrentOrganization{QStringLiteral("acme.example"), 42};
    m_world.acceptResult = failed<Unit>(403);
    m_world.denyResult = failed<Unit>(403);
    int denied = 0;
    // Emptied so that the exact comparison below covers just the two failing calls.
    m_world.journal.calls.clear();
    devices->acceptConnect("S", [&accepted] { ++accepted; });
    devices->denyConnect("S", [&denied] { ++denied; });
    settle();
    settle();
    // Since the whole journal is compared, this also shows that a failed accept doesn't sync the
    // sessions.
    EXPECT_EQ(m_world.journal.calls.join(", ").toStdString(), "accept S 42, deny S");
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(denied, 0);
}

}  // namespace
}  // namespace presentation_tests
