#pragma once

#include <memory>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPair>
#include <QStringList>

#include "common/stream.h"
#include "store/store.h"

// The chat cache: lists, conversation details and messages as the JSON
// texts of their wire records, under the scope the caller gives (the
// signed-in user's). Nothing here reads the texts, and nothing is caught: a
// store error reaches the caller. Each write is one transaction, so a reader
// sees a whole former list or a whole new one.
namespace conversation_data {

// A conversation's id and its JSON text.
using ConversationText = QPair<QString, QString>;

class ConversationsLocalSource {
public:
    virtual ~ConversationsLocalSource() = default;

    // Replaces the cached list `listKey` of the scope with these rows, in
    // this order; an empty list leaves nothing cached under the key.
    virtual QCoro::Task<> setConversations(QString scope, QString listKey, QList<ConversationText> conversations) = 0;
    virtual QCoro::Task<> setConversationDetail(QString scope, QString id, QString json) = 0;
    // Writes each conversation's detail row, one per scope and conversation;
    // nothing happens for an empty list.
    virtual QCoro::Task<> setConversationDetails(QString scope, QList<ConversationText> details) = 0;
    // Sets the text of the conversation's rows in every cached list of the
    // scope, keeping their places.
    virtual QCoro::Task<> updateConversation(QString scope, QString id, QString json) = 0;
    // The texts of the cached list in order; empty when nothing is cached.
    virtual QCoro::Task<QStringList> getConversations(QString scope, QString listKey) = 0;
    // The text of the conversation's detail row: the current one once a
    // listener joins, then each change. No row delivers nothing, and a text
    // equal to the one delivered last is not delivered again. A listener that
    // joins later gets the current text too (the others get it again).
    virtual common::Stream<QString> watchConversationDetail(QString scope, QString id) = 0;
    // Removes the lists and the details of every scope.
    virtual QCoro::Task<> clear() = 0;
};

class MessagesLocalSource {
public:
    virtual ~MessagesLocalSource() = default;

    // Replaces the conversation's cached messages with these texts, in this
    // order; an empty list leaves none.
    virtual QCoro::Task<> setMessages(QString scope, QString conversationId, QStringList messages) = 0;
    // The texts in order; empty when nothing is cached.
    virtual QCoro::Task<QStringList> getMessages(QString scope, QString conversationId) = 0;
    // Removes the messages of every scope.
    virtual QCoro::Task<> clear() = 0;
};

class ConversationsLocalSourceImpl : public ConversationsLocalSource {
public:
    explicit ConversationsLocalSourceImpl(std::shared_ptr<store::Store> store) : m_store(std::move(store)) {}

    QCoro::Task<> setConversations(QString scope, QString listKey, QList<ConversationText> conversations) override;
    QCoro::Task<> setConversationDetail(QString scope, QString id, QString json) override;
    QCoro::Task<> setConversationDetails(QString scope, QList<ConversationText> details) override;
    QCoro::Task<> updateConversation(QString scope, QString id, QString json) override;
    QCoro::Task<QStringList> getConversations(QString scope, QString listKey) override;
    common::Stream<QString> watchConversationDetail(QString scope, QString id) override;
    QCoro::Task<> clear() override;

private:
    std::shared_ptr<store::Store> m_store;
};

class MessagesLocalSourceImpl : public MessagesLocalSource {
public:
    explicit MessagesLocalSourceImpl(std::shared_ptr<store::Store> store) : m_store(std::move(store)) {}

    QCoro::Task<> setMessages(QString scope, QString conversationId, QStringList messages) override;
    QCoro::Task<QStringList> getMessages(QString scope, QString conversationId) override;
    QCoro::Task<> clear() override;

private:
    std::shared_ptr<store::Store> m_store;
};

}  // namespace conversation_data
