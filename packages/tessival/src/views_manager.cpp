#include "tessival/views_manager.h"

#include <algorithm>

#include <QWidget>

namespace tessival {

ViewsManager* ViewsManager::s_global = nullptr;

void applyWindow(FfiBridge& bridge, const WindowPositionCalculator& placement, qint64 id,
                 const WindowOptions& options) {
    if (options.size) bridge.setSize(id, *options.size);
    bridge.setPosition(id, placement.calcWindowPosition(bridge.getBounds(id).size()));
    bridge.setBackgroundColor(id);
    if (options.minimumSize) bridge.setMinSize(id, *options.minimumSize);
    if (options.title) bridge.setTitle(id, *options.title);
    if (options.titleBarStyle) {
        if (!options.windowButtonVisibility) throw std::invalid_argument("windowButtonVisibility is required");
        bridge.setTitleBarStyle(id);
    }
}

ViewsManager::ViewsManager(FfiBridge& bridge, ViewHost& host, FrameClock& clock, WindowPositionCalculator placement,
                           WindowOptions mainOptions, Timeouts timeouts, QObject* parent)
    : QObject(parent),
      m_bridge(bridge),
      m_host(host),
      m_placement(std::move(placement)),
      m_mainOptions(std::move(mainOptions)),
      m_timeouts(timeouts),
      m_animations(
          clock, [this](qint64 id, double v) { ifExists(id, [&] { m_bridge.setOpacity(id, v); }); },
          [this](qint64 id) { ifExists(id, [&] { m_bridge.show(id); }); }, this) {
    s_global = this;
    m_bridge.setMethodCallHandler(
        [this](const QString& method, const QVariantMap& arguments) { onStaticCall(method, arguments); });
    m_host.onFirstFrame = [this](qint64 id) {
        m_painted[id] = true;
        auto waiters = std::move(m_firstFrameWaiters[id]);
        m_firstFrameWaiters.erase(id);
        for (auto& w : waiters) w();
    };
}

ViewsManager::~ViewsManager() {
    m_bridge.closeEventCallbacks();
    m_host.onFirstFrame = nullptr;
    if (s_global == this) s_global = nullptr;
}

bool ViewsManager::ifExists(qint64 id, const std::function<void()>& action) {
    if (!isRegistered(id) || !m_host.hasView(id)) return false;
    action();
    return true;
}

void ViewsManager::initMainView(Builder builder) {
    QList<qint64> live = m_host.viewIds();
    live.removeAll(-1);
    if (live.isEmpty()) return;
    std::sort(live.begin(), live.end());
    registerInitialWindow(std::move(builder), live.first());
}

void ViewsManager::registerInitialWindow(Builder builder, qint64 id) {
    m_shift = id - 1;
    m_initRealId = id;
    setAnchor(id);
    registerWindow(id, std::move(builder));
    applyWindow(m_bridge, m_placement, id, m_mainOptions);
    whenFirstFrame(id, [this, id] {
        if (m_anchor == id && isRegistered(id)) m_animations.animateOpen(id, true, nullptr);
    });
}

void ViewsManager::setAnchor(qint64 id) {
    m_anchor = id;
    m_bridge.setAnchorViewId(id);
}

void ViewsManager::updateShiftBySecondary(qint64 real) {
    if (real == 2) m_shiftSettled = true;
    if (m_windows.size() == 1 && realToShifted(m_order.first()) == 1 && real > 2 && !m_shiftSettled) {
        m_shift = real - 2;
        m_shiftSettled = true;
    }
}

void ViewsManager::registerWindow(qint64 id, Builder builder) {
    updateShiftBySecondary(id);
    if (!m_windows.count(id)) m_order.append(id);
    m_windows[id] = builder;
    if (builder && m_host.hasView(id)) m_host.mount(id, builder(realToShifted(id)));
}

qint64 ViewsManager::realToShifted(qint64 real) const {
    if (m_windows.count(0) && real == m_initRealId) return 1;
    return real - m_shift;
}

qint64 ViewsManager::shiftedToReal(qint64 shifted) const {
    if (m_windows.count(0) && shifted == 1) return m_initRealId;
    return shifted + m_shift;
}

QList<qint64> ViewsManager::allShiftedWindowIds() const {
    QList<qint64> ids;
    for (qint64 id : m_order) ids.append(realToShifted(id));
    return ids;
}

void ViewsManager::createWindow(const WindowOptions& options, std::function<void(qint64)> onCreated,
                                std::function<void(qint64)> done) {
    // Size, minimum size, title bar, window buttons and title come from the
    // options, else from the defaults; nothing else is carried over.
    WindowOptions merged;
    merged.size = options.size ? options.size : m_defaultOptions.size;
    merged.minimumSize = options.minimumSize ? options.minimumSize : m_defaultOptions.minimumSize;
    merged.titleBarStyle = options.titleBarStyle ? options.titleBarStyle : m_defaultOptions.titleBarStyle;
    merged.windowButtonVisibility =
        options.windowButtonVisibility ? options.windowButtonVisibility : m_defaultOptions.windowButtonVisibility;
    merged.title = options.title ? options.title : m_defaultOptions.title;
    merged.alignment = Qt::AlignCenter;

    const QSizeF size = merged.size.value_or(QSizeF(800, 600));
    const QPointF position = m_placement.calcWindowPosition(size);
    const qint64 id = m_bridge.createWindow(position, merged.title.value_or(QString()),
                                            merged.titleBarStyle.value_or(QStringLiteral("normal")), size);
    if (id < 0) {
        if (done) done(-1);
        return;
    }
    applyWindow(m_bridge, m_placement, id, merged);
    if (onCreated) onCreated(id);
    whenFirstFrame(id, [this, id, done] {
        m_animations.animateOpen(id, true, [done, id] {
            if (done) done(id);
        });
    });
}

void ViewsManager::whenFirstFrame(qint64 id, std::function<void()> then) {
    if (m_painted[id]) {
        then();
        return;
    }
    // One-shot: the first of the frame and the time-out runs the step.
    auto once = std::make_shared<std::function<void()>>(std::move(then));
    auto run = [once] {
        if (!*once) return;
        auto step = std::move(*once);
        *once = nullptr;
        step();
    };
    m_firstFrameWaiters[id].push_back(run);
    QTimer::singleShot(m_timeouts.firstFrameMs, this, run);
}

void ViewsManager::addListener(qint64 id, WindowListenerCallbacks* listener) {
    m_listeners[id].push_back(listener);
}

void ViewsManager::removeListener(qint64 id, WindowListenerCallbacks* listener) {
    auto it = m_listeners.find(id);
    if (it == m_listeners.end()) return;
    std::erase(it->second, listener);
}

void ViewsManager::closeView(qint64 id, Done done) {
    if (!isRegistered(id) || !m_host.hasView(id)) {
        if (done) done(false);
        return;
    }
    attachWait(id, std::move(done));
    m_bridge.softCloseWindow(id);
}

void ViewsManager::defer(std::function<void()> step) { QTimer::singleShot(0, this, std::move(step)); }

void ViewsManager::onStaticCall(const QString& method, const QVariantMap& arguments) {
    if (method != QLatin1String("onEvent")) return;
    const QString name = arguments.value(QStringLiteral("eventName")).toString();
    const bool hasId = arguments.contains(QStringLiteral("viewId"));
    const qint64 id = arguments.value(QStringLiteral("viewId")).toLongLong();
    if (name == QLatin1String("viewCreated") || name == QLatin1String("taskbar-callback") ||
        name == QLatin1String("popup-closed") || name == QLatin1String("taskbarMenuItemSelected"))
        return;  // no pop-ups and no taskbar tasks in this program
    if (name == QLatin1String("applicationShouldTerminateRequest")) {
        m_bridge.closeEventCallbacks();
        m_bridge.replyToApplicationShouldTerminate(true);
        return;
    }
    if (!hasId) return;
    if (name == QLatin1String("preconfirm-close")) {
        defer([this, id] { firstCloseStep(id); });
    } else if (name == QLatin1String("confirm-close")) {
        defer([this, id] { lastCloseStep(id); });
    } else {
        dispatchViewEvent(id, name);
    }
}

void ViewsManager::dispatchViewEvent(qint64 id, const QString& name) {
    if (name != QLatin1String("close")) return;
    auto it = m_listeners.find(id);
    if (it == m_listeners.end()) return;
    const auto listeners = it->second;
    for (WindowListenerCallbacks* listener : listeners) {
        // The user's time to answer does not count against a waiting close.
        pauseWait(id);
        QPointer<ViewsManager> self(this);
        listener->onWindowClose([self, id](bool accepted) {
            if (!self) return;
            self->resumeWait(id);
            if (!accepted) self->cancelCascade(id);
        });
    }
}

void ViewsManager::firstCloseStep(qint64 id) {
    if (m_anchor == id) {
        QList<qint64> others = m_order;
        others.removeAll(id);
        std::sort(others.begin(), others.end(), std::greater<>());
        cascadeNext(id, others);
        return;
    }
    m_bridge.setPreConfirmClose(id, true);
    m_bridge.softCloseWindow(id);
}

void ViewsManager::cascadeNext(qint64 anchor, QList<qint64> rest) {
    while (!rest.isEmpty() && (!isRegistered(rest.first()) || !m_host.hasView(rest.first()))) rest.removeFirst();
    if (rest.isEmpty()) {
        m_bridge.setPreConfirmClose(anchor, true);
        m_bridge.softCloseWindow(anchor);
        return;
    }
    const qint64 next = rest.takeFirst();
    QPointer<ViewsManager> self(this);
    closeView(next, [self, anchor, rest](bool closed) {
        if (self && closed) self->cascadeNext(anchor, rest);
    });
}

void ViewsManager::lastCloseStep(qint64 id) {
    const bool known = isRegistered(id);
    auto finish = [this, id] {
        disposeView(id);
        m_bridge.setConfirmClose(id, true);
        if (id == m_initRealId) {
            m_bridge.hide(id);
            m_bridge.setIgnoreMouseEvents(id, true);
        } else {
            m_bridge.forceCloseView(id);
        }
        if (m_windows.empty()) m_bridge.forceCloseView(m_initRealId);
        completeWait(id, true);
    };
    m_animations.animateClose(id, known, finish);
}

void ViewsManager::disposeView(qint64 id) {
    m_windows.erase(id);
    m_order.removeAll(id);
    m_listeners.erase(id);
    m_firstFrameWaiters.erase(id);
}

void ViewsManager::cancelCascade(qint64 id) {
    m_bridge.setPreConfirmClose(id, false);
    completeWait(id, false);
}

void ViewsManager::attachWait(qint64 id, Done done) {
    Wait& wait = m_waits[id];
    if (done) wait.waiters.push_back(std::move(done));
    if (!wait.timer) {
        wait.timer = new QTimer(this);
        wait.timer->setSingleShot(true);
        connect(wait.timer, &QTimer::timeout, this, [this, id] {
            // A window that never answers counts as one that refused.
            cancelCascade(id);
        });
    }
    if (!wait.asking) wait.timer->start(m_timeouts.closeWaitMs);
}

void ViewsManager::completeWait(qint64 id, bool value) {
    auto it = m_waits.find(id);
    if (it == m_waits.end()) return;
    Wait wait = std::move(it->second);
    m_waits.erase(it);
    if (wait.timer) wait.timer->deleteLater();
    for (auto& waiter : wait.waiters) waiter(value);
}

void ViewsManager::pauseWait(qint64 id) {
    auto it = m_waits.find(id);
    if (it == m_waits.end()) return;
    ++it->second.asking;
    if (it->second.timer) it->second.timer->stop();
}

void ViewsManager::resumeWait(qint64 id) {
    auto it = m_waits.find(id);
    if (it == m_waits.end()) return;
    if (it->second.asking > 0 && --it->second.asking == 0 && it->second.timer)
        it->second.timer->start(m_timeouts.closeWaitMs);
}

}  // namespace tessival
