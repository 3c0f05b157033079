#include "web_view/web_view_page.h"

#include <QVBoxLayout>
#include <QWebEngineView>

#include "common/detach.h"
#include "common/logger.h"
#include "shared/framework/url_launcher.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "web_view/web_address_policy.h"

namespace web_view {

namespace {
// The page behind a window that a page opens. It loads nothing: its first
// navigation is handed to the URL launcher's allow-list (http, https, mailto,
// tel, sms), which opens it on the desktop or refuses it, and the page goes.
class OutsideWindowPage : public QWebEnginePage {
public:
    OutsideWindowPage(GuardedWebPage* opener, std::function<void(const QUrl&)> onRequested)
        : QWebEnginePage(opener), m_onRequested(std::move(onRequested)) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (!isMainFrame || m_handled) return false;
        m_handled = true;
        m_onRequested(url);
        common::detach(shared::UrlLauncherUtils::launchBasicUrl(url.toString()),
                       QStringLiteral("open a window of a web page"));
        deleteLater();
        return false;
    }

private:
    std::function<void(const QUrl&)> m_onRequested;
    bool m_handled = false;
};
}  // namespace

bool GuardedWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (type == NavigationTypeLinkClicked && isMainFrame && !WebAddressPolicy::sameSite(this->url(), url)) {
        // A link to another site opens in the system browser.
        if (url.scheme() == u"https" || url.scheme() == u"http" || url.scheme() == u"mailto") {
            emit openedOutside(url);
            auto task = shared::UrlLauncherUtils::launcher().launch(url, shared::LaunchMode::externalApplication);
            Q_UNUSED(task);
        }
        return false;
    }
    // Frames inside the page may also hold the page's own blank, data and blob
    // documents; every other address follows the same policy as the page.
    static const QStringList ownDocuments{QStringLiteral("about"), QStringLiteral("data"), QStringLiteral("blob")};
    if (!isMainFrame && ownDocuments.contains(url.scheme().toLower())) return true;
    if (!WebAddressPolicy::isAllowed(url)) {
        common::consoleLog(QStringLiteral("web view refused ") + WebAddressPolicy::forLog(url));
        emit refused(url);
        return false;
    }
    return true;
}

QWebEnginePage* GuardedWebPage::createWindow(WebWindowType) {
    return new OutsideWindowPage(this, [this](const QUrl& url) { emit openedOutside(url); });
}

WebViewPage::WebViewPage(QString title, QString url, QWidget* parent, std::function<void()> onBack)
    : QWidget(parent), m_url(std::move(url)) {
    setObjectName(QStringLiteral("webViewPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        new shared::SimpleNavBarWidget({.onPressBackButton = std::move(onBack), .titleKey = title}, this));
    m_view = new QWebEngineView(this);
    m_page = new GuardedWebPage(m_view);
    m_view->setPage(m_page);
    column->addWidget(m_view, 1);
    common::consoleLog(QStringLiteral("get url ") + WebAddressPolicy::forLog(QUrl(m_url)));
    if (!WebAddressPolicy::isAllowed(QUrl(m_url))) {
        common::consoleLog(QStringLiteral("web view refused ") + WebAddressPolicy::forLog(QUrl(m_url)));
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
