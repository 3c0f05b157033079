#pragma once

#include <QString>

#include "store/schema.h"

// The rows of the chat cache "obx-conversation". Every row carries the scope
// of the user it belongs to; the JSON texts are the wire records as the
// service sent them. A row put with the id 0 gets the next free id.
namespace conversation_data {

// One conversation of one cached list.
struct ConversationBox {
    qint64 dbId = 0;
    QString scope;
    QString listKey;      // a ConversationKind's wire text, or "all"
    qint64 position = 0;  // from 0, in the server's order
    QString conversationId;
    QString json;  // ConversationApiDto

    bool operator==(const ConversationBox&) const = default;
};

// One message of the cached newest page of a conversation.
struct MessageBox {
    qint64 dbId = 0;
    QString scope;
    QString conversationId;
    qint64 position = 0;  // from 0, ascending by seq
    QString json;         // MessageApiDto

    bool operator==(const MessageBox&) const = default;
};

// The latest known state of one conversation: one row per scope and conversation.
struct ConversationDetailBox {
    qint64 dbId = 0;
    QString scope;
    QString conversationId;
    QString json;  // ConversationApiDto

    bool operator==(const ConversationDetailBox&) const = default;
};

// Each box is indexed for its queries: a list by scope and list key in
// position order, a conversation's rows by scope and id, a conversation's
// messages by scope and id in position order.
const store::EntitySchema<ConversationBox>& conversationBoxSchema();
const store::EntitySchema<MessageBox>& messageBoxSchema();
const store::EntitySchema<ConversationDetailBox>& conversationDetailBoxSchema();

}  // namespace conversation_data
