/*
 * Creates windows through an FfiBridge, tracks them in a registry by real id, and closes them step
 * by step in a dialogue with the native side. Native events enter at onStaticCall; the two close
 * events are deferred to the event loop, where firstCloseStep works through dependent windows and
 * lastCloseStep fades and removes the view. Two tables carry the work between events:
 * m_pendingCreates for windows that have not drawn yet and m_waits for closes without an outcome,
 * each backed by time-outs. Builders receive shifted ids, which are real ids less m_shift, while
 * the bridge, the host and the registry work with real ones.
 */
#include "tessival/views_manager.h"

#include <algorithm>
#include <stdexcept>

#include <QStringList>
#include <QWidget>

#include "tessival/create_view_error.h"
#include "tessival/tsl_log.h"

namespace tessival {

ViewsManager* ViewsManager::s_global = nullptr;

namespace {

TslLog& logger() { return TslLog::instance(); }

QString joined(const QList<qint64>& ids) {
    QStringList parts;
    for (qint64 id : ids) parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

// Callers use this to go from the highest id to the lowest, which they treat as newest first. The
// list is taken by value, so the caller's own order is kept.
QList<qint64> descending(QList<qint64> ids) {
    std::sort(ids.begin(), ids.end(), std::greater<>());
    return ids;
}

}  // namespace

void applyWindow(FfiBridge& bridge, const WindowPositionCalculator& placement, qint64 id,
                 const WindowOptions& options) {
    logger().info(QStringLiteral("options"), QStringLiteral("applyWindow"),
                  {{QStringLiteral("realId"), id},
                   {QStringLiteral("title"), options.title.value_or(QString())},
                   {QStringLiteral("size"), options.size ? options.size->toSize() : QVariant()},
                   {QStringLiteral("titleBarStyle"), options.titleBarStyle.value_or(QString())},
                   {QStringLiteral("fullScreen"), options.fullScreen ? QVariant(*options.fullScreen) : QVariant()},
                   {QStringLiteral("alwaysOnTop"), options.alwaysOnTop ? QVariant(*options.alwaysOnTop) : QVariant()}});
    // The size goes first, because the position below is calculated from the bounds read back
    // after it.
    if (options.size) bridge.setSize(id, *options.size);
    bridge.setPosition(id, placement.calcWindowPosition(bridge.getBounds(id).size()));
    bridge.setBackgroundColor(id);
    if (options.minimumSize) bridge.setMinSize(id, *options.minimumSize);
    if (options.title) bridge.setTitle(id, *options.title);
    if (options.titleBarStyle) {
        // A title bar style must come with windowButtonVisibility. The check sits at the end, so
        // size, position, colour and title have been sent by the time it throws.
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
          clock,
          [this](qint64 id, double v) {
              // Opacity and show both go through ifExists, so an animation frame that comes after
              // the view is gone changes nothing.
              ifExists(
                  id, [&] { m_bridge.setOpacity(id, v); }, true);
          },
          [this](qint64 id) {
              ifExists(
                  id, [&] { m_bridge.show(id); }, true);
          },
          this) {
    s_global = this;
    m_bridge.setMethodCallHandler(
        [this](const QString& method, const QVariantMap& arguments) { onStaticCall(method, arguments); });
    m_host.onFirstFrame = [this](qint64 id) { firstFrameCbComplete(id); };
    // The disposal is deferred so that it does not change the registry in the middle of the host's
    // own notification.
    m_host.onViewsChanged = [this] { defer([this] { disposeGoneViews(); }); };
}

ViewsManager::~ViewsManager() {
    m_bridge.closeEventCallbacks();
    // Both callbacks capture this manager, and the host comes from outside, so they are cleared
    // before the manager goes.
    m_host.onFirstFrame = nullptr;
    m_host.onViewsChanged = nullptr;
    // If a later manager has taken the global place, its pointer is left alone.
    if (s_global == this) s_global = nullptr;
}

// Runs the action only for a view that is both registered here and still present in the host, and
// returns whether it ran. Without dialogSupports only windows qualify, so the id of a dialog or
// pop-up gives false.
bool ViewsManager::ifExists(qint64 id, const std::function<void()>& action, bool dialogSupports) {
    const bool qualifies =
        m_registry.isWindow(id) || (dialogSupports && (m_registry.isDialog(id) || m_registry.isPopup(id)));
    if (!qualifies || !m_host.hasView(id)) return false;
    action();
    return true;
}

void ViewsManager::setBrightness(qint64 id, Brightness brightness) {
    ifExists(
        id, [&] { m_bridge.setBrightness(id, brightnessName(brightness)); }, true);
}

// ---- the main window and ids ----

void ViewsManager::initMainView(Builder builder) {
    QList<qint64> live = m_host.viewIds();
    // -1 stands for no view, so it must not keep the list from counting as empty or win as the
    // smallest id below.
    live.removeAll(-1);
    logger().info(QStringLiteral("root"), QStringLiteral("init main view"),
                  {{QStringLiteral("platform"), QStringLiteral("windows")},
                   {QStringLiteral("initPlatformId"), 0},
                   {QStringLiteral("hasInitView"), m_host.hasView(0)},
                   {QStringLiteral("liveViewIds"), joined(live)}});
    if (live.isEmpty()) {
        logger().error(QStringLiteral("root"), QStringLiteral("no live engine view at start"));
        return;
    }
    std::sort(live.begin(), live.end());
    registerInitialWindow(std::move(builder), live.first());
}

void ViewsManager::registerInitialWindow(Builder builder, qint64 id) {
    m_shift = -1;
    // Without an existing main view, the id passed in is dropped for that of a newly created
    // window. If that create fails, the exception leaves before m_initRealId, the anchor or the
    // registry have changed.
    if (!m_mainViewExisted) id = createNextMainWindowAfterRestart();
    // The shift is the real id less the public id, chosen so that the initial window becomes
    // public id 1. Real id 5 gives shift 4, and 5 - 4 = 1.
    m_shift = id - 1;
    m_initRealId = id;
    logger().ids(QStringLiteral("shift"), QStringLiteral("registerInitialWindow"), id, 1, m_shift,
                 {{QStringLiteral("initRealId"), id}});
    setAnchor(id);
    registerWindow(id, std::move(builder));
    applyWindow(m_bridge, m_placement, id, m_mainOptions);
    // This must come before waitFirstFrame, which runs its step at once when it finds no pending
    // record.
    trackUntilFirstFrame(id);
    // The main window fades in once it has drawn, or after the wait ran out.
    waitFirstFrame(id, [this, id] {
        // The wait can end after the window was closed or another one became the anchor; then
        // there is nothing to fade in.
        if (m_anchor == id && isRegistered(id)) m_animations.animateOpen(id, true, nullptr);
    });
}

qint64 ViewsManager::createNextMainWindowAfterRestart() {
    const QSizeF size = m_mainOptions.size.value_or(QSizeF(800, 600));
    const qint64 id =
        m_bridge.createWindow(m_placement.calcWindowPosition(size), m_mainOptions.title.value_or(QString()),
                              m_mainOptions.titleBarStyle.value_or(QStringLiteral("normal")), size);
    if (isCreateErrorCode(id) || id < 0) {
        logger().error(QStringLiteral("shift"), QStringLiteral("create replacement main window failed"),
                       {{QStringLiteral("code"), id}});
        throw std::runtime_error(createViewErrorMessage(createViewErrorFromCode(id)).toStdString());
    }
    logger().ids(QStringLiteral("shift"), QStringLiteral("created replacement main window after restart"), id);
    return id;
}

void ViewsManager::setAnchor(qint64 id) {
    m_anchor = id;
    m_bridge.setAnchorViewId(id);
}

void ViewsManager::updateShiftBySecondary(qint64 real) {
    // A window with real id 2 settles the shift as it stands, so later ids cannot move it any
    // more.
    if (real == 2) m_shiftSettled = true;
    const QList<qint64> windows = m_registry.windowViewIds();
    // Real ids may skip numbers between the initial window and the next one. If the initial window
    // has real id 0 (shift -1) and the first secondary one gets 5, the shift becomes 3 and the new
    // window gets public id 5 - 3 = 2. This happens at most once, as m_shiftSettled is set with
    // it.
    if (windows.size() == 1 && realToShifted(windows.first()) == 1 && real > 2 && !m_shiftSettled) {
        logger().info(QStringLiteral("shift"), QStringLiteral("shift updated by first secondary view"),
                      {{QStringLiteral("realId"), real},
                       {QStringLiteral("previousShift"), m_shift},
                       {QStringLiteral("shift"), real - 2},
                       {QStringLiteral("initRealId"), m_initRealId}});
        m_shift = real - 2;
        m_shiftSettled = true;
    }
}

void ViewsManager::registerWindow(qint64 id, Builder builder, std::optional<shared::ViewShellOverrides> overrides) {
    // The shift is adjusted before the add, because the check wants the initial window to be the
    // only one registered.
    updateShiftBySecondary(id);
    ViewEntry entry(builder, overrides);
    // The reference is taken out before the entry is moved into the registry; the brightness and
    // shell widgets below share it.
    const ShellOverridesRef notifier = entry.shellOverrides;
    m_registry.add(ViewRegistry::Kind::window, id, std::move(entry));
    logger().ids(QStringLiteral("create"), QStringLiteral("window registered"), id, realToShifted(id), m_shift,
                 {{QStringLiteral("hasParentContext"), false},
                  {QStringLiteral("shell"), overrides ? QStringLiteral("navigator") : QStringLiteral("none")},
                  {QStringLiteral("windows"), joined(m_registry.windowViewIds())}});
    // Without a builder or a host view the window stays registered, but nothing is mounted for it.
    if (!builder || !m_host.hasView(id)) return;
    QWidget* content = builder(realToShifted(id));
    QWidget* framed = nullptr;
    if (id == m_initRealId) {
        framed = new MainAppShellCapture(&m_shellRegistry, content);
    } else {
        // The brightness callback lives in a widget and may be called after the manager is gone,
        // hence the guarded pointer.
        QPointer<ViewsManager> self(this);
        framed = new ViewShellBrightnessSync(
            &m_shellRegistry, notifier,
            [self, id](Brightness b) {
                if (self) self->setBrightness(id, b);
            },
            new SharedEntryApp(&m_shellRegistry, notifier, content));
    }
    m_host.mount(id, framed);
    // Secondary windows get their resolved brightness right after mounting. When nothing resolves,
    // no brightness is sent.
    if (id != m_initRealId) {
        if (const auto b = resolveViewShellBrightness(m_shellRegistry, overrides)) setBrightness(id, *b);
    }
}

qint64 ViewsManager::realToShifted(qint64 real) const {
    // While real id 0 is registered, the initial window is tied to public id 1, since the
    // subtraction may no longer give that. With shift 3, real id 0 would come out as -3.
    // shiftedToReal has the matching case for the way back.
    if (m_registry.isWindow(0) && real == m_initRealId) return 1;
    return real - m_shift;
}

qint64 ViewsManager::shiftedToReal(qint64 shifted) const {
    if (m_registry.isWindow(0) && shifted == 1) return m_initRealId;
    return shifted + m_shift;
}

QList<qint64> ViewsManager::allShiftedWindowIds() const {
    QList<qint64> ids;
    for (qint64 id : m_registry.windowViewIds()) ids.append(realToShifted(id));
    return ids;
}

QList<qint64> ViewsManager::anchorCandidates(std::optional<qint64> excluding) const {
    QList<qint64> ids;
    // An empty optional compares unequal to every id, so without an exclusion all windows present
    // in the host are candidates.
    for (qint64 id : m_registry.windowViewIds())
        if (id != excluding && m_host.hasView(id)) ids.append(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// ---- creation ----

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
    logger().info(QStringLiteral("create"), QStringLiteral("createWindow (independent)"),
                  {{QStringLiteral("parentRealId"), QVariant()},
                   {QStringLiteral("title"), merged.title.value_or(QString())},
                   {QStringLiteral("hasShellOverrides"), options.shellOverrides.has_value()}});

    // The 800 by 600 fallback serves placement and the native create only. merged.size stays empty
    // in that case, so applyWindow sends no setSize.
    const QSizeF size = merged.size.value_or(QSizeF(800, 600));
    const QPointF position = m_placement.calcWindowPosition(size);
    const qint64 id = m_bridge.createWindow(position, merged.title.value_or(QString()),
                                            merged.titleBarStyle.value_or(QStringLiteral("normal")), size);
    // Any negative result counts as a failure, whether or not it is a known code. The throw comes
    // before onCreated, so the caller never sees an id for a window that does not exist.
    if (isCreateErrorCode(id) || id < 0) {
        const CreateViewError kind = createViewErrorFromCode(id);
        logger().error(QStringLiteral("create"), QStringLiteral("native create failed"),
                       {{QStringLiteral("code"), id}, {QStringLiteral("token"), 0}});
        throw std::runtime_error(createViewErrorMessage(kind).toStdString());
    }
    logger().ids(QStringLiteral("create"), QStringLiteral("WindowOwner native created"), id, {}, {},
                 {{QStringLiteral("title"), merged.title.value_or(QString())}});
    applyWindow(m_bridge, m_placement, id, merged);
    // The window is not registered by this method itself. The fade and the show go through
    // ifExists, so they take effect only if the id has been registered by the time the first frame
    // arrives, and this callback is the place for it.
    if (onCreated) onCreated(id);
    trackUntilFirstFrame(id);
    QPointer<ViewsManager> self(this);
    waitFirstFrame(id, [self, id, done] {
        if (!self) return;
        self->m_animations.animateOpen(id, true, [done, id] {
            if (done) done(id);
        });
    });
}

void ViewsManager::trackUntilFirstFrame(qint64 id) {
    // A view that has drawn already has nothing to wait for.
    if (m_painted.count(id)) return;
    m_pendingCreates[id] = PendingCreate{};
}

// Runs the step once the view has drawn or the time-out has passed, and at once when no open
// record exists. The step may therefore run before this call returns.
void ViewsManager::waitFirstFrame(qint64 id, std::function<void()> then) {
    auto it = m_pendingCreates.find(id);
    if (it == m_pendingCreates.end() || it->second.complete) {
        then();
        return;
    }
    // One-shot: the first of the frame and the time-out runs the step.
    auto once = std::make_shared<std::function<void()>>(std::move(then));
    auto run = [once] {
        if (!*once) return;
        // The step is moved out and cleared before it is called, so a second run, even one from
        // within the step, finds nothing to do.
        auto step = std::move(*once);
        *once = nullptr;
        step();
    };
    it->second.waiters.push_back(run);
    // Each call starts its own timer, but the first one to fire completes the record and releases
    // all waiters on it, including those that joined later.
    QTimer::singleShot(m_timeouts.firstFrameMs, this, [this, id, run] {
        auto pending = m_pendingCreates.find(id);
        if (pending != m_pendingCreates.end() && !pending->second.complete) {
            logger().error(QStringLiteral("create"), QStringLiteral("first frame timeout"),
                           {{QStringLiteral("realId"), id}, {QStringLiteral("timeoutMs"), m_timeouts.firstFrameMs}});
            // The record stays, completed; a late frame only removes it.
            pending->second.complete = true;
            // The waiters are taken out before they run, because one of them may change or drop
            // this very record.
            auto waiters = std::move(pending->second.waiters);
            pending->second.waiters.clear();
            for (auto& w : waiters) w();
        }
        // When disposeView has dropped the record, the waiters stored in it are gone too, and this
        // call is what still ends the wait. After a normal frame or time-out it does nothing.
        run();
    });
}

void ViewsManager::firstFrameCbComplete(qint64 id) {
    // Noted even without a pending record, so that trackUntilFirstFrame can tell later that this
    // view has already drawn.
    m_painted.insert(id);
    auto it = m_pendingCreates.find(id);
    if (it == m_pendingCreates.end()) return;
    logger().info(QStringLiteral("create"), QStringLiteral("first frame"), {{QStringLiteral("realId"), id}});
    // The record leaves the map before the waiters run, so they see this creation as finished and
    // may start new ones.
    PendingCreate pending = std::move(it->second);
    m_pendingCreates.erase(it);
    // After a time-out the waiters have run already, and the late frame must not run them again.
    if (pending.complete) return;
    for (auto& w : pending.waiters) w();
}

bool ViewsManager::hasPendingCreates() const {
    return std::any_of(m_pendingCreates.begin(), m_pendingCreates.end(),
                       [](const auto& p) { return !p.second.complete; });
}

void ViewsManager::waitAllCreatingViews(std::function<void()> then) {
    // Only creations open at this moment are counted; one that starts later does not extend the
    // wait.
    QList<qint64> ids;
    for (const auto& [id, pending] : m_pendingCreates)
        if (!pending.complete) ids.append(id);
    if (ids.isEmpty()) {
        then();
        return;
    }
    // Each creation ends with its first frame or its time-out.
    auto left = std::make_shared<int>(int(ids.size()));
    auto step = std::make_shared<std::function<void()>>(std::move(then));
    for (qint64 id : ids) {
        // With three open creations the counter goes 3, 2, 1, 0, and the last to finish runs the
        // step, in whatever order they end.
        waitFirstFrame(id, [left, step] {
            if (--*left == 0 && *step) (*step)();
        });
    }
}

// ---- listeners and events ----

void ViewsManager::addListener(qint64 id, WindowListenerCallbacks* listener) { m_listeners[id].push_back(listener); }

// Removes the listener for this id even if it was added more than once. The lists hold raw
// pointers, so a listener has to be removed before it is destroyed.
void ViewsManager::removeListener(qint64 id, WindowListenerCallbacks* listener) {
    auto it = m_listeners.find(id);
    if (it == m_listeners.end()) return;
    std::erase(it->second, listener);
}

// Runs the step from the event loop instead of the current call stack. With this manager as the
// context, Qt drops the step if the manager is destroyed first.
void ViewsManager::defer(std::function<void()> step) { QTimer::singleShot(0, this, std::move(step)); }

void ViewsManager::logEvent(const QString& name, const QVariantMap& arguments) {
    if (!logger().params().enabled || name == QLatin1String("move") || name == QLatin1String("resize")) return;
    QVariantMap fields{{QStringLiteral("realId"), arguments.value(QStringLiteral("viewId"))}};
    if (arguments.contains(QStringLiteral("viewId"))) {
        const qint64 id = arguments.value(QStringLiteral("viewId")).toLongLong();
        fields.insert(QStringLiteral("publicId"), realToShifted(id));
        fields.insert(QStringLiteral("isWindow"), m_registry.isWindow(id));
        fields.insert(QStringLiteral("isDialog"), m_registry.isDialog(id));
        fields.insert(QStringLiteral("isPopup"), m_registry.isPopup(id));
    }
    logger().info(QStringLiteral("event"), name, fields);
}

void ViewsManager::onStaticCall(const QString& method, const QVariantMap& arguments) {
    if (method != QLatin1String("onEvent")) return;
    const QString name = arguments.value(QStringLiteral("eventName")).toString();
    // A missing viewId converts to 0, which can be a real id, so its presence is kept apart from
    // its value.
    const bool hasId = arguments.contains(QStringLiteral("viewId"));
    const qint64 id = arguments.value(QStringLiteral("viewId")).toLongLong();
    logEvent(name, arguments);
    if (name == QLatin1String("popup-closed")) {
        // The native side has destroyed the pop-up already.
        if (hasId && m_registry.isPopup(id)) {
            m_registry.remove(id);
            logger().info(QStringLiteral("create"), QStringLiteral("popup unregistered"),
                          {{QStringLiteral("realId"), id}, {QStringLiteral("parentRealId"), QVariant()}});
        }
        return;
    }
    if (name == QLatin1String("viewCreated") || name == QLatin1String("taskbar-callback")) return;
    if (name == QLatin1String("applicationShouldTerminateRequest")) {
        m_bridge.closeEventCallbacks();
        m_bridge.replyToApplicationShouldTerminate(true);
        return;
    }
    if (name == QLatin1String("taskbarMenuItemSelected")) {
        if (!arguments.contains(QStringLiteral("id"))) return;
        const qint64 index = arguments.value(QStringLiteral("id")).toLongLong();
        // The index comes from the event, so it is checked against the list, and an empty callback
        // is skipped.
        if (index >= 0 && index < qint64(m_taskbarCallbacks.size()) && m_taskbarCallbacks[size_t(index)])
            m_taskbarCallbacks[size_t(index)]();
        return;
    }
    if (!hasId) return;
    // Both close steps call back into the bridge, so they run from the event loop and not inside
    // the callback that reported the event.
    if (name == QLatin1String("preconfirm-close")) {
        defer([this, id] { firstCloseStep(id); });
    } else if (name == QLatin1String("confirm-close")) {
        defer([this, id] { lastCloseStep(id); });
    } else {
        dispatchViewEvent(id, name);
    }
}

void ViewsManager::dispatchViewEvent(qint64 id, const QString& name) {
    if (name != QLatin1String("close")) return;  // the only callback listeners have
    auto it = m_listeners.find(id);
    if (it == m_listeners.end()) return;
    // The loop works on a copy, because a listener may add or remove listeners while it is called.
    const auto listeners = it->second;
    // Each listener adds one pause. With two still undecided, asking is 2, and the timer starts
    // again only after both have answered. A single refusal is enough to cancel the cascade.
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

// ---- the close protocol ----

void ViewsManager::closeView(qint64 id, Done done) {
    const bool dialog = m_registry.isDialog(id);
    // A null result is recorded up front, so dialogResult can tell a dialog that was asked to
    // close, with an empty QVariant, from one with no record, with nullopt.
    if (dialog) m_dialogResults[id] = QVariant();
    logger().ids(QStringLiteral("close"), QStringLiteral("closeView requested"), id, realToShifted(id), {},
                 {{QStringLiteral("isDialog"), dialog},
                  {QStringLiteral("isPopup"), m_registry.isPopup(id)},
                  {QStringLiteral("closeMode"), QStringLiteral("softCascade")}});
    // The wait is attached before the request goes out, so that an answer coming during the call
    // finds it. Windows and dialogs qualify here; for a pop-up or an unknown id nothing is sent
    // and done gets false.
    const bool sent = ifExists(
        id,
        [&] {
            attachWait(id, done);
            m_bridge.softCloseWindow(id);
        },
        dialog);
    if (!sent && done) done(false);
}

std::optional<QVariant> ViewsManager::dialogResult(qint64 id) const {
    auto it = m_dialogResults.find(id);
    if (it == m_dialogResults.end()) return std::nullopt;
    return it->second;
}

void ViewsManager::firstCloseStep(qint64 id) {
    const QList<qint64> others = anchorCandidates(id);
    logger().info(QStringLiteral("close"), QStringLiteral("first close step"),
                  {{QStringLiteral("realId"), id},
                   {QStringLiteral("closeMode"), QStringLiteral("softCascade")},
                   {QStringLiteral("isWindow"), m_registry.isWindow(id)},
                   {QStringLiteral("isDialog"), m_registry.isDialog(id)},
                   {QStringLiteral("anchorId"), m_anchor ? QVariant(*m_anchor) : QVariant()}});
    // Closing the anchor closes the other windows first, highest id first, and the anchor last.
    // With anchor 1 and windows 2 and 5 the order is 5, 2, 1.
    if (m_anchor == id && !others.isEmpty()) {
        logger().info(
            QStringLiteral("close"), QStringLiteral("cascade order"),
            {{QStringLiteral("rootId"), id}, {QStringLiteral("descendantsNewestFirst"), joined(descending(others))}});
        cascadeNext(id, descending(others));
        return;
    }
    closeSubtreeByMode(id, nullptr);
}

// Closes one window at a time and continues only from that window's wait. With anchor 1 and rest
// 5, 2 it waits for 5, is called again with rest 2, and then with an empty rest, which closes 1
// itself. A refusal stops the chain because the next call is never made.
void ViewsManager::cascadeNext(qint64 anchor, QList<qint64> rest) {
    if (rest.isEmpty()) {
        closeSubtreeByMode(anchor, nullptr);
        return;
    }
    const qint64 next = rest.takeFirst();
    // A wait left from an earlier attempt ends as a refusal; a fresh one starts.
    abortWait(next);
    QPointer<ViewsManager> self(this);
    attachWait(next, [self, anchor, rest, next](bool closed) {
        if (!self) return;
        if (!closed) {
            logger().warn(QStringLiteral("close"), QStringLiteral("cascade aborted on descendant"),
                          {{QStringLiteral("realId"), next}, {QStringLiteral("rootId"), anchor}});
            return;  // the anchor and the older windows stay open
        }
        self->cascadeNext(anchor, rest);
    });
    closeSubtreeByMode(next, nullptr);
}

void ViewsManager::closeSubtreeByMode(qint64 root, std::function<void()> then) {
    // The list is fixed here, before any wait for pending creations. Windows registered under the
    // root after this are noticed by the second lookup at the end of removeViewsCascade.
    const QList<qint64> descendants = descending(m_registry.descendantWindowIdsDeepestFirst(root));
    logger().info(QStringLiteral("close"), QStringLiteral("closeSubtreeByMode"),
                  {{QStringLiteral("rootId"), root},
                   {QStringLiteral("mode"), QStringLiteral("softCascade")},
                   {QStringLiteral("descendants"), joined(descendants)},
                   {QStringLiteral("pendingCreates"), hasPendingCreates()}});
    if (!hasPendingCreates()) {
        removeViewsCascade(root, descendants, std::move(then));
        return;
    }
    // New windows first draw (or time out); that wait is not the window's silence.
    pauseWait(root);
    QPointer<ViewsManager> self(this);
    waitAllCreatingViews([self, root, descendants, then] {
        if (!self) return;
        self->resumeWait(root);
        self->removeViewsCascade(root, descendants, then);
    });
}

void ViewsManager::removeViewsCascade(qint64 root, QList<qint64> descendants, std::function<void()> then) {
    // Ends the wait of the root and of the given windows as refused, so whoever waits on the
    // subtree hears that it stays open.
    auto abortSubtree = [this, root](const QList<qint64>& ids) {
        abortWait(root);
        for (qint64 id : ids) abortWait(id);
    };
    if (!descendants.isEmpty()) {
        // The copy keeps the window about to be asked, which takeFirst removes from descendants;
        // an abort has to end that window's wait as well.
        const QList<qint64> all = descendants;
        const qint64 next = descendants.takeFirst();
        QPointer<ViewsManager> self(this);
        // The rest of the list is carried by the waiter: when this window has closed, it calls the
        // method again with one descendant fewer, until the list is empty and the root has its
        // turn.
        const bool sent = ifExists(next, [&] {
            attachWait(next, [self, root, descendants, all, then, abortSubtree](bool closed) {
                if (!self) return;
                if (!closed) {
                    abortSubtree(all);
                    return;
                }
                self->removeViewsCascade(root, descendants, then);
            });
            m_bridge.softCloseWindow(next);
        });
        // A window that is gone gets no request and would never answer, so the subtree is given up
        // at once instead of waiting for the time-out.
        if (!sent) abortSubtree(all);
        return;
    }
    // Looked up afresh, since windows may have been registered under the root while the others
    // closed. If so, the root is not asked to close.
    if (!m_registry.descendantWindowIdsDeepestFirst(root).isEmpty()) {
        logger().warn(QStringLiteral("close"), QStringLiteral("cascade: descendants remain after child loop"),
                      {{QStringLiteral("rootId"), root}});
        abortSubtree(m_registry.descendantWindowIdsDeepestFirst(root));
        return;
    }
    ifExists(
        root, [&] { preConfirmClose(root); }, true);
    // This tells only that the root has been dealt with here. Its actual close comes later,
    // through lastCloseStep and completeWait.
    if (then) then();
}

void ViewsManager::preConfirmClose(qint64 id) {
    // The native side answers with "close" for a guarded window, else "confirm-close".
    m_bridge.setPreConfirmClose(id, true);
    // The answer to the soft close depends on the flag, so the flag is set first. cancelCascade
    // sets it back to false when the close is refused.
    m_bridge.softCloseWindow(id);
}

void ViewsManager::lastCloseStep(qint64 id) {
    logger().info(QStringLiteral("close"), QStringLiteral("last close step"),
                  {{QStringLiteral("realId"), id},
                   {QStringLiteral("isModalDialog"), m_registry.isModalDialog(id)},
                   {QStringLiteral("isPopup"), m_registry.isPopup(id)}});
    // Read before the fade, because the registration may have changed by the time the fade ends.
    const bool popup = m_registry.isPopup(id);
    const bool owned = popup || m_registry.isDialog(id) || m_registry.isWindow(id);
    if (!owned) {
        finishLastCloseStep(id);
        return;
    }
    QPointer<ViewsManager> self(this);
    // The fade calls its step even when a newer animation replaces it, so the close is not left
    // half done.
    m_animations.animateClose(id, true, [self, id, popup] {
        if (!self) return;
        if (popup) self->destroyPopup(id);
        self->finishLastCloseStep(id);
    });
}

void ViewsManager::finishLastCloseStep(qint64 id) {
    destroyPopupsByParent(id);
    removeAllDialogsByParent(id);
    // The view leaves the registry before the check for remaining windows below, which would
    // otherwise still count it.
    disposeView(id);
    m_bridge.setConfirmClose(id, true);
    if (id == m_initRealId) {
        // The main window waits hidden until no other window is left.
        m_bridge.hide(id);
        m_bridge.setIgnoreMouseEvents(id, true);
    } else {
        m_bridge.forceCloseView(id);
    }
    // With initial window 1 and another window 4, closing 1 only hides it; closing 4 then empties
    // the registry, and this line closes 1 for good. If 1 is the only window, it is hidden and
    // closed in the same call.
    if (m_registry.windowViewIds().isEmpty()) m_bridge.forceCloseView(m_initRealId);
    // Last, so that waiters such as cascadeNext go on only when the window is out of the registry.
    completeWait(id, true);
}

void ViewsManager::destroyPopup(qint64 id) {
    if (!m_registry.isPopup(id)) return;
    logger().info(QStringLiteral("close"), QStringLiteral("destroyPopup"), {{QStringLiteral("realId"), id}});
    m_animations.cancelAnimations(id);
    ifExists(
        id, [&] { m_bridge.destroyModalDialog(id); }, true);
    // The removal follows the native call, because ifExists acts only on registered views and
    // would skip the destroy otherwise.
    m_registry.remove(id);
}

void ViewsManager::destroyPopupsByParent(qint64 id) {
    for (qint64 popup : m_registry.directPopupChildIds(id)) destroyPopup(popup);
}

void ViewsManager::removeAllDialogsByParent(qint64 id) {
    for (qint64 dialog : descending(m_registry.directDialogChildIds(id))) {
        m_bridge.destroyModalDialog(dialog);
        disposeView(dialog);
    }
}

void ViewsManager::disposeView(qint64 id) {
    logger().ids(
        QStringLiteral("close"), QStringLiteral("dispose window"), id, realToShifted(id), {},
        {{QStringLiteral("wasAnchor"), m_anchor == id}, {QStringLiteral("closeMode"), QStringLiteral("softCascade")}});
    destroyPopupsByParent(id);
    // What the manager remembers of the view goes here, so an id used again starts as not drawn
    // and without listeners. The wait in m_waits is not touched; finishLastCloseStep and
    // disposeGoneViews end it right after.
    m_listeners.erase(id);
    m_registry.remove(id);
    m_pendingCreates.erase(id);
    m_painted.erase(id);
}

void ViewsManager::disposeGoneViews() {
    for (qint64 id : m_registry.windowViewIds()) {
        if (m_host.hasView(id)) continue;
        disposeView(id);
        // A window that is gone needs no more closing.
        completeWait(id, true);
    }
}

void ViewsManager::cancelCascade(qint64 id) {
    // The refusal reaches the view and all its ancestors: for window 4 with parent 2 and
    // grandparent 1 the chain is 2, 1, 4. An anchor that is not an ancestor hears of it through
    // the waiter that cascadeNext attached.
    QList<qint64> chain = m_registry.parentWindowChain(id);
    chain += m_registry.parentDialogChain(id);
    chain << id;
    logger().info(QStringLiteral("close"), QStringLiteral("cascade abort"),
                  {{QStringLiteral("realId"), id}, {QStringLiteral("chain"), joined(chain)}});
    for (qint64 c : chain) {
        m_bridge.setPreConfirmClose(c, false);
        abortWait(c);
    }
}

// ---- waits ----

void ViewsManager::attachWait(qint64 id, Done done) {
    // Callers waiting for the same view share one record and one timer, and all of them get the
    // same outcome.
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
    // Each new request restarts the full time, except while a listener is being asked; then
    // resumeWait starts the timer later.
    if (!wait.asking) wait.timer->start(m_timeouts.closeWaitMs);
}

void ViewsManager::completeWait(qint64 id, bool value) {
    auto it = m_waits.find(id);
    if (it == m_waits.end()) return;
    Wait wait = std::move(it->second);
    // Erased before the waiters run, since a waiter may attach a new wait for the same id or end
    // this one again, which then finds nothing.
    m_waits.erase(it);
    // The timer is kept until control is back in the event loop, so a wait can also end during the
    // timer's own timeout.
    if (wait.timer) wait.timer->deleteLater();
    for (auto& waiter : wait.waiters) waiter(value);
}

void ViewsManager::pauseWait(qint64 id) {
    auto it = m_waits.find(id);
    if (it == m_waits.end()) return;
    // Pauses are counted, so overlapping ones each need their own resume. Without a wait for this
    // id the pause is not remembered.
    ++it->second.asking;
    if (it->second.timer) it->second.timer->stop();
}

void ViewsManager::resumeWait(qint64 id) {
    auto it = m_waits.find(id);
    if (it == m_waits.end()) return;
    // Going from 2 to 1 starts nothing; going from 1 to 0 starts the full time again, not what was
    // left of it. The test for a positive count ignores a resume whose pause came before this wait
    // existed.
    if (it->second.asking > 0 && --it->second.asking == 0 && it->second.timer)
        it->second.timer->start(m_timeouts.closeWaitMs);
}

}  // namespace tessival
