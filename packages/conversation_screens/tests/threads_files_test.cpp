/*
 * Checks the message controller against a fake HTTP server and a fake realtime server: threads
 * under a post, files that are opened, and update events. A test opens a conversation or a thread,
 * waits until the rows have loaded, then calls the controller or publishes an event. It then looks
 * at the row store and at the requests the server recorded. Where something must not happen, a
 * later event or a flush comes before the check, so that an unwanted effect would have had time to
 * appear.
 */
#include <gtest/gtest.h>

#include "conversation_screens/di/chat_screens_module.h"
#include "conversation_screens/widgets/video_player_page.h"
#include "recording_launcher.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/url_launcher.h"
#include "thread_fixture.h"

using conversation::MessagesController;
using conversation::OpenThread;

namespace {
// Post 2 of "c1" with replies 10 to 12, in pages of two.
void serveThread(ThreadFixture& f) {
    f.http.on("GET", "/chat/api/conversations/c1/threads/2/", [](const testing_support::RecordedRequest& r) {
        // The presence of before_seq alone picks the page: without it replies 11 and 12 with more
        // to come, with it reply 10 and the end of the thread.
        const bool older = r.query.hasQueryItem("before_seq");
        Json replies = Json::array();
        for (qint64 seq : older ? std::vector<qint64>{10} : std::vector<qint64>{11, 12})
            replies.push_back(wireMessage(QStringLiteral("r%1").arg(seq), seq, seq == 12 ? "me" : "bo",
                                          QStringLiteral("reply %1").arg(seq), {{"thread_seq", 2}}));
        // The post comes with both pages, so the controller has to avoid a second row for it. Its
        // two lines let the title test see that the first one is used.
        Json post = wireMessage("m2", 2, "bo", "Line one\nline two", {{"thread", {{"reply_count", 3}}}});
        return FakeReply::json(200, {{"post", post}, {"results", replies}, {"has_more", !older}});
    });
}

}  // namespace

TEST(PostThreads, OpenPageOlderRepliesAndTitle) {
    ThreadFixture f;
    serveThread(f);
    MessagesController& c = f.start();
    c.initMessages("c1", 2);
    // Three rows are the post and the newer page of two. The loading flag is awaited as well, so
    // that the request for older replies does not start during the first load.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return c.messages.size() == 3 && !c.isLoading.value(); }));
    EXPECT_EQ(f.rowIds(), QStringList({"m2", "r11", "r12"}));
    EXPECT_TRUE(c.rowStore.row("m2")->meta("threadPost").toBool());
    EXPECT_EQ(c.threadTitle(), "Line one");
    // A post thread neither sets the open conversation nor joins the channel.
    EXPECT_FALSE(OpenThread::of().conversationId);
    EXPECT_FALSE(f.realtimeServer.subscribedChannels().contains("chat:c1"));
    testing_support::await(c.loadOlderMessages());
    // The older reply goes between the post and reply 11; the post keeps the first place.
    EXPECT_EQ(f.rowIds(), QStringList({"m2", "r10", "r11", "r12"}));
    EXPECT_FALSE(c.pages.hasMore);
    // The conversation's page below has joined the channel. The reply of
    // this post arrives live as a row; a top-level message does not.
    f.realtime->subscribeChatChannel("c1");
    // Published ahead of the reply on purpose: once r13 has arrived, m14 has had its turn, so its
    // absence from the rows means something.
    f.publish({{"event", "message.new"}, {"data", wireMessage("m14", 14, "cy", "top")}});
    f.publish({{"event", "message.new"}, {"data", wireMessage("r13", 13, "cy", "live", {{"thread_seq", 2}})}});
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return c.rowStore.contains("r13"); }));
    EXPECT_EQ(f.rowIds(), QStringList({"m2", "r10", "r11", "r12", "r13"}));
}

TEST(PostThreads, RepliesOfAPostAreFetchedOnceAndMarkedSeen) {
    ThreadFixture f;
    serveThread(f);
    f.http.on(
        "GET", "/chat/api/conversations/c1/messages/",
        FakeReply::json(
            200, {{"results", Json::array({wireMessage("m2", 2, "bo", "post",
                                                       {{"thread", {{"reply_count", 3}, {"last_reply_seq", 12}}}}),
                                           wireMessage("m3", 3, "bo", "after")})},
                  {"has_more", false}}));
    MessagesController& c = f.open();
    // Copied before any reply is loaded, and the same copy is passed to all three calls below.
    const auto post = *c.rowStore.row("m2");
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return c.reads.initialReadSeq.has_value(); }));
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return c.rowStore.row("m2")->meta("unreadReply").toBool(); }));
    auto first = c.loadPostReplies(post);
    // Starts while the first call is still open, and a third follows after both are done. Together
    // they must cause a single request, so the controller has to cover a load under way as well as
    // a finished one.
    auto second = c.loadPostReplies(post);
    testing_support::await(std::move(first));
    testing_support::await(std::move(second));
    testing_support::await(c.loadPostReplies(post));
    EXPECT_EQ(f.http.requestsTo("/chat/api/conversations/c1/threads/2/").size(), 1);
    const auto previews = c.rowStore.row("m2")->meta("replies").value<QList<shared::PostReplyPreview>>();
    // The two replies of the newer page; the page says there is more, but reply 10 is not fetched
    // for the preview.
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews[0].authorName, "bo Name");
    EXPECT_EQ(previews[1].rows.size(), 1);
    c.markThreadSeen(2);
    // The mark has to be gone, not set to false: an invalid value means the key holds nothing.
    EXPECT_FALSE(c.rowStore.row("m2")->meta("unreadReply").isValid());
    // A post-less row asks for nothing.
    testing_support::await(c.loadPostReplies(shared::ChatRow::textRow("nope", "bo", {}, "x")));
    EXPECT_EQ(f.http.requestsTo("/chat/api/conversations/c1/threads/2/").size(), 1);
}

TEST(OpenFile, OnlyWebAddressesLeaveTheProgram) {
    ThreadFixture f;
    conversation::configureScreenDependencies(f.locator);
    auto launcher = std::make_shared<RecordingLauncher>();
    // Set for the whole program, hence the reset at the end of the test.
    shared::UrlLauncherUtils::setLauncher(launcher);
    MessagesController& c = f.start();
    // Builds rows that differ in source, type, status and author alone. Left out, the status stays
    // unset, as for a file that is not being sent.
    auto file = [](const char* source, const char* mime, std::optional<shared::ChatRowStatus> status = {},
                   const char* author = "bo") {
        auto row = shared::ChatRow::fileRow("m1:a1", author, {}, source, "f", 1, mime);
        row.status = status;
        return row;
    };
    c.openFile(file("https://files.test/a.pdf", "application/pdf"));
    c.openFile(file("", "application/pdf"));
    c.openFile(file("file:///etc/passwd", "application/pdf"));
    c.openFile(file("javascript:alert(1)", "text/html"));
    // A local path is opened while the user's own file is still being sent; the same status on
    // someone else's row below is refused. The path reaches the launcher as a file address.
    c.openFile(file("/tmp/mine.pdf", "application/pdf", shared::ChatRowStatus::sending, "me"));
    c.openFile(file("/tmp/theirs.pdf", "application/pdf", shared::ChatRowStatus::sending, "bo"));
    testing_support::flushEvents();
    EXPECT_EQ(launcher->opened, QStringList({"https://files.test/a.pdf", "file:///tmp/mine.pdf"}));
    // A video opens the player page when a window can show it, and leaves nothing to outside applications.
    shared::Navigator navigator;
    shared::AppRouter::setNavigator(&navigator);
    c.openFile(file("/tmp/quorvel-no-such-video.mp4", "video/mp4"));
    // The navigator is a local, so the program-wide pointer to it is taken back before it goes out
    // of scope. The page is then looked up among the navigator's children.
    shared::AppRouter::setNavigator(nullptr);
    const auto* page = navigator.findChild<conversation::VideoPlayerPage*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->name(), "f");
    // Still the two addresses from before, so the video did not go to the launcher.
    EXPECT_EQ(launcher->opened.size(), 2);
    shared::UrlLauncherUtils::setLauncher(nullptr);
}

TEST(ConversationEvents, OnlyItsOwnUpdateReloadsTheConversation) {
    ThreadFixture f;
    MessagesController& c = f.open();
    const auto loads = [&] { return f.requests("GET", "/chat/api/conversations/c1/"); };
    // Opening the conversation has already loaded it, so reloads are counted from here.
    const int before = loads();
    // The other conversation's event goes first; if it caused a reload too, the count would end at
    // two more instead of one.
    c.emitEvent(shared::EventViewModel(QStringLiteral("conversationUpdated"), QStringLiteral("c2")));
    c.emitEvent(shared::EventViewModel(QStringLiteral("conversationUpdated"), QStringLiteral("c1")));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return loads() == before + 1; }));
    // The wait above ends at the first reload, so pending events are run once more to let a second
    // one show.
    testing_support::flushEvents();
    EXPECT_EQ(loads(), before + 1);
}
