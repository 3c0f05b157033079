/*
 * Shows one address in a web view under a navigation bar and filters where the page may go. The
 * constructor checks the first address against the policy before loading it, and later navigations
 * pass through acceptNavigationRequest, which allows them, refuses them or hands them to the
 * system browser. Both paths use the same policy, whose loopback flag is shared by the whole
 * process.
 */
#include "web_view/web_view_page.h"

#include <QHostAddress>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "common/logger.h"
#include "shared/framework/url_launcher.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"

namespace web_view {

namespace {
bool g_allowLoopbackHttp = false;

bool isLoopbackHost(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    // Text that is not an IP literal gives a null address, so a host name other than localhost
    // never counts as loopback, whatever it would resolve to.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
}  // namespace

bool WebAddressPolicy::isAllowed(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https") return true;
    return scheme == u"http" && g_allowLoopbackHttp && isLoopbackHost(url.host());
}

QString WebAddressPolicy::forLog(const QUrl& url) {
    // User names and passwords are dropped along with the query and fragment, since any of them
    // can carry secrets into the log.
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

bool WebAddressPolicy::sameSite(const QUrl& current, const QUrl& target) {
    return current.scheme().compare(target.scheme(), Qt::CaseInsensitive) == 0 &&
           current.host().compare(target.host(), Qt::CaseInsensitive) == 0 &&
           current.port(current.scheme() == u"https" ? 443 : 80) == target.port(target.scheme() == u"https" ? 443 : 80);
}

void WebAddressPolicy::setAllowLoopbackHttp(bool allow) { g_allowLoopbackHttp = allow; }
bool WebAddressPolicy::allowLoopbackHttp() { return g_allowLoopbackHttp; }

bool GuardedWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // Only clicked links in the main frame can leave for the browser. Redirects, scripted moves
    // and the first load skip this branch and meet the policy below; otherwise the first load,
    // made from an empty address, would not count as the same site.
    if (type == NavigationTypeLinkClicked && isMainFrame && !WebAddressPolicy::sameSite(this->url(), url)) {
        // A link to another site opens in the system browser.
        if (url.scheme() == u"https" || url.scheme() == u"http" || url.scheme() == u"mailto") {
            emit openedOutside(url);
            auto task = shared::UrlLauncherUtils::launcher().launch(url, shared::LaunchMode::externalApplication);
            Q_UNUSED(task);
        }
        // The view stays where it is in either case. A link with another scheme, such as ftp, is
        // dropped without a signal or a log line.
        return false;
    }
    // Frames inside the page may also hold the page's own blank, data and blob
    // documents; every other address follows the same policy as the page.
    static const QStringList ownDocuments{QStringLiteral("about"), QStringLiteral("data"), QStringLiteral("blob")};
    // This exception is for subframes only: a data: address in the main frame goes on to the
    // policy, which refuses it for its scheme.
    if (!isMainFrame && ownDocuments.contains(url.scheme().toLower())) return true;
    if (!WebAddressPolicy::isAllowed(url)) {
        common::consoleLog(QStringLiteral("web view refused ") + WebAddressPolicy::forLog(url));
        emit refused(url);
        return false;
    }
    return true;
}

QWebEnginePage* GuardedWebPage::createWindow(WebWindowType) {
    // Pages that open new windows get a throw-away page whose first
    // navigation is handed to the system browser.
    auto* popup = new QWebEnginePage(this);
    connect(popup, &QWebEnginePage::urlChanged, this, [this, popup](const QUrl& url) {
        emit openedOutside(url);
        auto task = shared::UrlLauncherUtils::launcher().launch(url, shared::LaunchMode::externalApplication);
        Q_UNUSED(task);
        popup->deleteLater();
    });
    return popup;
}

WebViewPage::WebViewPage(QString title, QString url, QWidget* parent) : QWidget(parent), m_url(std::move(url)) {
    setObjectName(QStringLiteral("webViewPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new shared::SimpleNavBarWidget({.titleKey = title}, this));
    m_view = new QWebEngineView(this);
    m_page = new GuardedWebPage(m_view);
    m_view->setPage(m_page);
    column->addWidget(m_view, 1);
    // Logged before the check, so a refused address leaves two lines: this one and the refusal.
    common::consoleLog(QStringLiteral("get url ") + WebAddressPolicy::forLog(QUrl(m_url)));
    if (!WebAddressPolicy::isAllowed(QUrl(m_url))) {
        common::consoleLog(QStringLiteral("web view refused ") + WebAddressPolicy::forLog(QUrl(m_url)));
        // The bar, view and page already exist at this point, so a refused page is still a usable
        // widget with an empty view. Callers tell the difference through isLoading().
        return;
    }
    m_started = true;
    m_view->load(QUrl(m_url));
}

WebViewPage::~WebViewPage() {
    // The page must go before its profile and view.
    m_view->setPage(nullptr);
    delete m_page;
}

}  // namespace web_view
