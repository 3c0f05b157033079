#include <gtest/gtest.h>

#include "common/http/interceptors.h"
#include "desktop_updater/update_manager.h"
#include "testing/await.h"

// The version the updater compares releases with and the one every request
// names in its user agent are both the project's version and build number.
TEST(RunningVersion, TheUpdaterAndTheUserAgentReportTheProjectsVersion) {
    const desktop_updater::UpdateManager::Options options = desktop_updater::UpdateManager::defaultOptions();
    EXPECT_EQ(options.current.version, QStringLiteral(QUORVEL_VERSION));
    EXPECT_EQ(options.current.buildNumber, QStringLiteral(QUORVEL_BUILD_NUMBER));

    common::HeadersInterceptor headers;
    const common::InterceptorAction action = testing_support::await(headers.onRequest(common::HttpRequest{}));
    ASSERT_TRUE(action.request);
    EXPECT_EQ(action.request->headers.value(QStringLiteral("user-agent")).value_or(QString()),
              QStringLiteral("Quorvel/" QUORVEL_VERSION " (" QUORVEL_BUILD_NUMBER "; linux)"));
}
