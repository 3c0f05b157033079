#include "engine/engine.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "common/logger.h"
#include "common/startup_trace.h"
#include "engine/app_entry.h"

namespace engine {

namespace {
Engine* g_engine = nullptr;
}

Engine* Engine::create(const EngineProperties& properties) {
    if (g_engine || !qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    g_engine = new Engine(properties);
    return g_engine;
}

Engine* Engine::instance() { return g_engine; }

Engine::Engine(const EngineProperties& properties) : QObject(QCoreApplication::instance()), m_properties(properties) {
    m_argStorage = properties.entrypointArguments;
    for (const QByteArray& arg : m_argStorage) m_argPointers.push_back(arg.constData());
}

Engine::~Engine() {
    emit shuttingDown();
    // Plug-ins go before the views and the messenger they use.
    m_registrars.clear();
    if (g_engine == this) g_engine = nullptr;
}

QString Engine::resolvedPath(const QString& path) const {
    if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
    // Relative paths belong to the program's own folder, never to the current
    // working folder.
    QString normalised = path;
    normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(QCoreApplication::applicationDirPath()).filePath(normalised);
}

bool Engine::run(const char* entrypoint) {
    if (m_appState != AppState::NotStarted) return false;
    if (entrypoint && *entrypoint) {
        m_entrypoint = entrypoint;
    } else if (m_properties.entrypoint && !m_properties.entrypoint->isEmpty()) {
        m_entrypoint = *m_properties.entrypoint;
    } else {
        m_entrypoint = QUORVEL_APP_ENTRY_NAME;
    }
    m_appState = AppState::Waiting;
    QTimer::singleShot(0, this, [this] {
        if (!m_views.empty()) {
            startApp();
        } else {
            // The entry runs once the main view exists.
            auto connection = std::make_shared<QMetaObject::Connection>();
            *connection = connect(this, &Engine::viewAdded, this, [this, connection] {
                disconnect(*connection);
                QTimer::singleShot(0, this, [this] { startApp(); });
            });
        }
    });
    return true;
}

void Engine::startApp() {
    if (m_appState != AppState::Waiting) return;
    const QString path = resolvedPath(m_properties.aotLibraryPath);
    m_app.setFileName(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !m_app.load()) {
        m_appState = AppState::Failed;
        m_appError = path.isEmpty() ? QStringLiteral("no application library") : m_app.errorString();
        common::consoleLog(QStringLiteral("engine: cannot load the application library %1: %2").arg(path, m_appError));
        return;
    }
    common::StartupTrace::mark(QStringLiteral("application library loaded"));
    auto entry = reinterpret_cast<QuorvelAppEntry>(m_app.resolve(m_entrypoint.constData()));
    if (!entry) {
        m_appState = AppState::Failed;
        m_appError = QStringLiteral("the application library has no entry %1").arg(QString::fromUtf8(m_entrypoint));
        common::consoleLog(QStringLiteral("engine: %1").arg(m_appError));
        return;
    }
    m_appState = AppState::Running;
    entry(int(m_argPointers.size()), m_argPointers.isEmpty() ? nullptr : m_argPointers.constData());
    common::StartupTrace::mark(QStringLiteral("application entry returned"));
    emit appStarted();
}

std::unique_ptr<ViewController> Engine::createViewController(int width, int height) {
    if (width < 0 || height < 0) return nullptr;
    const qint64 id = m_nextViewId++;
    auto controller = std::make_unique<ViewController>(this, id, width, height);
    m_views[id] = controller->view();
    emit viewAdded(id);
    return controller;
}

View* Engine::view(qint64 id) const {
    const auto it = m_views.find(id);
    return it == m_views.end() ? nullptr : it->second.data();
}

QList<qint64> Engine::viewIds() const {
    QList<qint64> ids;
    for (const auto& [id, view] : m_views) {
        if (view) ids.push_back(id);
    }
    return ids;
}

qint64 Engine::implicitViewId() const {
    for (const auto& [id, view] : m_views) {
        if (view) return id;
    }
    return -1;
}

bool Engine::mount(qint64 viewId, QWidget* content) {
    View* target = view(viewId);
    if (!target) return false;
    target->setContent(content);
    return true;
}

PluginRegistrar* Engine::registrarForPlugin(const QString& name) {
    auto& slot = m_registrars[name];
    if (!slot) slot = std::make_unique<PluginRegistrar>(this, name);
    return slot.get();
}

void Engine::reloadSystemFonts() {
    // Qt reads the system fonts itself; repaint every view with them.
    for (const auto& [id, view] : m_views) {
        if (view) view->update();
    }
}

int Engine::addTopLevelDelegate(TopLevelEventDelegate delegate) {
    const int id = m_nextDelegate++;
    m_delegates.emplace(id, std::move(delegate));
    return id;
}

void Engine::removeTopLevelDelegate(int id) { m_delegates.erase(id); }

bool Engine::offerTopLevelEvent(QWidget* window, QEvent* event, qintptr* result) {
    for (const auto& [id, delegate] : m_delegates) {
        if (delegate && delegate(window, event, result)) return true;
    }
    return false;
}

void Engine::forgetView(qint64 id) {
    if (m_views.erase(id) > 0) emit viewRemoved(id);
}

}  // namespace engine
