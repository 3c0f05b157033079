#include "web_view/web_page_process.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QProcess>

#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/log_capture.h"
#include "web_view/web_address_policy.h"

using web_view::WebAddressPolicy;
using web_view::WebPageProcess;

namespace {
// Ends a page program the test started.
void stop(QProcess* process) {
    if (!process || process->state() == QProcess::NotRunning) return;
    process->terminate();
    if (!process->waitForFinished(10000)) process->kill();
}
}  // namespace

// The page program runs in a process of its own, on the private X server the
// tests run on, and loads the page from a loopback server.
TEST(WebPageProcessTest, ShowsALoopbackPageInAProcessOfItsOwn) {
    WebAddressPolicy::setAllowLoopbackHttp(true);
    testing_support::FakeHttpServer server;
    testing_support::FakeReply page = testing_support::FakeReply::text(
        200, "<html><head><title>Privacy policy</title></head><body><h1>Privacy policy</h1></body></html>");
    page.contentType = "text/html; charset=utf-8";
    server.on("GET", "/privacy", page);

    testing_support::LogCapture log;
    QProcess* process = WebPageProcess::open(QStringLiteral("Privacy policy"), server.baseUrl() + "privacy?s=secret");
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !server.requestsTo("/privacy").isEmpty(); },
                                                    std::chrono::seconds(60)))
        << "the page program never asked for the page";
    EXPECT_EQ(process->state(), QProcess::Running);
    EXPECT_NE(process->processId(), QCoreApplication::applicationPid());
    EXPECT_TRUE(log.contains(QStringLiteral("get url ") + server.baseUrl() + QStringLiteral("privacy")));
    EXPECT_FALSE(log.contains(QStringLiteral("secret")));
    stop(process);
    WebAddressPolicy::setAllowLoopbackHttp(false);
}

// The policy is checked before anything starts: a refused address starts no
// process. Loopback http is refused unless allowed, and then allowed in the
// page program too.
TEST(WebPageProcessTest, RefusedAddressesStartNoProcess) {
    struct Case {
        const char* url;
        bool allowLoopback;
    };
    const Case cases[] = {
        {"file:///etc/passwd", true},
        {"javascript:alert(1)", true},
        {"http://example.org/", true},
        {"http://127.0.0.1:9/page", false},
    };
    for (const Case& c : cases) {
        WebAddressPolicy::setAllowLoopbackHttp(c.allowLoopback);
        testing_support::LogCapture log;
        EXPECT_EQ(WebPageProcess::open(QStringLiteral("title"), QString::fromUtf8(c.url)), nullptr) << c.url;
        EXPECT_TRUE(log.contains(QStringLiteral("web view refused"))) << c.url;
    }
    WebAddressPolicy::setAllowLoopbackHttp(false);
}
