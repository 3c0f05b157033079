/*
 * Keeps the table of open views and the rules between their windows. Each entry ties a view id to
 * its controller and host window; registering stores it, and DestroyEntry takes view, entry and
 * host apart in a fixed order. Ownership is read from the entries each time rather than stored as
 * a tree, and blocking follows from it: below an owner, a chain of newest windows leads to the one
 * left enabled. Further functions read typed values from argument maps and turn an entry's fields
 * into Qt window flags and size limits.
 */
#include "tessival.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWindow>

#include "displays.h"
#include "engine/view.h"
#include "shell_integration.h"
#include "window_operations.h"

namespace tessival {

namespace {
void defaultPostQuit(int code) {
    // Queued, so that exit() runs from the event loop; called directly before the loop starts, it
    // would have no effect.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}
}  // namespace

engine::Engine* Tessival::engine_handle = nullptr;
qint64 Tessival::anchor_view_id = -1;
bool Tessival::terminate_after_last = true;
std::unique_ptr<engine::MethodChannel> Tessival::channel;
TessivalPlugin* Tessival::plugin = nullptr;
std::map<QByteArray, bool> Tessival::class_no_close;
void (*Tessival::post_quit)(int) = defaultPostQuit;

Tessival::Tessival() = default;
Tessival::~Tessival() = default;

Tessival& Tessival::Instance() {
    static Tessival manager;
    return manager;
}

// The table owns its entries: a pointer from FindEntry lives until DestroyEntry or until the same
// id is stored again. The function-local static is built at first use, independent of the order in
// which other globals start.
std::map<qint64, std::unique_ptr<Tessival>>& Tessival::entries() {
    static std::map<qint64, std::unique_ptr<Tessival>> table;
    return table;
}

QWidget* Tessival::viewWindow() const { return view_controller ? view_controller->view() : nullptr; }

Tessival* Tessival::FindEntry(qint64 viewId) {
    auto& table = entries();
    const auto it = table.find(viewId);
    return it == table.end() ? nullptr : it->second.get();
}

Tessival* Tessival::FindEntryByWindow(const QWidget* window) {
    if (!window) return nullptr;
    for (auto& [id, entry] : entries()) {
        if (entry->hwnd == window) return entry.get();
    }
    return nullptr;
}

namespace {
void storeEntry(QWidget* window, qint64 viewId, std::unique_ptr<engine::ViewController> controller) {
    auto entry = std::make_unique<Tessival>();
    entry->view_id = viewId;
    entry->view_controller = std::move(controller);
    entry->hwnd = window;
    entry->scale_factor = WindowScale(window);
    if (window) entry->last_client_size = window->size();
    Tessival::entries()[viewId] = std::move(entry);
}
}  // namespace

void Tessival::RegisterEntry(QWidget* window, qint64 viewId, std::unique_ptr<engine::ViewController> controller) {
    storeEntry(window, viewId, std::move(controller));
    SetWindowIdentity(window);
}

void Tessival::RegisterMain(QWidget* window, qint64 viewId, std::unique_ptr<engine::ViewController> controller) {
    storeEntry(window, viewId, std::move(controller));
    anchor_view_id = viewId;
    SetWindowIdentity(window);
}

void Tessival::DestroyEntry(qint64 viewId) {
    auto& table = entries();
    const auto it = table.find(viewId);
    if (it == table.end()) return;
    Tessival* entry = it->second.get();

    // Read now, as the entry is gone by the time the owner is updated; -1 marks an entry that is
    // not modal.
    const qint64 ownerToUpdate = entry->is_modal ? entry->parent_view_id : -1;
    QPointer<QWidget> host = entry->hwnd;
    std::unique_ptr<engine::ViewController> controller = std::move(entry->view_controller);
    QPointer<QWidget> viewWindow;
    if (controller) {
        viewWindow = controller->view();
        if (viewWindow && viewWindow != host) {
            viewWindow->hide();
            viewWindow->setParent(nullptr);
        }
        controller.reset();
    }
    // Must come before the owner update: CollectOwnedEntries walks the table, and an entry still
    // in it would keep the owner disabled.
    table.erase(it);

    // When the view is its own window, both guarded pointers are equal, or both null once it is
    // deleted, and nothing is left to delete here.
    if (host && host != viewWindow) {
        // Deleted once control is back in the event loop: the window may be in
        // the middle of handling its own close event.
        host->hide();
        host->setProperty("tessivalDestroyed", true);
        host->deleteLater();
    }

    if (ownerToUpdate < 0) return;
    Tessival* owner = FindEntry(ownerToUpdate);
    if (!owner || !owner->hwnd) return;
    UpdateOwnerEnabledState(owner->hwnd);
    // With other windows still open below the owner, focus goes down the chain of the newest ones,
    // not to the owner.
    QWidget* target = FindTopmostOwned(owner->hwnd);
    if (!target || !target->isEnabled()) return;
    Tessival* targetEntry = FindEntryByWindow(target);
    if (!targetEntry) return;
    if (target->isMinimized()) target->showNormal();
    BringToFront(target);
    engine::focusView(targetEntry->viewWindow(), Qt::ActiveWindowFocusReason);
}

void Tessival::BringToFront(QWidget* window) {
    if (!window) return;
    window->show();
    window->raise();
    window->activateWindow();
}

void Tessival::ResizeViewToClient(Tessival* entry) {
    if (!entry || !entry->view_controller || !entry->hwnd) return;
    QWidget* view = entry->viewWindow();
    if (!view || view == entry->hwnd) return;
    const QRect client = entry->hwnd->rect();
    if (client.width() < 1 || client.height() < 1) return;
    view->setGeometry(client);
    entry->view_controller->forceRedraw();
}

QList<QWidget*> Tessival::CollectOwnedEntries(const QWidget* owner) {
    QList<QWidget*> owned;
    if (!owner) return owned;
    for (auto& [id, entry] : entries()) {
        if (entry->hwnd && entry->owner == owner && !owned.contains(entry->hwnd.data())) owned.push_back(entry->hwnd);
    }
    return owned;
}

namespace {
QWidget* newestOwned(const QList<QWidget*>& owned) {
    QWidget* picked = nullptr;
    qint64 best = 0;
    for (QWidget* w : owned) {
        Tessival* e = Tessival::FindEntryByWindow(w);
        if (!e) continue;
        // The first window is taken whatever its id; after that the highest view id wins, so 4, 9,
        // 6 picks 9.
        if (!picked || e->view_id > best) {
            picked = w;
            best = e->view_id;
        }
    }
    return picked;
}
}  // namespace

// If A owns B and C, C has the higher id and C owns D, then A, B and C end up disabled and D
// enabled. The recursion relies on ownership having no cycle.
void Tessival::UpdateOwnerEnabledState(QWidget* window) {
    if (!window) return;
    const QList<QWidget*> owned = CollectOwnedEntries(window);
    if (owned.isEmpty()) {
        window->setEnabled(true);
        return;
    }
    window->setEnabled(false);
    QWidget* picked = newestOwned(owned);
    for (QWidget* w : owned) {
        if (w == picked) {
            UpdateOwnerEnabledState(w);
        } else {
            DisableOwnedTree(w);
        }
    }
}

void Tessival::DisableOwnedTree(QWidget* window) {
    if (!window) return;
    window->setEnabled(false);
    for (QWidget* w : CollectOwnedEntries(window)) DisableOwnedTree(w);
}

// Follows the same newest-first choice as UpdateOwnerEnabledState, so it arrives at the window
// which that function leaves enabled. A window that owns nothing is its own result.
QWidget* Tessival::FindTopmostOwned(QWidget* window) {
    if (!window) return nullptr;
    const QList<QWidget*> owned = CollectOwnedEntries(window);
    if (owned.isEmpty()) return window;
    return FindTopmostOwned(newestOwned(owned));
}

// The number is handed out at run time, once per process, so handlers have to compare with this
// function instead of using a case label.
QEvent::Type TaskbarMenuEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QEvent::Type ExitSizeMoveEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Takes double and 32-bit int; a 64-bit integer or text gives the fallback, like a missing key.
double ReadNumber(const QVariantMap& args, const char* key, double fallback) {
    const auto it = args.constFind(QLatin1String(key));
    if (it == args.constEnd()) return fallback;
    switch (it->typeId()) {
        case QMetaType::Double: return it->toDouble();
        case QMetaType::Int: return double(it->toInt());
        default: return fallback;
    }
}

qint64 ReadInteger(const QVariantMap& args, const char* key) {
    const auto it = args.constFind(QLatin1String(key));
    if (it == args.constEnd()) return -1;
    switch (it->typeId()) {
        case QMetaType::Int: return it->toInt();
        case QMetaType::LongLong: return it->toLongLong();
        default: return -1;
    }
}

bool HasBool(const QVariantMap& args, const char* key) {
    const auto it = args.constFind(QLatin1String(key));
    return it != args.constEnd() && it->typeId() == QMetaType::Bool;
}

bool ReadBool(const QVariantMap& args, const char* key, bool fallback) {
    return HasBool(args, key) ? args.value(QLatin1String(key)).toBool() : fallback;
}

bool HasText(const QVariantMap& args, const char* key) {
    const auto it = args.constFind(QLatin1String(key));
    return it != args.constEnd() && it->typeId() == QMetaType::QString;
}

void ApplyWindowFlags(Tessival& e) {
    QWidget* w = e.hwnd;
    if (!w) return;
    const QByteArray windowClass = w->property(kWindowClassProperty).toByteArray();
    Qt::WindowFlags flags;
    if (e.style & kPopup) {
        flags = Qt::Tool | Qt::FramelessWindowHint;
    } else {
        // CustomizeWindowHint turns off Qt's default decorations, so a title bar part has to be
        // asked for by its own hint below.
        flags = (e.is_dialog ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
        const bool framed = (e.style & kCaption) && !e.is_frameless && e.title_bar_style != "hidden";
        if (framed) flags |= Qt::WindowTitleHint;
        if (!framed && !(e.style & kCaption)) flags |= Qt::FramelessWindowHint;
        if (e.is_frameless || e.title_bar_style == "hidden") flags |= Qt::FramelessWindowHint;
        const bool buttons = e.window_button_visibility;
        if (e.style & kSysMenu) flags |= Qt::WindowSystemMenuHint;
        if (buttons && (e.style & kMinimizeBox)) flags |= Qt::WindowMinimizeButtonHint;
        if (buttons && (e.style & kMaximizeBox)) flags |= Qt::WindowMaximizeButtonHint;
        if (buttons && (e.style & kSysMenu) && !Tessival::class_no_close[windowClass])
            flags |= Qt::WindowCloseButtonHint;
    }
    if (e.ex_style & kNoActivate) flags |= Qt::WindowDoesNotAcceptFocus;
    if (e.ex_style & kTopmost) flags |= Qt::WindowStaysOnTopHint;
    if (e.ex_style & kTransparent) flags |= Qt::WindowTransparentForInput;
    // Changing the flags hides the window, so equal flags end here and a window that was visible
    // is shown again below.
    if (w->windowFlags() == flags) return;
    const bool visible = w->isVisible();
    // A counter, not a switch, so that nested calls keep events suppressed until the outermost one
    // is done.
    ++e.suppress_events;
    w->setWindowFlags(flags);
    if (visible) w->show();
    --e.suppress_events;
}

void ApplySizeLimits(Tessival& e) {
    QWidget* w = e.hwnd;
    if (!w) return;
    RefreshScaleFactor(e);
    // Limits are kept in logical pixels, as Qt takes them.
    if (!e.is_resizable && !w->isMaximized() && !w->isFullScreen()) {
        // Sets minimum and maximum to the present size; once resizing is allowed again, the two
        // calls below overwrite both. A maximized or full-screen window is not pinned, as that
        // would freeze the size of that state.
        w->setFixedSize(w->size());
        return;
    }
    w->setMinimumSize(qMax(0, e.minimum_size.width()), qMax(0, e.minimum_size.height()));
    // A negative side means no limit for that side alone: (800, -1) caps the width at 800 and
    // leaves the height free.
    w->setMaximumSize(e.maximum_size.width() < 0 ? QWIDGETSIZE_MAX : e.maximum_size.width(),
                      e.maximum_size.height() < 0 ? QWIDGETSIZE_MAX : e.maximum_size.height());
}

}  // namespace tessival
