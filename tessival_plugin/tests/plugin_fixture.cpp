#include "plugin_fixture.h"

#include <cstring>

#include "engine/engine.h"
#include "tessival_plugin/runner_hooks.h"

namespace tessival::testing {

namespace {
int32_t g_emitBefore = -99;

class PluginEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        g_emitBefore = tsl_emit_event("probe", -1, -1);
        engine::EngineProperties properties;
        engine::Engine* engine = engine::Engine::create(properties);
        ASSERT_NE(engine, nullptr);
        Tessival::engine_handle = engine;
        TessivalPluginRegisterWithRegistrar(engine->registrarForPlugin(QStringLiteral("TessivalPlugin")));
        Tessival::post_quit = [](int code) { quitRequests().push_back(code); };
    }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new PluginEnvironment);
}  // namespace

std::vector<RecordedEvent>& events() {
    static std::vector<RecordedEvent> list;
    return list;
}

void recordEvent(const char* name, int64_t viewId, int64_t extra) { events().push_back({name, viewId, extra}); }

int32_t emitBeforeAnyCallback() { return g_emitBefore; }

std::vector<int>& quitRequests() {
    static std::vector<int> list;
    return list;
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

std::vector<std::string> eventNames(int64_t viewId) {
    std::vector<std::string> names;
    for (const auto& e : events()) {
        if (e.viewId == viewId) names.push_back(e.name);
    }
    return names;
}

void PluginTest::SetUp() {
    std::vector<int64_t> ids;
    for (const auto& [id, entry] : Tessival::entries()) ids.push_back(id);
    for (int64_t id : ids) tsl_destroy_window(id);
    settle();
    Tessival::terminate_after_last = true;
    Tessival::anchor_view_id = -1;
    Tessival::class_no_close.clear();
    tsl_set_event_callback(&recordEvent);
    events().clear();
    quitRequests().clear();
}

void PluginTest::TearDown() {
    std::vector<int64_t> ids;
    for (const auto& [id, entry] : Tessival::entries()) ids.push_back(id);
    for (int64_t id : ids) tsl_destroy_window(id);
    settle();
}

int64_t PluginTest::createWindow(const char* title, double width, double height, int64_t token) {
    std::strncpy(tsl_str_buf_ptr(), title, 8191);
    tsl_str_buf2_ptr()[0] = '\0';
    return tsl_create_window(token, width, height, 1, 0, 0, 0, -1);
}

}  // namespace tessival::testing
