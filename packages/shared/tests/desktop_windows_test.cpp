/*
 * Drives the desktop window layer against a fake multi-window system and checks opening, focusing
 * and closing windows, the Ctrl+W shortcut and which window the app-wide navigator points at. The
 * fixture plays the application entry: it installs the fake, registers window 0 as the main one
 * and keeps a share of the fake, from which tests read window state. A derived fixture adds a
 * guarded "call" window whose question is answered by hand through a completer. Effects can arrive
 * through the event loop, so many checks first flush events or wait for a condition.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include "common/completer.h"
#include "common/service_locator.h"
#include "framework_fixture.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/fakes/fake_multi_window.h"

using namespace shared;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

// The object name equals the text, so findWidget can later locate the label by the same string.
QLabel* label(const QString& name) {
    auto* l = new QLabel(name);
    l->setObjectName(name);
    return l;
}

// Builds the event by hand because QTest::keyClick cannot mark a press as auto-repeat. The event
// text is "w" whatever the key, and no release follows.
void sendKey(QWidget* target, int key, Qt::KeyboardModifiers mods, bool autoRepeat = false) {
    QKeyEvent press(QEvent::KeyPress, key, mods, QStringLiteral("w"), autoRepeat);
    QApplication::sendEvent(target, &press);
}

}  // namespace

class DesktopWindowsTest : public FrameworkTest {
protected:
    // Order matters: state of an earlier test is dropped before the new fake is installed, and
    // window 0 has its page and navigator before the shortcuts go in.
    void SetUp() override {
        FrameworkTest::SetUp();
        DesktopWindows::resetForTests();
        fake = std::make_shared<FakeMultiWindow>();
        DesktopWindows::setSystem(fake);
        // What the application entry does for the main window.
        auto* main = fake->window(0);
        DesktopWindows::mainNavigatorKey()->navigator = main->navigator;
        mainContent = label("mainContent");
        main->navigator->push(AppRouter::pageRoute(
            new WindowNavigatorRegistration(DesktopWindows::mainNavigatorKey(), mainContent), {"/", {}}));
        // Window 0 is the starting target of the router; the press test checks this before it
        // clicks anywhere.
        AppRouter::setNavigator(main->navigator);
        DesktopWindows::installShortcuts();
        flushEvents();
    }
    void TearDown() override {
        fake.reset();
        DesktopWindows::resetForTests();
        FrameworkTest::TearDown();
    }

    // For id "42" the window key is "chat:42", the label "chat42" and the title "Chat 42". When
    // that window is already open, the label returned is the one living in it.
    QWidget* openChat(const QString& id) {
        testing_support::await(DesktopWindows::openChat([id] { return label("chat" + id); }, id, "Chat " + id));
        flushEvents();
        return QApplication::allWidgets().isEmpty() ? nullptr : findWidget("chat" + id);
    }
    // Searches the widgets of the whole application, since the windows do not share a parent.
    // allWidgets has no defined order, so a name must be unique among living widgets.
    static QWidget* findWidget(const QString& name) {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == name) return w;
        return nullptr;
    }

    // Looked up by window id, where 0 is the main window; window(id) gives null once that window
    // has closed.
    std::shared_ptr<FakeMultiWindow> fake;
    QLabel* mainContent = nullptr;
};

TEST_F(DesktopWindowsTest, OpenChatBringsTheOpenWindowToTheFrontAndReopensAClosedOne) {
    QWidget* chat = openChat("42");
    ASSERT_NE(chat, nullptr);
    // Kept to tell the first window from its replacement at the end of the test.
    const qint64 id = *DesktopWindows::windowIdOf("chat:42");
    auto* window = fake->window(id);
    EXPECT_EQ(window->options.minimumSize, QSize(480, 480));
    EXPECT_EQ(window->options.size, QSize(900, 720));
    EXPECT_EQ(window->options.title, "Chat 42");
    EXPECT_EQ(window->options.shellOverrides.navigatorKey->debugLabel, "window chat:42");
    EXPECT_EQ(DesktopWindows::windowKeyOf(chat), "chat:42");
    EXPECT_TRUE(DesktopWindows::isChatWindow(chat));
    EXPECT_FALSE(DesktopWindows::isChatWindow(mainContent));
    // The main window has no window key, so the lookup gives nullopt rather than an empty string.
    EXPECT_EQ(DesktopWindows::windowKeyOf(mainContent), std::nullopt);

    openChat("42");
    // Two ids are the main window and the one chat: the second call focused the open window
    // instead of making another.
    EXPECT_EQ(fake->allWindowViewIds().size(), 2);
    EXPECT_EQ(window->focusCount, 1);

    // Closed on the fake window itself, not through DesktopWindows, so focus has to find out that
    // the remembered id leads nowhere.
    testing_support::await(window->closeWindow());
    EXPECT_FALSE(DesktopWindows::focus("chat:42"));  // stale entry
    openChat("42");
    EXPECT_EQ(fake->allWindowViewIds().size(), 2);
    EXPECT_NE(*DesktopWindows::windowIdOf("chat:42"), id);
}

TEST_F(DesktopWindowsTest, CtrlWHidesTheMainWindowAndClosesAChatWindowOnce) {
    QWidget* chat = openChat("7");
    const qint64 id = *DesktopWindows::windowIdOf("chat:7");

    // Other combinations, and repeats, do nothing.
    for (auto mods : {Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier),
                      Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier), Qt::KeyboardModifiers()})
        sendKey(chat, Qt::Key_W, mods);
    sendKey(chat, Qt::Key_W, Qt::ControlModifier, true);
    // The text of this event is still "w", so the check shows that the key code decides and not
    // the text.
    sendKey(chat, Qt::Key_Q, Qt::ControlModifier);
    flushEvents();
    EXPECT_TRUE(fake->window(id));

    QTest::keyClick(chat, Qt::Key_W, Qt::ControlModifier);
    // The close ends in the event loop, and the fake answering null for the id is the sign that it
    // is done.
    ASSERT_TRUE(processEventsUntil([&] { return fake->window(id) == nullptr; }));
    EXPECT_TRUE(fake->window(0)->isVisible());

    // The main window is hidden, not destroyed: window(0) can still be used afterwards and
    // showMain brings the same one back.
    QTest::keyClick(mainContent, Qt::Key_W, Qt::ControlModifier);
    flushEvents();
    EXPECT_FALSE(fake->window(0)->isVisible());
    DesktopWindows::showMain();
    EXPECT_TRUE(fake->window(0)->isVisible());
}

TEST_F(DesktopWindowsTest, APressMovesSheetsAndSnackBarsToThatWindowUntilItCloses) {
    QWidget* chat = openChat("9");
    auto* chatWindow = fake->window(*DesktopWindows::windowIdOf("chat:9"));
    // Opening a chat window does not move the router by itself; the press below does.
    EXPECT_EQ(AppRouter::navigator(), fake->window(0)->navigator);

    QTest::mouseClick(chat, Qt::LeftButton);
    EXPECT_EQ(AppRouter::navigator(), chatWindow->navigator);
    AppRouter::showSheetAny(new QLabel("sheet"));
    // Depth 2 is the chat's own page plus the sheet, so the sheet went to the chat window's
    // navigator.
    EXPECT_EQ(chatWindow->navigator->depth(), 2);
    AppRouter::showSnackBar(chat, QStringLiteral("save"));
    ASSERT_NE(TopSnackBar::current(), nullptr);
    EXPECT_EQ(TopSnackBar::current()->window(), chatWindow->widget);

    QTest::mouseClick(mainContent, Qt::LeftButton);
    EXPECT_EQ(AppRouter::navigator(), fake->window(0)->navigator);
    QTest::mouseClick(chat, Qt::LeftButton);
    EXPECT_EQ(AppRouter::navigator(), chatWindow->navigator);

    testing_support::await(DesktopWindows::close(chat));
    ASSERT_TRUE(processEventsUntil([&] {
        // Qt can leave deferred deletions waiting when events are merely pumped, so they are sent
        // by hand on each round until the router has fallen back to the main window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return AppRouter::navigator() == fake->window(0)->navigator;
    }));
}

// Tests steer the guard through these fields: inCall says whether it must ask, answer supplies the
// reply and asked counts the questions put.
class CloseGuardTest : public DesktopWindowsTest {
protected:
    // Opens the "call" window with a guarded page.
    QWidget* openCall() {
        testing_support::await(DesktopWindows::open(
            [this] {
                // Both callbacks read the fixture through `this`, so a test can change inCall or
                // replace answer after the window has opened.
                return new WindowCloseGuard([this] { return inCall; },
                                            [this](QWidget*) -> QCoro::Task<bool> {
                                                ++asked;
                                                // The future is taken when the question is put, so a
                                                // completer swapped in later serves the next
                                                // question. The coroutine then stays suspended until
                                                // the test completes it.
                                                auto future = answer->future();
                                                co_return co_await std::move(future);
                                            },
                                            label("callPage"));
            },
            "call", QSize(400, 400), QSize(600, 500), "Call"));
        flushEvents();
        // Read anew on each call, because a reopened window gets another id.
        id = *DesktopWindows::windowIdOf("call");
        return findWidget("callPage");
    }

    bool inCall = true;
    int asked = 0;
    // Serves one question; a test expecting a second one puts a fresh completer here first.
    std::unique_ptr<common::Completer<bool>> answer = std::make_unique<common::Completer<bool>>();
    qint64 id = -1;
};

TEST_F(CloseGuardTest, CtrlWDuringACallAsksAndKeepsTheWindowOnNo) {
    QWidget* page = openCall();
    EXPECT_TRUE(fake->window(id)->preventClose);
    EXPECT_FALSE(DesktopWindows::isChatWindow(page));

    QTest::keyClick(page, Qt::Key_W, Qt::ControlModifier);
    flushEvents();
    EXPECT_EQ(asked, 1);
    // A second request while the question is open is refused at once.
    EXPECT_FALSE(
        testing_support::await(static_cast<WindowCloseGuard*>(findWidget("windowCloseGuard"))->onWindowClose()));
    // The first question is still unanswered, so the await above could not have ended if the
    // second request had waited for it.
    EXPECT_EQ(asked, 1);

    answer->complete(false);
    flushEvents();
    EXPECT_TRUE(fake->window(id));
    // After a no the guard stays armed, and the next close request asks again.
    EXPECT_TRUE(fake->window(id)->preventClose);

    // The window's own close button goes through the guard too; yes closes it.
    answer = std::make_unique<common::Completer<bool>>();
    fake->runClose(id);
    flushEvents();
    EXPECT_EQ(asked, 2);
    answer->complete(true);
    ASSERT_TRUE(processEventsUntil([&] { return fake->window(id) == nullptr; }));
}

TEST_F(CloseGuardTest, CloseWithoutAskingAndNoQuestionWhenNotInACall) {
    QWidget* page = openCall();
    // Closing from code passes the guard by: inCall is still true here, yet no question is put.
    testing_support::await(DesktopWindows::close(page));
    EXPECT_EQ(fake->window(id), nullptr);
    EXPECT_EQ(asked, 0);

    inCall = false;
    page = openCall();
    QTest::keyClick(page, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return fake->window(id) == nullptr; }));
    EXPECT_EQ(asked, 0);
}

// The windows belong to the service locator's wiring: a fresh locator knows
// no window system, no window and no shortcut of the one before.
TEST_F(CloseGuardTest, AFreshWiringKnowsNoneOfTheWindowsOfTheOneBefore) {
    QWidget* page = openCall();
    QWidget* chat = openChat("5");
    const qint64 chatId = *DesktopWindows::windowIdOf("chat:5");

    // The locator is reset while both windows are still open, so what follows separates the
    // wiring's knowledge from the windows themselves.
    common::ServiceLocator::instance().reset();
    EXPECT_EQ(DesktopWindows::windowIdOf("call"), std::nullopt);
    EXPECT_EQ(DesktopWindows::windowIdOf("chat:5"), std::nullopt);
    EXPECT_FALSE(DesktopWindows::isChatWindow(nullptr));
    EXPECT_THROW(DesktopWindows::system(), std::logic_error);
    EXPECT_EQ(DesktopWindows::mainNavigatorKey()->navigator, nullptr);
    // inCall is still true, so a shortcut left over from the old wiring would raise asked or close
    // the chat.
    QTest::keyClick(page, Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(chat, Qt::Key_W, Qt::ControlModifier);
    flushEvents();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(fake->window(id));
    EXPECT_TRUE(fake->window(chatId));

    // The guard of the first wiring still answers for its own window, and
    // goes with it without a word to the fresh one.
    DesktopWindows::setSystem(fake);
    inCall = false;
    fake->runClose(id);
    ASSERT_TRUE(processEventsUntil([&] { return fake->window(id) == nullptr; }));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(DesktopWindows::windowIdOf("call"), std::nullopt);
}

TEST(DesktopWindowsBeforeTheRoot, OperationsFailWithTheRootMessage) {
    DesktopWindows::resetForTests();
    // Caught by hand instead of with EXPECT_THROW because the message is compared as well as the
    // type.
    try {
        DesktopWindows::showMain();
        FAIL() << "expected a failure";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), MultiWindowSystem::kNotInitialized);
    }
}
