#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include "shared/desktop/multi_window.h"

namespace shared {

class WindowCloseGuard;
struct DesktopWindowsState;

// The application's layer over the multi-window system for the secondary
// windows features open (a conversation, the call). Each secondary window is
// named by a key ("chat:<id>", "call"); the main window has none. It keeps
// the app-wide navigator on the window the user last pressed in, and closes
// the front window on Ctrl+W. What it knows of the windows belongs to the
// service locator's wiring: a reset locator starts with no window system, no
// window and no navigator.
class DesktopWindows {
public:
    using Builder = std::function<QWidget*()>;

    // The multi-window system every operation goes through; the application
    // entry installs it once the multi-window root exists.
    static void setSystem(std::shared_ptr<MultiWindowSystem> system);
    static MultiWindowSystem& system();

    // Opens the key's window, or brings the open one to the front.
    static QCoro::Task<> open(Builder builder, QString key, QSize minimumSize, QSize size, QString title);
    static QCoro::Task<> openChat(Builder builder, const QString& conversationId, QString title);
    static bool focus(const QString& key);
    // Closes the secondary window holding `context` without asking.
    static QCoro::Task<> close(QWidget* context);
    // Ctrl+W for the window holding `context`: hides the main window; asks
    // a secondary window's guard first, when it has one.
    static QCoro::Task<> closeFront(QWidget* context);
    static void showMain();

    static std::optional<QString> windowKeyOf(const QWidget* context);
    static bool isChatWindow(const QWidget* context);

    // The Ctrl+W handler, once per wiring.
    static void installShortcuts();
    static NavigatorKey mainNavigatorKey();

    // Internal: the registrations of navigators and close guards.
    static void registerNavigator(qint64 viewId, const NavigatorKey& key);
    static void unregisterNavigator(qint64 viewId, const NavigatorKey& key);
    static void registerGuard(const QString& key, WindowCloseGuard* guard);
    static void unregisterGuard(WindowCloseGuard* guard);
    static std::optional<qint64> windowIdOf(const QString& key);

    // Forgets every window, guard and navigator (tests).
    static void resetForTests();
};

// The marker above a secondary window's content that carries its key.
class WindowScope : public QWidget {
    Q_OBJECT
public:
    WindowScope(QString windowKey, QWidget* child, QWidget* parent = nullptr);
    const QString& windowKey() const { return m_key; }

private:
    QString m_key;
};

// Shows its child and registers the navigator key for the view it lies in,
// so a press in that view makes the key's navigator the app-wide one.
class WindowNavigatorRegistration : public QWidget {
    Q_OBJECT
public:
    WindowNavigatorRegistration(NavigatorKey key, QWidget* child, QWidget* parent = nullptr);
    ~WindowNavigatorRegistration() override;

    std::optional<qint64> registeredViewId() const { return m_viewId; }

protected:
    bool event(QEvent* e) override;

private:
    void dependenciesChanged();

    NavigatorKey m_key;
    std::optional<qint64> m_viewId;
    std::weak_ptr<DesktopWindowsState> m_windows;  // the windows it registered with
};

// Lets a window's content refuse or confirm its closing: while `shouldAsk`
// holds, a close of the window waits for `ask` and closes only on yes.
class WindowCloseGuard : public QWidget, public WindowListenerCallbacks {
    Q_OBJECT
public:
    using ShouldAsk = std::function<bool()>;
    using Ask = std::function<QCoro::Task<bool>(QWidget* context)>;

    WindowCloseGuard(ShouldAsk shouldAsk, Ask ask, QWidget* child, QWidget* parent = nullptr);
    ~WindowCloseGuard() override;

    QCoro::Task<bool> onWindowClose() override;
    bool isAsking() const { return m_asking; }

protected:
    bool event(QEvent* e) override;

private:
    void dependenciesChanged();

    ShouldAsk m_shouldAsk;
    Ask m_ask;
    std::optional<qint64> m_listeningTo;           // the id of the window it listens to
    std::weak_ptr<DesktopWindowsState> m_windows;  // those of the window it listens to
    bool m_preventCloseSet = false;
    bool m_asking = false;
};

}  // namespace shared
