/*
 * Connects the runner's start-up code to the one engine of the process and to the table of view
 * entries. TessivalPrepareEngine creates and runs the engine once and keeps it in
 * Tessival::engine_handle; TessivalCreateMainView has to come after it, since without that handle
 * it returns without creating anything. The main view is entered in the table before plug-ins are
 * registered, so a plug-in can look it up from its first call.
 */
#include "tessival_plugin/runner_hooks.h"

#include <QGuiApplication>
#include <QScreen>

#include "displays.h"
#include "shell_integration.h"
#include "tessival.h"

using tessival::Tessival;

engine::PluginRegistrar* EnginePluginRegistry::GetRegistrarForPlugin(const char* name) {
    return m_engine ? m_engine->registrarForPlugin(QString::fromUtf8(name)) : nullptr;
}

void TessivalPrepareEngine(const engine::EngineProperties& project, QWidget* mainWindow) {
    TessivalInitializeShellIntegration();
    if (!Tessival::engine_handle) {
        // The application library and its folders are always the program's own,
        // beside the binary; the project only brings the entry and its arguments.
        engine::EngineProperties properties;
        properties.assetsPath = QStringLiteral("data/assets");
        properties.icuDataPath = QStringLiteral("data/icudtl.dat");
        properties.aotLibraryPath = QStringLiteral("data/app.so");
        if (project.entrypoint && !project.entrypoint->isEmpty()) properties.entrypoint = project.entrypoint;
        properties.entrypointArguments = project.entrypointArguments;
        properties.gpuPreference = project.gpuPreference;
        properties.uiThreadPolicy = project.uiThreadPolicy;
        properties.next = project.next;
        engine::Engine* engine = engine::Engine::create(properties);
        if (engine) {
            // Set before run(), so code that runs during the start already finds the handle. A
            // later call with a handle present skips this whole block and just marks its window.
            Tessival::engine_handle = engine;
            engine->run();
            tessival::StartTaskbarServer();
            // Displays coming and going reach the display callback.
            auto* app = qGuiApp;
            QObject::connect(app, &QGuiApplication::screenAdded, engine, [] { tessival::CheckDisplayCount(); });
            QObject::connect(app, &QGuiApplication::screenRemoved, engine, [] { tessival::CheckDisplayCount(); });
        }
    }
    tessival::SetWindowIdentity(mainWindow);
}

void TessivalCreateMainView(QWidget* host, int width, int height, RegisterPluginsCallback registerPlugins) {
    engine::Engine* engine = Tessival::engine_handle;
    if (!engine) return;
    auto controller = engine->createViewController(width, height);
    if (!controller) return;
    // Both values are read before std::move hands the controller to the table; afterwards
    // `controller` is empty here.
    const qint64 viewId = controller->viewId();
    QWidget* viewWindow = controller->view();
    if (host) {
        viewWindow->setParent(host);
        viewWindow->setGeometry(host->rect());
        viewWindow->show();
        Tessival::RegisterMain(host, viewId, std::move(controller));
        // Works on the entry, so it has to follow RegisterMain; a view that is its own window, as
        // in the branch below, has no host to fill.
        Tessival::ResizeViewToClient(Tessival::FindEntry(viewId));
    } else {
        Tessival::RegisterMain(viewWindow, viewId, std::move(controller));
    }
    if (registerPlugins) {
        // Lives for this call alone: the callback must not keep the pointer.
        EnginePluginRegistry registry(engine);
        registerPlugins(&registry);
    } else {
        TessivalPluginRegisterWithRegistrar(engine->registrarForPlugin(QStringLiteral("TessivalPlugin")));
    }
}

engine::Engine* TessivalGetEngineRef() { return Tessival::engine_handle; }

QWidget* TessivalGetViewHwnd(qint64 viewId) {
    Tessival* entry = Tessival::FindEntry(viewId);
    if (!entry || !entry->view_controller) return nullptr;
    return entry->viewWindow();
}

qint64 TessivalGetMainViewId() {
    Tessival::Instance();
    return Tessival::anchor_view_id;
}
