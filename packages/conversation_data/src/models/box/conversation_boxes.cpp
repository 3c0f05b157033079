/*
 * Describes to the store how the three box types are saved: their names, the id member, the stored
 * columns and the indexes. Each function builds its schema on the first call and returns the same
 * object from then on, so the references stay valid while the program runs. The local sources
 * select rows by these column names as plain texts, so a renamed column must be renamed there too.
 */
#include "conversation_data/models/box/conversation_boxes.h"

namespace conversation_data {

using store::EntitySchema;
using store::Index;
using store::property;

// The first index covers reading one list in position order; the second covers finding a
// conversation in whichever lists of the scope hold it, as updateConversation does.
const EntitySchema<ConversationBox>& conversationBoxSchema() {
    static const EntitySchema<ConversationBox> schema(
        QStringLiteral("ConversationBox"), QStringLiteral("dbId"), &ConversationBox::dbId, store::IdAssignment::Store,
        {property(QStringLiteral("scope"), &ConversationBox::scope),
         property(QStringLiteral("listKey"), &ConversationBox::listKey),
         property(QStringLiteral("position"), &ConversationBox::position),
         property(QStringLiteral("conversationId"), &ConversationBox::conversationId),
         property(QStringLiteral("json"), &ConversationBox::json)},
        {Index{{QStringLiteral("scope"), QStringLiteral("listKey"), QStringLiteral("position")}},
         Index{{QStringLiteral("scope"), QStringLiteral("conversationId")}}});
    return schema;
}

// One index is enough here: it selects the messages of a conversation within a scope and then has
// them in position order.
const EntitySchema<MessageBox>& messageBoxSchema() {
    static const EntitySchema<MessageBox> schema(
        QStringLiteral("MessageBox"), QStringLiteral("dbId"), &MessageBox::dbId, store::IdAssignment::Store,
        {property(QStringLiteral("scope"), &MessageBox::scope),
         property(QStringLiteral("conversationId"), &MessageBox::conversationId),
         property(QStringLiteral("position"), &MessageBox::position),
         property(QStringLiteral("json"), &MessageBox::json)},
        {Index{{QStringLiteral("scope"), QStringLiteral("conversationId"), QStringLiteral("position")}}});
    return schema;
}

// There is no position, as details are looked up by conversation rather than listed. The index is
// not declared unique here; setConversationDetails avoids duplicates by reusing the stored row.
const EntitySchema<ConversationDetailBox>& conversationDetailBoxSchema() {
    static const EntitySchema<ConversationDetailBox> schema(
        QStringLiteral("ConversationDetailBox"), QStringLiteral("dbId"), &ConversationDetailBox::dbId,
        store::IdAssignment::Store,
        {property(QStringLiteral("scope"), &ConversationDetailBox::scope),
         property(QStringLiteral("conversationId"), &ConversationDetailBox::conversationId),
         property(QStringLiteral("json"), &ConversationDetailBox::json)},
        {Index{{QStringLiteral("scope"), QStringLiteral("conversationId")}}});
    return schema;
}

}  // namespace conversation_data
