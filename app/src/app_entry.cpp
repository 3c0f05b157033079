// The entry of the application library.
#include <QString>

#include "common/logger.h"
#include "engine/app_entry.h"
#include "engine/engine.h"
#include "native_windows.h"
#include "root_widget.h"

namespace {

app::NativeWindows g_native;

// The application's half of closing a window, until the views manager takes
// it over: every step is agreed to at once.
void onNativeEvent(const char* name, int64_t viewId, int64_t) {
    const QLatin1String event(name);
    if (event == QLatin1String("preconfirm-close")) {
        g_native.setPreConfirm(viewId, 1);
        g_native.closeWindow(viewId);
    } else if (event == QLatin1String("confirm-close")) {
        g_native.setConfirm(viewId, 1);
        g_native.closeWindow(viewId);
    }
}

}  // namespace

QUORVEL_APP_ENTRY(int argc, const char* const* argv) {
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    engine::Engine* engine = engine::Engine::instance();
    if (!engine) return;
    const qint64 mainView = engine->implicitViewId();
    engine->mount(mainView, app::buildRootWidget());
    if (!g_native.bind()) {
        common::consoleLog(QStringLiteral("app: the window plug-in is missing"));
        return;
    }
    g_native.setEventCallback(&onNativeEvent);
    g_native.setMinSize(mainView, 900, 640);
    g_native.show(mainView);
}
