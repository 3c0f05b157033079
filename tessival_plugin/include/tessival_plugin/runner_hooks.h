#pragma once

#include <functional>

#include <QtGlobal>

class QEvent;
class QWidget;

namespace engine {
struct EngineProperties;
class Engine;
class PluginRegistrar;
}  // namespace engine

// The hooks the runner calls, in this order: TessivalInitializeShellIntegration,
// TessivalTryForwardTaskbarMenuActivation (exit when true), then, once its main
// window exists, TessivalPrepareEngine, TessivalCreateMainView,
// TessivalGetViewHwnd(TessivalGetMainViewId()), and TessivalHandleWindowProc for
// every later event of its main window.

// The registry handed to the runner's registration callback; valid only
// during that call.
class EnginePluginRegistry {
public:
    explicit EnginePluginRegistry(engine::Engine* engine) : m_engine(engine) {}
    virtual ~EnginePluginRegistry() = default;
    virtual engine::PluginRegistrar* GetRegistrarForPlugin(const char* name);

private:
    engine::Engine* m_engine;
};

using RegisterPluginsCallback = void (*)(EnginePluginRegistry* registry);

void TessivalInitializeShellIntegration();
bool TessivalTryForwardTaskbarMenuActivation();
void TessivalPrepareEngine(const engine::EngineProperties& project, QWidget* mainWindow);
// width and height in physical pixels.
void TessivalCreateMainView(QWidget* host, int width, int height, RegisterPluginsCallback registerPlugins);
engine::Engine* TessivalGetEngineRef();
QWidget* TessivalGetViewHwnd(qint64 viewId);
qint64 TessivalGetMainViewId();
// Offers one event of a window with an entry (or of the runner's main window);
// true when the plug-in handled it, and then `result` holds its answer.
bool TessivalHandleWindowProc(QWidget* window, QEvent* event, qintptr* result);

extern "C" void TessivalPluginRegisterWithRegistrar(engine::PluginRegistrar* registrar);
