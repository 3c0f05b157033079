/*
 * Checks post cards in two layers: first the function that picks which replies and which link to
 * show, then a live ChatWidget that is clicked and typed into. show() fills the row store and
 * builds a new list, tap() asks that list where a named spot of a row lies and clicks it, and
 * calls collects what reaches the callbacks. Inline replies wait on completers kept in answers, so
 * the test decides when each send ends and whether it succeeded.
 */
#include <gtest/gtest.h>
#include <QTest>

#include "common/completer.h"
#include "screenshot.h"
#include "shared/widgets/chat/chat_widget.h"
#include "shared/widgets/chat/composer_text_field.h"
#include "shared/widgets/chat/post_card.h"
#include "testing/await.h"

using namespace shared;
using testing_support::processEventsUntil;

namespace {

// A higher number is a newer reply: 0 is 100 minutes old and 99 one minute old. Numbers from 100
// up would no longer lie in the past.
PostReplyPreview reply(int i) {
    return {QStringLiteral("Replier %1").arg(i),
            QStringLiteral("Reply number %1").arg(i),
            common::DateTime::now().addSeconds(-60 * (100 - i)),
            std::nullopt,
            {}};
}

// The list runs from the oldest reply to the newest, the order that the check for the last shown
// reply counts on.
QList<PostReplyPreview> replies(int count) {
    QList<PostReplyPreview> list;
    for (int i = 0; i < count; ++i) list << reply(i);
    return list;
}

}  // namespace

TEST(PostReplies, WhichRepliesShowAndTheLinkAboveThem) {
    using L = PostRepliesSection::Link;
    // A collapsed card shows at most two replies. hidden is the total less those shown, so 60 with
    // 50 loaded gives 58 collapsed and 10 expanded, and -1 stands for a total that isn't known.
    // local is true when the link can reveal replies that are already loaded: 4 loaded with 2
    // shown can, while 2 loaded of 5 cannot, as both are on screen already.
    const struct {
        const char* name;
        qint64 count;
        std::optional<QList<PostReplyPreview>> loaded;
        std::optional<PostReplyPreview> latest;
        bool earlierShown;
        int shown;
        L link;
        qint64 hidden;
        bool local;
    } cases[] = {
        {"5 with 2 loaded", 5, replies(2), std::nullopt, false, 2, L::showEarlier, 3, false},
        {"4 with all 4", 4, replies(4), std::nullopt, false, 2, L::showEarlier, 2, true},
        {"4 with all 4, expanded", 4, replies(4), std::nullopt, true, 4, L::hideEarlier, 0, false},
        {"60 with 50", 60, replies(50), std::nullopt, false, 2, L::showEarlier, 58, true},
        {"60 with 50, expanded", 60, replies(50), std::nullopt, true, 50, L::showEarlier, 10, false},
        {"not loaded yet", 3, std::nullopt, reply(9), false, 1, L::showEarlier, 2, false},
        {"no count, a latest reply", 0, std::nullopt, reply(9), false, 1, L::none, -1, false},
        {"two of two", 2, replies(2), std::nullopt, false, 2, L::none, 0, false},
    };
    for (const auto& c : cases) {
        const auto section = postRepliesSection(c.count, c.loaded, c.latest, c.earlierShown);
        // The result is an optional that the next lines dereference, so an empty one has to end
        // the test here.
        ASSERT_TRUE(section) << c.name;
        EXPECT_EQ(section->shown.size(), c.shown) << c.name;
        EXPECT_EQ(section->link, c.link) << c.name;
        EXPECT_EQ(section->hidden, c.hidden) << c.name;
        EXPECT_EQ(section->expandsLocally, c.local) << c.name;
        // The replies kept in the collapsed view are the newest ones, so the last shown must be
        // the last loaded. The check matters only where some loaded replies are left out.
        if (c.loaded && c.shown == 2 && c.loaded->size() > 2) EXPECT_EQ(section->shown.last(), c.loaded->last());
    }
    EXPECT_FALSE(postRepliesSection(0, std::nullopt, std::nullopt, false));
    // A list that is loaded but empty wins over the other two inputs: a count of 3 and a latest
    // reply still give no section.
    EXPECT_FALSE(postRepliesSection(3, QList<PostReplyPreview>{}, reply(1), false));
}

namespace {

// threads and loads hold row ids; the pairs add the text that was sent or the position of the
// menu. Keeping them in one struct lets a table-driven test clear everything with a single
// assignment.
struct PostCalls {
    QStringList threads;
    QStringList loads;
    QList<std::pair<QString, QString>> inlineReplies;
    QList<std::pair<QString, QPoint>> menus;
};

// A channel's post list with post cards, every callback recorded.
class PostCardTest : public ::testing::Test {
protected:
    // The list points at store and its callbacks write to calls and answers, so it is destroyed
    // first.
    void TearDown() override { list.reset(); }

    // The two flags leave callbacks out altogether, because the card decides what to offer by
    // which ones are set. Without inlineReplies both the reply and the load callback are missing.
    ChatWidget::Options options(bool inlineReplies = true, bool openThread = true) {
        ChatWidget::Options o;
        o.rowStore = &store;
        o.currentUserId = "me";
        o.currentUserName = "Dana Demo";
        o.isPostList = true;
        o.isDesktop = true;
        o.senderNameOf = [](const ChatRow& row) -> std::optional<QString> {
            return row.authorId == "me" ? QStringLiteral("Dana Demo") : QStringLiteral("Ana Pop");
        };
        o.onMessageMenu = [this](const ChatRow& row, QPoint at) { calls.menus.append({row.id, at}); };
        if (openThread) o.onOpenThread = [this](const ChatRow& row) { calls.threads << row.id; };
        if (inlineReplies) {
            o.onReplyInline = [this](const ChatRow& row, QString text) -> QCoro::Task<bool> {
                calls.inlineReplies.append({row.id, text});
                // The completer is shared between this coroutine and answers, so it lives until
                // both are done with it. The send stays pending until a test completes it with
                // true for sent or false for failed.
                auto answer = std::make_shared<common::Completer<bool>>();
                answers << answer;
                co_return co_await answer->future();
            };
            o.onLoadReplies = [this](const ChatRow& row) -> QCoro::Task<> {
                // Only the request is recorded and no replies are delivered, so the row stays
                // unloaded and a repeated request would show up in the count.
                calls.loads << row.id;
                co_return;
            };
        }
        return o;
    }

    ChatWidget& show(QList<ChatRow> rows, ChatWidget::Options o, QSize size = {1100, 900}) {
        // The old list goes before its store gets new rows, so it never sees them. Each call also
        // starts with a new widget, which the replies table relies on: "p" must be collapsed again
        // after a row that left it expanded.
        list.reset();
        store.setRows(std::move(rows));
        list = std::make_unique<ChatWidget>(std::move(o));
        list->resize(size);
        list->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        return *list;
    }

    // The spot has to exist, so a tap also checks that a link or button is offered. A failed
    // ASSERT leaves only this helper, and the calling test goes on. Events are flushed so that
    // work queued by the click is done on return.
    void tap(const QString& rowId, const QString& place) {
        const auto at = list->tapRect(rowId, place);
        ASSERT_TRUE(at) << place.toStdString();
        QTest::mouseClick(list.get(), Qt::LeftButton, {}, at->center().toPoint());
        testing_support::flushEvents();
    }

    // The author is "ana", someone other than the current user "me", so a test about own posts has
    // to change authorId.
    static ChatRow post(const QString& id, const QString& text, QVariantMap meta = {}) {
        return ChatRow::textRow(id, "ana", common::DateTime::now().addSeconds(-3600), text).withMetadata(meta);
    }

    ChatRowStore store;
    std::unique_ptr<ChatWidget> list;
    PostCalls calls;
    QList<std::shared_ptr<common::Completer<bool>>> answers;
};

// There is no line break after the last line, so the text has exactly n lines; the limit between 8
// and 9 depends on that.
QString lines(int n) {
    QStringList out;
    for (int i = 1; i <= n; ++i) out << QStringLiteral("Line %1 of the post").arg(i);
    return out.join(u'\n');
}

}  // namespace

TEST_F(PostCardTest, EightLinesShowWholeNineShowSeeMore) {
    show({post("eight", lines(8)), post("nine", lines(9)),
          ChatRow::imageRow("img:a", "ana", common::DateTime::now(), QString(), std::nullopt)
              .withMetadata({{"caption", lines(20)}})},
         options());
    EXPECT_FALSE(list->tapRect("eight", "see_more"));
    // The limit doesn't apply to captions: 20 lines under an image are shown without the link.
    EXPECT_FALSE(list->tapRect("img:a", "see_more"));
    ASSERT_TRUE(list->tapRect("nine", "see_more"));
    tap("nine", "see_more");
    // The link goes once the text is open, so a body can't be folded again from the same spot.
    EXPECT_FALSE(list->tapRect("nine", "see_more"));
    EXPECT_TRUE(list->postState("nine").bodyExpanded);
}

TEST_F(PostCardTest, TheRepliesCases) {
    const struct {
        const char* name;
        qint64 count;
        int loaded;  // -1: not loaded, the latest reply only
        QStringList taps;
        QStringList opens;  // the thread opened after the taps
        bool hideLinkAfter;
    } cases[] = {
        {"5 with 2 loaded: the link opens the thread", 5, 2, {"show_earlier"}, {"p"}, false},
        {"4 with 4: all, then the last two again", 4, 4, {"show_earlier", "hide_earlier"}, {}, false},
        {"4 with 4 expanded", 4, 4, {"show_earlier"}, {}, true},
        {"60 with 50: expands, then opens the thread", 60, 50, {"show_earlier", "show_earlier"}, {"p"}, false},
        {"not loaded: opens the thread", 3, -1, {"show_earlier"}, {"p"}, false},
    };
    for (const auto& c : cases) {
        calls = {};
        QVariantMap meta{{"replyCount", c.count}};
        // The key is left out when nothing is loaded. An empty list would mean something else,
        // namely loaded with no replies.
        if (c.loaded >= 0) meta.insert("replies", QVariant::fromValue(replies(c.loaded)));
        meta.insert("latestReply", QVariant::fromValue(reply(99)));
        show({post("p", "A post with a thread", meta)}, options());
        // With 60 replies and 50 loaded, the first tap reveals the loaded ones and the second
        // opens the thread, because the remaining 10 are not in the row.
        for (const QString& place : c.taps) tap("p", place);
        EXPECT_EQ(calls.threads, c.opens) << c.name;
        EXPECT_EQ(list->tapRect("p", "hide_earlier").has_value(), c.hideLinkAfter) << c.name;
        if (c.count == 60) EXPECT_FALSE(list->tapRect("p", "hide_earlier")) << c.name;
        // The replies are asked for only when they are not loaded, once, after the first frame.
        EXPECT_TRUE(processEventsUntil([&] { return calls.loads.size() == (c.loaded < 0 ? 1 : 0); })) << c.name;
        // Another paint must not ask again, although the row still has no replies after the first
        // request.
        list->repaint();
        testing_support::flushEvents();
        EXPECT_EQ(calls.loads.size(), c.loaded < 0 ? 1 : 0) << c.name;
    }
}

TEST_F(PostCardTest, TheUnreadBorderAndNoFooterWithoutOpeningTheThread) {
    const QVariantMap meta{{"replyCount", 1}, {"latestReply", QVariant::fromValue(reply(1))}};
    for (const bool unread : {true, false}) {
        QVariantMap m = meta;
        m.insert("unreadReply", unread);
        show({post("p", "Short post", m)}, options(false));
        const QRectF card = *list->messageRect("p");
        const QImage shot = list->grab().toImage();
        // One pixel in from the left edge at half height falls on the card's border, away from its
        // text.
        const QColor border = shot.pixelColor(QPoint(int(card.left()) + 1, int(card.center().y())));
        // The accent border is teal; the ordinary one light grey.
        EXPECT_EQ(border.green() > border.red() + 40, unread) << unread;
        saveScreenshot(list.get(), QStringLiteral("chat_post_card_%1_wide").arg(unread ? "unread" : "read"));
    }
    // Without a way to open the thread: no replies, no reply button, even with inline replies.
    show({post("p", "Short post", meta)}, options(true, false));
    // Inline replies are switched on here, so the missing thread callback alone takes away both
    // the button and the link.
    EXPECT_FALSE(list->tapRect("p", "reply"));
    EXPECT_FALSE(list->tapRect("p", "show_earlier"));
}

TEST_F(PostCardTest, TheInlineComposerSendsOnceAndClosesWhenSent) {
    show({post("p", "Reply to me", {{"replyCount", 0}})}, options());
    tap("p", "reply");
    ComposerTextField* field = list->postField();
    ASSERT_NE(field, nullptr);
    // The field exists right after the tap but may appear later, so typing waits until it is
    // visible.
    ASSERT_TRUE(processEventsUntil([&] { return field->isVisible(); }));
    EXPECT_TRUE(list->postState("p").replying);
    // The field stands over the card.
    EXPECT_TRUE(list->messageRect("p")->contains(QRectF(field->geometry())));
    QTest::keyClicks(field, "  hello");
    // With Shift, Return adds a line break; alone, it sends.
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(field->toPlainText(), "  hello\n");
    QTest::keyClicks(field, "there ");
    saveScreenshot(list.get(), "chat_post_card_composer_wide");
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(calls.inlineReplies.size(), 1);
    // Only the ends are trimmed: "  hello\nthere " loses its outer spaces and keeps the line break
    // inside.
    EXPECT_EQ(calls.inlineReplies[0].second, "hello\nthere");
    EXPECT_TRUE(list->postState("p").sending);
    // Enter (and the send button) while sending send nothing a second time.
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    // tap() also asserts that the send spot is still on the card while the first send is running.
    tap("p", "send");
    EXPECT_EQ(calls.inlineReplies.size(), 1);

    // A failed send leaves the composer open with its text.
    answers[0]->complete(false);
    ASSERT_TRUE(processEventsUntil([&] { return !list->postState("p").sending; }));
    EXPECT_TRUE(list->postState("p").replying);
    // The field keeps the text as it was typed, not the trimmed form that was sent, so the next
    // Return can send it again.
    EXPECT_EQ(field->toPlainText(), "  hello\nthere ");
    QTest::keyClick(field, Qt::Key_Return);
    // The retry makes a completer of its own, which is why the second answer is at index 1.
    ASSERT_EQ(answers.size(), 2);
    answers[1]->complete(true);
    ASSERT_TRUE(processEventsUntil([&] { return !list->postState("p").replying; }));
    // The field is hidden but not destroyed. The same pointer is used below each time the composer
    // opens again.
    EXPECT_FALSE(field->isVisible());
    EXPECT_TRUE(list->tapRect("p", "reply"));

    // Escape and "cancel" close it too.
    tap("p", "reply");
    ASSERT_TRUE(processEventsUntil([&] { return field->isVisible(); }));
    QTest::keyClick(field, Qt::Key_Escape);
    // Read without pumping events: Escape ends the reply state at once, whereas the end of a send
    // had to be waited for.
    EXPECT_FALSE(list->postState("p").replying);
    tap("p", "reply");
    ASSERT_TRUE(processEventsUntil([&] { return field->isVisible(); }));
    tap("p", "cancel");
    EXPECT_FALSE(list->postState("p").replying);
}

TEST_F(PostCardTest, OwnPostsOpenTheMenuFromTheirOptionsButton) {
    ChatRow mine = post("p", "My post");
    mine.authorId = "me";
    show({mine, post("q", "Someone's post")}, options());
    EXPECT_FALSE(list->tapRect("q", "menu"));
    // The rectangle is saved before the click, since it gives the position expected below.
    const QRectF button = *list->tapRect("p", "menu");
    tap("p", "menu");
    ASSERT_EQ(calls.menus.size(), 1);
    // The callback gets the click position in global coordinates, as needed to place a menu on the
    // screen, so the centre of the button is mapped the same way.
    EXPECT_EQ(calls.menus[0].second, list->mapToGlobal(button.center().toPoint()));
}

TEST_F(PostCardTest, ScreenshotsOfCardsInBothLayouts) {
    // All 4 replies are loaded and 2 are shown when collapsed, so the card must offer the link to
    // earlier ones.
    const QVariantMap thread{
        {"replyCount", 4},
        {"replies", QVariant::fromValue(replies(4))},
        {"unreadReply", true},
        {"subject", "Quarterly planning"},
        {"pinned", true},
        {"reactions", QVariant::fromValue(QList<MessageReaction>{{"👍", 4, true}, {"🎉", 2, false}})}};
    for (const auto& [name, desktop, size] :
         {std::tuple{"narrow", false, QSize(420, 1300)}, std::tuple{"wide", true, QSize(1100, 1300)}}) {
        auto o = options();
        // The layout follows this flag and options() sets it to true, so the narrow case has to
        // turn it off; the smaller size is set separately.
        o.isDesktop = desktop;
        // Nine lines is the shortest body that gets the "see_more" link checked below.
        show({post("a", lines(9)), post("b", "The plan for Thursday is in the doc.", thread)}, std::move(o), size);
        saveScreenshot(list.get(), QStringLiteral("chat_post_cards_%1").arg(name));
        EXPECT_TRUE(list->tapRect("a", "see_more")) << name;
        EXPECT_TRUE(list->tapRect("b", "show_earlier")) << name;
    }
}
