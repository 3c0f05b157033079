#pragma once

#include <functional>
#include <memory>

#include <QObject>

#include "tessival/tsl_log.h"
#include "tessival/views_manager.h"

class QWidget;

namespace engine {
class Engine;
}

namespace tessival {

class EngineViewHost;

// How the multi-window root starts: the main window's options, the defaults of
// secondary windows (centred), the log switch and the waits.
struct MultiAppConfig {
    explicit MultiAppConfig(WindowOptions mainOptions) : mainWindowOptions(std::move(mainOptions)) {
        defaultWindowOptions.alignment = Qt::AlignCenter;
    }

    WindowOptions defaultWindowOptions;
    WindowOptions mainWindowOptions;
    LogParams logParams;
    ViewTimeouts timeouts;
};

// The application's multi-window root: the bridge to the plug-in, the
// engine's views, the views manager with the main window adopted, and the
// desktop window helpers' system over them. One per process.
class MultiViewRoot : public QObject {
    Q_OBJECT
public:
    using Builder = ViewsManager::Builder;

    MultiViewRoot(engine::Engine* engine, FlatApi api, MultiAppConfig config, QObject* parent = nullptr);
    ~MultiViewRoot() override;

    // The live root; throws std::logic_error with the usual text when none.
    static MultiViewRoot& global();
    static bool exists();

    // Adopts the engine's lowest live view as the main window with this content.
    void start(Builder builder);

    ViewsManager& manager() { return *m_manager; }
    FfiBridge& bridge() { return *m_bridge; }
    const MultiAppConfig& config() const { return m_config; }

private:
    MultiAppConfig m_config;
    std::unique_ptr<FfiBridge> m_bridge;
    std::unique_ptr<TimerFrameClock> m_clock;
    EngineViewHost* m_host = nullptr;
    std::unique_ptr<ViewsManager> m_manager;
};

// Starts the application's user interface over the window plug-in: builds
// the multi-window root, adopts the main view with `builder`'s content (called
// with public id 1) and installs the desktop window helpers' system. Without
// the plug-in the content goes into the engine's main view as a plain window
// and false is returned; without an engine nothing happens.
bool runMultiApp(MultiAppConfig config, std::function<QWidget*(qint64 publicId)> builder);

}  // namespace tessival
