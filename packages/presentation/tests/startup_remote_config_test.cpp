// The remote configuration against a fake server on 127.0.0.1: defaults
// without an address, the minimum interval, the fetch time-out, the cache.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/service_locator.h"
#include "presentation/startup/firebase_manager.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/log_capture.h"

namespace presentation_tests {
namespace {

using presentation::FirebaseManager;
using presentation::RemoteConfigClient;
using presentation::RemoteConfigSettings;
using testing_support::FakeReply;

// A fresh locator, so that the program's client starts anew.
class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override { common::ServiceLocator::instance().reset(); }
    void TearDown() override { common::ServiceLocator::instance().reset(); }
    RemoteConfigSettings settings(bool withAddress = true) const {
        RemoteConfigSettings s;
        if (withAddress) s.address = server.baseUrl() + QStringLiteral("config.json");
        s.cacheFile = dir.filePath(QStringLiteral("remote_config.json"));
        return s;
    }
    testing_support::FakeHttpServer server;
    QTemporaryDir dir;
};

TEST_F(RemoteConfigTest, ThePartsSettingsAreTheDefaults) {
    const RemoteConfigSettings defaults;
    EXPECT_EQ(defaults.fetchTimeout, std::chrono::seconds(30));
    EXPECT_EQ(defaults.minimumFetchInterval, std::chrono::seconds(1800));
    qunsetenv("QUORVEL_REMOTE_CONFIG_URL");
    EXPECT_TRUE(RemoteConfigSettings::fromSettings().address.isEmpty());
    qputenv("QUORVEL_REMOTE_CONFIG_URL", "http://127.0.0.1:1/c.json");
    EXPECT_EQ(RemoteConfigSettings::fromSettings().address, QStringLiteral("http://127.0.0.1:1/c.json"));
    qunsetenv("QUORVEL_REMOTE_CONFIG_URL");
}

TEST_F(RemoteConfigTest, WithoutAnAddressNothingIsFetchedAndNothingIsActive) {
    RemoteConfigClient client(settings(false));
    EXPECT_FALSE(testing_support::await(client.fetchAndActivate()));
    EXPECT_TRUE(client.activeValues().empty());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(RemoteConfigTest, AFetchIsActivatedCachedAndNotRepeatedWithinTheMinimumInterval) {
    server.on("GET", "/config.json", FakeReply::json(200, {{"banner", "hello"}}));
    RemoteConfigClient client(settings());
    EXPECT_TRUE(testing_support::await(client.fetchAndActivate()));
    EXPECT_EQ(client.value("banner"), common::Json("hello"));
    EXPECT_EQ(client.value("other"), std::nullopt);

    // The next start within 1800 s uses the cache without asking.
    RemoteConfigClient nextStart(settings());
    EXPECT_FALSE(testing_support::await(nextStart.fetchAndActivate()));
    EXPECT_EQ(nextStart.value("banner"), common::Json("hello"));
    EXPECT_EQ(server.requests().size(), 1);

    // With no minimum interval it asks again.
    RemoteConfigSettings eager = settings();
    eager.minimumFetchInterval = std::chrono::seconds(0);
    RemoteConfigClient again(eager);
    EXPECT_TRUE(testing_support::await(again.fetchAndActivate()));
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(RemoteConfigTest, AFetchThatTakesTooLongGivesUpAndTheStartGoesOn) {
    server.on("GET", "/config.json", FakeReply::json(200, {{"banner", "late"}}).after(std::chrono::milliseconds(2000)));
    RemoteConfigSettings slow = settings();
    slow.fetchTimeout = std::chrono::seconds(1);
    FirebaseManager::setRemoteConfig(slow);
    testing_support::LogCapture log;
    QElapsedTimer timer;
    timer.start();
    testing_support::await(FirebaseManager::initRemoteConfig());
    EXPECT_LT(timer.elapsed(), 1900);
    EXPECT_TRUE(log.contains("Unable to fetch remote config. Cached or default values will be used "));
    EXPECT_EQ(FirebaseManager::remoteConfig().value("banner"), std::nullopt);

    // A reply that is not an object leaves the values as they were.
    server.on("GET", "/config.json", FakeReply::text(200, "[1,2]"));
    log.clear();
    testing_support::await(FirebaseManager::initRemoteConfig());
    EXPECT_TRUE(log.contains("Unable to fetch remote config"));
}

// The program's client belongs to the wiring: a fresh locator has its own,
// with nothing active until it fetches.
TEST_F(RemoteConfigTest, AFreshWiringHasAClientOfItsOwn) {
    server.on("GET", "/config.json", FakeReply::json(200, {{"banner", "hello"}}));
    FirebaseManager::setRemoteConfig(settings());
    testing_support::await(FirebaseManager::initRemoteConfig());
    ASSERT_EQ(FirebaseManager::remoteConfig().value("banner"), common::Json("hello"));

    common::ServiceLocator::instance().reset();
    qunsetenv("QUORVEL_REMOTE_CONFIG_URL");
    testing_support::await(FirebaseManager::initialize());
    EXPECT_EQ(FirebaseManager::remoteConfig().value("banner"), std::nullopt);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(PushTokens, ThisDesktopHasNone) {
    EXPECT_EQ(testing_support::await(FirebaseManager::getToken()), std::nullopt);
    EXPECT_EQ(testing_support::await(FirebaseManager::getCallPushToken()), std::nullopt);
    testing_support::LogCapture log;
    FirebaseManager::requestToken();
    EXPECT_TRUE(log.contains("requestFirebaseToken"));
}

}  // namespace
}  // namespace presentation_tests
