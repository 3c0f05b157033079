// The entry of the application library.
#include <dlfcn.h>

#include <memory>

#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include "common/logger.h"
#include "engine/app_entry.h"
#include "engine/engine.h"
#include "root_widget.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/framework/navigator.h"  // makeNavigatorKey needs the whole class
#include "tessival/engine_view_host.h"
#include "tessival/ffi_bridge.h"
#include "tessival/views_manager.h"
#include "tessival_window_system.h"

namespace {

// The multi-window root: the bridge to the plug-in, the engine's views and the
// views manager. It lives as long as the process.
struct WindowsRoot {
    std::unique_ptr<tessival::FfiBridge> bridge;
    tessival::TimerFrameClock clock;
    std::unique_ptr<tessival::ViewsManager> manager;
};

WindowsRoot* g_root = nullptr;

tessival::WindowOptions mainWindowOptions() {
    tessival::WindowOptions options;
    options.size = QSizeF(1280, 820);
    options.minimumSize = QSizeF(900, 640);
    options.title = QStringLiteral("Quorvel");
    return options;
}

double devicePixelRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

}  // namespace

QUORVEL_APP_ENTRY(int argc, const char* const* argv) {
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    engine::Engine* engine = engine::Engine::instance();
    if (!engine || g_root) return;
    // The program has loaded the plug-in already; this only finds it.
    void* plugin = dlopen("libtessival_plugin.so", RTLD_NOW | RTLD_NOLOAD);
    tessival::FlatApi api;
    if (!api.bind(plugin ? plugin : RTLD_DEFAULT)) {
        common::consoleLog(QStringLiteral("app: the window plug-in is missing"));
        engine->mount(engine->implicitViewId(), app::buildRootWidget());
        return;
    }
    g_root = new WindowsRoot;
    g_root->bridge = std::make_unique<tessival::FfiBridge>(api);
    auto* host = new tessival::EngineViewHost(engine);
    g_root->manager = std::make_unique<tessival::ViewsManager>(
        *g_root->bridge, *host, g_root->clock,
        tessival::WindowPositionCalculator::forScreens(g_root->bridge->api(), &devicePixelRatio), mainWindowOptions());
    g_root->manager->initMainView([](qint64) { return app::buildRootWidget(); });
    shared::DesktopWindows::setSystem(std::make_shared<app::TessivalWindowSystem>());
}
