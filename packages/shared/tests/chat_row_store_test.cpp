/*
 * Checks that the row store keeps its list, its lookup by id and its signals in step while rows
 * are added, changed and removed. Signal spies record what listeners would hear, and the tests
 * compare both the number of signals and their arguments, since a change that alters nothing must
 * stay silent. Further tests cover scrolling, which goes through an attached coroutine or
 * completes without one, and the value comparison of rows that decides whether an update is a
 * change.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "shared/widgets/chat/chat_row_store.h"
#include "shared/widgets/chat/chat_view_records.h"
#include "shared/widgets/chat/message_text_widget.h"
#include "testing/await.h"

using namespace shared;

namespace {
// Author and time are fixed, so two rows with the same id and body are equal. The updates expected
// to stay silent rely on that.
ChatRow text(const QString& id, const QString& body = QStringLiteral("hi")) {
    return ChatRow::textRow(id, QStringLiteral("u1"), common::DateTime::utc(2024, 1, 1), body);
}
QStringList ids(const ChatRowStore& store) {
    QStringList out;
    for (const ChatRow& row : store.rows()) out << row.id;
    return out;
}
}  // namespace

TEST(ChatRowStore, AnnouncesEveryChangeAndFindsRowsById) {
    ChatRowStore store;
    QSignalSpy inserted(&store, &ChatRowStore::rowsInserted);
    QSignalSpy updated(&store, &ChatRowStore::rowUpdated);
    QSignalSpy removed(&store, &ChatRowStore::rowRemoved);
    QSignalSpy reset(&store, &ChatRowStore::rowsReset);

    // Replacing the whole list is announced as one reset, not as an insertion. Without a position
    // insertRows() appends, and an empty list gives no signal.
    store.setRows({text("a"), text("b")});
    store.insertRows({text("c"), text("d")});
    store.insertRows({text("z")}, 0);
    store.insertRows({});
    EXPECT_EQ(ids(store), QStringList({"z", "a", "b", "c", "d"}));
    ASSERT_EQ(inserted.size(), 2);
    // The arguments are position and count at the time of the insertion: c and d went in at 2,
    // behind a and b, before z moved them on.
    EXPECT_EQ(inserted[0], QVariantList({qsizetype(2), qsizetype(2)}));
    EXPECT_EQ(inserted[1], QVariantList({qsizetype(0), qsizetype(1)}));
    EXPECT_EQ(reset.size(), 1);

    // Positions after an insertion at the front are found anew.
    EXPECT_EQ(store.indexOf("d"), 4);
    store.updateRow(text("c"), text("c", "changed"));
    store.updateRow(text("c"), text("c", "changed"));  // equal: nothing to announce
    store.updateRow(text("gone"), text("gone", "x"));  // absent: nothing
    ASSERT_EQ(updated.size(), 1);
    EXPECT_EQ(updated[0][0].value<qsizetype>(), 3);
    EXPECT_TRUE(updated[0][1].toBool()) << "the rows around it may change too";
    EXPECT_EQ(store.row("c")->text, "changed");

    // Only the content changed: the neighbours are left out of the announcement.
    store.updateRowContent(text("c"), text("c", "changed again"));
    store.updateRowContent(text("c"), text("c", "changed again"));  // equal: nothing
    ASSERT_EQ(updated.size(), 2);
    // The false flag tells listeners that the neighbouring rows can keep their look.
    EXPECT_EQ(updated[1], QVariantList({qsizetype(3), false}));
    // Another author is another standing, announced as any update.
    store.updateRowContent(text("c"), ChatRow::textRow("c", "someone else", common::DateTime::utc(2024), "x"));
    ASSERT_EQ(updated.size(), 3);
    EXPECT_TRUE(updated[2][1].toBool());

    // Rows are removed by id, so the different body does not matter. The second call finds no such
    // row and stays silent.
    store.removeRow(text("a", "any text"));
    store.removeRow(text("a"));
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][0].value<qsizetype>(), 1);
    EXPECT_EQ(ids(store), QStringList({"z", "b", "c", "d"}));
    EXPECT_EQ(store.indexOf("a"), -1);
    EXPECT_EQ(store.indexOf("d"), 3);
}

// Pages put in front and taken from either end, as a long chat's window
// moves: every row is still found where it stands, gone rows nowhere.
TEST(ChatRowStore, FindsRowsWhilePagesComeInFrontAndGoFromEitherEnd) {
    ChatRowStore store;
    QSignalSpy removed(&store, &ChatRowStore::rowsRemoved);
    store.setRows({text("m10"), text("m11")});
    QStringList expected{"m10", "m11"};
    for (int page = 9; page >= 1; --page) {
        const QList<ChatRow> rows{text(QStringLiteral("m%1a").arg(page)), text(QStringLiteral("m%1b").arg(page))};
        store.insertRows(rows, 0);
        // The second row is prepended first, so that the pair ends up in its own order in front of
        // the older entries.
        expected.prepend(rows[1].id);
        expected.prepend(rows[0].id);
        // Pages 9, 6 and 3 also drop two rows at the end, which leaves the 14 rows of pages 1 to 7
        // after the loop. Lookups are checked in each round, so a position gone stale shows up at
        // once.
        if (page % 3 == 0) {
            store.removeRows(store.size() - 2, 2);  // the newest go
            expected.removeLast();
            expected.removeLast();
        }
        for (qsizetype i = 0; i < expected.size(); ++i)
            ASSERT_EQ(store.indexOf(expected[i]), i) << expected[i].toStdString();
    }
    EXPECT_EQ(ids(store), expected);
    EXPECT_EQ(store.indexOf("m11"), -1);
    store.removeRows(0, 3);  // the oldest go
    expected.remove(0, 3);
    store.insertRows({text("new")});
    expected << "new";
    // The row is found by its old id and keeps its place. From then on the lookup must know the
    // new id and have forgotten the old one.
    store.updateRow(text("m5b"), text("m5c"));  // a new id where the old one stood
    expected[expected.indexOf("m5b")] = "m5c";
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(store.indexOf(expected[i]), i) << expected[i].toStdString();
    EXPECT_EQ(store.indexOf("m1a"), -1);
    EXPECT_EQ(store.indexOf("m5b"), -1);
    store.removeRows(store.size() - 1, 10);  // clamped to the list
    store.removeRows(store.size(), 1);       // nothing
    // Three removals in the loop, one at the front and the clamped one; the call that starts past
    // the end announces nothing.
    ASSERT_EQ(removed.size(), 5);
    EXPECT_EQ(removed[3], QVariantList({qsizetype(0), qsizetype(3)}));
    // The last of 12 rows went, at index 11, which equals the size afterwards. The announced count
    // is the 1 row removed, not the 10 asked for.
    EXPECT_EQ(removed[4], QVariantList({store.size(), qsizetype(1)}));
}

TEST(ChatRowStore, ScrollsThroughTheAttachedListOrAtOnceWithout) {
    ChatRowStore store;
    QSignalSpy asked(&store, &ChatRowStore::scrollRequested);
    // With no scroller attached the task still has to finish, or await() would not return
    // normally. The request is visible through the signal.
    testing_support::await(store.scrollToRow("a", std::chrono::milliseconds(400), 300));
    EXPECT_EQ(asked.size(), 1);

    QStringList scrolled;
    // The parameters are taken by value because a coroutine can go on after the caller's arguments
    // are gone.
    store.attachScroller([&](QString id, std::chrono::milliseconds duration, double offset) -> QCoro::Task<> {
        scrolled << QStringLiteral("%1/%2/%3").arg(id).arg(duration.count()).arg(offset);
        co_return;
    });
    testing_support::await(store.scrollToRow("b", std::chrono::milliseconds(200), 150));
    EXPECT_EQ(scrolled, QStringList({"b/200/150"}));
}

TEST(ChatRow, MetadataMergesAndRecordsCompareAsValues) {
    ChatRow row =
        ChatRow::fileRow("m1:a1", "u1", common::DateTime::utc(2024), "https://x/f.pdf", "f.pdf", 10, "application/pdf");
    EXPECT_EQ(row.messageId(), "m1");
    EXPECT_EQ(messageIdOfRow("plain"), "plain");
    row = row.withMetadata({{"video_thumbnail", "t"}});
    // withMetadata() returns a changed copy: a key given again is replaced, a new one is added,
    // and the row it was called on still lacks "pinned".
    const ChatRow merged = row.withMetadata({{"video_thumbnail", "new"}, {"pinned", true}});
    EXPECT_EQ(merged.meta("video_thumbnail").toString(), "new");
    EXPECT_TRUE(merged.meta("pinned").toBool());
    EXPECT_FALSE(row.meta("pinned").isValid());

    PostReplyPreview preview{"Ana", "hi", std::nullopt, std::nullopt, {text("r1")}};
    const ChatRow a = text("m2").withMetadata({{"replies", QVariant::fromValue(QList<PostReplyPreview>{preview})},
                                               {"replyTo", QVariant::fromValue(ReplyQuote{"Bo", "quote", 4})}});
    ChatRow b = a;
    EXPECT_EQ(a, b);
    // The difference sits deep inside, in the text of a row within a preview within a list held by
    // a QVariant. Comparing rows must reach it, or such an update would pass as equal and not be
    // announced.
    preview.rows[0].text = QStringLiteral("other");
    b = b.withMetadata({{"replies", QVariant::fromValue(QList<PostReplyPreview>{preview})}});
    EXPECT_NE(a, b);
    EXPECT_NE(a, a.withMetadata({{"replyTo", QVariant::fromValue(ReplyQuote{"Bo", "quote", 5})}}));
}

TEST(MessageTextWidget, PlainDropsMarkupAndKeepsLabels) {
    // A link's target decides whether its markup goes: https and a bare www address leave just the
    // label, while an ftp target keeps the text as typed. Bold may also span a line break.
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"**bold** and [site](https://x.io/a) and ~~gone~~", "bold and site and gone"},
        {"no markup at all", "no markup at all"},
        {"**bold _both_**", "bold both"},
        {"__under__ snake_case_name", "under snake_case_name"},
        {"_ not italic_", "_ not italic_"},
        {"[label](ftp://x) stays", "[label](ftp://x) stays"},
        {"[**strong** label](www.x.io)", "strong label"},
        {"<@u1> and https://x.io/a_b_c", "<@u1> and https://x.io/a_b_c"},
        {"**two\nlines**", "two\nlines"},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageTextWidget::plain(QString::fromUtf8(c.text)), c.plain) << c.text;
}
