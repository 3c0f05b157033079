#pragma once

#include <functional>

#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWidget>

class QWebEngineView;

namespace web_view {

// The page inside the view: follows the page's own redirects and links on the
// same site; a link to another site goes to the system browser; addresses
// the policy (WebAddressPolicy) refuses are never loaded. A window the page
// opens (window.open, target=_blank) loads nothing: its address goes to the
// URL launcher, whose allow-list decides whether the desktop opens it.
class GuardedWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;

signals:
    void refused(const QUrl& url);
    // An address handed on to the desktop: a link to another site, or a
    // window the page opened (whose address the launcher may still refuse).
    void openedOutside(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};

// A page that shows one web address under the standard top bar. The back
// button runs `onBack`, or leaves the page through the router when there is
// none. (A plain frame: the bar above, the view filling the rest.)
class WebViewPage : public QWidget {
    Q_OBJECT
public:
    WebViewPage(QString title, QString url, QWidget* parent = nullptr, std::function<void()> onBack = {});
    ~WebViewPage() override;

    QWebEngineView* controller() const { return m_view; }
    GuardedWebPage* page() const { return m_page; }
    const QString& url() const { return m_url; }
    // False when the address was refused and nothing was loaded.
    bool isLoading() const { return m_started; }

private:
    QString m_url;
    QWebEngineView* m_view = nullptr;
    GuardedWebPage* m_page = nullptr;
    bool m_started = false;
};

}  // namespace web_view
