// The screen source dialog against a fake desktop capturer, driven by real
// mouse events: what it lists and preselects, how a choice is returned, and
// that every way of closing it stops its refresh.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include "call_views_support.h"
#include "live_kit/calls/widgets/screen_source_dialog.h"
#include "live_kit/fakes/fake_desktop_capturer.h"
#include "shared/framework/translations.h"
#include "testing/await.h"

using namespace live_kit;
using live_kit::fakes::FakeDesktopCapturer;
using testing_support::processEventsUntil;
using namespace std::chrono_literals;

namespace {

QByteArray thumbnail(QColor color, const QString& text, QSize size = {320, 180}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(28);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

DesktopSource screen(const QString& id, const QString& name, QByteArray picture = {}) {
    return {id, name, DesktopSourceKind::Screen, std::move(picture)};
}
DesktopSource window(const QString& id, const QString& name, QByteArray picture = {}) {
    return {id, name, DesktopSourceKind::Window, std::move(picture)};
}

// The rectangles each watched widget was asked to paint.
struct PaintLog : QObject {
    std::map<QObject*, QList<QRect>> paints;
    void watch(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) paints[watched].append(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

// The colour the window shows at `point` of `widget`, as painted on screen.
QColor onScreen(QWidget* widget, QPoint point) {
    QWidget* window = widget->window();
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
    return shown.pixelColor(widget->mapTo(window, point));
}

void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

struct ScreenSourceDialogTest : ::testing::Test {
    void SetUp() override {
        shared::Translations::instance().setLocale("en", "en");
        capturer.list = {screen("screen:0", "Screen 1"), window("window:1", "Mail"), window("window:2", "   "),
                         screen("screen:1", ""), window("window:3", "Editor")};
        host.resize(1000, 760);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    // Opens the dialog over the host; `result` fills when it ends.
    void open() {
        picking = std::make_unique<QCoro::Task<std::optional<QString>>>(pickScreenSource(&host, capturer));
        dialog = host.findChild<ScreenSourceDialog*>();
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(processEventsUntil([&] { return !dialog->loading(); }, 5s));
    }
    std::optional<QString> result() { return testing_support::await(std::move(*picking), 5s); }
    QPushButton* button(const char* name) { return dialog->findChild<QPushButton*>(name); }
    bool tileShown(const QString& id) { return dialog->tileOf(id) && dialog->tileOf(id)->isVisible(); }

    // Declared first, so that the dialog closing with the host ends the pick
    // before the pick's task goes.
    std::unique_ptr<QCoro::Task<std::optional<QString>>> picking;
    FakeDesktopCapturer capturer;
    QWidget host;
    QPointer<ScreenSourceDialog> dialog;
};

}  // namespace

TEST_F(ScreenSourceDialogTest, TheFirstScreenIsChosenAtOnceAndNamelessWindowsAreNotListed) {
    open();
    EXPECT_EQ(capturer.lastThumbnailSize, QSize(320, 180));
    EXPECT_EQ(dialog->selectedId(), "screen:0");
    EXPECT_TRUE(button("screenSourceShare")->isEnabled());
    EXPECT_EQ(dialog->geometry().width(), 720);
    EXPECT_EQ(dialog->geometry().height(), 600);
    // Screens are listed whatever their name; windows only with one.
    EXPECT_TRUE(tileShown("screen:0"));
    EXPECT_TRUE(tileShown("screen:1"));
    EXPECT_EQ(dialog->tileOf("screen:1")->source().name, "");
    click(button("screenSourceWindowsTab"));
    EXPECT_TRUE(tileShown("window:1"));
    EXPECT_TRUE(tileShown("window:3"));
    EXPECT_FALSE(dialog->tileOf("window:2"));
    EXPECT_EQ(dialog->ofType(DesktopSourceKind::Window).size(), 2);
    click(button("screenSourceShare"));
    EXPECT_EQ(result(), "screen:0");
}

TEST_F(ScreenSourceDialogTest, AWindowChosenBeforeSwitchingTabsIsWhatIsShared) {
    open();
    click(button("screenSourceWindowsTab"));
    click(dialog->tileOf("window:3"));
    EXPECT_TRUE(dialog->tileOf("window:3")->selected());
    click(button("screenSourceScreensTab"));
    EXPECT_EQ(dialog->type(), DesktopSourceKind::Screen);
    EXPECT_FALSE(dialog->tileOf("screen:0")->selected());
    click(button("screenSourceShare"));
    EXPECT_EQ(result(), "window:3");
}

TEST_F(ScreenSourceDialogTest, ADoubleClickOnATileSharesItAtOnce) {
    open();
    auto* tile = dialog->tileOf("screen:1");
    QTest::mouseDClick(tile, Qt::LeftButton, {}, tile->rect().center());
    EXPECT_EQ(result(), "screen:1");
}

TEST_F(ScreenSourceDialogTest, TheListFollowsTheCapturersNotificationsAndAGoneChoiceDisablesShare) {
    open();
    click(button("screenSourceWindowsTab"));
    click(dialog->tileOf("window:1"));
    ASSERT_TRUE(button("screenSourceShare")->isEnabled());

    capturer.add(window("window:9", "Terminal", thumbnail(Qt::darkGreen, "Terminal")));
    ASSERT_TRUE(processEventsUntil([&] { return tileShown("window:9"); }, 2s));
    auto* renamed = dialog->tileOf("window:9");
    ASSERT_TRUE(processEventsUntil([&] { return renamed->picture().pixelColor(5, 5) == QColor(Qt::darkGreen); }, 3s));
    capturer.rename(window("window:9", "Terminal — build", thumbnail(Qt::darkGreen, "Terminal")));
    ASSERT_TRUE(processEventsUntil([&] { return renamed->source().name == "Terminal — build"; }, 2s));
    capturer.newThumbnail(window("window:9", "Terminal — build", thumbnail(Qt::darkBlue, "new")));
    EXPECT_EQ(dialog->tileOf("window:9"), renamed) << "a change updates the tile in place";
    EXPECT_TRUE(processEventsUntil([&] { return renamed->picture().pixelColor(5, 5) == QColor(Qt::darkBlue); }, 3s));

    capturer.remove(window("window:1", "Mail"));
    ASSERT_TRUE(processEventsUntil([&] { return !dialog->tileOf("window:1"); }, 2s));
    EXPECT_FALSE(dialog->selectedId());
    EXPECT_FALSE(button("screenSourceShare")->isEnabled());
    click(button("screenSourceCancel"));
    EXPECT_EQ(result(), std::nullopt);
}

TEST_F(ScreenSourceDialogTest, ANewThumbnailRepaintsOnlyItsPictureUnlessItsShapeChanged) {
    open();
    click(button("screenSourceWindowsTab"));
    capturer.add(window("window:9", "Terminal", thumbnail(Qt::darkGreen, "")));
    ASSERT_TRUE(processEventsUntil([&] { return tileShown("window:9"); }, 2s));
    ScreenSourceTile* tile = dialog->tileOf("window:9");
    ASSERT_TRUE(processEventsUntil([&] { return tile->picture().pixelColor(5, 5) == QColor(Qt::darkGreen); }, 3s));
    QCoreApplication::processEvents();
    const QPoint middle = tile->rect().center() - QPoint(0, 12);
    // Inside the wide picture's box, left of where a 4:3 picture is drawn.
    const QPoint leftEdge(tile->width() / 2 - tile->picture().width() / 2 + 3, middle.y());
    EXPECT_EQ(onScreen(tile, leftEdge), QColor(Qt::darkGreen));

    PaintLog log;
    log.watch(tile);
    log.watch(dialog->findChild<QScrollArea*>()->viewport());
    capturer.newThumbnail(window("window:9", "Terminal", thumbnail(Qt::darkBlue, "")));
    ASSERT_TRUE(processEventsUntil(
        [&] { return tile->picture().pixelColor(5, 5) == QColor(Qt::darkBlue) && log.paints.count(tile); }, 3s));
    for (const QRect& painted : log.paints[tile]) {
        EXPECT_EQ(painted.size(), tile->picture().size()) << "the picture's pixels only";
        EXPECT_TRUE(tile->rect().contains(painted));
    }
    EXPECT_FALSE(log.paints.count(dialog->findChild<QScrollArea*>()->viewport())) << "nothing beneath the tile";
    EXPECT_EQ(onScreen(tile, middle), QColor(Qt::darkBlue));

    log.paints.clear();
    capturer.newThumbnail(window("window:9", "Terminal", thumbnail(Qt::darkRed, "", QSize(240, 180))));
    ASSERT_TRUE(processEventsUntil(
        [&] { return tile->picture().pixelColor(5, 5) == QColor(Qt::darkRed) && log.paints.count(tile); }, 3s));
    EXPECT_EQ(log.paints[tile].last(), tile->rect()) << "a picture of another shape repaints the tile";
    EXPECT_EQ(onScreen(tile, middle), QColor(Qt::darkRed));
    EXPECT_EQ(onScreen(tile, leftEdge), QColor::fromRgba(0xFF101828)) << "no stripe of the last picture is left";
    click(button("screenSourceCancel"));
    EXPECT_EQ(result(), std::nullopt);
}

TEST_F(ScreenSourceDialogTest, AFailedListingShowsNothingToShare) {
    capturer.failListing = true;
    open();
    EXPECT_TRUE(dialog->ofType(DesktopSourceKind::Screen).isEmpty());
    auto* empty = dialog->findChild<QLabel*>("screenSourceEmpty");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), shared::tr("call_share_no_sources"));
    EXPECT_FALSE(button("screenSourceShare")->isEnabled());
    click(button("screenSourceCancel"));
    EXPECT_EQ(result(), std::nullopt);
}

TEST_F(ScreenSourceDialogTest, ItRefreshesEveryThreeSecondsUntilClosedWhicheverWayItCloses) {
    struct Case {
        const char* how;
        std::function<void(ScreenSourceDialogTest&)> close;
        std::optional<QString> result;
    };
    const Case cases[] = {
        {"close button", [](ScreenSourceDialogTest& t) { click(t.dialog->findChild<QWidget*>("screenSourceClose")); },
         std::nullopt},
        {"cancel", [](ScreenSourceDialogTest& t) { click(t.button("screenSourceCancel")); }, std::nullopt},
        {"barrier",
         [](ScreenSourceDialogTest& t) {
             QTest::mouseClick(t.host.findChild<QWidget*>("screenSourceBarrier"), Qt::LeftButton, {}, QPoint(5, 5));
         },
         std::nullopt},
        {"share", [](ScreenSourceDialogTest& t) { click(t.button("screenSourceShare")); }, "screen:0"},
        {"double click",
         [](ScreenSourceDialogTest& t) {
             auto* tile = t.dialog->tileOf("screen:0");
             QTest::mouseDClick(tile, Qt::LeftButton, {}, tile->rect().center());
         },
         "screen:0"},
    };
    bool waitedForARefresh = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        open();
        EXPECT_TRUE(dialog->refreshing());
        EXPECT_EQ(capturer.listeners(), 4);
        if (!waitedForARefresh) {
            const int before = capturer.updates;
            EXPECT_TRUE(processEventsUntil([&] { return capturer.updates > before; }, 5s));
            waitedForARefresh = true;
        }
        c.close(*this);
        EXPECT_EQ(result(), c.result);
        EXPECT_EQ(capturer.listeners(), 0);
        EXPECT_TRUE(processEventsUntil([&] { return dialog.isNull(); }, 2s)) << "the dialog and its timer are gone";
    }
}

TEST_F(ScreenSourceDialogTest, Screenshot) {
    capturer.list = {screen("screen:0", "Built-in display", thumbnail(QColor(0x1f, 0x6f, 0x8b), "Screen 1")),
                     screen("screen:1", "HDMI-1", thumbnail(QColor(0x6b, 0x3f, 0x8f), "Screen 2")),
                     window("window:1", "Quorvel — Chat"), window("window:2", "Mail")};
    open();
    ASSERT_TRUE(processEventsUntil([&] { return !dialog->tileOf("screen:1")->picture().isNull(); }, 3s));
    ASSERT_TRUE(host.grab().save(live_kit::testing::screenshotPath("screen_source_dialog.png")));
    click(button("screenSourceWindowsTab"));
    ASSERT_TRUE(host.grab().save(live_kit::testing::screenshotPath("screen_source_dialog_windows.png")));
    click(button("screenSourceCancel"));
    EXPECT_EQ(result(), std::nullopt);
}
