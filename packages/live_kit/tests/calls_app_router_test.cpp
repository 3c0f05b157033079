/*
 * Checks what the calls router does when it has nowhere to show a call, and what it hands to an
 * installed room call opener. The first test runs a call with no navigator and a window system
 * that finds no window, then makes three requests that may only log. The second replaces the
 * opener and reads back what reached it. Both change state shared by the whole process and undo it
 * before they end.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "live_kit/calls/active_call.h"
#include "live_kit/calls/call_live_kit_controller.h"
#include "live_kit/calls/call_page.h"
#include "live_kit/routing/calls_app_router.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/desktop/multi_window.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/snack_bar.h"
#include "shared/framework/translations.h"
#include "testing/await.h"
#include "testing/log_capture.h"

using live_kit::CallsAppRouter;

namespace {

// A window system that only counts the windows asked of it.
class CountingWindows : public shared::MultiWindowSystem {
public:
    // Records the title and never builds the widget. It reports success with id 1, so a wrongly
    // opened window shows up in `opened` and not as an error.
    QCoro::Task<qint64> addWindow(std::function<QWidget*()>, shared::WindowOptions options) override {
        opened << options.title;
        co_return 1;
    }
    QList<qint64> allWindowViewIds() const override { return {0}; }
    // Every lookup finds nothing, though id 0 is listed above, so the router has no window to
    // bring forward.
    shared::WindowHandle* fromId(qint64) override { return nullptr; }
    shared::WindowHandle* of(const QWidget*) override { return nullptr; }
    shared::WindowHandle* main() override { return nullptr; }
    qint64 viewIdOf(const QWidget*) const override { return -1; }
    void addListener(shared::WindowHandle*, shared::WindowListenerCallbacks*) override {}
    void removeListener(shared::WindowHandle*, shared::WindowListenerCallbacks*) override {}

    QStringList opened;
};

}  // namespace

TEST(CallsAppRouter, ARunningCallWithoutWindowOrNavigatorIsOnlyLogged) {
    auto windows = std::make_shared<CountingWindows>();
    shared::DesktopWindows::resetForTests();
    shared::DesktopWindows::setSystem(windows);
    shared::AppRouter::setNavigator(nullptr);
    live_kit::CallLiveKitController::installFactory([] { return std::make_unique<live_kit::CallLiveKitController>(); });
    // Begun after the factory is installed, so that a controller can be made for the call.
    const auto call = live_kit::ActiveCall::begin(QStringLiteral("Design"));

    testing_support::LogCapture log;
    // A call press while a call runs starts nothing: it brings the call forward.
    CallsAppRouter::openCallPage(QStringLiteral("conv-2"), QStringLiteral("Other"), true);
    CallsAppRouter::openJoinCallPage(QStringLiteral("call-2"), QStringLiteral("Other"));
    CallsAppRouter::openActiveCall();
    testing_support::flushEvents();
    // One line for each of the three requests; the list constructor repeats the text three times.
    EXPECT_EQ(log.lines(), QStringList(3, QStringLiteral("Call: no navigator to show the call on")));
    EXPECT_TRUE(windows->opened.isEmpty());
    // Still the same call object, so neither "Other" request replaced the running one.
    EXPECT_EQ(live_kit::ActiveCall::current(), call);
    EXPECT_FALSE(live_kit::CallPage::isShowing());

    call->end();
    live_kit::CallLiveKitController::installFactory(nullptr);
    shared::DesktopWindows::resetForTests();
}

TEST(CallsAppRouter, AnInstalledRoomCallOpenerGetsTheRoomsJoinAndTexts) {
    QString seenTitle;
    bool seenVideo = false;
    CallsAppRouter::installRoomCallOpener([&](CallsAppRouter::RoomCallFailureText text, CallsAppRouter::RoomJoinStep,
                                              QString title, bool video) -> QCoro::Task<bool> {
        // Joins the title and the looked-up text into one string, so a single comparison covers
        // both: "room_full" comes back as "room_full!".
        seenTitle = title + u'/' + text(QStringLiteral("room_full")).value_or(QString());
        seenVideo = video;
        co_return true;
    });
    testing_support::LogCapture log;
    const bool opened = testing_support::await(CallsAppRouter::openRoomCall(
        [](const QString& code) { return std::optional<QString>(code + QStringLiteral("!")); },
        [](bool) -> QCoro::Task<common::Result<call_domain::CallSessionEntity>> {
            // The opener above ignores its join step, so this body does not run and the null
            // failure is never read.
            co_return common::Left<common::FailurePtr>{nullptr};
        },
        QStringLiteral("Blue room"), true));
    // The opener captures this test's locals by reference, so it is removed before they go out of
    // scope.
    CallsAppRouter::installRoomCallOpener(nullptr);
    EXPECT_TRUE(opened);
    EXPECT_EQ(seenTitle, "Blue room/room_full!");
    EXPECT_TRUE(seenVideo);
    EXPECT_TRUE(log.lines().isEmpty()) << log.all().toStdString();
    EXPECT_EQ(shared::TopSnackBar::current(), nullptr);
}
