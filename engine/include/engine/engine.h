#pragma once

#include <map>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QLibrary>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "engine/method_channel.h"
#include "engine/plugin_registrar.h"
#include "engine/view.h"
#include "engine/view_controller.h"

namespace engine {

// The record an engine is created from.
struct EngineProperties {
    QString assetsPath;  // relative paths are resolved against the program's folder
    QString icuDataPath;
    QString aotLibraryPath;                // the application library, "data/app.so"
    std::optional<QByteArray> entrypoint;  // none: the default entry
    QList<QByteArray> entrypointArguments;
    qint32 gpuPreference = 0;
    qint32 uiThreadPolicy = 0;
    qint32 next = 0;
};

// The one engine of the process: gives every view a 64-bit id, keeps the
// plug-in registrars and the messenger of their channels, and runs the
// application library.
class Engine : public QObject {
    Q_OBJECT
public:
    enum class AppState { NotStarted, Waiting, Running, Failed };

    // Creates the process's engine; nullptr without a QApplication or when one
    // engine already exists.
    static Engine* create(const EngineProperties& properties);
    static Engine* instance();
    ~Engine() override;

    const EngineProperties& properties() const { return m_properties; }
    // Loads the application library and calls its entry on the event loop once
    // a view exists. The name overrides the record's entry point when given.
    bool run(const char* entrypoint = nullptr);
    AppState appState() const { return m_appState; }
    QString appError() const { return m_appError; }
    QString resolvedPath(const QString& path) const;

    // A new view of width x height physical pixels; ids start at 0.
    std::unique_ptr<ViewController> createViewController(int width, int height);
    View* view(qint64 id) const;
    QList<qint64> viewIds() const;
    // The first view created that still exists (the main view), or -1.
    qint64 implicitViewId() const;
    // Mounts the application's widget into a view; false when the id is unknown.
    bool mount(qint64 viewId, QWidget* content);

    PluginRegistrar* registrarForPlugin(const QString& name);
    Messenger* messenger() { return &m_messenger; }
    void reloadSystemFonts();

    // Used by registrars and controllers.
    int addTopLevelDelegate(TopLevelEventDelegate delegate);
    void removeTopLevelDelegate(int id);
    bool offerTopLevelEvent(QWidget* window, QEvent* event, qintptr* result);
    void forgetView(qint64 id);

signals:
    void viewAdded(qint64 id);
    void viewRemoved(qint64 id);
    void appStarted();
    // Emitted first when the engine goes: its views and messenger still exist.
    void shuttingDown();

private:
    explicit Engine(const EngineProperties& properties);
    void startApp();

    EngineProperties m_properties;
    QByteArray m_entrypoint;
    QList<QByteArray> m_argStorage;
    QList<const char*> m_argPointers;
    qint64 m_nextViewId = 0;
    std::map<qint64, QPointer<View>> m_views;
    std::map<QString, std::unique_ptr<PluginRegistrar>> m_registrars;
    std::map<int, TopLevelEventDelegate> m_delegates;
    int m_nextDelegate = 1;
    Messenger m_messenger;
    QLibrary m_app;
    AppState m_appState = AppState::NotStarted;
    QString m_appError;
};

}  // namespace engine
