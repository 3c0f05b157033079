// Opening conversations through the router on a real navigator: the open
// conversation's page is brought back (what stands above it closes and the
// message is focused), another conversation is pushed above it.
#include <gtest/gtest.h>

#include "conversation/controllers/messages_controller.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation_screens/di/chat_screens_module.h"
#include "conversation_screens/pages/messages/messages_page.h"
#include "conversation_screens/routing/chat_pages.h"
#include "list_fixture.h"
#include "nav_window.h"

namespace ConversationAppRouter = conversation::ConversationAppRouter;
using conversation::MessagesController;
using conversation::MessagesPage;
using conversation::OpenThread;
using testing_support::processEventsUntil;

namespace {

class Navigation : public ::testing::Test {
protected:
    void SetUp() override {
        conversation::configureScreenDependencies(f.locator);
        group = f.idOf(QStringLiteral("Launch crew"));
        auto dms = f.start().conversations.idsOfPeer(kLeeSso);
        ASSERT_EQ(dms.size(), 1);
        direct = dms.first();
    }
    void TearDown() override {
        conversation::CallsAppRouter::of()->openCallPageHook = nullptr;
        conversation::CallsAppRouter::of()->openJoinCallPageHook = nullptr;
    }
    MessagesPage* openAndWait(NavWindow& w, const QString& id) {
        const int depth = w.nav->depth();
        ConversationAppRouter::openMessagesPage(id);
        EXPECT_TRUE(processEventsUntil([&] { return w.nav->depth() == depth + 1; }));
        MessagesPage* page = w.shown<MessagesPage>();
        EXPECT_TRUE(processEventsUntil([&] { return !page->controller()->messages.value().isEmpty(); }));
        return page;
    }
    // A page pushed above, as chat info is.
    void pushOther(NavWindow& w) {
        const int depth = w.nav->depth();
        auto* other = new QWidget();
        other->setObjectName(QStringLiteral("chatInfo"));
        common::detach(shared::AppRouter::pushSlideRightAny(other), QStringLiteral("other"));
        ASSERT_TRUE(processEventsUntil([&] { return w.nav->depth() == depth + 1; }));
    }

    ListFixture f;
    QString group;
    QString direct;
};

}  // namespace

TEST_F(Navigation, TheOpenConversationIsBroughtBackAndItsMessageFocused) {
    NavWindow w(600);
    MessagesPage* page = openAndWait(w, group);
    ASSERT_EQ(OpenThread::of().controller.data(), page->controller());
    pushOther(w);
    pushOther(w);
    ASSERT_EQ(w.nav->depth(), 3);
    const auto& messages = page->controller()->messages.value();
    const auto target = messages.at(messages.size() / 2);

    ConversationAppRouter::openMessagesPage(group, target.seq);
    ASSERT_TRUE(processEventsUntil([&] { return w.nav->depth() == 1; }));
    EXPECT_EQ(w.nav->findChildren<MessagesPage*>().size(), 1) << "no second page of it";
    ASSERT_TRUE(processEventsUntil([&] { return page->controller()->highlightedId.value() == target.id; }));
}

TEST_F(Navigation, AnotherConversationIsPushedAboveAndAClosedOneOpensAgain) {
    NavWindow w(600);
    MessagesPage* first = openAndWait(w, group);
    MessagesPage* second = openAndWait(w, direct);
    ASSERT_NE(first, second);
    EXPECT_EQ(w.nav->depth(), 2) << "the first stays underneath";
    EXPECT_EQ(second->params().conversationId, direct);

    // The open one is the second; closing it and asking for the first pushes a new page.
    w.nav->pop();
    w.nav->pop();
    ASSERT_TRUE(w.waitForNoRoute());
    testing_support::flushEvents();
    MessagesPage* again = openAndWait(w, group);
    EXPECT_EQ(again->params().conversationId, group);
    EXPECT_EQ(w.nav->depth(), 1);
}

TEST_F(Navigation, OnTheDesktopTheConversationInThePaneClosesWhatWasPushedAboveTheMainScreen) {
    NavWindow w(1200);
    // The main screen holds the chat in its pane.
    auto* main = new QWidget();
    main->setObjectName(QStringLiteral("mainScreen"));
    common::detach(shared::AppRouter::pushSlideRightAny(main), QStringLiteral("main"));
    ASSERT_TRUE(processEventsUntil([&] { return w.nav->depth() == 1; }));
    auto* pane = new MessagesPage({group, std::nullopt, std::nullopt, std::nullopt, true}, main);
    pane->resize(700, 700);
    pane->show();
    ASSERT_TRUE(processEventsUntil([&] { return !pane->controller()->messages.value().isEmpty(); }));
    pushOther(w);
    pushOther(w);
    ConversationAppRouter::openMessagesPage(group);
    ASSERT_TRUE(processEventsUntil([&] { return w.nav->depth() == 1; }));
    EXPECT_EQ(w.nav->findChildren<MessagesPage*>().size(), 1);
}

// A conversation opened in the phone layout moves to the desktop's chat pane
// when the window grows past the breakpoint: the page closes and the
// workspace shows the conversation. A thread stays a page, and without a
// pane to take it the conversation is a page again.
TEST_F(Navigation, APhoneConversationMovesToTheDesktopPaneWhenTheWindowGrows) {
    QStringList shownInPane;
    bool paneTakes = true;
    ConversationAppRouter::DesktopChatPane::of()->showInDesktopLayout = [&](const QString& id) {
        if (paneTakes) shownInPane << id;
        return paneTakes;
    };
    NavWindow w(600);
    auto* main = new QWidget();
    main->setObjectName(QStringLiteral("mainScreen"));
    common::detach(shared::AppRouter::pushSlideRightAny(main), QStringLiteral("main"));
    ASSERT_TRUE(processEventsUntil([&] { return w.nav->depth() == 1; }));
    openAndWait(w, group);
    ASSERT_EQ(w.nav->depth(), 2);
    w.nav->resize(1200, 720);
    ASSERT_TRUE(processEventsUntil([&] { return w.nav->depth() == 1; })) << "the phone page stays over the rail";
    EXPECT_EQ(shownInPane, QStringList{group});
    EXPECT_TRUE(processEventsUntil([&] { return w.shown<MessagesPage>() == nullptr; }));

    // Covered by another page while the window grows, it moves once that closes.
    w.nav->resize(600, 720);
    openAndWait(w, direct);
    pushOther(w);
    w.nav->resize(1200, 720);
    testing_support::flushEvents();
    EXPECT_EQ(w.nav->depth(), 3) << "a page of its own on the desktop too stays";
    w.nav->pop();
    ASSERT_TRUE(processEventsUntil([&] { return w.nav->depth() == 1; }));
    EXPECT_EQ(shownInPane, (QStringList{group, direct}));

    // No pane to take it: the conversation is a page again.
    w.nav->resize(600, 720);
    openAndWait(w, group);
    paneTakes = false;
    w.nav->resize(1200, 720);
    testing_support::flushEvents();
    ASSERT_TRUE(processEventsUntil([&] { return w.shown<MessagesPage>() != nullptr && w.nav->depth() == 2; }));
    EXPECT_EQ(w.shown<MessagesPage>()->params().conversationId, group);
    EXPECT_EQ(shownInPane.size(), 2);

    // A thread has no place in the pane: it stays.
    while (w.nav->depth() > 1) w.nav->pop();
    ASSERT_TRUE(processEventsUntil([&] { return w.nav->depth() == 1; }));
    w.nav->resize(600, 720);
    paneTakes = true;
    ConversationAppRouter::openThreadPage(group, 1);
    ASSERT_TRUE(processEventsUntil([&] { return w.nav->depth() == 2; }));
    w.nav->resize(1200, 720);
    testing_support::flushEvents();
    EXPECT_EQ(w.nav->depth(), 2);
    EXPECT_EQ(shownInPane.size(), 2);
}
