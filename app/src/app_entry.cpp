// The entry of the application library.
#include <dlfcn.h>

#include <memory>

#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include "common/logger.h"
#include "engine/app_entry.h"
#include "engine/engine.h"
#include "presentation/startup/deep_link.h"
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

// The link the program was started with, and the channel on which the
// program hands over links opened while it runs.
void listenForLinks(engine::Engine* engine, int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(QString::fromUtf8(argv[i]));
    presentation::AppLinks::instance().setInitialLink(presentation::AppLinks::linkFromArguments(arguments));
    engine->messenger()->setHandler(engine::Side::App, QStringLiteral("quorvel/app_links"),
                                    [](const engine::MethodCall& call, engine::MethodResult result) {
                                        if (call.method != QLatin1String("onLink") ||
                                            call.arguments.typeId() != QMetaType::QString) {
                                            result.notImplemented();
                                            return;
                                        }
                                        presentation::AppLinks::instance().deliver(call.arguments.toString());
                                        result.success();
                                    });
}

}  // namespace

QUORVEL_APP_ENTRY(int argc, const char* const* argv) {
    engine::Engine* engine = engine::Engine::instance();
    if (!engine || g_root) return;
    listenForLinks(engine, argc, argv);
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
