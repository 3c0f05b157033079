#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "plugin_fixture.h"

namespace tessival::testing {
namespace {

constexpr int64_t kUnknown = 4242;

using FlatInterfaceTest = PluginTest;

TEST_F(FlatInterfaceTest, UnknownViewIdsAnswerTheirFallbacks) {
    struct Case {
        const char* name;
        int32_t (*query)(int64_t);
        int32_t expected;
    };
    const Case cases[] = {
        {"is_visible", tsl_is_visible, 1},
        {"is_closable", tsl_is_closable, 1},
        {"has_shadow", tsl_has_shadow, 1},
        {"is_maximizable", tsl_is_maximizable, 1},
        {"is_minimizable", tsl_is_minimizable, 1},
        {"is_movable", tsl_is_movable, 1},
        {"is_resizable", tsl_is_resizable, 1},
        {"is_maximized", tsl_is_maximized, 0},
        {"is_minimized", tsl_is_minimized, 0},
        {"is_focused", tsl_is_focused, 0},
        {"is_full_screen", tsl_is_full_screen, 0},
        {"is_always_on_top", tsl_is_always_on_top, 0},
        {"is_prevent_close", tsl_is_prevent_close, 0},
        {"is_ignore_mouse_events", tsl_is_ignore_mouse_events, 0},
        {"is_hide_app_tab_from_taskbar", tsl_is_hide_app_tab_from_taskbar, 0},
        {"check_exist", tsl_check_exist, 0},
        {"get_title", tsl_get_title, 0},
        {"get_title_bar_style", tsl_get_title_bar_style, 0},
    };
    std::strcpy(tsl_str_buf_ptr(), "untouched");
    for (const Case& c : cases) EXPECT_EQ(c.query(kUnknown), c.expected) << c.name;
    EXPECT_STREQ(tsl_str_buf_ptr(), "untouched");
    EXPECT_DOUBLE_EQ(tsl_get_opacity(kUnknown), 1.0);

    double* rect = tsl_rect_buf_ptr();
    for (auto getter : {tsl_get_frame, tsl_get_physical_frame, tsl_get_min_size, tsl_get_max_size}) {
        rect[0] = rect[1] = rect[2] = rect[3] = 7;
        getter(kUnknown);
        EXPECT_EQ(rect[0] + rect[1] + rect[2] + rect[3], 0);
    }
    // Setters and actions on an unknown id change nothing and raise nothing.
    tsl_show(kUnknown);
    tsl_close_window(kUnknown);
    tsl_set_size(kUnknown, 10, 10);
    settle();
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(tsl_is_hide_app_from_taskbar(), 1);  // no entries at all
    EXPECT_EQ(tsl_is_on_active_space(), 1);
    EXPECT_EQ(tsl_is_hide_from_collection(), 0);
}

TEST_F(FlatInterfaceTest, TextsAreCutAt8191BytesAndPaddedWithZeros) {
    const int64_t id = createWindow("short");
    ASSERT_GE(id, 0);
    ASSERT_EQ(tsl_get_title(id), 1);
    EXPECT_STREQ(tsl_str_buf_ptr(), "short");

    // A longer title than the buffer holds can only arrive through the channel.
    const QString longTitle(9000, QLatin1Char('x'));
    engine::Engine::instance()->messenger()->send(
        engine::Side::Native, QStringLiteral("tessival"),
        {QStringLiteral("setTitle"), QVariantMap{{"viewId", qlonglong(id)}, {"title", longTitle}}});
    std::memset(tsl_str_buf_ptr(), 'z', 8192);
    ASSERT_EQ(tsl_get_title(id), 1);
    const char* buffer = tsl_str_buf_ptr();
    EXPECT_EQ(std::strlen(buffer), 8191u);
    EXPECT_EQ(buffer[8191], '\0');

    // A short text after a long one leaves only zeros behind it.
    std::strcpy(tsl_str_buf_ptr(), "Mail");
    tsl_set_title(id);
    ASSERT_EQ(tsl_get_title(id), 1);
    EXPECT_STREQ(buffer, "Mail");
    for (int i = 4; i < 8192; ++i) ASSERT_EQ(buffer[i], '\0') << i;
}

TEST_F(FlatInterfaceTest, TitleBarStyleTravelsThroughTheBuffers) {
    const int64_t id = createWindow();
    std::strcpy(tsl_str_buf_ptr(), "hidden");
    tsl_set_title_bar_style(id, 0);
    std::strcpy(tsl_str_buf_ptr(), "garbage");
    *tsl_i32_buf_ptr() = 9;
    ASSERT_EQ(tsl_get_title_bar_style(id), 1);
    EXPECT_STREQ(tsl_str_buf_ptr(), "hidden");
    EXPECT_EQ(*tsl_i32_buf_ptr(), 0);
}

int g_otherCalls = 0;
void otherCallback(const char*, int64_t, int64_t) { ++g_otherCalls; }
int g_screenCalls = 0;
void screenCallback(const char*) { ++g_screenCalls; }

TEST_F(FlatInterfaceTest, CallbackGenerationsDetachOnlyTheirOwnCallbacks) {
    // Before anything was registered, events are not delivered (0).
    EXPECT_EQ(emitBeforeAnyCallback(), 0);

    tsl_set_event_callback(&otherCallback);
    tsl_set_screen_event_callback(&screenCallback);
    const int64_t generation = tsl_event_callback_generation();
    g_otherCalls = 0;

    tsl_detach_isolate_callbacks(generation - 1);  // an older context: nothing changes
    EXPECT_EQ(tsl_emit_event("focus", 3, -1), 1);
    EXPECT_EQ(g_otherCalls, 1);

    tsl_detach_isolate_callbacks(generation);      // its own: both callbacks go
    EXPECT_EQ(tsl_emit_event("focus", 3, -1), 1);  // delivered to nobody, but "set once"
    EXPECT_EQ(g_otherCalls, 1);
    EXPECT_EQ(tsl_emit_event(nullptr, 3, -1), 1);

    tsl_set_event_callback(nullptr);
    EXPECT_EQ(tsl_event_callback_generation(), generation + 1);
    EXPECT_EQ(tsl_emit_event("focus", 3, -1), 1);
}

TEST_F(FlatInterfaceTest, ChannelAnswersAsTheFlatInterfaceDoes) {
    auto* messenger = engine::Engine::instance()->messenger();
    auto call = [messenger](const char* method, const QVariantMap& args) {
        engine::MethodReply reply;
        messenger->send(engine::Side::Native, QStringLiteral("tessival"), {QString::fromLatin1(method), args},
                        [&reply](const engine::MethodReply& r) { reply = r; });
        return reply;
    };
    using Kind = engine::MethodReply::Kind;
    EXPECT_EQ(call("checkExistViewId", {}).value, QVariant(false));
    EXPECT_EQ(call("isHideAppFromTaskbar", {}).value, QVariant(true));

    Tessival::terminate_after_last = false;
    EXPECT_EQ(call("setTerminateAfterLastWindowClosed", {}).kind, Kind::Success);
    EXPECT_TRUE(Tessival::terminate_after_last);

    const auto noWindow = call("minimize", {{"viewId", qlonglong(kUnknown)}});
    EXPECT_EQ(noWindow.kind, Kind::Error);
    EXPECT_EQ(noWindow.errorCode, QStringLiteral("NO_WINDOW"));
    EXPECT_EQ(noWindow.errorMessage, QStringLiteral("No window for viewId"));

    const int64_t a = createWindow();
    const int64_t b = createWindow();
    EXPECT_EQ(call("unknownMethod", {{"viewId", qlonglong(a)}}).kind, Kind::NotImplemented);
    const auto badge = call("setBadgeLabel", {{"viewId", qlonglong(a)}});
    EXPECT_EQ(badge.kind, Kind::Success);
    EXPECT_FALSE(badge.value.isValid());
    EXPECT_EQ(call("checkExistViewId", {{"viewId", qlonglong(a)}}).value, QVariant(true));

    tsl_hide_app_from_taskbar(a, 1);
    EXPECT_EQ(call("isHideAppFromTaskbar", {}).value, QVariant(false));
    EXPECT_EQ(call("isHideAppTabFromTaskbar", {{"viewId", qlonglong(a)}}).value, QVariant(true));
    tsl_hide_app_from_taskbar(b, 1);
    EXPECT_EQ(tsl_is_hide_app_from_taskbar(), 1);

    // Arguments that are not a map, or of the wrong kind, are answered, not fatal.
    engine::MethodReply reply;
    messenger->send(engine::Side::Native, QStringLiteral("tessival"), {QStringLiteral("setTitle"), QVariant(5)},
                    [&reply](const engine::MethodReply& r) { reply = r; });
    EXPECT_EQ(reply.kind, Kind::Error);
    EXPECT_EQ(call("setTitle", {{"viewId", qlonglong(a)}, {"title", 17}}).kind, Kind::Success);
}

TEST_F(FlatInterfaceTest, ProgressGoesToTheAnchorOrTheFirstRegularWindow) {
    const int64_t first = createWindow();
    const int64_t second = createWindow();
    tsl_set_anchor_view_id(99);
    tsl_set_progress_bar(0.42);
    auto progress = [](int64_t id) { return Tessival::FindEntry(id)->hwnd->property("tessivalProgress"); };
    EXPECT_EQ(progress(first), QVariant(42));
    EXPECT_FALSE(progress(second).isValid());
    tsl_set_anchor_view_id(second);
    tsl_set_progress_bar(1.5);
    EXPECT_EQ(progress(second), QVariant(-2));  // indeterminate
    tsl_set_progress_bar(-1);
    EXPECT_EQ(progress(second), QVariant(-1));  // none
}

}  // namespace
}  // namespace tessival::testing
