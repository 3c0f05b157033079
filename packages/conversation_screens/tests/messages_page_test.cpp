/*
 * Drives a messages page as a person would, with clicks, keys, drops and pastes, and checks the
 * header, menus, composer and attachments that result. A test first prepares the conversation's
 * JSON, the HTTP replies or the hooks in MessagesPageSlots, then calls show(), then acts on the
 * widgets or straight on the page's controller. Much of the page's work finishes on the event
 * loop, so the tests wait with processEventsUntil or flushEvents before they look at the outcome.
 * The last test saves pictures of the page and checks their layout.
 */
#include <memory>

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "conversation/calls/live_calls.h"
#include "conversation_screens/accessories/composer_accessories.h"
#include "conversation_screens/pages/messages/dropped_files.h"
#include "conversation_screens/pages/messages/messages_page.h"
#include "conversation_screens/pages/messages/messages_page_views.h"
#include "conversation_screens/pages/messages/window_drop_target.h"
#include "engine/method_channel.h"
#include "file_compression_plus/file_compressor.h"
#include "messages_page_fixture.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/framework/translations.h"
#include "shared/widgets/chat/composer_text_field.h"
#include "shared/widgets/chat/desktop_composer_widget.h"
#include "shared/widgets/chat/voice_text_input_builder.h"
#include "testing/layout_checks.h"

using conversation::MessagesPage;
using conversation::MessagesPageParams;
using conversation::MessagesPageSlots;

namespace {

// googletest makes a new object for each test, so the fixture's constructor and destructor run
// around every one of them, and no page, window or list of posted messages carries over.
struct MessagesPageTest : ::testing::Test, PageFixture {};

TEST_F(MessagesPageTest, theDesktopHeaderFollowsTheKindOfConversation) {
    // One row of the table: `change` is laid over a plain group, `video`, `call` and `more` say
    // which buttons exist, and `callsEnabled` holds for both call buttons. An empty `subtitle`
    // means that the label is hidden.
    struct Case {
        const char* name;
        Json change;
        bool joinable;
        bool video, call, callsEnabled, more;
        QString subtitle;
    };
    const QList<Case> cases{
        {"group", Json::object(), false, true, true, true, true, "3 members"},
        {"group with a joinable call", Json::object(), true, true, true, false, true, "3 members"},
        {"archived group", {{"archived_at", "2025-01-01T00:00:00Z"}}, false, true, true, false, true, "3 members"},
        {"channel", {{"kind", "channel"}}, false, false, false, false, true, "3 followers"},
        {"external", {{"kind", "external"}}, false, true, true, false, true, ""},
        {"support", {{"line", "l1"}}, false, false, false, false, false, "3 members"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that a key added by one row does not reach the next:
        // "archived_at" of the archived group would otherwise still be there for the channel.
        conversationJson = Json{{"id", "c1"},
                                {"kind", "group"},
                                {"name", "Team"},
                                {"member_count", 3},
                                {"my_last_read_seq", 0},
                                {"members_preview", Json::array({member("me", 0), member("bo", 0)})}};
        for (auto it = c.change.begin(); it != c.change.end(); ++it) conversationJson[it.key()] = it.value();
        // Set before show(), so the header is built with the answer already in place. The flag is
        // copied into the lambda, which therefore keeps no reference to the table.
        MessagesPageSlots::of()->hasJoinableCall = [joinable = c.joinable](const QString&) { return joinable; };
        MessagesPage& p = show();
        EXPECT_EQ(p.titleLabel()->text(), QStringLiteral("Team"));
        // A hidden label counts as empty text, whatever it holds, which is what the external
        // conversation expects.
        EXPECT_EQ(p.subtitleLabel()->isVisible() ? p.subtitleLabel()->text() : QString(), c.subtitle);
        EXPECT_EQ(shown(p, "video_call"), c.video);
        EXPECT_EQ(shown(p, "call"), c.call);
        // enabled() is also false for a button that does not exist, so the channel and support
        // rows expect false here without having call buttons at all.
        EXPECT_EQ(enabled(p, "call"), c.callsEnabled);
        EXPECT_EQ(enabled(p, "video_call"), c.callsEnabled);
        EXPECT_EQ(shown(p, "more"), c.more);
        page.reset();
    }
}

// A call that begins or ends in the conversation while its page is open
// turns the call buttons off and on again.
TEST_F(MessagesPageTest, theCallButtonsFollowTheLiveCallsWhileThePageIsOpen) {
    // Connects the page to the real lookup in LiveCalls instead of a fixed answer, so that the
    // calls put there below decide the state of the buttons.
    MessagesPageSlots::of()->hasJoinableCall = [](const QString& id) { return conversation::hasJoinableCall(id); };
    // LiveCalls is reached through static functions and is not part of the fixture, so the test
    // stops it itself, here and again at its end.
    conversation::LiveCalls::stop();
    MessagesPage& p = show();
    ASSERT_TRUE(enabled(p, "call"));
    call_domain::CallEntity call;
    call.id = QStringLiteral("call-1");
    call.conversationId = QStringLiteral("c1");
    call.status = call_domain::CallStatus::active;
    // The call is active and has one joined participant, someone other than "me", so there is a
    // call in c1 that "me" could join.
    call_domain::CallParticipantEntity lee;
    lee.user.ssoId = QStringLiteral("lee");
    lee.state = call_domain::CallParticipantState::joined;
    call.participants << lee;
    conversation::LiveCalls::_put(call);
    // The buttons follow the call through the event loop, so the test waits for one of them. The
    // other is then checked without a further wait: both have to change in the same step.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !enabled(p, "call"); }));
    EXPECT_FALSE(enabled(p, "video_call"));
    // Put again under the same id, the call counts as the same one, now ended, and not as a second
    // call beside an active one.
    call.status = call_domain::CallStatus::ended;
    conversation::LiveCalls::_put(call);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return enabled(p, "call"); }));
    EXPECT_TRUE(enabled(p, "video_call"));
    conversation::LiveCalls::stop();
}

TEST_F(MessagesPageTest, aCallButtonOpensTheCallOnlyWhileCallsAreAllowed) {
    QStringList calls;
    // The hook writes to a local list by reference, so it has to be cleared before the test
    // returns; a later call would write to a list that is gone. The video flag prints as 1 or 0,
    // so a video call reads "c1 Team 1" and an audio call "c1 Team 0".
    conversation::CallsAppRouter::of()->openCallPageHook = [&](const QString& id, const QString& title, bool video) {
        calls << QStringLiteral("%1 %2 %3").arg(id, title).arg(video);
    };
    MessagesPage& p = show();
    click(p.headerButton(QStringLiteral("video_call")));
    click(p.headerButton(QStringLiteral("call")));
    EXPECT_EQ(calls, (QStringList{"c1 Team 1", "c1 Team 0"}));
    conversation::CallsAppRouter::of()->openCallPageHook = nullptr;
}

TEST_F(MessagesPageTest, theChatMenusOfBothLayouts) {
    using Item = MessagesPage::MenuItem;
    // `meetings` says whether the slot for the meeting sheet is filled, and `windowKey` puts the
    // page in a chat's own window. `items` lists the expected entries in order, each with its
    // enabled state.
    struct Case {
        const char* name;
        bool embedded;
        const char* kind;
        bool meetings;
        QString windowKey;
        QList<Item> items;
    };
    const QList<Case> cases{
        {"desktop group with meetings",
         true,
         "group",
         true,
         {},
         {{"profile_info", true}, {"add_member", true}, {"schedule_meeting", true}, {"open_in_new_window", true}}},
        {"desktop external",
         true,
         "external",
         true,
         {},
         {{"profile_info", true}, {"add_member", false}, {"open_in_new_window", true}}},
        {"desktop group in its own window",
         true,
         "group",
         false,
         "chat:c1",
         {{"profile_info", true}, {"add_member", true}}},
        {"phone room", false, "room", true, {}, {{"profile", true}, {"add_member", false}}},
        {"phone dm", false, "dm", true, {}, {{"profile", true}, {"add_member", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conversationJson["kind"] = c.kind;
        // A null slot stands for a program that has no meeting sheet. The external row fills the
        // slot and still expects no "schedule_meeting", so the kind of conversation counts as
        // well.
        MessagesPageSlots::of()->openNewMeetingSheet =
            c.meetings ? std::function<void(QWidget*, const QString&, const QString&)>(
                             [](QWidget*, const QString&, const QString&) {})
                       : nullptr;
        // Inside the test screen (800 wide), so that only the window holds the menu in.
        MessagesPage& p = show(c.embedded, c.embedded ? 780 : 420, c.windowKey);
        EXPECT_EQ(p.chatMenuItems(), c.items);
        // The menu shows the same items, disabled ones greyed.
        click(p.headerButton(QStringLiteral("more")));
        QMenu* menu = p.findChild<QMenu*>(QStringLiteral("chatMenu"));
        ASSERT_TRUE(menu);
        // Checked with ASSERT before the loop, because the loop indexes the menu's actions by the
        // position of the expected items and would run past the end of a shorter menu.
        ASSERT_EQ(menu->actions().size(), c.items.size());
        for (qsizetype i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(menu->actions()[i]->data().toString(), c.items[i].value);
            EXPECT_EQ(menu->actions()[i]->isEnabled(), c.items[i].enabled);
        }
        // It opens under its button, whole inside the window, right edges aligned.
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return menu->isVisible(); }));
        // Both rectangles are in screen coordinates, since the menu and `top` are windows of their
        // own, so they can be compared without mapping.
        EXPECT_TRUE(top->geometry().contains(menu->geometry()))
            << menu->geometry().x() << ',' << menu->geometry().y() << ' ' << menu->width() << 'x' << menu->height()
            << " outside the window " << top->width() << 'x' << top->height();
        QWidget* more = p.headerButton(QStringLiteral("more"));
        // QRect::right() is the last column inside the rectangle, hence width - 1: a button 40
        // wide that starts at screen x 700 ends at 739, and so must the menu. The next check uses
        // the full height, which is the first row below the button.
        EXPECT_EQ(menu->geometry().right(), more->mapToGlobal(QPoint(more->width() - 1, 0)).x());
        EXPECT_GE(menu->geometry().top(), more->mapToGlobal(QPoint(0, more->height())).y());
        // The menu is a child of the page, so it is closed before the page is deleted.
        menu->close();
        page.reset();
    }
}

TEST_F(MessagesPageTest, menuChoicesRunAfterTheMenuAndDismissingRunsNothing) {
    QList<std::pair<QSet<QString>, bool>> invites;
    // Records the choice instead of opening a page, which lets the test tell "ran once with these
    // members" from "did not run".
    MessagesPageSlots::of()->openInviteMembersPage = [&](QWidget*, const QString& id, const QSet<QString>& ids,
                                                         bool startsNewGroup) {
        EXPECT_EQ(id, QStringLiteral("c1"));
        invites.push_back({ids, startsNewGroup});
    };
    MessagesPage& p = show();
    click(p.headerButton(QStringLiteral("more")));
    QMenu* menu = p.findChild<QMenu*>(QStringLiteral("chatMenu"));
    ASSERT_TRUE(menu);
    QTest::keyClick(menu, Qt::Key_Escape);
    // A chosen action runs after the menu has gone, so the events are worked off first; without
    // this the empty list would prove nothing about Escape.
    testing_support::flushEvents();
    EXPECT_TRUE(invites.isEmpty());
    click(p.headerButton(QStringLiteral("more")));
    // Looked up again, because the pointer from the first opening may belong to a menu that has
    // been deleted since.
    menu = p.findChild<QMenu*>(QStringLiteral("chatMenu"));
    ASSERT_TRUE(menu);
    QAction* add = menu->findChild<QAction*>(QStringLiteral("add_member"));
    ASSERT_TRUE(add);
    // An action is not a widget and cannot be clicked itself, so the click goes to the menu at the
    // centre of the action's rectangle.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(add).center());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !invites.isEmpty(); }));
    // Compared as a set, so the order of the members does not matter.
    EXPECT_EQ(invites[0].first, (QSet<QString>{"me", "bo", "cy"}));
    EXPECT_FALSE(invites[0].second);
}

TEST_F(MessagesPageTest, openingInANewWindowTwiceGivesOneWindow) {
    MessagesPage& p = show();
    // Calls the page's method directly; that the menu offers this action is covered by the test of
    // the chat menus.
    p._openInNewWindow();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return windows->added == 1; }));
    const QList<QPointer<QWidget>> opened = windows->windows();
    ASSERT_EQ(opened.size(), 1);
    // The new window holds a second page on the same conversation while the first stays open. Its
    // parameters are checked because that page is built by the program and not by the fixture's
    // show().
    auto* inWindow = opened[0]->findChild<MessagesPage*>();
    ASSERT_TRUE(inWindow);
    EXPECT_TRUE(inWindow->params().embedded);
    EXPECT_EQ(inWindow->params().conversationId, QStringLiteral("c1"));
    EXPECT_TRUE(shared::DesktopWindows::isChatWindow(inWindow));
    p._openInNewWindow();
    // Events are worked off before the counts are read, so a second window opened late would be
    // seen: `added` has to stay at 1 while `focused` goes up to 1.
    testing_support::flushEvents();
    EXPECT_EQ(windows->added, 1);
    EXPECT_EQ(windows->focused, 1);
    // The window's page has no "open_in_new_window".
    for (const auto& item : inWindow->chatMenuItems()) EXPECT_NE(item.value, QStringLiteral("open_in_new_window"));
    // The fixture's `top` does not own this window, so the test deletes it, then waits for queries
    // still in flight, so that none of them ends during the teardown.
    delete opened[0].data();
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return queries->inFlight == 0; }));
}

TEST_F(MessagesPageTest, typingEnterSendsAndArrowUpEditsTheLastOwnMessage) {
    MessagesPage& p = show();
    shared::ComposerTextField* field = p.desktopComposer()->field();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("hello there"));
    QTest::keyClick(field, Qt::Key_Return);
    // The message leaves on the event loop. One Return must give one post, while the composer has
    // to be empty by the time that post is seen.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return posted.size() == 1; }));
    EXPECT_EQ(posted[0].at("body"), "hello there");
    EXPECT_TRUE(p.controller()->composerText.text().isEmpty());
    // Both states mean that the send went through. Waiting for them matters for the next step,
    // which expects the row to carry the server's id "s1" from the fixture's reply.
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        return p.controller()->rowStore.rows().last().status == shared::ChatRowStatus::delivered ||
               p.controller()->rowStore.rows().last().status == shared::ChatRowStatus::sent;
    }));
    // Arrow Up in the empty composer opens the edit of the newest own message.
    QTest::keyClick(field, Qt::Key_Up);
    ASSERT_TRUE(p.controller()->editTarget.value());
    EXPECT_EQ(p.controller()->editTarget.value()->id, QStringLiteral("s1"));
    ASSERT_TRUE(p.composerHeader());
    EXPECT_TRUE(p.composerHeader()->findChild<QLabel*>());
    // With an edit open Arrow Up does nothing more.
    EXPECT_FALSE(p._editLast());
    // Cancelling clears the edit target at once, but the header is taken away on the event loop,
    // hence the flush between the two checks.
    QTest::mouseClick(p.composerHeader()->findChild<QPushButton*>(QStringLiteral("cancelPreview")), Qt::LeftButton);
    EXPECT_FALSE(p.controller()->editTarget.value());
    testing_support::flushEvents();
    EXPECT_FALSE(p.composerHeader());
}

TEST_F(MessagesPageTest, theComposerHeaderShowsTypingMentionsAndTheReply) {
    MessagesPage& p = show();
    auto& c = *p.controller();
    // Typing users and the reply are set straight on the controller, without a realtime event,
    // since the test is about how the header draws them. Row 10 exists because show() has waited
    // for the messages to load.
    c.typingUsers.set({{"bo", "Bo"}});
    c.startReply(c.rowStore.rows().at(10));
    testing_support::flushEvents();
    ASSERT_TRUE(p.composerHeader());
    const QLabel* typing = p.composerHeader()->findChild<QLabel*>(QStringLiteral("typingLine"));
    ASSERT_TRUE(typing);
    EXPECT_EQ(typing->text(), QStringLiteral("Bo is typing…"));
    EXPECT_TRUE(p.composerHeader()->findChild<QWidget*>(QStringLiteral("replyPreview")));
    // One person is named, while two are counted: the line changes from "Bo is typing…" to "2
    // people are typing…".
    c.typingUsers.set({{"bo", "Bo"}, {"cy", "Cy"}});
    testing_support::flushEvents();
    // The label is searched for again rather than reused, because a header that is rebuilt would
    // leave the earlier pointer dangling.
    EXPECT_EQ(p.composerHeader()->findChild<QLabel*>(QStringLiteral("typingLine"))->text(),
              QStringLiteral("2 people are typing…"));
    // A typed "@" and a name offer members; picking one writes the name.
    c.typingUsers.set({});
    // Typing and reply are both cleared first, so what the header shows next comes from the
    // mention alone.
    c.cancelReply();
    shared::ComposerTextField* field = p.desktopComposer()->field();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("hi @b"));
    // The header may be absent until the members are offered, so the wait tests the pointer before
    // it searches inside it.
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        return p.composerHeader() && p.composerHeader()->findChild<QPushButton*>(QStringLiteral("mention:bo Name"));
    }));
    click(p.composerHeader()->findChild<QPushButton*>(QStringLiteral("mention:bo Name")));
    // The "@b" that was typed is replaced by the whole name: "hi @b" becomes "hi @bo Name". What
    // follows the name is left open, so a space after it passes too.
    EXPECT_TRUE(c.composerText.text().startsWith(QStringLiteral("hi @bo Name"))) << c.composerText.text().toStdString();
}

// The program's own pieces above the composer: the typing dots and the
// reply card instead of the page's plain lines.
TEST_F(MessagesPageTest, theInstalledViewsServeTheComposer) {
    // Installed before the page opens, so the page's first composer header is already made with
    // these views.
    conversation::installMessagesPageViews();
    MessagesPage& p = show();
    auto& c = *p.controller();
    c.typingUsers.set({{"bo", "Bo"}});
    c.startReply(c.rowStore.rows().at(10));
    testing_support::flushEvents();
    ASSERT_TRUE(p.composerHeader());
    // Found by type and not by object name, because the point is which class draws the line; the
    // text must be the same as that of the plain label.
    auto* typing = p.composerHeader()->findChild<conversation::TypingIndicatorWidget*>();
    ASSERT_TRUE(typing);
    EXPECT_EQ(typing->text(), QStringLiteral("Bo is typing…"));
    EXPECT_TRUE(p.composerHeader()->findChild<conversation::ReplyPreviewWidget*>());
    EXPECT_FALSE(p.composerHeader()->findChild<QLabel*>(QStringLiteral("typingLine"))) << "no plain line beside it";
}

TEST_F(MessagesPageTest, aConversationThatTurnsOutAChannelShowsPostsWithoutTheComposer) {
    conversationJson["kind"] = "channel";
    // The page is created with the id and no kind, so it learns that this is a channel from the
    // loaded conversation and has to settle on the right composer then.
    MessagesPage& p = show();
    EXPECT_TRUE(p.isChannelTopLevel());
    // The two accessors differ: desktopComposer() is null for a channel, while composer() returns
    // whatever stands in that place, here the new post bar.
    EXPECT_FALSE(p.desktopComposer());
    ASSERT_TRUE(p.composer());
    EXPECT_EQ(p.composer()->objectName(), QStringLiteral("desktopNewPost"));
    // The rows are still the conversation's, now drawn by the new list.
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return !p.chat()->visibleRowIds().isEmpty(); }));
}

TEST_F(MessagesPageTest, theHintFollowsModeAndTitle) {
    conversationJson["kind"] = "dm";
    conversationJson["name"] = "Ana Maria Popa";
    MessagesPage& p = show();
    // In a direct chat the hint uses the first word of the title, so "Ana Maria Popa" gives
    // "Message Ana". The second check makes sure that the same text has reached the composer.
    EXPECT_EQ(p._hint(), QStringLiteral("Message Ana"));
    EXPECT_EQ(p.desktopComposer()->options().hint, QStringLiteral("Message Ana"));
}

// A language chosen while a chat is open retexts its header and composer in place, in both layouts.
TEST_F(MessagesPageTest, anOpenChatFollowsANewLanguage) {
    conversationJson["kind"] = "dm";
    conversationJson["name"] = "Lee Park";
    conversationJson["presence"] = {{"online", false}};
    for (const bool embedded : {true, false}) {
        SCOPED_TRACE(embedded ? "desktop" : "phone");
        // Set at the start of each pass, because the pass before it ends in Romanian and the first
        // checks expect English.
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
        // The first page is not reset here: show() replaces the window, which deletes the page
        // inside it.
        MessagesPage& p = show(embedded, embedded ? 1000 : 420);
        // Reads the hint where each layout keeps it, from the options of the desktop composer or
        // from the placeholder of the phone's field.
        auto hint = [&] {
            return embedded ? p.desktopComposer()->options().hint : p.phoneComposer()->field()->placeholderText();
        };
        EXPECT_EQ(hint(), QStringLiteral("Message Lee"));
        EXPECT_EQ(p.subtitleLabel()->text(), QStringLiteral("Offline"));
        shared::Translations::instance().setLocale(QStringLiteral("ru"), QStringLiteral("ru"));
        // No events are run between the change of language and this check, so the texts have to be
        // updated within setLocale() itself.
        EXPECT_EQ(hint(), QStringLiteral("Сообщение для Lee"));
        EXPECT_EQ(p.subtitleLabel()->text(), QStringLiteral("Не в сети"));
        shared::Translations::instance().setLocale(QStringLiteral("ro"), QStringLiteral("ro"));
        EXPECT_EQ(hint(), QStringLiteral("Mesaj către Lee"));
        EXPECT_EQ(p.subtitleLabel()->text(), QStringLiteral("Deconectat"));
    }
    // The translations are a single shared instance, so English is put back for the tests that run
    // after this one.
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
}

TEST_F(MessagesPageTest, filesDroppedOnTheMainWindowAreCopiedAndAttached) {
    QTemporaryDir source;
    QDir(source.path()).mkpath(QStringLiteral("folder"));
    QFile file(source.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("notes");
    file.close();
    MessagesPage& p = show();
    // A drag over the composer's field is the page's too: Qt gives it to the
    // nearest widget that takes drops.
    EXPECT_FALSE(p.desktopComposer()->field()->acceptDrops());
    EXPECT_FALSE(p.desktopComposer()->field()->viewport()->acceptDrops());
    // Plays a drag with events built by hand, the enter before the drop as Qt would send them. The
    // events keep a pointer to the data, so it has to live until both are delivered. The overlay
    // must be gone as soon as the drop returns, before the files have been dealt with.
    auto drop = [&](const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPoint at = p.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&p, &enter);
        EXPECT_TRUE(p.draggingFiles());
        EXPECT_TRUE(p.dropOverlay()->isVisible());
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&p, &dropped);
        EXPECT_FALSE(p.draggingFiles());
        EXPECT_FALSE(p.dropOverlay()->isVisible());
    };
    // A lone folder attaches nothing.
    drop({source.filePath(QStringLiteral("folder"))});
    // Files are attached after the drop has returned, so the events are worked off before the
    // empty list can count as a result.
    testing_support::flushEvents();
    EXPECT_TRUE(p.controller()->attachments.pendingDocuments.isEmpty());
    drop({source.filePath(QStringLiteral("notes.txt"))});
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return p.controller()->attachments.pendingDocuments.size() == 1; }));
    const auto document = p.controller()->attachments.pendingDocuments.value().first();
    // The attached path differs from the dropped one and lies in the program's temporary folder,
    // so a copy is sent and the message no longer depends on the source file.
    EXPECT_NE(document.path, source.filePath(QStringLiteral("notes.txt")));
    EXPECT_TRUE(document.path.startsWith(conversation::DroppedFiles::temporaryFolder()));
    EXPECT_TRUE(p.desktopComposer()->options().hasDocuments);
}

TEST_F(MessagesPageTest, aChatWindowTakesDropsFromItsHost) {
    QTemporaryDir source;
    const QString path = source.filePath(QStringLiteral("plan.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4");
    file.close();
    MessagesPage& p = show(true, 480, QStringLiteral("chat:c1"));
    ASSERT_TRUE(p.windowDropTarget());
    // In a chat's own window Qt's drops are off for the page; a drag reaches it as messages on the
    // drop target's channel instead.
    EXPECT_FALSE(p.acceptDrops());
    // Sends one phase of a drag as the host does. The view id is 0 because show() registers `top`
    // as view 0.
    auto drag = [&](const QString& phase, const QVariantList& paths = {}) {
        messenger.send(engine::Side::App, QString::fromLatin1(conversation::WindowDropTarget::kChannel),
                       {QStringLiteral("drag"), QVariantMap{{"viewId", 0}, {"phase", phase}, {"paths", paths}}});
    };
    drag(QStringLiteral("entered"));
    EXPECT_TRUE(p.dropOverlay()->isVisible());
    drag(QStringLiteral("exited"));
    EXPECT_FALSE(p.dropOverlay()->isVisible());
    // A lone folder attaches nothing; of a folder and a file, the file goes.
    QDir(source.path()).mkpath(QStringLiteral("folder"));
    const QString folder = source.filePath(QStringLiteral("folder"));
    drag(QStringLiteral("entered"));
    drag(QStringLiteral("dropped"), {folder});
    EXPECT_FALSE(p.dropOverlay()->isVisible());
    drag(QStringLiteral("entered"));
    drag(QStringLiteral("dropped"), {folder, path});
    EXPECT_FALSE(p.dropOverlay()->isVisible());
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return !p.controller()->attachments.pendingDocuments.isEmpty(); }));
    // The wait ends with the first attachment, so the exact count is checked as well: the folder
    // dropped beside the file must not appear as a second document.
    ASSERT_EQ(p.controller()->attachments.pendingDocuments.size(), 1);
    // The window's drop is the file itself: no copy is made.
    EXPECT_EQ(p.controller()->attachments.pendingDocuments.value().first().path, path);
}

TEST_F(MessagesPageTest, pastingFilesLinksTextAndPictures) {
    QTemporaryDir files, output;
    // Pictures made by the compressor go to a temporary directory for the length of this test. It
    // is set and prepared before anything is pasted.
    file_compression_plus::FileCompressor::setOutputDirectory(output.path());
    file_compression_plus::FileCompressor::prepareOutputDirectory();
    const QString notes = files.filePath(QStringLiteral("notes.txt"));
    QFile out(notes);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("notes");
    out.close();
    MessagesPage& p = show();
    auto& c = *p.controller();
    // Gives the clipboard new contents and waits for the page's answer, which is true when the
    // page has handled the paste. The clipboard takes ownership of the data, so each case
    // allocates its own and does not delete it.
    auto paste = [&](QMimeData* data) {
        QGuiApplication::clipboard()->setMimeData(data);
        return testing_support::await(p._pasteMedia());
    };
    // A file list: the files that exist go with the message.
    // Pasted with the keyboard, as a person does.
    auto* list = new QMimeData;
    // "gone.txt" is never created, so of the two paths one is left, and the message gets a single
    // document.
    list->setUrls({QUrl::fromLocalFile(files.filePath(QStringLiteral("gone.txt"))), QUrl::fromLocalFile(notes)});
    QGuiApplication::clipboard()->setMimeData(list);
    shared::ComposerTextField* field = p.desktopComposer()->field();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return c.attachments.pendingDocuments.size() == 1; }));
    // A handled paste must not also reach the field as text, or the file paths would be written
    // into the message.
    EXPECT_TRUE(c.composerText.text().isEmpty());
    EXPECT_EQ(c.attachments.pendingDocuments.value().first().name, QStringLiteral("notes.txt"));
    // Only missing files, and plain text: not handled, the field pastes the text.
    auto* missing = new QMimeData;
    missing->setUrls({QUrl::fromLocalFile(files.filePath(QStringLiteral("gone.txt")))});
    missing->setText(QStringLiteral("just words"));
    // False hands the paste back to the field. The composer stays empty here because the page's
    // method was called directly, without the key press that would let the field insert the words.
    EXPECT_FALSE(paste(missing));
    EXPECT_TRUE(c.composerText.text().isEmpty());
    // An HTML link is inserted at the caret as a markdown link, replacing the selection.
    c.composerText.setValue({QStringLiteral("see here now"), 4, 8});
    auto* link = new QMimeData;
    link->setHtml(QStringLiteral(R"(<a href="https://x.io/a">the docs</a>)"));
    // The clipboard also holds the plain words, as it does after a copy from a browser; the HTML
    // has to win, or the address would be lost.
    link->setText(QStringLiteral("the docs"));
    EXPECT_TRUE(paste(link));
    EXPECT_EQ(c.composerText.text(), QStringLiteral("see [the docs](https://x.io/a) now"));
    // A picture becomes a new file of the program's own and a picked image.
    auto* picture = new QMimeData;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    picture->setImageData(image);
    EXPECT_TRUE(paste(picture));
    ASSERT_EQ(c.attachments.pickedImages.size(), 1);
    // Clipboard pixels have no file behind them, so a path on the picked image shows that one was
    // written for it.
    EXPECT_TRUE(c.attachments.pickedImages.at(0).path.has_value());
    EXPECT_EQ(p.desktopComposer()->options().pictures.size(), 1);
}

TEST_F(MessagesPageTest, closingReleasesTheControllerAndLeavesTheChannel) {
    MessagesPage& p = show();
    // Copied out while the page exists, since the tag is needed for the check after the page has
    // been deleted.
    const QString tag = p.tag();
    EXPECT_TRUE(tag.startsWith(QStringLiteral("c1:")));
    EXPECT_TRUE(shared::Controllers::isRegistered<conversation::MessagesController>(tag));
    page.reset();
    // The controller is released together with the page, so this holds at once, while leaving the
    // channel goes through the event loop and is waited for.
    EXPECT_FALSE(shared::Controllers::isRegistered<conversation::MessagesController>(tag));
    EXPECT_TRUE(testing_support::processEventsUntil(
        [&] { return !realtimeServer.subscribedChannels().contains(QStringLiteral("chat:c1")); }));
}

// A chat whose messages fail to load says so, with "Try again", instead of
// saying it has no messages; the retry shows them once the service answers.
TEST_F(MessagesPageTest, aFailedLoadSaysSoWithTryAgainInsteadOfNoMessages) {
    // Installed before show(), so the first load is the one that fails. show() still returns
    // normally, because a failed load also ends the loading state it waits for.
    http.on("GET", "/chat/api/conversations/c1/messages/", FakeReply::json(500, Json{{"detail", "down"}}));
    MessagesPage& p = show();
    auto* empty = p.findChild<QWidget*>(QStringLiteral("emptyView"));
    ASSERT_TRUE(empty && empty->isVisible());
    auto* retry = empty->findChild<QWidget*>(QStringLiteral("messagesTryAgain"));
    ASSERT_TRUE(retry);
    EXPECT_TRUE(retry->isVisible());
    // Collects the labels a person can see. Hidden and empty ones are left out, so a text that
    // exists but is not shown cannot satisfy or spoil the checks below.
    const QStringList texts = [&] {
        QStringList out;
        for (auto* label : empty->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty()) out << label->text();
        return out;
    }();
    EXPECT_TRUE(texts.contains(shared::tr("messages_load_error"))) << texts.join(" / ").toStdString();
    EXPECT_FALSE(texts.contains(shared::tr("no_messages")));
    EXPECT_FALSE(p.chat()->greetsWhenEmpty()) << "the chat list's greeting would be drawn under it";
    top->grab().save(qEnvironmentVariable("QUORVEL_SCREENSHOTS", QDir::tempPath()) +
                     QStringLiteral("/messages_page_load_failed.png"));

    // The working pages are served before the click, because the retry asks the service again and
    // would otherwise get the same error.
    servePages(1, 3);
    click(retry);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return p.controller()->rowStore.size() > 0; }));
    EXPECT_FALSE(empty->isVisible());
    // The failure flag must be cleared too; rows alone would not show that the page has left its
    // error state.
    EXPECT_FALSE(p.controller()->loadFailed.value());
}

TEST_F(MessagesPageTest, thePhoneLayoutHasItsHeaderAndComposer) {
    conversationJson["kind"] = "dm";
    conversationJson["name"] = "Bo Name";
    conversationJson["presence"] = {{"online", true}};
    // With `embedded` false the page builds its phone layout, so the phone composer exists and the
    // desktop one is null.
    MessagesPage& p = show(false, 420);
    ASSERT_TRUE(p.phoneComposer());
    EXPECT_FALSE(p.desktopComposer());
    EXPECT_EQ(p.phoneComposer()->field()->placeholderText(), QStringLiteral("Message Bo"));
    // The phone paste inserts the link made from the clipboard's HTML.
    auto* link = new QMimeData;
    link->setHtml(QStringLiteral(R"(<a href="https://x.io/a">the docs</a>)"));
    link->setText(QStringLiteral("the docs"));
    QGuiApplication::clipboard()->setMimeData(link);
    p.phoneComposer()->field()->setFocus();
    // Pasted through the key and into an empty field, so the finished link is the whole text of
    // the composer; the wait is needed because the paste completes on the event loop.
    QTest::keyClick(p.phoneComposer()->field(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(testing_support::processEventsUntil(
        [&] { return p.controller()->composerText.text() == QStringLiteral("[the docs](https://x.io/a)"); }));
    EXPECT_EQ(p.titleLabel()->text(), QStringLiteral("Bo Name"));
    EXPECT_EQ(p.subtitleLabel()->text(), QStringLiteral("Online"));
    EXPECT_EQ(p.subtitleLabel()->palette().color(QPalette::WindowText), QColor(0x0F766E));
    EXPECT_TRUE(shown(p, "video_call"));
    EXPECT_TRUE(shown(p, "more"));
}

}  // namespace

namespace {

// Pictures of the page for a person to look at: each kind of chat in both
// layouts, a chat's own 480-wide window, and the drop overlay.
TEST_F(MessagesPageTest, screenshotsOfEachKindOfChat) {
    const QString folder =
        qEnvironmentVariable("QUORVEL_SCREENSHOTS", QDir::tempPath() + QStringLiteral("/screenshots"));
    // Saving a picture does not create missing folders, so the folder has to exist before the
    // first one is written.
    QDir().mkpath(folder);
    // `name` becomes the file name, `change` is laid over a plain group, and `dragging` asks for
    // the drop overlay on top of the page.
    struct Shot {
        const char* name;
        Json change;
        bool embedded;
        int width;
        QString windowKey;
        bool dragging;
    };
    const QList<Shot> shots{
        {"messages_page_desktop_group", Json::object(), true, 1000, {}, false},
        {"messages_page_desktop_dm",
         {{"kind", "dm"}, {"name", "Bo Name"}, {"presence", {{"online", true}}}},
         true,
         1000,
         {},
         false},
        {"messages_page_desktop_channel", {{"kind", "channel"}, {"name", "Announcements"}}, true, 1000, {}, false},
        {"messages_page_desktop_support", {{"line", "l1"}, {"name", "Help desk"}}, true, 1000, {}, false},
        {"messages_page_window_480", {{"kind", "dm"}, {"name", "Bo Name"}}, true, 480, "chat:c1", false},
        {"messages_page_phone_group", Json::object(), false, 420, {}, false},
        {"messages_page_phone_dm",
         {{"kind", "dm"},
          {"name", "Bo Name"},
          {"presence", {{"online", false}, {"last_seen_at", "2025-03-01T09:30:00Z"}}}},
         false,
         420,
         {},
         false},
        {"messages_page_phone_channel", {{"kind", "channel"}, {"name", "Announcements"}}, false, 420, {}, false},
        {"messages_page_drop_overlay", Json::object(), true, 1000, {}, true},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        // Made anew for each picture, so the "presence" or "line" of one chat does not show up in
        // the next.
        conversationJson = Json{{"id", "c1"},
                                {"kind", "group"},
                                {"name", "Design crit"},
                                {"member_count", 3},
                                {"my_last_read_seq", 0},
                                {"members_preview", Json::array({member("bo", 0), member("me", 0)})}};
        for (auto it = s.change.begin(); it != s.change.end(); ++it) conversationJson[it.key()] = it.value();
        MessagesPage& p = show(s.embedded, s.width, s.windowKey);
        // Switches the overlay on directly, since a picture needs the state and not a drag that
        // leads to it.
        if (s.dragging) p._setDraggingFiles(true);
        p.controller()->typingUsers.set({{"bo", "Bo"}});
        // Lets the typing line take its place in the header before the page is drawn; without it
        // the picture could show the layout from before the change.
        testing_support::flushEvents();
        // Uses EXPECT, so a picture that cannot be saved is reported and the remaining ones are
        // still taken.
        EXPECT_TRUE(top->grab().save(folder + u'/' + QLatin1String(s.name) + QStringLiteral(".png")));
        // What a person checks on the picture: no text cut off, nothing over
        // its neighbours or out of its parent.
        layout_checks::expectTidy(top.get());
        page.reset();
    }
}

}  // namespace
