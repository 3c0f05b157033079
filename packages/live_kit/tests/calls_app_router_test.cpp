#include <gtest/gtest.h>

#include <QWidget>

#include "live_kit/calls/active_call.h"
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
    QCoro::Task<qint64> addWindow(std::function<QWidget*()>, shared::WindowOptions options) override {
        opened << options.title;
        co_return 1;
    }
    QList<qint64> allWindowViewIds() const override { return {0}; }
    shared::WindowHandle* fromId(qint64) override { return nullptr; }
    shared::WindowHandle* of(const QWidget*) override { return nullptr; }
    shared::WindowHandle* main() override { return nullptr; }
    qint64 viewIdOf(const QWidget*) const override { return -1; }
    void addListener(shared::WindowHandle*, shared::WindowListenerCallbacks*) override {}
    void removeListener(shared::WindowHandle*, shared::WindowListenerCallbacks*) override {}

    QStringList opened;
};

}  // namespace

TEST(CallsAppRouter, ACallPressShowsCallsUnavailableInEveryLocaleAndOpensNoWindow) {
    auto windows = std::make_shared<CountingWindows>();
    shared::DesktopWindows::setSystem(windows);
    QWidget window;
    window.resize(900, 600);
    auto* navigator = new shared::Navigator(&window);
    navigator->setGeometry(0, 0, 900, 600);
    window.show();
    shared::AppRouter::setNavigator(navigator);

    const struct {
        const char* locale;
        const char* text;
    } locales[] = {
        {"en", "Calls are not available in this version yet"},
        {"de", "Anrufe sind in dieser Version noch nicht verfügbar"},
        {"ro", "Apelurile nu sunt încă disponibile în această versiune"},
        {"ru", "Звонки пока недоступны в этой версии"},
    };
    const std::function<void()> presses[] = {
        [] { CallsAppRouter::openCallPage(QStringLiteral("conv-1"), QStringLiteral("Design"), true); },
        [] { CallsAppRouter::openJoinCallPage(QStringLiteral("call-1"), QStringLiteral("Design")); },
        [] { CallsAppRouter::openJoinCallPage(QStringLiteral("call-1"), QStringLiteral("Design"), true, true); },
        [] {
            const bool opened = testing_support::await(
                CallsAppRouter::openRoomCall([](const QString&) { return std::optional<QString>(); },
                                             [](bool) -> QCoro::Task<common::Result<call_domain::CallSessionEntity>> {
                                                 ADD_FAILURE() << "no join is sent while calls are unavailable";
                                                 co_return common::Left<common::FailurePtr>{nullptr};
                                             },
                                             QStringLiteral("Blue room"), false));
            EXPECT_FALSE(opened);
        },
    };
    for (const auto& l : locales) {
        shared::Translations::instance().setLocale(QString::fromLatin1(l.locale), QString::fromLatin1(l.locale));
        for (const auto& press : presses) {
            SCOPED_TRACE(l.locale);
            testing_support::LogCapture log;
            press();

            shared::TopSnackBar* bar = shared::TopSnackBar::current();
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->card()->message(), QString::fromUtf8(l.text));
            EXPECT_EQ(bar->card()->background(), QColor::fromRgba(0xFFCF2A2A));  // the error colour
            ASSERT_EQ(log.lines().size(), 1) << log.all().toStdString();
            EXPECT_TRUE(log.lines().first().startsWith(QLatin1String("Call: "))) << log.all().toStdString();
            bar->removeNow();
        }
    }
    testing_support::flushEvents();
    EXPECT_TRUE(windows->opened.isEmpty());
    EXPECT_FALSE(shared::DesktopWindows::focus(QStringLiteral("call")));
    EXPECT_EQ(live_kit::ActiveCall::current(), nullptr);
    EXPECT_FALSE(live_kit::CallPage::isShowing());

    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    shared::AppRouter::setNavigator(nullptr);
}

TEST(CallsAppRouter, AnInstalledRoomCallOpenerGetsTheRoomsJoinAndTexts) {
    QString seenTitle;
    bool seenVideo = false;
    CallsAppRouter::installRoomCallOpener([&](CallsAppRouter::RoomCallFailureText text, CallsAppRouter::RoomJoinStep,
                                              QString title, bool video) -> QCoro::Task<bool> {
        seenTitle = title + u'/' + text(QStringLiteral("room_full")).value_or(QString());
        seenVideo = video;
        co_return true;
    });
    testing_support::LogCapture log;
    const bool opened = testing_support::await(CallsAppRouter::openRoomCall(
        [](const QString& code) { return std::optional<QString>(code + QStringLiteral("!")); },
        [](bool) -> QCoro::Task<common::Result<call_domain::CallSessionEntity>> {
            co_return common::Left<common::FailurePtr>{nullptr};
        },
        QStringLiteral("Blue room"), true));
    CallsAppRouter::installRoomCallOpener(nullptr);
    EXPECT_TRUE(opened);
    EXPECT_EQ(seenTitle, "Blue room/room_full!");
    EXPECT_TRUE(seenVideo);
    EXPECT_TRUE(log.lines().isEmpty()) << log.all().toStdString();
    EXPECT_EQ(shared::TopSnackBar::current(), nullptr);
}
