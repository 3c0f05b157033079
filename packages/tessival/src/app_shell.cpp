/*
 * Carries the look of the main window's application shell over to the other windows.
 * MainAppShellCapture looks below itself for an AppEntry after a repaint and hands a snapshot to
 * AppShellRegistry, which emits changed only when the snapshot differs; a SharedEntryApp then
 * rebuilds or reconfigures the AppEntry around its own content. ViewShellBrightnessSync listens to
 * the same registry and to PlatformBrightness, and reports light or dark through its callback.
 * Capture and brightness sync run from a zero timer, so a burst of triggers ends in one run, while
 * SharedEntryApp rebuilds at once.
 */
#include "tessival/app_shell.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QTimer>
#include <QVBoxLayout>

#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "tessival/tsl_log.h"

namespace tessival {

namespace {

// The switch has no default, so a compiler can point out a kind added later; until it gets a case
// it is logged as widgets.
const char* kindName(AppEntryKind kind) {
    switch (kind) {
        case AppEntryKind::material: return "material";
        case AppEntryKind::cupertino: return "cupertino";
        case AppEntryKind::widgets: break;
    }
    return "widgets";
}

// Constructing the layout with the owner installs it there, so the callers must run this before
// they use layout()->addWidget.
QVBoxLayout* bareLayout(QWidget* owner) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// The kind comes from the caller, not from the entry. The text style is copied for the plain kind
// only, so a style change in another kind does not make a new snapshot differ.
AppShellSnapshot snapshotOf(const AppEntry& app, AppEntryKind kind) {
    AppShellSnapshot s;
    s.kind = kind;
    s.color = app.settings().color;
    s.locale = app.settings().locale;
    s.localizationsDelegates = app.settings().localizationsDelegates;
    s.supportedLocales = app.settings().supportedLocales;
    s.debugShowCheckedModeBanner = app.settings().debugShowCheckedModeBanner;
    if (kind == AppEntryKind::widgets) s.textStyle = app.settings().textStyle;
    return s;
}

// Runs `step` once after the frame being drawn now; a request while one is
// pending joins it.
void scheduleAfterFrame(QObject* context, bool& pending, std::function<void()> step) {
    if (pending) return;
    pending = true;
    // The context also guards the flag: the callers pass a member of that same object, and Qt
    // drops the timer call when the object dies, so the reference is not used afterwards.
    QTimer::singleShot(0, context, [&pending, step = std::move(step)] {
        // Cleared before the step runs, so a request made during the step schedules another run
        // instead of being swallowed.
        pending = false;
        step();
    });
}

// Material before cupertino before plain.
std::optional<AppShellSnapshot> byPriority(const AppEntry* const (&best)[3]) {
    // The array is indexed by the number of the kind, so the priority rests on the order of the
    // enum. A material entry wins even when a plain one lies nearer to the start.
    for (const AppEntry* app : best)
        if (app) return AppShellSnapshot::fromApp(*app);
    return std::nullopt;
}

}  // namespace

QString brightnessName(Brightness brightness) {
    return brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
}

// ---- AppEntry ----

AppEntry::AppEntry(AppEntryKind kind, AppEntrySettings settings, shared::NavigatorKey navigatorKey, QWidget* home,
                   QWidget* parent)
    : QWidget(parent), m_kind(kind), m_settings(std::move(settings)), m_key(std::move(navigatorKey)) {
    bareLayout(this);
    m_navigator = new shared::Navigator(this);
    layout()->addWidget(m_navigator);
    // The key is filled before the home page is pushed, so code run by the push already finds the
    // navigator through it.
    if (m_key) m_key->navigator = m_navigator;
    if (home) m_navigator->push(shared::AppRouter::pageRoute(home, {QStringLiteral("/"), {}}));
    apply();
}

// Changes the look only: the navigator and the pages on it stay, which lets SharedEntryApp follow
// the main window without losing its content.
void AppEntry::reconfigure(AppEntryKind kind, AppEntrySettings settings) {
    m_kind = kind;
    m_settings = std::move(settings);
    apply();
}

void AppEntry::apply() {
    // Screens inherit the locale, colour and text style from here.
    if (m_settings.locale) setLocale(*m_settings.locale);
    if (m_settings.color) {
        QPalette p = palette();
        p.setColor(QPalette::Window, *m_settings.color);
        setPalette(p);
    }
    if (m_kind == AppEntryKind::widgets && m_settings.textStyle) setFont(*m_settings.textStyle);
}

// ---- AppShellSnapshot ----

AppShellSnapshot AppShellSnapshot::fromMaterialApp(const AppEntry& app) {
    return snapshotOf(app, AppEntryKind::material);
}
AppShellSnapshot AppShellSnapshot::fromCupertinoApp(const AppEntry& app) {
    return snapshotOf(app, AppEntryKind::cupertino);
}
AppShellSnapshot AppShellSnapshot::fromWidgetsApp(const AppEntry& app) {
    return snapshotOf(app, AppEntryKind::widgets);
}

// Chooses the conversion by the entry's own kind; the three above stamp their kind on the snapshot
// whatever the entry says.
AppShellSnapshot AppShellSnapshot::fromApp(const AppEntry& app) {
    switch (app.kind()) {
        case AppEntryKind::material: return fromMaterialApp(app);
        case AppEntryKind::cupertino: return fromCupertinoApp(app);
        case AppEntryKind::widgets: break;
    }
    return fromWidgetsApp(app);
}

AppShellSnapshot AppShellSnapshot::defaults() { return AppShellSnapshot{}; }

// AppShellRegistry::replace uses this to tell a real change from a mere repaint, so a difference
// seen here is what makes the other windows rebuild.
bool AppShellSnapshot::operator==(const AppShellSnapshot& o) const {
    // The delegates count as equal only when they are the very same collection.
    return kind == o.kind && color == o.color && locale == o.locale &&
           localizationsDelegates == o.localizationsDelegates && supportedLocales == o.supportedLocales &&
           debugShowCheckedModeBanner == o.debugShowCheckedModeBanner && textStyle == o.textStyle;
}

size_t AppShellSnapshot::hash() const {
    size_t h = qHashMulti(0, int(kind), int(themeMode), themeAnimationDurationMs, debugShowCheckedModeBanner);
    // An absent colour hashes like transparent black and an absent locale like an empty name. That
    // costs a collision at most, since equality still tells them apart.
    h = qHashMulti(h, color ? color->rgba() : 0u, locale ? locale->name() : QString(),
                   quintptr(localizationsDelegates.get()));
    for (const QLocale& l : supportedLocales) h = qHashMulti(h, l.name());
    if (textStyle) h = qHashMulti(h, textStyle->key());
    return h;
}

// ---- AppShellRegistry ----

void AppShellRegistry::replace(std::optional<AppShellSnapshot> snapshot) {
    // Captures follow repaints, so without this return an unchanged shell would be announced and
    // rebuilt again and again. An empty snapshot clears the current one.
    if (snapshot == m_current) return;
    TslLog::instance().info(
        QStringLiteral("shell"), QStringLiteral("appShell snapshot replaced"),
        {{QStringLiteral("kind"), snapshot ? kindName(snapshot->kind) : "none"},
         {QStringLiteral("themeMode"), QStringLiteral("system")},
         {QStringLiteral("locale"), snapshot && snapshot->locale ? snapshot->locale->name() : QStringLiteral("null")}});
    // Stored before the signal, because listeners read current() while handling it; the log entry
    // comes earlier since the snapshot is moved from here.
    m_current = std::move(snapshot);
    emit changed();
}

// ---- AppEntryPointFinder ----

std::optional<AppShellSnapshot> AppEntryPointFinder::findShallowestInSubtree(const QWidget* start) {
    if (!start) return std::nullopt;
    const AppEntry* best[3] = {};
    // Any real depth is below INT_MAX, so the first entry of a kind is always taken. Direct
    // children of the start have depth 0, and the start itself is not examined.
    int bestDepth[3] = {INT_MAX, INT_MAX, INT_MAX};
    std::function<void(const QObject*, int)> visit = [&](const QObject* parent, int depth) {
        for (const QObject* child : parent->children()) {
            if (!child->isWidgetType()) continue;
            if (const auto* app = qobject_cast<const AppEntry*>(child)) {
                const int k = int(app->kind());
                // The walk goes depth first, so a deeper entry may be met before a shallower one:
                // with material entries at depths 2 and then 1, the second replaces the first. At
                // equal depth the earlier one stays.
                if (depth < bestDepth[k]) {
                    best[k] = app;
                    bestDepth[k] = depth;
                }
            }
            // The walk goes on below a found entry, because one of a kind with higher priority may
            // be nested inside it.
            visit(child, depth + 1);
        }
    };
    visit(start, 0);
    return byPriority(best);
}

std::optional<AppShellSnapshot> AppEntryPointFinder::findOutermostUpstream(const QWidget* start) {
    const AppEntry* best[3] = {};
    for (const QWidget* w = start ? start->parentWidget() : nullptr; w; w = w->parentWidget()) {
        // Overwriting on the way up leaves the outermost entry of a kind: if both the parent and
        // the top-level widget are material entries, the top-level one is kept.
        if (const auto* app = qobject_cast<const AppEntry*>(w)) best[int(app->kind())] = app;
    }
    return byPriority(best);
}

// ---- MainAppShellCapture ----

MainAppShellCapture::MainAppShellCapture(AppShellRegistry* registry, QWidget* child, QWidget* parent)
    : QWidget(parent), m_registry(registry) {
    bareLayout(this);
    if (child) layout()->addWidget(child);
}

MainAppShellCapture::~MainAppShellCapture() {
    if (m_window) m_window->removeEventFilter(this);
}

bool MainAppShellCapture::event(QEvent* e) {
    // Both events can bring a new top-level window, and the filter has to move with it.
    if (e->type() == QEvent::Show || e->type() == QEvent::ParentChange) watchWindow();
    if (e->type() == QEvent::Paint) schedule();
    return QWidget::event(e);
}

void MainAppShellCapture::watchWindow() {
    QWidget* top = window();
    if (top == m_window) return;
    if (m_window) m_window->removeEventFilter(this);
    m_window = top;
    // When this widget is its own window, event() already sees its paints, so no filter is needed.
    if (m_window && m_window != this) m_window->installEventFilter(this);
}

bool MainAppShellCapture::eventFilter(QObject* watched, QEvent* e) {
    // A repaint of the window is a frame.
    if (watched == m_window && (e->type() == QEvent::UpdateRequest || e->type() == QEvent::Paint)) schedule();
    return false;
}

void MainAppShellCapture::schedule() {
    scheduleAfterFrame(this, m_pending, [this] { capture(); });
}

void MainAppShellCapture::capture() {
    // Finding no entry passes an empty result on, which clears the registry's snapshot.
    if (m_registry) m_registry->replace(AppEntryPointFinder::findShallowestInSubtree(this));
}

// ---- SharedEntryApp ----

SharedEntryApp::SharedEntryApp(AppShellRegistry* registry, ShellOverridesRef overrides, QWidget* content,
                               QWidget* parent)
    : QWidget(parent), m_registry(registry), m_overrides(std::move(overrides)), m_content(content) {
    bareLayout(this);
    if (m_registry) connect(m_registry, &AppShellRegistry::changed, this, [this] { rebuild(); });
    if (m_overrides) m_overridesSub = m_overrides->listen([this](const auto&) { rebuild(); }, this);
    // The signals report later changes only, so this first call picks up the state that exists
    // already.
    rebuild();
}

void SharedEntryApp::rebuild() {
    const std::optional<shared::ViewShellOverrides> overrides =
        m_overrides ? m_overrides->value() : std::optional<shared::ViewShellOverrides>();
    const std::optional<AppShellSnapshot> captured = m_registry ? m_registry->current() : std::nullopt;
    if (!overrides && !captured) {
        // No shell: the content stands alone. A shell once built stays, so
        // the content's pages are not lost.
        if (!m_app && m_content && m_content->parentWidget() != this) layout()->addWidget(m_content);
        return;
    }
    // Overrides alone are enough to build a shell; it then starts from the default snapshot until
    // a capture arrives.
    const AppShellSnapshot snapshot = captured.value_or(AppShellSnapshot::defaults());
    AppEntrySettings settings;
    settings.locale = snapshot.locale;
    settings.localizationsDelegates = snapshot.localizationsDelegates;
    settings.supportedLocales = snapshot.supportedLocales;
    settings.debugShowCheckedModeBanner = snapshot.debugShowCheckedModeBanner;
    settings.color = snapshot.color;
    if (snapshot.kind == AppEntryKind::widgets) {
        if (!settings.color) settings.color = QColor::fromRgba(0xFF2196F3);
        settings.textStyle = snapshot.textStyle;
    }
    // Updating in place keeps the navigator with its pages. It also means that the navigator key
    // is read only when the shell is first built.
    if (m_app) {
        m_app->reconfigure(snapshot.kind, std::move(settings));
        return;
    }
    const shared::NavigatorKey key = overrides ? overrides->navigatorKey : shared::NavigatorKey();
    // An earlier pass without a shell may have put the content straight into this layout; it is
    // taken out before the navigator's home page receives it.
    if (m_content) layout()->removeWidget(m_content);
    m_app = new AppEntry(snapshot.kind, std::move(settings), key, m_content, this);
    layout()->addWidget(m_app);
}

// ---- PlatformBrightness ----

PlatformBrightness& PlatformBrightness::instance() {
    static PlatformBrightness* brightness = new PlatformBrightness;
    return *brightness;
}

PlatformBrightness::PlatformBrightness() {
    // The filter is installed only here, so the first call of instance() must come after the
    // application object exists for system theme changes to be noticed.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        setParent(app);
        app->installEventFilter(this);
    }
}

// An override wins over the palette. Otherwise the window colour's lightness, from 0 to 255,
// decides: 127 is dark, 128 is light.
Brightness PlatformBrightness::current() const {
    if (m_override) return *m_override;
    // The system's palette follows its light or dark setting.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128 ? Brightness::dark : Brightness::light;
}

void PlatformBrightness::setOverride(std::optional<Brightness> brightness) {
    m_override = brightness;
    emit changed();
}

bool PlatformBrightness::eventFilter(QObject* watched, QEvent* e) {
    // A filter on the application sees the events of other objects too, so only those addressed to
    // the application itself count.
    if (watched == QCoreApplication::instance() &&
        (e->type() == QEvent::ApplicationPaletteChange || e->type() == QEvent::ThemeChange))
        emit changed();
    return false;
}

// Gives nothing while no main shell has been captured, and sync() then reports no brightness.
std::optional<Brightness> resolveViewShellBrightness(const AppShellRegistry& registry,
                                                     const std::optional<shared::ViewShellOverrides>&) {
    // The main application always follows the system's theme mode.
    if (!registry.current()) return std::nullopt;
    return PlatformBrightness::instance().current();
}

// ---- ViewShellBrightnessSync ----

ViewShellBrightnessSync::ViewShellBrightnessSync(AppShellRegistry* registry, ShellOverridesRef overrides,
                                                 std::function<void(Brightness)> onBrightness, QWidget* child,
                                                 QWidget* parent)
    : QWidget(parent),
      m_registry(registry),
      m_overrides(std::move(overrides)),
      m_onBrightness(std::move(onBrightness)) {
    bareLayout(this);
    if (child) layout()->addWidget(child);
    connect(&PlatformBrightness::instance(), &PlatformBrightness::changed, this, [this] { schedule(); });
    if (m_registry) connect(m_registry, &AppShellRegistry::changed, this, [this] { schedule(); });
    if (m_overrides) m_overridesSub = m_overrides->listen([this](const auto&) { schedule(); }, this);
}

ViewShellBrightnessSync::~ViewShellBrightnessSync() = default;

bool ViewShellBrightnessSync::event(QEvent* e) {
    // The constructor schedules nothing, so the first show triggers the initial report; later
    // shows add none.
    if (e->type() == QEvent::Show && !m_shown) {
        m_shown = true;
        schedule();
    }
    return QWidget::event(e);
}

void ViewShellBrightnessSync::schedule() {
    scheduleAfterFrame(this, m_pending, [this] { sync(); });
}

void ViewShellBrightnessSync::sync() {
    if (!m_registry) return;
    const std::optional<Brightness> b =
        resolveViewShellBrightness(*m_registry, m_overrides ? m_overrides->value() : std::nullopt);
    // Repeated triggers with the same outcome stop here: dark, dark, light leads to two callback
    // calls.
    if (!b || b == m_last) return;
    m_last = b;
    if (m_onBrightness) m_onBrightness(*b);
}

}  // namespace tessival
