// The chat cache's local sources on a SQLite store in a temporary folder.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "conversation_data/local/chat_local_sources.h"
#include "conversation_data/models/box/conversation_boxes.h"
#include "testing/await.h"

using namespace conversation_data;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

const QString kAna = QStringLiteral("scope-ana");
const QString kLee = QStringLiteral("scope-lee");
const QString kAll = QStringLiteral("all");
const QString kGroup = QStringLiteral("group");

// For example, text("c1", "v1") gives {"id":"c1","name":"v1"}. Nothing is escaped, so ids and
// names must be free of quotes and backslashes.
QString text(const QString& id, const QString& name) {
    return QStringLiteral(R"({"id":"%1","name":"%2"})").arg(id, name);
}

QList<ConversationText> page(const QStringList& ids, const QString& name = QStringLiteral("v1")) {
    QList<ConversationText> out;
    for (const QString& id : ids) out.append({id, text(id, name)});
    return out;
}

// getConversations returns only the texts, so the expected pages are reduced to the same form.
QStringList texts(const QList<ConversationText>& rows) {
    QStringList out;
    for (const auto& [id, json] : rows) out << json;
    return out;
}

// Member order carries the lifetimes: the folder exists before open() uses its path, and the store
// before the two sources that share it. Destruction runs the other way, so the folder goes last.
struct CacheFixture {
    QTemporaryDir dir;
    std::shared_ptr<store::Store> db = open();
    ConversationsLocalSourceImpl conversations{db};
    MessagesLocalSourceImpl messages{db};

    std::shared_ptr<store::Store> open() { return await(store::Store::open(dir.filePath("obx-conversation"))); }

    // Counts the rows of one table over all scopes and keys, which shows leftover rows that the
    // getters, bound to one scope and key, would not.
    template <class T>
    qint64 rowsOf(const store::EntitySchema<T>& schema) {
        return await(db->read([&schema](store::Transaction& tx) { return tx.count(schema.spec()); }));
    }
};

// What a watch of one detail row delivered, in order.
struct Watched {
    // The listener writes to got through this, so got is declared before subscription: it is ready
    // before listening starts and is destroyed after it. For the same reason a Watched must stay
    // where it was made.
    Watched(ConversationsLocalSource& source, const QString& scope, const QString& id)
        : subscription(source.watchConversationDetail(scope, id).listen([this](const QString& t) { got << t; })) {}
    // Waits until at least as many texts have arrived as expected, then compares the whole
    // history, not just the newest part. An unwanted delivery in between therefore gives false, as
    // does a wait that runs out.
    bool waitFor(const QStringList& expected) {
        return processEventsUntil([&] { return got.size() >= expected.size(); }) && got == expected;
    }
    QStringList got;
    common::Subscription subscription;
};

}  // namespace

TEST(ChatCache, AListIsReplacedWholeUnderItsScopeAndKeyOnly) {
    CacheFixture f;
    await(f.conversations.setConversations(kAna, kAll, page({"c1", "c2", "c3"})));
    await(f.conversations.setConversations(kLee, kAll, page({"c9"})));
    await(f.conversations.setConversations(kAna, kGroup, page({"c2"})));

    // A shorter page leaves nothing of the former one: positions start at 0 again.
    await(f.conversations.setConversations(kAna, kAll, page({"c3", "c1"}, "v2")));
    EXPECT_EQ(await(f.conversations.getConversations(kAna, kAll)), texts(page({"c3", "c1"}, "v2")));
    // Two rows for Ana's "all" list, one for Lee's and one for Ana's "group" list. Three old rows
    // left behind would make it 7.
    EXPECT_EQ(f.rowsOf(conversationBoxSchema()), 4);
    EXPECT_EQ(await(f.conversations.getConversations(kLee, kAll)), texts(page({"c9"})));
    EXPECT_EQ(await(f.conversations.getConversations(kAna, kGroup)), texts(page({"c2"})));

    // An empty page leaves an empty list; a key never written reads empty too.
    await(f.conversations.setConversations(kAna, kAll, {}));
    EXPECT_TRUE(await(f.conversations.getConversations(kAna, kAll)).isEmpty());
    EXPECT_TRUE(await(f.conversations.getConversations(kAna, QStringLiteral("channel"))).isEmpty());
    EXPECT_EQ(await(f.conversations.getConversations(kLee, kAll)), texts(page({"c9"})));
}

TEST(ChatCache, AFetchedConversationRefreshesItsRowInEveryListOfItsScope) {
    CacheFixture f;
    await(f.conversations.setConversations(kAna, kAll, page({"c1", "c2", "c3"})));
    await(f.conversations.setConversations(kAna, kGroup, page({"c2", "c4"})));
    await(f.conversations.setConversations(kLee, kAll, page({"c2"})));

    await(f.conversations.updateConversation(kAna, "c2", text("c2", "renamed")));
    await(f.conversations.updateConversation(kAna, "c-unknown", text("c-unknown", "x")));  // no row: nothing

    // The row changes in place: c2 stays between c1 and c3, and their texts are untouched.
    EXPECT_EQ(await(f.conversations.getConversations(kAna, kAll)),
              (QStringList{text("c1", "v1"), text("c2", "renamed"), text("c3", "v1")}));
    EXPECT_EQ(await(f.conversations.getConversations(kAna, kGroup)),
              (QStringList{text("c2", "renamed"), text("c4", "v1")}));
    EXPECT_EQ(await(f.conversations.getConversations(kLee, kAll)), texts(page({"c2"})));
    // 3 + 2 + 1 rows, as before the updates: c2 was rewritten in both of Ana's lists and the
    // unknown id added none.
    EXPECT_EQ(f.rowsOf(conversationBoxSchema()), 6);
}

TEST(ChatCache, DetailsKeepOneRowPerScopeAndConversation) {
    CacheFixture f;
    await(f.conversations.setConversationDetails(kAna, page({"c1", "c2"})));
    await(f.conversations.setConversationDetails(kLee, page({"c1"})));
    await(f.conversations.setConversationDetail(kAna, "c1", text("c1", "v2")));
    // Named twice in one page: one row with the later text.
    await(f.conversations.setConversationDetails(kAna, {{"c3", text("c3", "a")}, {"c3", text("c3", "b")}}));
    // Unlike setConversations, an empty page removes nothing here, since details are merged row by
    // row and not replaced as a whole.
    await(f.conversations.setConversationDetails(kAna, {}));

    // c1, c2 and c3 for Ana and c1 for Lee. The second write of c1 and the doubled c3 add no row.
    EXPECT_EQ(f.rowsOf(conversationDetailBoxSchema()), 4);
    Watched ana(f.conversations, kAna, "c1");
    Watched lee(f.conversations, kLee, "c1");
    Watched twice(f.conversations, kAna, "c3");
    EXPECT_TRUE(ana.waitFor({text("c1", "v2")}));
    EXPECT_TRUE(lee.waitFor({text("c1", "v1")}));
    EXPECT_TRUE(twice.waitFor({text("c3", "b")}));
}

TEST(ChatCache, TheDetailWatchDeliversEachNewTextOfItsOwnRowOnly) {
    CacheFixture f;
    // Opened before the row exists, which by itself must deliver nothing: the first text expected
    // is the one written for Ana's c1 below.
    Watched watched(f.conversations, kAna, "c1");
    // Each step ends with a write the watch must deliver, so anything
    // delivered in between would stand in the list too.
    await(f.conversations.setConversationDetails(kAna, page({"c2"})));  // another conversation
    await(f.conversations.setConversationDetails(kLee, page({"c1"})));  // another scope
    await(f.conversations.setConversationDetail(kAna, "c1", text("c1", "first")));
    ASSERT_TRUE(watched.waitFor({text("c1", "first")}));

    // Writing an equal text must not be delivered; a second "first" would stand in the list before
    // "second" and fail the comparison.
    await(f.conversations.setConversationDetail(kAna, "c1", text("c1", "first")));  // the same text
    await(f.conversations.setConversationDetail(kAna, "c2", text("c2", "changed")));
    await(f.conversations.setConversationDetail(kAna, "c1", text("c1", "second")));
    ASSERT_TRUE(watched.waitFor({text("c1", "first"), text("c1", "second")}));

    // After clear there is no row, which delivers nothing; the watch stays open.
    await(f.conversations.clear());
    await(f.conversations.setConversationDetail(kAna, "c1", text("c1", "third")));
    EXPECT_TRUE(watched.waitFor({text("c1", "first"), text("c1", "second"), text("c1", "third")}));

    // A listener that joins later starts with the current text.
    Watched later(f.conversations, kAna, "c1");
    EXPECT_TRUE(later.waitFor({text("c1", "third")}));
}

TEST(ChatCache, MessagesAreReplacedPerScopeAndConversation) {
    CacheFixture f;
    await(f.messages.setMessages(kAna, "c1", {"m1", "m2", "m3"}));
    await(f.messages.setMessages(kAna, "c2", {"x1"}));
    await(f.messages.setMessages(kLee, "c1", {"y1"}));

    await(f.messages.setMessages(kAna, "c1", {"m4", "m5"}));
    EXPECT_EQ(await(f.messages.getMessages(kAna, "c1")), (QStringList{"m4", "m5"}));
    // Two rows for Ana's c1 after the replacement, one for her c2 and one for Lee's c1.
    EXPECT_EQ(f.rowsOf(messageBoxSchema()), 4);

    await(f.messages.setMessages(kAna, "c1", {}));
    EXPECT_TRUE(await(f.messages.getMessages(kAna, "c1")).isEmpty());
    EXPECT_EQ(await(f.messages.getMessages(kAna, "c2")), (QStringList{"x1"}));
    EXPECT_EQ(await(f.messages.getMessages(kLee, "c1")), (QStringList{"y1"}));
}

TEST(ChatCache, ClearRemovesTheRowsOfEveryScope) {
    CacheFixture f;
    for (const QString& scope : {kAna, kLee}) {
        await(f.conversations.setConversations(scope, kAll, page({"c1", "c2"})));
        await(f.conversations.setConversationDetails(scope, page({"c1", "c2"})));
        await(f.messages.setMessages(scope, "c1", {"m1"}));
    }
    // The two sources share a store but clear only their own tables: lists and details go, while
    // one message row per scope stays, which makes the 2 below.
    await(f.conversations.clear());
    EXPECT_EQ(f.rowsOf(conversationBoxSchema()), 0);
    EXPECT_EQ(f.rowsOf(conversationDetailBoxSchema()), 0);
    EXPECT_EQ(f.rowsOf(messageBoxSchema()), 2);
    await(f.messages.clear());
    EXPECT_EQ(f.rowsOf(messageBoxSchema()), 0);
}

TEST(ChatCache, ReopeningTheStoreKeepsEveryRow) {
    // The folder is declared outside the block and so outlives the first store; CacheFixture would
    // tie the two together.
    QTemporaryDir dir;
    const QString path = dir.filePath("obx-conversation");
    {
        // This store and both sources end with the block, so the checks after it rest on what the
        // second open reads from the folder and not on objects still alive.
        auto db = await(store::Store::open(path));
        ConversationsLocalSourceImpl conversations(db);
        MessagesLocalSourceImpl messages(db);
        await(conversations.setConversations(kAna, kAll, page({"c1", "c2", "c3"})));
        await(conversations.setConversationDetails(kAna, page({"c1", "c2", "c3"}, "detail")));
        await(messages.setMessages(kAna, "c1", {"m1", "m2"}));
    }
    auto db = await(store::Store::open(path));
    ConversationsLocalSourceImpl conversations(db);
    MessagesLocalSourceImpl messages(db);
    EXPECT_EQ(await(conversations.getConversations(kAna, kAll)), texts(page({"c1", "c2", "c3"})));
    EXPECT_EQ(await(messages.getMessages(kAna, "c1")), (QStringList{"m1", "m2"}));
    // The detail is read through a watch, whose first delivery is the stored text.
    Watched detail(conversations, kAna, "c3");
    EXPECT_TRUE(detail.waitFor({text("c3", "detail")}));
}
