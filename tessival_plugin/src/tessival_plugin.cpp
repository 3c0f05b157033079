/*
 * Answers the application's method calls with window and display operations. Registration installs
 * one handler on the window channel and another on the screen channel. The window handler serves
 * the program-wide methods itself; for any other name it finds the entry given by "viewId" and
 * runs a row of a name-to-operation table on it. The handlers work on static state of Tessival,
 * such as the entry map and the anchor id, so that state has to outlive the channel. The engine's
 * shutdown signal takes down first the windows and then the window channel.
 */
#include "tessival_plugin.h"

#include <functional>

#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>

#include "displays.h"
#include "shell_integration.h"
#include "tessival.h"
#include "tessival_plugin/runner_hooks.h"
#include "tessival_plugin/tsl.h"
#include "window_operations.h"

namespace tessival {

TessivalPlugin::TessivalPlugin(engine::PluginRegistrar* registrar) : m_registrar(registrar) {}

// The static pointer is cleared only while it still names this object, because a later
// registration may already have put its own plug-in there.
TessivalPlugin::~TessivalPlugin() {
    if (Tessival::plugin == this) Tessival::plugin = nullptr;
    tsl_set_event_callback(nullptr);
    tsl_set_screen_event_callback(nullptr);
    screen_channel.reset();
}

namespace {
using Args = QVariantMap;
using engine::MethodResult;

// Per-view methods: each runs one operation and answers null or its value.
using ViewMethod = std::function<QVariant(Tessival&, const Args&)>;

QVariant none() { return QVariant(); }

// The table is built on the first call and then shared; a function-local static is initialised
// once even if several threads get here together. Small adapters bring the plain functions of
// window_operations, which have different signatures, to the one ViewMethod shape.
const QHash<QString, ViewMethod>& viewMethods() {
    static const QHash<QString, ViewMethod> table = [] {
        QHash<QString, ViewMethod> t;
        // The adapter holds t by reference, but the lambda it stores copies only the function
        // pointer. The rows therefore stay valid once t has been returned and the adapters are
        // gone.
        auto setter = [&t](const char* name, void (*op)(Tessival&, const Args&)) {
            t.insert(QLatin1String(name), [op](Tessival& e, const Args& a) {
                op(e, a);
                return none();
            });
        };
        auto action = [&t](const char* name, void (*op)(Tessival&)) {
            t.insert(QLatin1String(name), [op](Tessival& e, const Args&) {
                op(e);
                return none();
            });
        };
        // Fits only functions that take a const entry and return bool. Getters with another result
        // type, such as GetBounds or GetOpacity, are inserted by hand.
        auto query = [&t](const char* name, bool (*op)(const Tessival&)) {
            t.insert(QLatin1String(name), [op](Tessival& e, const Args&) { return QVariant(op(e)); });
        };
        action("closeWindow", Close);
        action("destroyWindow", Destroy);
        query("isPreventClose", IsPreventClose);
        setter("setPreventClose", SetPreventClose);
        setter("confirmClose", SetConfirmClose);
        setter("preConfirmClose", SetPreConfirmClose);
        setter("hideAppFromTaskbar", HideAppFromTaskbar);
        setter("setTitle", SetTitle);
        t.insert("getTitle", [](Tessival& e, const Args&) { return QVariant(GetTitle(e)); });
        t.insert("getTitleBarStyle", [](Tessival& e, const Args&) { return QVariant(GetTitleBarStyle(e)); });
        setter("setTitleBarStyle", SetTitleBarStyle);
        action("setAsFrameless", SetAsFrameless);
        action("show", Show);
        action("hide", Hide);
        query("isVisible", IsVisible);
        action("focus", Focus);
        action("blur", Blur);
        query("isFocused", IsFocused);
        setter("maximize", Maximize);
        // Both names run Restore, which acts on any state but the normal one, so "unmaximize" also
        // brings back a minimised window.
        action("unmaximize", Restore);
        action("restore", Restore);
        query("isMaximized", IsMaximized);
        action("minimize", Minimize);
        query("isMinimized", IsMinimized);
        query("isFullScreen", IsFullScreen);
        setter("setFullScreen", SetFullScreen);
        t.insert("getBounds", [](Tessival& e, const Args&) { return QVariant(GetBounds(e)); });
        setter("setSize", SetSize);
        setter("setPosition", SetPosition);
        setter("setPopupBounds", SetPopupBounds);
        action("center", Center);
        setter("setMinimumSize", SetMinimumSize);
        setter("setMaximumSize", SetMaximumSize);
        setter("setAspectRatio", SetAspectRatio);
        query("isResizable", IsResizable);
        setter("setResizable", SetResizable);
        query("isMovable", IsMovable);
        setter("setMovable", SetMovable);
        query("isMinimizable", IsMinimizable);
        setter("setMinimizable", SetMinimizable);
        query("isMaximizable", IsMaximizable);
        setter("setMaximizable", SetMaximizable);
        query("isClosable", IsClosable);
        setter("setClosable", SetClosable);
        query("isAlwaysOnTop", IsAlwaysOnTop);
        setter("setAlwaysOnTop", SetAlwaysOnTop);
        query("hasShadow", HasShadow);
        setter("setHasShadow", SetHasShadow);
        t.insert("getOpacity", [](Tessival& e, const Args&) { return QVariant(GetOpacity(e)); });
        setter("setOpacity", SetOpacity);
        setter("setBrightness", SetBrightness);
        setter("setBackgroundColor", SetBackgroundColor);
        setter("setIgnoreMouseEvents", SetIgnoreMouseEvents);
        t.insert("isIgnoreMouseEvents", [](Tessival& e, const Args&) { return QVariant(IsIgnoreMouseEvents(e)); });
        action("startDragging", StartDragging);
        setter("startResizing", StartResizing);
        action("popUpWindowMenu", PopUpWindowMenu);
        // HandleMethodCall answers this name itself, for the anchor window. This row serves a call
        // that comes straight to HandleViewMethodCall with an entry. A missing "progress" reads as
        // -1.
        t.insert("setProgressBar", [](Tessival& e, const Args& a) {
            SetProgressBar(e, ReadNumber(a, "progress", -1));
            return none();
        });
        t.insert("isOnActiveSpace", [](Tessival&, const Args&) { return QVariant(true); });
        // These names are known but have no effect: the caller gets null instead of a "not
        // implemented" answer, also from the two that ask a question.
        for (const char* name : {"setBadgeLabel", "hideFromCollection", "isHideFromCollection",
                                 "isVisibleOnAllWorkspaces", "setVisibleOnAllWorkspaces"}) {
            t.insert(QLatin1String(name), [](Tessival&, const Args&) { return none(); });
        }
        return t;
    }();
    return table;
}
}  // namespace

// Gives exactly one answer on each path. The entry is not touched after the operation has
// returned, so an operation may end it, as "destroyWindow" asks for.
void HandleViewMethodCall(const engine::MethodCall& call, Tessival& entry, const QVariantMap& args,
                          engine::MethodResult& result) {
    const auto& table = viewMethods();
    const auto it = table.constFind(call.method);
    if (it == table.constEnd()) {
        result.notImplemented();
        return;
    }
    result.success(it.value()(entry, args));
}

// The program-wide names are compared before any entry is looked up, so they work while no window
// exists. Arguments that are not a map become an empty map; every read then yields its fallback,
// which is -1 for "viewId".
void HandleMethodCall(const engine::MethodCall& call, engine::MethodResult result) {
    const Args args = call.arguments.typeId() == QMetaType::QVariantMap ? call.arguments.toMap() : Args();
    const QString& m = call.method;
    if (m == QLatin1String("checkExistViewId")) {
        result.success(Tessival::FindEntry(ReadInteger(args, "viewId")) != nullptr);
    } else if (m == QLatin1String("createWindow")) {
        // A window that could not be created is reported as a successful answer with the id -1,
        // not as an error. The dialog and pop-up calls below do the same.
        result.success(CreateTopLevelWindow(args));
    } else if (m == QLatin1String("createModalDialog")) {
        result.success(CreateModalDialog(args));
    } else if (m == QLatin1String("createPopupWindow")) {
        result.success(CreatePopupWindow(args));
    } else if (m == QLatin1String("completeModalDialogCreate")) {
        // Second step of making a dialog: creation leaves it without a Show, and this call shows
        // it. The answer is success even for an unknown id.
        CompleteModalDialogCreate(ReadInteger(args, "viewId"));
        result.success();
    } else if (m == QLatin1String("setTerminateAfterLastWindowClosed")) {
        Tessival::terminate_after_last = ReadBool(args, "terminateAfterLastWindowClosed", true);
        result.success();
    } else if (m == QLatin1String("setAnchorViewId")) {
        Tessival::anchor_view_id = ReadInteger(args, "viewId");
        result.success();
    } else if (m == QLatin1String("isHideAppFromTaskbar")) {
        result.success(tsl_is_hide_app_from_taskbar() != 0);
    } else if (m == QLatin1String("isHideAppTabFromTaskbar")) {
        Tessival* e = Tessival::FindEntry(ReadInteger(args, "viewId"));
        result.success(e ? e->is_hide_app_from_taskbar : false);
    } else if (m == QLatin1String("setProgressBar")) {
        // Progress goes to the anchor's window whatever "viewId" says. Without an anchor entry
        // nothing is set, and the call still succeeds.
        if (Tessival* e = Tessival::FindEntry(Tessival::anchor_view_id))
            SetProgressBar(*e, ReadNumber(args, "progress", -1));
        result.success();
    } else if (m == QLatin1String("setTaskbarMenu")) {
        SetJumpListTasks(args.value("items"));
        DeliverPendingActivation();
        result.success();
    } else {
        // The entry is looked up before the method name is checked. A misspelt method with no
        // valid "viewId" therefore ends in NO_WINDOW, and only with a valid one in "not
        // implemented".
        Tessival* e = Tessival::FindEntry(ReadInteger(args, "viewId"));
        if (!e) {
            result.error(QStringLiteral("NO_WINDOW"), QStringLiteral("No window for viewId"));
            return;
        }
        HandleViewMethodCall(call, *e, args, result);
    }
}

void HandleScreenMethodCall(const engine::MethodCall& call, engine::MethodResult result) {
    double ratio = 1.0;
    if (call.arguments.typeId() == QMetaType::QVariantMap)
        ratio = ReadNumber(call.arguments.toMap(), "devicePixelRatio", 1.0);
    // Written as a negation so that NaN is caught along with 0 and negative ratios; the cursor
    // position is divided by this value. With a ratio of 1.5 a cursor at (300, 150) is answered as
    // dx 200, dy 100.
    if (!(ratio > 0)) ratio = 1.0;
    if (call.method == QLatin1String("getCursorScreenPoint")) {
        const QPoint p = QCursor::pos();
        result.success(QVariantMap{{"dx", p.x() / ratio}, {"dy", p.y() / ratio}});
    } else if (call.method == QLatin1String("getPrimaryDisplay")) {
        const QList<MonitorRecord> monitors = EnumerateMonitors();
        // The first record is taken as the primary display, so this relies on the order in which
        // EnumerateMonitors lists them. No monitor is an error here, while "getAllDisplays"
        // answers with an empty list.
        if (monitors.isEmpty()) {
            result.error(QStringLiteral("NO_MONITOR"), QStringLiteral("No monitors found"));
            return;
        }
        result.success(DisplayMap(DescribeDisplay(monitors.first())));
    } else if (call.method == QLatin1String("getAllDisplays")) {
        QVariantList list;
        for (const MonitorRecord& m : EnumerateMonitors()) list.push_back(DisplayMap(DescribeDisplay(m)));
        result.success(QVariantMap{{"displays", list}});
    } else {
        result.notImplemented();
    }
}

}  // namespace tessival

// The static plug-in pointer and the manager are set before the handlers go in, so the first call
// already finds them. The raw pointer stays good after the last line, since moving the unique_ptr
// hands over ownership without moving the object.
extern "C" void TessivalPluginRegisterWithRegistrar(engine::PluginRegistrar* registrar) {
    using namespace tessival;
    if (!registrar) return;
    auto plugin = std::make_unique<TessivalPlugin>(registrar);
    Tessival::plugin = plugin.get();
    Tessival::Instance();
    Tessival::channel = std::make_unique<engine::MethodChannel>(registrar->messenger(), QStringLiteral("tessival"));
    Tessival::channel->setMethodCallHandler(
        [](const engine::MethodCall& call, engine::MethodResult result) { HandleMethodCall(call, std::move(result)); });
    // This channel belongs to the plug-in object and ends with it, whereas the window channel is
    // static and is reset at the engine's shutdown.
    plugin->screen_channel =
        std::make_unique<engine::MethodChannel>(registrar->messenger(), QStringLiteral("tessival/screen_retriever"));
    plugin->screen_channel->setMethodCallHandler([](const engine::MethodCall& call, engine::MethodResult result) {
        HandleScreenMethodCall(call, std::move(result));
    });
    g_lastDisplayCount = CountDisplays();
    // The windows and the channel go with the engine, before the application
    // object that their widgets need.
    engine::Engine* engine = registrar->engine();
    // The connection is kept across calls so that registering again replaces the earlier handler
    // instead of adding a second one. On the first call it is empty, and disconnecting it does
    // nothing.
    static QMetaObject::Connection shutdown;
    QObject::disconnect(shutdown);
    shutdown = QObject::connect(engine, &engine::Engine::shuttingDown, engine, [] {
        auto& entries = Tessival::entries();
        // Each entry leaves the map before its parts are destroyed, so code that runs meanwhile
        // cannot find a half-destroyed entry. Starting again from begin() also keeps the loop
        // valid if other entries disappear during a step.
        while (!entries.empty()) {
            auto node = entries.extract(entries.begin());
            // Both pointers are read while the controller still exists. A host that is already
            // deleted reads as null through its QPointer, and a host that is itself the view is
            // left to the controller, which avoids a second delete.
            QWidget* host = node.mapped()->hwnd;
            QWidget* view = node.mapped()->viewWindow();
            node.mapped()->view_controller.reset();
            if (host && host != view) delete host;
        }
        Tessival::channel.reset();
        Tessival::engine_handle = nullptr;
    });
    registrar->addPlugin(std::move(plugin));
}
