/*
 * Keeps conversation lists, conversation details and messages as JSON texts in the store, with
 * rows selected by scope plus a list key or a conversation id. The texts are neither parsed nor
 * checked here. Setters of whole lists replace the old rows and record the order in position,
 * which the getters sort by; details are inserted or updated per conversation instead. List rows
 * and detail rows live in separate boxes, so writing one leaves the other unchanged.
 */
#include "conversation_data/local/chat_local_sources.h"

#include <QHash>

#include "conversation_data/models/box/conversation_boxes.h"
#include "picked_stream.h"

namespace conversation_data {

using store::Condition;
using store::Query;
using store::Transaction;

namespace {

const QString kScope = QStringLiteral("scope");
const QString kListKey = QStringLiteral("listKey");
const QString kConversationId = QStringLiteral("conversationId");
const QString kPosition = QStringLiteral("position");
const QString kJson = QStringLiteral("json");

// Both conditions must hold, so the same list key in two scopes names two separate lists.
Query listOf(const QString& scope, const QString& listKey) {
    return Query().where(Condition::equal(kScope, scope)).where(Condition::equal(kListKey, listKey));
}

// The rows of one conversation of one scope (its list rows, its detail row).
Query conversationOf(const QString& scope, const QString& id) {
    return Query().where(Condition::equal(kScope, scope)).where(Condition::equal(kConversationId, id));
}

// The message rows of one conversation of one scope.
Query messagesOf(const QString& scope, const QString& conversationId) { return conversationOf(scope, conversationId); }

// Keeps the order of the rows, so the query behind them must already have sorted them.
template <class Box>
QStringList textsOf(const QList<Box>& rows) {
    QStringList texts;
    texts.reserve(rows.size());
    for (const Box& row : rows) texts << row.json;
    return texts;
}

}  // namespace

// ---- Lists and details ------------------------------------------------------------

QCoro::Task<> ConversationsLocalSourceImpl::setConversations(QString scope, QString listKey,
                                                             QList<ConversationText> conversations) {
    // Removal and inserts share one transaction; split in two, a reader could find the list empty
    // in between.
    co_await m_store->write([scope, listKey, conversations](Transaction& tx) {
        const auto& schema = conversationBoxSchema();
        // The new rows carry no ids of the old ones and would not overwrite them, so the old rows
        // go first. An empty conversations list therefore just empties this list, and lists under
        // other keys stay.
        tx.removeMany(schema.spec(), tx.findIds(schema.spec(), listOf(scope, listKey)));
        for (qsizetype i = 0; i < conversations.size(); ++i) {
            // The leading 0 is dbId, which the schema leaves to the store to assign. The index
            // becomes position: three conversations get 0, 1 and 2.
            ConversationBox row{0, scope, listKey, i, conversations[i].first, conversations[i].second};
            tx.put(schema, row);
        }
    });
}

QCoro::Task<> ConversationsLocalSourceImpl::setConversationDetail(QString scope, QString id, QString json) {
    // Goes through the batch version as a list of one pair, so inserting or updating is decided in
    // one place.
    return setConversationDetails(std::move(scope), {{std::move(id), std::move(json)}});
}

QCoro::Task<> ConversationsLocalSourceImpl::setConversationDetails(QString scope, QList<ConversationText> details) {
    // With no details there is nothing to change, so no write is started.
    if (details.isEmpty()) co_return;
    co_await m_store->write([scope, details](Transaction& tx) {
        const auto& schema = conversationDetailBoxSchema();
        QList<store::Value> ids;
        ids.reserve(details.size());
        for (const auto& [id, json] : details) ids << store::Value(id);
        QHash<QString, ConversationDetailBox> found;
        // One query fetches the stored rows of all named conversations. Reusing such a row keeps
        // its dbId, which makes the put below an update rather than a second row for the same
        // conversation.
        for (ConversationDetailBox& row :
             tx.find(schema, Query().where(Condition::equal(kScope, scope)).where(Condition::in(kConversationId, ids))))
            found.insert(row.conversationId, row);
        for (const auto& [id, json] : details) {
            // A conversation named twice ends with its later text in one row.
            auto it = found.find(id);
            // The new box enters the map before it is written, so a later pair meets it: for (a,
            // x), (a, y) the second pass finds the box of the first and replaces x with y.
            if (it == found.end()) it = found.insert(id, ConversationDetailBox{0, scope, id, {}});
            it->json = json;
            tx.put(schema, *it);
        }
    });
}

// A conversation can sit in several lists of a scope; every such row gets the new text and keeps
// its position. If no list holds it, nothing is inserted.
QCoro::Task<> ConversationsLocalSourceImpl::updateConversation(QString scope, QString id, QString json) {
    co_await m_store->write([scope, id, json](Transaction& tx) {
        const auto& schema = conversationBoxSchema();
        for (ConversationBox& row : tx.find(schema, conversationOf(scope, id))) {
            row.json = json;
            tx.put(schema, row);
        }
    });
}

QCoro::Task<QStringList> ConversationsLocalSourceImpl::getConversations(QString scope, QString listKey) {
    const QList<ConversationBox> rows = co_await m_store->read([scope, listKey](Transaction& tx) {
        return tx.find(conversationBoxSchema(), listOf(scope, listKey).orderBy(kPosition));
    });
    co_return textsOf(rows);
}

common::Stream<QString> ConversationsLocalSourceImpl::watchConversationDetail(QString scope, QString id) {
    // The store runs the query once a listener joins and after every commit
    // that changed a detail row of any conversation; only new texts go on.
    return pickStream<QString>(
        m_store->watch(conversationDetailBoxSchema(), conversationOf(scope, id).limit(1)),
        [](const QList<ConversationDetailBox>& found, const std::optional<QString>& last) -> std::optional<QString> {
            // A missing row passes on nothing, so listeners are not told when the detail is
            // removed. Before the first text, last is empty and equals no text, so the first row
            // found goes through.
            if (found.isEmpty() || found.first().json == last) return std::nullopt;
            return found.first().json;
        });
}

// Removes the lists and details of every scope, not just one. Messages stay, as they have a clear
// of their own.
QCoro::Task<> ConversationsLocalSourceImpl::clear() {
    co_await m_store->write([](Transaction& tx) {
        tx.removeAll(conversationBoxSchema().spec());
        tx.removeAll(conversationDetailBoxSchema().spec());
    });
}

// ---- Messages ---------------------------------------------------------------------

QCoro::Task<> MessagesLocalSourceImpl::setMessages(QString scope, QString conversationId, QStringList messages) {
    // Replaces the whole conversation as setConversations does for a list: messages missing from
    // the new list are gone afterwards, and an empty list leaves none.
    co_await m_store->write([scope, conversationId, messages](Transaction& tx) {
        const auto& schema = messageBoxSchema();
        tx.removeMany(schema.spec(), tx.findIds(schema.spec(), messagesOf(scope, conversationId)));
        for (qsizetype i = 0; i < messages.size(); ++i) {
            MessageBox row{0, scope, conversationId, i, messages[i]};
            tx.put(schema, row);
        }
    });
}

QCoro::Task<QStringList> MessagesLocalSourceImpl::getMessages(QString scope, QString conversationId) {
    // Only the texts are read: the other columns are what the query selects by.
    QStringList texts = co_await m_store->read([scope, conversationId](Transaction& tx) {
        // Sorting by position gives back the order that setMessages was handed.
        return tx.texts(messageBoxSchema().spec(), messagesOf(scope, conversationId).orderBy(kPosition), kJson);
    });
    co_return texts;
}

QCoro::Task<> MessagesLocalSourceImpl::clear() {
    co_await m_store->write([](Transaction& tx) { tx.removeAll(messageBoxSchema().spec()); });
}

}  // namespace conversation_data
