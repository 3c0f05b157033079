/*
 * Keeps track of the desktop windows of one wiring: which key belongs to which window id, which
 * guard may hold up a close and which navigator serves which view. open() wraps the content in a
 * WindowScope, which windowKeyOf() later finds by walking up the parents, and in a registration
 * that ties the navigator to its view. An application-wide event filter moves AppRouter to the
 * window being pressed and turns Ctrl+W into closeFront(). Scope, registration and guard widgets
 * hook themselves up once they are inside a window.
 */
#include "shared/desktop/desktop_windows.h"

#include <map>
#include <stdexcept>

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "common/guard.h"
#include "common/service_locator.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"

namespace shared {

// The windows of one wiring: a reset locator starts with none.
struct DesktopWindowsState {
    std::shared_ptr<MultiWindowSystem> system;
    // Maps a window key to its id. Entries are not removed when a window closes, so focus() checks
    // them against the windows that exist.
    QHash<QString, qint64> windows;
    QHash<QString, QPointer<WindowCloseGuard>> guards;
    std::map<qint64, NavigatorKey> navigators;
    NavigatorKey mainNavigatorKey = makeNavigatorKey(QStringLiteral("main window"));
    bool shortcutsInstalled = false;
    bool pointerRouteInstalled = false;

    // The window system may delete windows whose widgets ask the wiring on
    // their way out: it goes once the locator that let it go has done so.
    ~DesktopWindowsState() {
        // The queued lambda owns the last reference held here and releases it when the event loop
        // next gets to it. Without an application object the member is released in the ordinary
        // way.
        if (system && QCoreApplication::instance())
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [gone = std::move(system)] {}, Qt::QueuedConnection);
    }
};

namespace {

constexpr QSize kChatMinimumSize(480, 480);
constexpr QSize kChatSize(900, 720);

// Callers that wait, or that remember where they registered, hold this pointer, so a reset of the
// locator cannot take the state away beneath them.
std::shared_ptr<DesktopWindowsState> heldState() { return common::wiringState<DesktopWindowsState>(); }

// The temporary shared_ptr ends with this statement, so the reference relies on the locator still
// holding the state. It must not be kept across a co_await.
DesktopWindowsState& state() { return *heldState(); }

// The wiring's windows when it has any, without making them.
const DesktopWindowsState* knownState() {
    auto& locator = common::ServiceLocator::instance();
    return locator.isRegistered<DesktopWindowsState>() ? locator.get<DesktopWindowsState>().get() : nullptr;
}

void fillWith(QWidget* host, QWidget* child) {
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child) layout->addWidget(child);
}

// Watches every press and key of the application, for the windows of the
// wiring then current that asked for them.
class GlobalRoutes : public QObject {
public:
    // The application object must exist before the first call, since the filter is installed on
    // it.
    static GlobalRoutes& instance() {  // process-wide: one application filter
        static auto* routes = [] {
            auto* r = new GlobalRoutes;
            QCoreApplication::instance()->installEventFilter(r);
            return r;
        }();
        return *routes;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool press = event->type() == QEvent::MouseButtonPress, key = event->type() == QEvent::KeyPress;
        // Input also passes through objects that are not widgets. Skipping those avoids handling
        // them and makes the casts to QWidget below valid.
        if ((!press && !key) || !watched->isWidgetType()) return false;
        const DesktopWindowsState* s = knownState();
        if (!s) return false;
        if (press && s->pointerRouteInstalled) onPointerDown(watched);
        if (key && s->shortcutsInstalled) return onKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
        return false;
    }

private:
    void onPointerDown(QObject* watched) {
        auto& s = state();
        if (!s.system) return;
        const qint64 viewId = s.system->viewIdOf(static_cast<QWidget*>(watched));
        auto it = s.navigators.find(viewId);
        if (it == s.navigators.end()) return;
        Navigator* target = it->second->navigator;
        // Pressing inside a window makes its navigator the current one, so later routing happens
        // in the window the user is working in. The press itself is not consumed.
        if (target && AppRouter::navigator() != target) AppRouter::setNavigator(target);
    }

    // `receiver` is where the key event goes: the focused widget of the
    // active window, or that window itself when nothing in it has focus.
    bool onKey(QWidget* receiver, QKeyEvent* e) {
        // Only the press itself counts, once: a key event reaches the filter
        // for every widget it propagates through, so a handled one stops here.
        if (e->isAutoRepeat()) return false;
        if (e->key() != Qt::Key_W) return false;
        // The mask demands Ctrl without Shift or Alt: Ctrl+Shift+W leaves two bits set and is not
        // equal to Ctrl alone. Modifiers such as the keypad flag are ignored.
        const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        if (mods != Qt::ControlModifier) return false;
        QWidget* context = receiver;
        if (!context) context = QApplication::focusWidget();
        if (!context) context = AppRouter::navigator();
        if (!context) return false;
        DesktopWindows::closeFront(context);
        return true;
    }
};

}  // namespace

void DesktopWindows::setSystem(std::shared_ptr<MultiWindowSystem> system) { state().system = std::move(system); }

// Requires an earlier setSystem(); without one it throws instead of returning a null reference.
MultiWindowSystem& DesktopWindows::system() {
    if (!state().system) throw std::logic_error(MultiWindowSystem::kNotInitialized);
    return *state().system;
}

NavigatorKey DesktopWindows::mainNavigatorKey() { return state().mainNavigatorKey; }

QCoro::Task<> DesktopWindows::open(Builder builder, QString key, QSize minimumSize, QSize size, QString title) {
    // One key stands for one window, so an existing window is brought forward and the builder is
    // not run.
    if (focus(key)) co_return;
    NavigatorKey navigatorKey = makeNavigatorKey(QStringLiteral("window ") + key);
    WindowOptions options{size, minimumSize, Qt::AlignCenter, std::move(title), ViewShellOverrides{navigatorKey}};
    // The lambda captures by value because the window system runs it on its own terms. The
    // registration surrounds the scope, which surrounds the built content, and an empty builder
    // leaves the scope empty. The shell options and the registration share the same navigator key.
    auto content = [builder = std::move(builder), navigatorKey, key]() -> QWidget* {
        auto* scope = new WindowScope(key, builder ? builder() : nullptr);
        return new WindowNavigatorRegistration(navigatorKey, scope);
    };
    const qint64 id = co_await system().addWindow(std::move(content), std::move(options));
    // The id is known after the window has been added, so until then focus() does not find the
    // key.
    state().windows.insert(key, id);
}

QCoro::Task<> DesktopWindows::openChat(Builder builder, const QString& conversationId, QString title) {
    // Conversation 42 gets the key chat:42; isChatWindow() depends on this prefix.
    co_await open(std::move(builder), QStringLiteral("chat:") + conversationId, kChatMinimumSize, kChatSize,
                  std::move(title));
}

std::optional<qint64> DesktopWindows::windowIdOf(const QString& key) {
    auto it = state().windows.constFind(key);
    if (it == state().windows.constEnd()) return std::nullopt;
    return *it;
}

bool DesktopWindows::focus(const QString& key) {
    const auto id = windowIdOf(key);
    if (!id) return false;
    auto& sys = system();
    // Say chat:42 maps to id 3 and that window has closed: the id is no longer listed, focus()
    // returns false, and open() adds a new window whose id replaces 3.
    if (!sys.allWindowViewIds().contains(*id)) return false;  // a stale entry stays
    WindowHandle* window = sys.fromId(*id);
    if (!window) return false;
    window->focus();
    return true;
}

QCoro::Task<> DesktopWindows::close(QWidget* context) {
    // A widget outside any WindowScope belongs to no keyed window, and the call does nothing.
    if (!windowKeyOf(context)) co_return;
    WindowHandle* window = system().of(context);
    if (!window) co_return;
    // A guard may have set the window to refuse closing, so this has to be lifted first. The
    // guard's question is not asked on this path.
    window->setPreventClose(false);
    co_await window->closeWindow();
}

QCoro::Task<> DesktopWindows::closeFront(QWidget* context) {
    const auto key = windowKeyOf(context);
    if (!key) {
        // The main window is hidden and not closed, so showMain() can bring it back.
        if (WindowHandle* main = system().main()) main->hide();
        co_return;
    }
    // The guard decides and closes the window itself, so close() must not follow. QPointer gives
    // null both for an unknown key and for a guard already deleted.
    QPointer<WindowCloseGuard> guard = state().guards.value(*key);
    if (guard) {
        co_await guard->onWindowClose();
        co_return;
    }
    co_await close(context);
}

void DesktopWindows::showMain() {
    WindowHandle* main = system().main();
    if (!main) return;
    if (main->isVisible())
        main->focus();
    else
        main->show();
}

std::optional<QString> DesktopWindows::windowKeyOf(const QWidget* context) {
    // The walk starts at the widget itself and stops at the nearest scope. A null context gives no
    // key.
    for (const QWidget* w = context; w; w = w->parentWidget())
        if (auto* scope = qobject_cast<const WindowScope*>(w)) return scope->windowKey();
    return std::nullopt;
}

bool DesktopWindows::isChatWindow(const QWidget* context) {
    const auto key = windowKeyOf(context);
    return key && key->startsWith(QStringLiteral("chat:"));
}

void DesktopWindows::installShortcuts() {
    auto& s = state();
    if (s.shortcutsInstalled) return;
    s.shortcutsInstalled = true;
    GlobalRoutes::instance();
}

void DesktopWindows::registerNavigator(qint64 viewId, const NavigatorKey& key) {
    auto& s = state();
    s.navigators[viewId] = key;
    if (!s.pointerRouteInstalled) {
        // The filter is installed with the first navigator; the flag then tells it to act for this
        // wiring.
        s.pointerRouteInstalled = true;
        GlobalRoutes::instance();
    }
}

namespace {
void dropNavigator(DesktopWindowsState& s, qint64 viewId, const NavigatorKey& key) {
    auto it = s.navigators.find(viewId);
    // The entry is erased just when it still holds this key, because another registration may have
    // taken over the view in the meantime.
    if (it != s.navigators.end() && it->second == key) s.navigators.erase(it);
    // AppRouter must not keep pointing at the navigator of a window that is going away, so it
    // returns to the main window's.
    if (key->navigator && AppRouter::navigator() == key->navigator)
        AppRouter::setNavigator(s.mainNavigatorKey->navigator);
}

void dropGuard(DesktopWindowsState& s, WindowCloseGuard* guard) {
    for (auto it = s.guards.begin(); it != s.guards.end();) {
        // Entries whose guard has already been deleted are swept out along the way. erase()
        // returns the next position, so the iterator moves on by itself just in the other branch.
        if (it.value() == guard || !it.value())
            it = s.guards.erase(it);
        else
            ++it;
    }
}
}  // namespace

void DesktopWindows::unregisterNavigator(qint64 viewId, const NavigatorKey& key) {
    dropNavigator(state(), viewId, key);
}

void DesktopWindows::registerGuard(const QString& key, WindowCloseGuard* guard) { state().guards.insert(key, guard); }

void DesktopWindows::unregisterGuard(WindowCloseGuard* guard) { dropGuard(state(), guard); }

void DesktopWindows::resetForTests() {
    auto& s = state();
    s.system.reset();
    s.windows.clear();
    s.guards.clear();
    s.navigators.clear();
    // The key object stays the same, so holders of mainNavigatorKey() keep a valid key, now
    // without a navigator.
    s.mainNavigatorKey->navigator = nullptr;
    s.shortcutsInstalled = false;
    s.pointerRouteInstalled = false;
}

// ---- WindowScope ----

WindowScope::WindowScope(QString windowKey, QWidget* child, QWidget* parent)
    : QWidget(parent), m_key(std::move(windowKey)) {
    setObjectName(QStringLiteral("windowScope"));
    fillWith(this, child);
}

// ---- WindowNavigatorRegistration ----

WindowNavigatorRegistration::WindowNavigatorRegistration(NavigatorKey key, QWidget* child, QWidget* parent)
    : QWidget(parent), m_key(std::move(key)) {
    setObjectName(QStringLiteral("windowNavigatorRegistration"));
    fillWith(this, child);
}

WindowNavigatorRegistration::~WindowNavigatorRegistration() {
    // Cleans up in the state it registered with, not in the current one, which may belong to a
    // newer wiring. If that state is gone there is nothing to undo.
    if (const auto s = m_windows.lock(); s && m_viewId) dropNavigator(*s, *m_viewId, m_key);
}

bool WindowNavigatorRegistration::event(QEvent* e) {
    // A change of parent or a show is when the widget may have landed in a different window.
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show) dependenciesChanged();
    return QWidget::event(e);
}

void WindowNavigatorRegistration::dependenciesChanged() {
    const auto held = heldState();
    auto& s = *held;
    if (!s.system) return;
    const qint64 viewId = s.system->viewIdOf(this);
    // A negative id means the widget is in no known view yet, and a later event tries again. The
    // same view in the same wiring needs no second registration.
    if (viewId < 0 || (m_viewId && *m_viewId == viewId && m_windows.lock() == held)) return;
    // The old entry goes before the new one is made, so the navigator is not listed under two
    // views.
    if (const auto old = m_windows.lock(); old && m_viewId) dropNavigator(*old, *m_viewId, m_key);
    m_viewId = viewId;
    m_windows = held;
    DesktopWindows::registerNavigator(viewId, m_key);
}

// ---- WindowCloseGuard ----

WindowCloseGuard::WindowCloseGuard(ShouldAsk shouldAsk, Ask ask, QWidget* child, QWidget* parent)
    : QWidget(parent), m_shouldAsk(std::move(shouldAsk)), m_ask(std::move(ask)) {
    setObjectName(QStringLiteral("windowCloseGuard"));
    fillWith(this, child);
}

WindowCloseGuard::~WindowCloseGuard() {
    const auto s = m_windows.lock();
    if (!s) return;
    dropGuard(*s, this);
    // The window may already be gone, in which case fromId() gives null and there is no listener
    // to remove.
    if (m_listeningTo && s->system)
        if (WindowHandle* window = s->system->fromId(*m_listeningTo)) s->system->removeListener(window, this);
}

bool WindowCloseGuard::event(QEvent* e) {
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show) dependenciesChanged();
    return QWidget::event(e);
}

void WindowCloseGuard::dependenciesChanged() {
    const auto held = heldState();
    auto& s = *held;
    if (!s.system) return;
    WindowHandle* window = s.system->of(this);
    if (!window) return;
    const auto before = m_windows.lock();
    // Runs at each show, but the listener moves just when the window or the wiring has changed.
    // The old one is removed first, so one guard does not listen to two windows.
    if (!m_listeningTo || *m_listeningTo != window->id() || before != held) {
        if (m_listeningTo && before && before->system)
            if (WindowHandle* old = before->system->fromId(*m_listeningTo)) before->system->removeListener(old, this);
        s.system->addListener(window, this);
        m_listeningTo = window->id();
        m_windows = held;
    }
    if (const auto key = DesktopWindows::windowKeyOf(this)) DesktopWindows::registerGuard(*key, this);
    // Done once per guard, so a later show does not block a window that onWindowClose() has
    // already released.
    if (!m_preventCloseSet) {
        m_preventCloseSet = true;
        window->setPreventClose(true);
    }
}

QCoro::Task<bool> WindowCloseGuard::onWindowClose() {
    auto alive = common::guard(this);
    // While the question is open a further close request is refused, so the user is not asked
    // twice.
    if (m_asking) co_return false;
    const auto held = heldState();  // the windows asked of, even if the wiring is reset meanwhile
    auto& s = *held;
    if (!s.system) co_return false;
    WindowHandle* window = s.system->of(this);
    if (!window) co_return false;
    // The id is kept instead of relying on the pointer, because the window can disappear while the
    // question is open; it is looked up again afterwards.
    const qint64 windowId = window->id();
    if (m_shouldAsk && m_shouldAsk()) {
        m_asking = true;
        window->focus();
        // The default is to stay open: with no m_ask set, a guard that wants to ask refuses the
        // close.
        bool yes = false;
        if (m_ask) yes = co_await m_ask(this);
        // If the guard was destroyed during the question, m_asking must not be written.
        if (!alive) co_return false;
        m_asking = false;
        if (!yes) co_return false;
        window = s.system->fromId(windowId);
        if (!window) co_return false;
    }
    // Lifting the refusal has to come before closeWindow(), or the window would hold back its own
    // close. No member is used afterwards, as closing may delete this guard.
    window->setPreventClose(false);
    window->closeWindow();
    co_return true;
}

}  // namespace shared
