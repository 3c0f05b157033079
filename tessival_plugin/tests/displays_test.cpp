#include <gtest/gtest.h>

#include "displays.h"
#include "plugin_fixture.h"

namespace tessival::testing {
namespace {

MonitorRecord monitor(QRect rect, QRect work, double dpi, double mmW = 0, double mmH = 0, QByteArray name = {}) {
    MonitorRecord m;
    m.monitor = rect;
    m.work = work;
    m.dpi = dpi;
    m.widthMm = mmW;
    m.heightMm = mmH;
    m.name = name;
    return m;
}

// A known screen set: a 4K display at 150 % with a 48-pixel bar at the bottom,
// and a plain one to its left.
class DisplaysTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        m_monitors = {
            monitor({0, 0, 3840, 2160}, {0, 0, 3840, 2112}, 144, 600, 340, "\\\\.\\DISPLAY1"),
            monitor({-1920, 0, 1920, 1080}, {-1920, 0, 1920, 1080}, 96),
        };
        SetMonitorsForTesting(&m_monitors);
    }
    void TearDown() override {
        SetMonitorsForTesting(nullptr);
        PluginTest::TearDown();
    }
    QList<MonitorRecord> m_monitors;
};

TEST(DisplayNumbers, GeneralNotationWithSixDigits) {
    EXPECT_EQ(FormatNumber(1920), "1920");
    EXPECT_EQ(FormatNumber(-1080), "-1080");
    EXPECT_EQ(FormatNumber(1.25), "1.25");
    EXPECT_EQ(FormatNumber(1.5), "1.5");
    EXPECT_EQ(FormatNumber(1234567), "1.23457e+06");
    EXPECT_EQ(FormatNumber(0.00001), "1e-05");
}

TEST_F(DisplaysTest, AllDisplaysAsJson) {
    ASSERT_EQ(tsl_get_all_displays(), 1);
    EXPECT_STREQ(tsl_screen_str_buf_ptr(),
                 "[{\"id\":\"\",\"name\":\"\\\\\\\\.\\\\DISPLAY1\",\"size\":{\"width\":2560,\"height\":1440},"
                 "\"visiblePosition\":{\"dx\":0,\"dy\":0},\"visibleSize\":{\"width\":2560,\"height\":1408},"
                 "\"scaleFactor\":1.5,\"dpi\":144,\"physicalBounds\":{\"x\":0,\"y\":0,\"width\":3840,\"height\":2160},"
                 "\"physicalWorkArea\":{\"x\":0,\"y\":0,\"width\":3840,\"height\":2112},"
                 "\"physicalWidthMm\":600,\"physicalHeightMm\":340},"
                 "{\"id\":\"\",\"name\":\"\",\"size\":{\"width\":1920,\"height\":1080},"
                 "\"visiblePosition\":{\"dx\":-1920,\"dy\":0},\"visibleSize\":{\"width\":1920,\"height\":1080},"
                 "\"scaleFactor\":1,\"dpi\":96,\"physicalBounds\":{\"x\":-1920,\"y\":0,\"width\":1920,\"height\":1080},"
                 "\"physicalWorkArea\":{\"x\":-1920,\"y\":0,\"width\":1920,\"height\":1080}}]");
    ASSERT_EQ(tsl_get_primary_display(), 1);
    EXPECT_TRUE(QByteArray(tsl_screen_str_buf_ptr()).startsWith("{\"id\":\"\",\"name\":\"\\\\\\\\.\\\\DISPLAY1\""));

    const QList<MonitorRecord> none;
    SetMonitorsForTesting(&none);
    ASSERT_EQ(tsl_get_all_displays(), 1);
    EXPECT_STREQ(tsl_screen_str_buf_ptr(), "[]");
    EXPECT_EQ(tsl_get_primary_display(), 0);
    EXPECT_STREQ(tsl_screen_str_buf_ptr(), "");
    tsl_get_display_rect(0, 0, 10, 10);
    EXPECT_EQ(tsl_rect_buf_ptr()[2], 2560);
    EXPECT_EQ(tsl_rect_buf_ptr()[3], 1440);
}

TEST_F(DisplaysTest, WorkAreaAndScaleOfARectangle) {
    // Mostly on the left display.
    ASSERT_EQ(tsl_get_display_rect(-900, 100, 1000, 500), 1);
    EXPECT_EQ(tsl_rect_buf_ptr()[0], -1920);
    EXPECT_EQ(tsl_rect_buf_ptr()[2], 1920);
    // Far outside every display: the last one enumerated.
    tsl_get_display_rect(90000, 90000, 10, 10);
    EXPECT_EQ(tsl_rect_buf_ptr()[0], -1920);
    // On the 4K display, in its own logical units.
    tsl_get_display_rect(100, 100, 400, 300);
    EXPECT_EQ(tsl_rect_buf_ptr()[2], 2560);
    EXPECT_DOUBLE_EQ(tsl_rect_buf_ptr()[3], 1408);

    EXPECT_DOUBLE_EQ(DisplayScaleForRect(100, 100, 400, 300), 1.5);
    EXPECT_DOUBLE_EQ(DisplayScaleForRect(-1500, 100, 400, 300), 1.0);
    // Nowhere: equal scores, the larger diagonal wins (millimetres where the
    // display reports them, pixels otherwise: 689 against 2203).
    EXPECT_DOUBLE_EQ(DisplayScaleForRect(90000, 90000, 10, 10), 1.0);
    m_monitors[1].widthMm = 700;
    m_monitors[1].heightMm = 400;  // 806 mm
    EXPECT_DOUBLE_EQ(DisplayScaleForRect(90000, 90000, 10, 10), 1.0);
    m_monitors[1].widthMm = 600;
    m_monitors[1].heightMm = 340;  // a tie on both: the earlier one
    EXPECT_DOUBLE_EQ(DisplayScaleForRect(90000, 90000, 10, 10), 1.5);
}

int g_added = 0;
int g_removed = 0;
void onDisplay(const char* event) { (QByteArray(event) == "display-added" ? g_added : g_removed)++; }

TEST_F(DisplaysTest, DisplayChangesReachTheDisplayCallbackOnce) {
    tsl_set_screen_event_callback(&onDisplay);
    g_added = g_removed = 0;
    g_lastDisplayCount = 2;
    m_monitors.removeLast();
    CheckDisplayCount();
    CheckDisplayCount();
    EXPECT_EQ(g_removed, 1);
    EXPECT_EQ(g_added, 0);
    m_monitors.push_back(m_monitors.first());
    m_monitors.push_back(m_monitors.first());
    CheckDisplayCount();
    EXPECT_EQ(g_added, 1);
    tsl_set_screen_event_callback(nullptr);
}

TEST_F(DisplaysTest, CursorPointDividesByAPositiveScale) {
    for (double scale : {0.0, -2.0, std::nan("")}) {
        ASSERT_EQ(tsl_get_cursor_screen_point(scale), 1);
        const double x = tsl_screen_rect_buf_ptr()[0];
        tsl_get_cursor_screen_point(1.0);
        EXPECT_DOUBLE_EQ(x, tsl_screen_rect_buf_ptr()[0]);
    }
}

}  // namespace
}  // namespace tessival::testing
