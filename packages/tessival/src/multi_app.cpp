#include "tessival/multi_app.h"

#include <dlfcn.h>

#include <stdexcept>

#include <QGuiApplication>
#include <QScreen>

#include "common/logger.h"
#include "engine/engine.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/desktop/multi_window.h"
#include "tessival/engine_view_host.h"
#include "tessival/tessival_window_system.h"

namespace tessival {

namespace {

MultiViewRoot* g_root = nullptr;

double devicePixelRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

}  // namespace

MultiViewRoot::MultiViewRoot(engine::Engine* engine, FlatApi api, MultiAppConfig config, QObject* parent)
    : QObject(parent),
      m_config(std::move(config)),
      m_bridge(std::make_unique<FfiBridge>(api)),
      m_clock(std::make_unique<TimerFrameClock>()) {
    TslLog::instance().configure(m_config.logParams);
    // The engine's first view: its state is reset before the root shows it.
    if (m_bridge->checkWindowExist()) m_bridge->setInitWindowParamsBeforeShow();
    m_host = new EngineViewHost(engine);
    m_host->setParent(this);
    m_manager = std::make_unique<ViewsManager>(*m_bridge, *m_host, *m_clock,
                                               WindowPositionCalculator::forScreens(m_bridge->api(), &devicePixelRatio),
                                               m_config.mainWindowOptions, m_config.timeouts);
    m_manager->setDefaultWindowOptions(m_config.defaultWindowOptions);
    g_root = this;
}

MultiViewRoot::~MultiViewRoot() {
    if (g_root == this) g_root = nullptr;
    m_manager.reset();
}

MultiViewRoot& MultiViewRoot::global() {
    if (!g_root) throw std::logic_error(shared::MultiWindowSystem::kNotInitialized);
    return *g_root;
}

bool MultiViewRoot::exists() { return g_root != nullptr; }

void MultiViewRoot::start(Builder builder) { m_manager->initMainView(std::move(builder)); }

bool runMultiApp(MultiAppConfig config, std::function<QWidget*(qint64 publicId)> builder) {
    engine::Engine* engine = engine::Engine::instance();
    if (!engine || MultiViewRoot::exists()) return false;
    // The program has loaded the plug-in already; this only finds it.
    void* plugin = dlopen("libtessival_plugin.so", RTLD_NOW | RTLD_NOLOAD);
    FlatApi api;
    if (!api.bind(plugin ? plugin : RTLD_DEFAULT)) {
        common::consoleLog(QStringLiteral("tessival: the window plug-in is missing"));
        engine->mount(engine->implicitViewId(), builder(1));
        return false;
    }
    // The root lives as long as the process.
    auto* root = new MultiViewRoot(engine, api, std::move(config));
    root->start(std::move(builder));
    shared::DesktopWindows::setSystem(std::make_shared<TessivalWindowSystem>());
    return true;
}

}  // namespace tessival
