/*
 * Checks the address policy as plain functions, then drives the real web view against a loopback
 * HTTP server. The view tests replace the global launcher with one that records, so no browser
 * starts and the addresses handed out can be compared. The loopback flag and the launcher are
 * shared by the whole process, so tests that change them put them back at the end. Page loads and
 * clicks finish asynchronously, so each step runs events until its effect is seen.
 */
#include "web_view/web_view_page.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QWebEngineView>

#include "shared/framework/translations.h"
#include "shared/framework/url_launcher.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/log_capture.h"
#include "web_view/web_address_policy.h"

using web_view::WebAddressPolicy;
using web_view::WebViewPage;

namespace {

// Stands in for the desktop: it keeps the addresses in the order they arrive and reports success
// without opening anything.
class RecordingLauncher : public shared::UrlLauncher {
public:
    QCoro::Task<bool> canLaunch(const QUrl&) override { co_return true; }
    QCoro::Task<bool> launch(const QUrl& url, shared::LaunchMode) override {
        launched << url;
        co_return true;
    }
    QList<QUrl> launched;
};

// The addresses as text, for readable failures.
std::vector<std::string> texts(const QList<QUrl>& urls) {
    // Comparing lists of strings lets GoogleTest print the addresses themselves when two lists
    // differ.
    std::vector<std::string> out;
    for (const QUrl& url : urls) out.push_back(url.toString().toStdString());
    return out;
}

// Does nothing unless QUORVEL_SCREENSHOTS names a folder, so ordinary runs write no files. The
// folder is created when needed.
void saveShot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    widget->grab().save(QDir(dir).filePath(name + ".png"));
}

}  // namespace

TEST(WebAddressPolicyTest, LoadsHttpsAndLoopbackHttpOnlyWhenAllowed) {
    struct Case {
        const char* url;
        bool allowedWithoutLoopback;
        bool allowedWithLoopback;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true, true},
        {"HTTPS://Example.org/a?b=c", true, true},
        {"http://example.org/", false, false},
        {"http://127.0.0.1:8080/page", false, true},
        {"http://localhost/page", false, true},
        {"http://[::1]:9/page", false, true},
        {"http://127.0.0.1.example.org/", false, false},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"ftp://example.org/file", false, false},
        {"https:///nohost", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        // Each row sets the flag both ways itself, so no row depends on what the previous one left
        // behind.
        WebAddressPolicy::setAllowLoopbackHttp(false);
        EXPECT_EQ(WebAddressPolicy::isAllowed(QUrl(QString::fromUtf8(c.url))), c.allowedWithoutLoopback) << c.url;
        WebAddressPolicy::setAllowLoopbackHttp(true);
        EXPECT_EQ(WebAddressPolicy::isAllowed(QUrl(QString::fromUtf8(c.url))), c.allowedWithLoopback) << c.url;
    }
    WebAddressPolicy::setAllowLoopbackHttp(false);
}

TEST(WebAddressPolicyTest, LogsTheAddressWithoutQueryFragmentOrUser) {
    EXPECT_EQ(WebAddressPolicy::forLog(QUrl("https://user:pw@a.example/p/q?token=secret#frag")),
              "https://a.example/p/q");
    // Host case and a written default port make no difference, while another host or another port
    // makes another site.
    EXPECT_TRUE(WebAddressPolicy::sameSite(QUrl("https://a.example/x"), QUrl("https://A.example:443/y")));
    EXPECT_FALSE(WebAddressPolicy::sameSite(QUrl("https://a.example/x"), QUrl("https://b.example/x")));
    EXPECT_FALSE(WebAddressPolicy::sameSite(QUrl("http://127.0.0.1:80/"), QUrl("http://127.0.0.1:81/")));
}

TEST(WebViewPageTest, RefusesAFileAddressAndLoadsNothing) {
    testing_support::LogCapture log;
    WebViewPage page(QStringLiteral("privacy_policy"), QStringLiteral("file:///etc/passwd"));
    EXPECT_FALSE(page.isLoading());
    // The view exists even for a refused address; its empty url shows that load() was never
    // called.
    EXPECT_TRUE(page.controller()->url().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("get url file:///etc/passwd")));
}

// The real web view: a page on 127.0.0.1 reached through a redirect, shown,
// with a link to another site handed to the system browser.
TEST(WebViewPageTest, ShowsALoopbackPageFollowsRedirectsAndSendsOtherSitesOutside) {
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "the web view runs on the private X server";
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    WebAddressPolicy::setAllowLoopbackHttp(true);
    // The test keeps its own shared pointer, so it can read the recorded addresses while the
    // launcher is installed globally.
    auto launcher = std::make_shared<RecordingLauncher>();
    shared::UrlLauncherUtils::setLauncher(launcher);

    testing_support::FakeHttpServer server;
    const QByteArray html =
        "<html><head><title>Cookies notice</title></head>"
        "<body style='font-family:sans-serif;padding:24px'><h1>Cookies notice</h1>"
        "<p>We keep only the cookies the service needs.</p>"
        "<a id='out' href='http://127.0.0.2:9/elsewhere'>elsewhere</a></body></html>";
    testing_support::FakeReply page = testing_support::FakeReply::text(200, html);
    page.contentType = "text/html; charset=utf-8";
    server.on("GET", "/page", page);
    testing_support::FakeReply redirect = testing_support::FakeReply::empty(302);
    // The relative Location resolves against the server's own address, so /start leads to /page on
    // the same site.
    redirect.headers = {{"Location", "/page"}};
    server.on("GET", "/start", redirect);

    testing_support::LogCapture log;
    // The query holds a marker word, so its absence from the log below proves that the query was
    // cut off.
    const QString address = server.baseUrl() + QStringLiteral("start?session=secret");
    auto* view = new WebViewPage(QStringLiteral("cookies_notice"), address);
    // The constructor has already begun loading, so the spy has to be attached before events run,
    // or it could miss the signal.
    QSignalSpy finished(view->page(), &QWebEnginePage::loadFinished);
    view->resize(700, 520);
    view->show();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !finished.isEmpty(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(finished.first().first().toBool());
    // The path is /page although /start was requested, so the redirect was followed inside the
    // view.
    EXPECT_EQ(view->page()->url().path(), QStringLiteral("/page"));
    EXPECT_EQ(view->page()->title(), QStringLiteral("Cookies notice"));
    EXPECT_TRUE(log.contains(QStringLiteral("get url ") + server.baseUrl() + QStringLiteral("start")));
    EXPECT_FALSE(log.contains(QStringLiteral("secret")));

    QSignalSpy outside(view->page(), &web_view::GuardedWebPage::openedOutside);
    view->page()->runJavaScript(QStringLiteral("document.getElementById('out').click();"));
    // The signal is emitted before the launcher is called, so the hand-over is awaited separately
    // below.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !outside.isEmpty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(outside.first().first().toUrl(), QUrl("http://127.0.0.2:9/elsewhere"));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !launcher->launched.isEmpty(); }));
    EXPECT_EQ(launcher->launched.first(), QUrl("http://127.0.0.2:9/elsewhere"));
    testing_support::flushEvents();
    EXPECT_EQ(view->page()->url().path(), QStringLiteral("/page"));  // the page stayed
    // The condition never holds, so this runs events for the whole 300 ms before the picture is
    // taken.
    testing_support::processEventsUntil([] { return false; }, std::chrono::milliseconds(300));
    saveShot(view, QStringLiteral("web_view_page"));

    // The view goes first, so that no page is left to navigate once the launcher and the flag are
    // reset.
    delete view;
    shared::UrlLauncherUtils::setLauncher(nullptr);
    WebAddressPolicy::setAllowLoopbackHttp(false);
}

// A window the page opens (window.open, a target=_blank link) loads nothing
// in the program; its address goes through the launcher's allow-list, so only
// the web, mail and phone addresses reach the launcher. The allowed address is
// opened last: once it arrives, the refused ones before it have been handled.
TEST(WebViewPageTest, WindowsThePageOpensReachTheLauncherOnlyThroughItsAllowList) {
    WebAddressPolicy::setAllowLoopbackHttp(true);
    auto launcher = std::make_shared<RecordingLauncher>();
    shared::UrlLauncherUtils::setLauncher(launcher);
    testing_support::FakeHttpServer server;
    // The link targets a new window, which takes the createWindow path instead of the same-site
    // check for clicked links.
    testing_support::FakeReply html = testing_support::FakeReply::text(
        200, "<html><body><a id='blank' target='_blank' href='https://127.0.0.1:9/from-link'>link</a></body></html>");
    html.contentType = "text/html; charset=utf-8";
    server.on("GET", "/page", html);
    auto view = std::make_unique<WebViewPage>(QStringLiteral("cookies_notice"), server.baseUrl() + "page");
    QSignalSpy finished(view->page(), &QWebEnginePage::loadFinished);
    view->resize(600, 400);
    view->show();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !finished.isEmpty(); }, std::chrono::seconds(30)));

    struct Case {
        const char* script;
        const char* launched;  // the address that reaches the launcher, or none
    };
    const Case cases[] = {
        {"window.open('file:///etc/passwd')", nullptr},
        {"window.open('smb://127.0.0.1/share')", nullptr},
        {"window.open('https://127.0.0.1:9/from-script')", "https://127.0.0.1:9/from-script"},
        {"document.getElementById('blank').click()", "https://127.0.0.1:9/from-link"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        view->page()->runJavaScript(QString::fromUtf8(c.script));
        // Nothing arrives for a refused address, so there is no event to wait for. The next
        // allowed row checks it instead: had the file: address got through, it would stand before
        // from-script in the list and the comparison would fail.
        if (!c.launched) continue;
        expected.push_back(c.launched);
        // Waiting for at least the expected number, not exactly it, lets a surplus address end the
        // wait and be reported by the comparison below.
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return launcher->launched.size() >= expected.size(); },
                                                        std::chrono::seconds(10)))
            << c.script;
        EXPECT_EQ(texts(launcher->launched), expected) << c.script;
    }
    // The page that opened the windows stays where it was.
    EXPECT_EQ(view->page()->url().path(), QStringLiteral("/page"));

    view.reset();
    shared::UrlLauncherUtils::setLauncher(nullptr);
    WebAddressPolicy::setAllowLoopbackHttp(false);
}
