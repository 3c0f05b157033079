#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include "shared/desktop/multi_window.h"
#include "tessival/app_shell.h"
#include "tessival/displays.h"
#include "tessival/ffi_bridge.h"
#include "tessival/view_animation.h"
#include "tessival/view_registry.h"

class QWidget;

namespace tessival {

// The settings of one top-level window.
struct WindowOptions {
    std::optional<QSizeF> size;
    std::optional<QSizeF> minimumSize;
    std::optional<QString> titleBarStyle;  // "normal"
    std::optional<bool> windowButtonVisibility;
    std::optional<QString> title;
    // Recorded, never applied to a window.
    std::optional<bool> fullScreen;
    std::optional<bool> alwaysOnTop;
    // A secondary window's shell: its navigator key.
    std::optional<shared::ViewShellOverrides> shellOverrides;
    Qt::Alignment alignment = Qt::AlignCenter;
};

// Pushes options to a native window once it exists.
void applyWindow(FfiBridge& bridge, const WindowPositionCalculator& placement, qint64 id, const WindowOptions& options);

// The engine's views as the views manager sees them.
class ViewHost {
public:
    virtual ~ViewHost() = default;
    virtual bool hasView(qint64 id) const = 0;
    virtual QList<qint64> viewIds() const = 0;
    virtual void mount(qint64 id, QWidget* content) = 0;
    // Called once per view when its first frame has been drawn.
    std::function<void(qint64 id)> onFirstFrame;
    // Called when engine views went away.
    std::function<void()> onViewsChanged;
};

// Receives the events of one window; answer(true) means the listener asked
// for the close itself, answer(false) that the window stays.
class WindowListenerCallbacks {
public:
    virtual ~WindowListenerCallbacks() = default;
    virtual void onWindowClose(std::function<void(bool)> answer) = 0;
};

struct ViewTimeouts {
    int firstFrameMs = 10000;
    // How long a close waits for a window that does not answer; the time a
    // close guard spends asking the user does not count.
    int closeWaitMs = 5000;
};

// The hub of the application's windows: registry, id translation, creation,
// shells, close protocol and native events.
class ViewsManager : public QObject {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(qint64 publicId)>;
    using Done = std::function<void(bool)>;

    using Timeouts = ViewTimeouts;

    ViewsManager(FfiBridge& bridge, ViewHost& host, FrameClock& clock, WindowPositionCalculator placement,
                 WindowOptions mainOptions, Timeouts timeouts = {}, QObject* parent = nullptr);
    ~ViewsManager() override;

    static ViewsManager* global() { return s_global; }

    // What a secondary window takes where its own options say nothing.
    void setDefaultWindowOptions(WindowOptions defaults) { m_defaultOptions = std::move(defaults); }

    // Whether the engine's first view existed when the root was made; when
    // it did not, the main window is a new native window instead.
    void setMainViewExisted(bool existed) { m_mainViewExisted = existed; }
    // Adopts the engine's lowest live view as the main window.
    void initMainView(Builder builder);
    void registerInitialWindow(Builder builder, qint64 id);
    // Registers a window and draws its content into the engine's view: the
    // main window's inside the capture of its application shell, another's
    // inside a shell of its own that follows the main one.
    void registerWindow(qint64 id, Builder builder, std::optional<shared::ViewShellOverrides> overrides = {});
    // Creates a secondary window; done gets its real id once shown. Throws
    // std::runtime_error when the plug-in cannot create it.
    void createWindow(const WindowOptions& options, std::function<void(qint64)> onCreated,
                      std::function<void(qint64)> done);

    qint64 realToShifted(qint64 real) const;
    qint64 shiftedToReal(qint64 shifted) const;
    qint64 shift() const { return m_shift; }
    qint64 initRealId() const { return m_initRealId; }
    std::optional<qint64> realAnchorId() const { return m_anchor; }
    QList<qint64> allRealWindowIds() const { return m_registry.windowViewIds(); }
    QList<qint64> allShiftedWindowIds() const;
    bool isRegistered(qint64 id) const { return m_registry.isWindow(id); }
    // The windows, dialogs and pop-ups; the program registers only windows.
    ViewRegistry& registry() { return m_registry; }
    AppShellRegistry& shellRegistry() { return m_shellRegistry; }
    bool hasPendingCreates() const;

    void addListener(qint64 id, WindowListenerCallbacks* listener);
    void removeListener(qint64 id, WindowListenerCallbacks* listener);

    // Starts the close protocol; done(true) once the window is gone.
    void closeView(qint64 id, Done done);
    void onStaticCall(const QString& method, const QVariantMap& arguments);
    void cancelCascade(qint64 id);
    // Destroys a registered pop-up at once.
    void destroyPopup(qint64 id);
    // What a closed dialog gave back (a closed dialog gives a null value).
    std::optional<QVariant> dialogResult(qint64 id) const;
    // The taskbar tasks' callbacks by index; the program registers none.
    std::vector<std::function<void()>>& taskbarCallbacks() { return m_taskbarCallbacks; }

    FfiBridge& bridge() { return m_bridge; }
    // Runs action when id is a registered window (with dialogSupports also a
    // dialog or pop-up) whose engine view lives.
    bool ifExists(qint64 id, const std::function<void()>& action, bool dialogSupports = false);
    void setBrightness(qint64 id, Brightness brightness);

private:
    struct Wait {
        std::vector<Done> waiters;
        QTimer* timer = nullptr;
        int asking = 0;
    };
    struct PendingCreate {
        bool complete = false;
        std::vector<std::function<void()>> waiters;
    };

    qint64 createNextMainWindowAfterRestart();
    void updateShiftBySecondary(qint64 real);
    void setAnchor(qint64 id);
    QList<qint64> anchorCandidates(std::optional<qint64> excluding) const;
    void firstCloseStep(qint64 id);
    void cascadeNext(qint64 anchor, QList<qint64> rest);
    void closeSubtreeByMode(qint64 root, std::function<void()> then);
    void removeViewsCascade(qint64 root, QList<qint64> descendants, std::function<void()> then);
    void preConfirmClose(qint64 id);
    void lastCloseStep(qint64 id);
    void finishLastCloseStep(qint64 id);
    void destroyPopupsByParent(qint64 id);
    void removeAllDialogsByParent(qint64 id);
    void disposeView(qint64 id);
    void disposeGoneViews();
    void attachWait(qint64 id, Done done = nullptr);
    void completeWait(qint64 id, bool value);
    void abortWait(qint64 id) { completeWait(id, false); }
    void pauseWait(qint64 id);
    void resumeWait(qint64 id);
    void trackUntilFirstFrame(qint64 id);
    void waitFirstFrame(qint64 id, std::function<void()> then);
    void firstFrameCbComplete(qint64 id);
    void waitAllCreatingViews(std::function<void()> then);
    void dispatchViewEvent(qint64 id, const QString& name);
    void defer(std::function<void()> step);
    void logEvent(const QString& name, const QVariantMap& arguments);

    FfiBridge& m_bridge;
    ViewHost& m_host;
    WindowPositionCalculator m_placement;
    WindowOptions m_mainOptions;
    WindowOptions m_defaultOptions;
    Timeouts m_timeouts;
    ViewAnimationController m_animations;
    ViewRegistry m_registry;
    AppShellRegistry m_shellRegistry;
    std::optional<qint64> m_anchor;
    qint64 m_initRealId = 0;
    qint64 m_shift = 0;
    bool m_shiftSettled = false;
    bool m_mainViewExisted = true;
    std::map<qint64, std::vector<WindowListenerCallbacks*>> m_listeners;
    std::map<qint64, Wait> m_waits;
    std::map<qint64, PendingCreate> m_pendingCreates;
    std::set<qint64> m_painted;
    std::map<qint64, QVariant> m_dialogResults;
    std::vector<std::function<void()>> m_taskbarCallbacks;
    static ViewsManager* s_global;
};

}  // namespace tessival
