#pragma once

#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include "shared/framework/navigator.h"

namespace shared {

// Names the navigator of one window before the window exists: the window's
// shell creates the navigator and fills the key in.
struct NavigatorKeyData {
    QString debugLabel;
    QPointer<Navigator> navigator;
};
using NavigatorKey = std::shared_ptr<NavigatorKeyData>;

inline NavigatorKey makeNavigatorKey(QString debugLabel) {
    return std::make_shared<NavigatorKeyData>(NavigatorKeyData{std::move(debugLabel), nullptr});
}

// Overrides of the shell of one secondary window: its navigator key.
struct ViewShellOverrides {
    NavigatorKey navigatorKey;
};

// The options of a new top-level window; what is not set stays at the
// multi-window system's defaults.
struct WindowOptions {
    QSize size;
    QSize minimumSize;
    Qt::Alignment alignment = Qt::AlignCenter;
    QString title;
    ViewShellOverrides shellOverrides;
};

// What a window tells the content that listens to it. For a "close" event
// the system asks every listener of the window; an answer other than true
// cancels the close of that window and of its parent chain.
class WindowListenerCallbacks {
public:
    virtual ~WindowListenerCallbacks() = default;
    virtual QCoro::Task<bool> onWindowClose() = 0;
};

// One live top-level window.
class WindowHandle {
public:
    virtual ~WindowHandle() = default;
    virtual qint64 id() const = 0;
    // Brings the window to the front and gives it focus.
    virtual void focus() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    // While set, the window's close button only sends "close" to its listeners.
    virtual void setPreventClose(bool prevent) = 0;
    // Runs the window close protocol; completes when it has run.
    virtual QCoro::Task<> closeWindow() = 0;
};

// The application side of the multi-window system, as the desktop window
// helpers use it. Every operation but of() fails with kNotInitialized when
// called before the multi-window root exists.
class MultiWindowSystem {
public:
    static constexpr const char* kNotInitialized =
        "globalRootState not initialized. Use runMultiApp instead of runApp or runWidget";

    virtual ~MultiWindowSystem() = default;

    // Creates a window whose shell has its own navigator (keyed by the
    // options' navigator key) with the built content as its first page;
    // completes with the window's public id.
    virtual QCoro::Task<qint64> addWindow(std::function<QWidget*()> builder, WindowOptions options) = 0;
    virtual QList<qint64> allWindowViewIds() const = 0;
    virtual WindowHandle* fromId(qint64 id) = 0;
    // The window that holds `context`, or null.
    virtual WindowHandle* of(const QWidget* context) = 0;
    virtual WindowHandle* main() = 0;
    // The id of the engine view that holds `context` (the id its pointer
    // events carry), or -1.
    virtual qint64 viewIdOf(const QWidget* context) const = 0;

    // The window-listener behaviour of content states.
    virtual void addListener(WindowHandle* window, WindowListenerCallbacks* listener) = 0;
    virtual void removeListener(WindowHandle* window, WindowListenerCallbacks* listener) = 0;
};

}  // namespace shared
