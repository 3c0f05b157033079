#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QString>
#include <QtGlobal>

class QEvent;
class QWidget;

namespace engine {

class Engine;
class Messenger;

// Base of every native plug-in that a registrar owns.
class Plugin {
public:
    virtual ~Plugin() = default;
};

// A plug-in's delegate for events of top-level windows: true when handled
// (and `result` written).
using TopLevelEventDelegate = std::function<bool(QWidget* window, QEvent* event, qintptr* result)>;

// The registrar of one named plug-in: its messenger, and the plug-ins it owns.
class PluginRegistrar {
public:
    PluginRegistrar(Engine* engine, QString name);
    ~PluginRegistrar();

    const QString& name() const { return m_name; }
    Engine* engine() const { return m_engine; }
    Messenger* messenger() const;
    // The registrar owns the plug-in from now on; plug-ins go in reverse order.
    void addPlugin(std::unique_ptr<Plugin> plugin);
    int registerTopLevelEventDelegate(TopLevelEventDelegate delegate);
    void unregisterTopLevelEventDelegate(int id);

private:
    Engine* m_engine;
    QString m_name;
    std::vector<std::unique_ptr<Plugin>> m_plugins;
    std::vector<int> m_delegates;
};

}  // namespace engine
