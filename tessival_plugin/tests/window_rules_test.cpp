#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "engine/engine.h"
#include "plugin_fixture.h"
#include "tessival_plugin/runner_hooks.h"
#include "window_operations.h"

namespace tessival::testing {
namespace {

TEST(WindowRules, StateChangesRaiseTheirEventsInOrder) {
    struct Case {
        const char* what;
        bool fullScreen;
        int wParam;
        int state;
        std::vector<std::string> events;
        int newState;
    };
    const Case cases[] = {
        {"maximise", false, 2, 0, {"maximize"}, 1},
        {"minimise a maximised window", false, 1, 1, {"minimize"}, 2},
        {"restore after minimise", false, 0, 2, {"restore"}, 0},
        {"restore after maximise", false, 0, 1, {"unmaximize"}, 0},
        {"restored while normal", false, 0, 0, {}, 0},
        {"enter full screen", true, 2, 0, {"enter-full-screen"}, 3},
        {"leave full screen", false, 0, 3, {"leave-full-screen"}, 0},
        {"leave full screen into maximised", false, 2, 3, {"leave-full-screen", "maximize"}, 1},
        {"sizes during full screen", true, 0, 3, {}, 3},
    };
    for (const Case& c : cases) {
        const StateStep step = ApplySizeState(c.fullScreen, c.wParam, c.state);
        std::vector<std::string> names(step.events.begin(), step.events.end());
        EXPECT_EQ(names, c.events) << c.what;
        EXPECT_EQ(step.state, c.newState) << c.what;
        EXPECT_EQ(step.handled, c.wParam == 1 && c.state != 3) << c.what;
    }
}

TEST(WindowRules, AspectRatioFollowsTheDraggedEdge) {
    struct Case {
        int edge;
        WinRect in;
        WinRect out;
    };
    const Case cases[] = {
        {2, {0, 0, 800, 100}, {0, 0, 800, 400}},           // right: width drives
        {6, {0, 0, 100, 300}, {0, 0, 600, 300}},           // bottom: height drives
        {1, {100, 100, 900, 200}, {100, -200, 900, 200}},  // left: moves the top
        {7, {100, 100, 900, 200}, {100, 100, 900, 500}},   // bottom-left
        {5, {0, 0, 100, 300}, {0, 0, 600, 300}},           // top-right
        {0, {0, 0, 100, 300}, {0, 0, 100, 300}},           // not an edge
    };
    for (const Case& c : cases) EXPECT_EQ(ApplyAspectRatio(c.edge, 2.0, c.in), c.out) << c.edge;
}

TEST(WindowRules, ResizeHitCodesFollowTheEdges) {
    EXPECT_EQ(ResizeHitCode(true, false, false, false), 12);
    EXPECT_EQ(ResizeHitCode(false, false, true, true), 17);  // two opposite edges
    EXPECT_EQ(ResizeHitCode(true, false, true, false), 13);
    EXPECT_EQ(ResizeHitCode(false, true, true, false), 16);
    EXPECT_EQ(ResizeHitCode(true, true, true, true), 17);
    EXPECT_EQ(ProgressValue(0.42), 42);
    EXPECT_EQ(ProgressValue(-1), -1);
    EXPECT_EQ(ProgressValue(1.5), -2);
}

using WindowTest = PluginTest;

TEST_F(WindowTest, CreationReportsItsTokenAndAppliesItsArguments) {
    const int64_t id = createWindow("Calendar", 640, 480, 4294967297LL);
    ASSERT_GE(id, 0);
    ASSERT_FALSE(events().empty());
    EXPECT_EQ(events().front(), (RecordedEvent{"viewCreated", id, 1}));  // low 32 bits of the token
    EXPECT_EQ(tsl_is_visible(id), 0);                                    // created hidden
    QWidget* window = Tessival::FindEntry(id)->hwnd;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Calendar"));
    EXPECT_EQ(window->size(), QSize(640, 480));
    EXPECT_EQ(TessivalGetViewHwnd(id)->parentWidget(), window);

    std::strcpy(tsl_str_buf_ptr(), "Placed");
    tsl_str_buf2_ptr()[0] = '\0';
    const int64_t placed = tsl_create_window(2, 300, 200, 1, 1, 100, 50, -1);
    tsl_get_frame(placed);
    const double* r = tsl_rect_buf_ptr();
    EXPECT_EQ(r[0], 100);
    EXPECT_EQ(r[1], 50);
    EXPECT_EQ(r[2], 300);
    EXPECT_EQ(r[3], 200);
}

TEST_F(WindowTest, ShowHideMoveAndResizeRaiseTheirEvents) {
    const int64_t id = createWindow("Tasks", 400, 300);
    tsl_show(id);
    settle();
    EXPECT_EQ(tsl_is_visible(id), 1);
    events().clear();

    tsl_set_position(id, 120, 80);
    tsl_set_size(id, 500, 350);
    // The move and the resize count as ended once the window has kept still for a while.
    const auto count = [id](const char* n) {
        const auto names = eventNames(id);
        return std::count(names.begin(), names.end(), std::string(n));
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("moved") >= 1 && count("resized") >= 1; }, 5000));
    EXPECT_GE(count("move"), 1);
    EXPECT_EQ(count("moved"), 1);
    EXPECT_GE(count("resize"), 1);
    EXPECT_EQ(count("resized"), 1);
    QWidget* window = Tessival::FindEntry(id)->hwnd;
    EXPECT_EQ(window->size(), QSize(500, 350));
    tsl_get_frame(id);  // the outer frame, decorations included
    EXPECT_EQ(tsl_rect_buf_ptr()[0], 120);
    EXPECT_EQ(tsl_rect_buf_ptr()[2], window->frameGeometry().width());

    events().clear();
    tsl_hide(id);
    settle();
    ASSERT_FALSE(eventNames(id).empty());
    EXPECT_EQ(eventNames(id).back(), "hide");  // after "blur" where the window had the focus
    EXPECT_EQ(tsl_is_visible(id), 0);
}

TEST_F(WindowTest, SizeLimitsAndAspectRatioHoldWhileResizing) {
    const int64_t id = createWindow("Office", 800, 400);
    tsl_set_min_size(id, 900, 640);
    tsl_set_max_size(id, -1, -1);
    QWidget* window = Tessival::FindEntry(id)->hwnd;
    EXPECT_EQ(window->minimumSize(), QSize(900, 640));
    EXPECT_EQ(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    tsl_get_min_size(id);
    EXPECT_EQ(tsl_rect_buf_ptr()[0], 900);
    EXPECT_EQ(tsl_rect_buf_ptr()[1], 640);

    tsl_set_min_size(id, 0, 0);
    tsl_show(id);
    settle();
    tsl_set_aspect_ratio(id, 2.0);
    ASSERT_EQ(window->size(), QSize(900, 640));  // grown to the first minimum
    window->resize(1000, 640);                   // a drag of the right edge: the width drives
    settle();
    EXPECT_EQ(window->size(), QSize(1000, 500));
    window->resize(1000, 300);  // a drag of the bottom edge: the height drives
    settle();
    EXPECT_EQ(window->size(), QSize(600, 300));

    tsl_set_resizable(id, 0);
    EXPECT_EQ(tsl_is_resizable(id), 0);
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

TEST_F(WindowTest, StyleSettersKeepTheirState) {
    const int64_t a = createWindow();
    const int64_t b = createWindow();
    tsl_set_closable(a, 0);
    EXPECT_EQ(tsl_is_closable(a), 0);
    EXPECT_EQ(tsl_is_closable(b), 0);  // the setting belongs to the window class
    EXPECT_FALSE(Tessival::FindEntry(b)->hwnd->windowFlags() & Qt::WindowCloseButtonHint);
    tsl_set_closable(b, 1);
    EXPECT_EQ(tsl_is_closable(a), 1);

    tsl_set_opacity(a, 0.5);
    EXPECT_TRUE(Tessival::FindEntry(a)->ex_style & kLayered);
    EXPECT_NEAR(Tessival::FindEntry(a)->hwnd->windowOpacity(), 127 / 255.0, 0.01);
    tsl_set_ignore_mouse_events(a, 1);
    EXPECT_EQ(tsl_is_ignore_mouse_events(a), 1);
    tsl_set_ignore_mouse_events(a, 0);
    EXPECT_TRUE(Tessival::FindEntry(a)->ex_style & kLayered);  // still translucent
    tsl_set_opacity(a, 1.0);
    EXPECT_FALSE(Tessival::FindEntry(a)->ex_style & kLayered);

    tsl_set_background_color(a, 300, -5, 10, 20);
    const int* c = Tessival::FindEntry(a)->background_color;
    EXPECT_EQ(c[0], 255);
    EXPECT_EQ(c[1], 0);

    EXPECT_EQ(tsl_has_shadow(a), 1);  // framed windows always have one
    tsl_set_as_frameless(a);
    EXPECT_EQ(tsl_has_shadow(a), 0);
    tsl_set_always_on_top(a, 1);
    EXPECT_TRUE(Tessival::FindEntry(a)->hwnd->windowFlags() & Qt::WindowStaysOnTopHint);
    tsl_set_minimizable(a, 0);
    EXPECT_EQ(tsl_is_minimizable(a), 0);

    const int64_t dialog = tsl_create_modal_dialog(3, -1, 300, 200, 0, 1, 0, 0, 0);
    tsl_maximize(dialog, 0);
    settle();
    EXPECT_EQ(tsl_is_maximized(dialog), 0);  // dialogs do not maximise
}

TEST_F(WindowTest, MainViewHostedInTheRunnersWindow) {
    auto* host = new QWidget;
    host->resize(1000, 700);
    const int64_t before = TessivalGetMainViewId();
    TessivalCreateMainView(host, 1000, 700, nullptr);
    const int64_t main = TessivalGetMainViewId();
    EXPECT_NE(main, before);
    QWidget* view = TessivalGetViewHwnd(main);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), host);
    EXPECT_EQ(view->size(), QSize(1000, 700));
    EXPECT_EQ(Tessival::FindEntryByWindow(host)->view_id, main);
    EXPECT_EQ(engine::Engine::instance()->view(main), view);

    // Closing the main view hosted there takes the host window with it.
    QPointer<QWidget> guard = host;
    tsl_destroy_window(main);
    settle();
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(TessivalGetViewHwnd(main), nullptr);
}

}  // namespace
}  // namespace tessival::testing
