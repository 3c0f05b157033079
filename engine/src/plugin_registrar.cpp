#include "engine/plugin_registrar.h"

#include "engine/engine.h"

namespace engine {

PluginRegistrar::PluginRegistrar(Engine* engine, QString name) : m_engine(engine), m_name(std::move(name)) {}

PluginRegistrar::~PluginRegistrar() {
    for (int id : m_delegates) m_engine->removeTopLevelDelegate(id);
    while (!m_plugins.empty()) m_plugins.pop_back();
}

Messenger* PluginRegistrar::messenger() const { return m_engine->messenger(); }

void PluginRegistrar::addPlugin(std::unique_ptr<Plugin> plugin) {
    if (plugin) m_plugins.push_back(std::move(plugin));
}

int PluginRegistrar::registerTopLevelEventDelegate(TopLevelEventDelegate delegate) {
    const int id = m_engine->addTopLevelDelegate(std::move(delegate));
    m_delegates.push_back(id);
    return id;
}

void PluginRegistrar::unregisterTopLevelEventDelegate(int id) {
    std::erase(m_delegates, id);
    m_engine->removeTopLevelDelegate(id);
}

}  // namespace engine
