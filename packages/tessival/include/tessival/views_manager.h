#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include "tessival/displays.h"
#include "tessival/ffi_bridge.h"
#include "shared/desktop/multi_window.h"
#include "tessival/view_animation.h"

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
void applyWindow(FfiBridge& bridge, const WindowPositionCalculator& placement, qint64 id,
                 const WindowOptions& options);

// The engine's views as the views manager sees them.
class ViewHost {
public:
    virtual ~ViewHost() = default;
    virtual bool hasView(qint64 id) const = 0;
    virtual QList<qint64> viewIds() const = 0;
    virtual void mount(qint64 id, QWidget* content) = 0;
    // Called once per view when its first frame has been drawn.
    std::function<void(qint64 id)> onFirstFrame;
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
// close protocol and native events.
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

    // Adopts the engine's lowest live view as the main window.
    void initMainView(Builder builder);
    void registerInitialWindow(Builder builder, qint64 id);
    void registerWindow(qint64 id, Builder builder);
    // Creates a secondary window; done gets its real id once shown, or -1.
    void createWindow(const WindowOptions& options, std::function<void(qint64)> onCreated,
                      std::function<void(qint64)> done);

    qint64 realToShifted(qint64 real) const;
    qint64 shiftedToReal(qint64 shifted) const;
    qint64 shift() const { return m_shift; }
    qint64 initRealId() const { return m_initRealId; }
    std::optional<qint64> realAnchorId() const { return m_anchor; }
    QList<qint64> allRealWindowIds() const { return m_order; }
    QList<qint64> allShiftedWindowIds() const;
    bool isRegistered(qint64 id) const { return m_windows.count(id) != 0; }

    void addListener(qint64 id, WindowListenerCallbacks* listener);
    void removeListener(qint64 id, WindowListenerCallbacks* listener);

    // Starts the close protocol; done(true) once the window is gone.
    void closeView(qint64 id, Done done);
    void onStaticCall(const QString& method, const QVariantMap& arguments);
    void cancelCascade(qint64 id);

    FfiBridge& bridge() { return m_bridge; }
    // Runs action when id is a registered window with a live view.
    bool ifExists(qint64 id, const std::function<void()>& action);

private:
    struct Wait {
        std::vector<Done> waiters;
        QTimer* timer = nullptr;
        int asking = 0;
    };

    void updateShiftBySecondary(qint64 real);
    void setAnchor(qint64 id);
    void firstCloseStep(qint64 id);
    void cascadeNext(qint64 anchor, QList<qint64> rest);
    void lastCloseStep(qint64 id);
    void disposeView(qint64 id);
    void attachWait(qint64 id, Done done);
    void completeWait(qint64 id, bool value);
    void pauseWait(qint64 id);
    void resumeWait(qint64 id);
    void whenFirstFrame(qint64 id, std::function<void()> then);
    void dispatchViewEvent(qint64 id, const QString& name);
    void defer(std::function<void()> step);

    FfiBridge& m_bridge;
    ViewHost& m_host;
    WindowPositionCalculator m_placement;
    WindowOptions m_mainOptions;
    WindowOptions m_defaultOptions;
    Timeouts m_timeouts;
    ViewAnimationController m_animations;
    std::map<qint64, Builder> m_windows;
    QList<qint64> m_order;
    std::optional<qint64> m_anchor;
    qint64 m_initRealId = 0;
    qint64 m_shift = 0;
    bool m_shiftSettled = false;
    std::map<qint64, std::vector<WindowListenerCallbacks*>> m_listeners;
    std::map<qint64, Wait> m_waits;
    std::map<qint64, std::vector<std::function<void()>>> m_firstFrameWaiters;
    std::map<qint64, bool> m_painted;
    static ViewsManager* s_global;
};

}  // namespace tessival
