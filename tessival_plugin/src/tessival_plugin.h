#pragma once

#include <memory>

#include "engine/engine.h"

namespace tessival {

class Tessival;

// The plug-in as the engine knows it. While it exists the per-window rules run.
class TessivalPlugin : public engine::Plugin {
public:
    explicit TessivalPlugin(engine::PluginRegistrar* registrar);
    ~TessivalPlugin() override;

    engine::PluginRegistrar* registrar() const { return m_registrar; }
    std::unique_ptr<engine::MethodChannel> screen_channel;

private:
    engine::PluginRegistrar* m_registrar;
};

void HandleMethodCall(const engine::MethodCall& call, engine::MethodResult result);
void HandleViewMethodCall(const engine::MethodCall& call, Tessival& entry, const QVariantMap& args,
                          engine::MethodResult& result);
void HandleScreenMethodCall(const engine::MethodCall& call, engine::MethodResult result);

}  // namespace tessival
