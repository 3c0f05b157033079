#pragma once

#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWidget>

class QWebEngineView;

namespace web_view {

// Which addresses the in-app web page shows.
class WebAddressPolicy {
public:
    // https addresses; http only for loopback hosts while loopback is
    // allowed (tests); never file: or any other scheme.
    static bool isAllowed(const QUrl& url);
    // The address as the log shows it: without its query and fragment.
    static QString forLog(const QUrl& url);
    // Whether `target` is on the same site (scheme, host and port) as `current`.
    static bool sameSite(const QUrl& current, const QUrl& target);

    static void setAllowLoopbackHttp(bool allow);
    static bool allowLoopbackHttp();
};

// The page inside the view: follows the page's own redirects and links on the
// same site; a link to another site goes to the system browser; addresses
// the policy refuses are never loaded.
class GuardedWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;

signals:
    void refused(const QUrl& url);
    void openedOutside(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};

// A page that shows one web address under the standard top bar, whose back
// button leaves the page. (A plain frame: the bar above, the view filling the
// rest.)
class WebViewPage : public QWidget {
    Q_OBJECT
public:
    WebViewPage(QString title, QString url, QWidget* parent = nullptr);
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
