// The text forms and hashes of the inbox's entities, from their field lists.
#include "common/record_form.h"
#include "crm_domain/modules/conversations/entities/crm_conversation_entities.h"
#include "crm_domain/modules/conversations/entities/crm_message_entities.h"

namespace crm_domain {

// Each call adds one entry to the output, and the text form shows the entries in the order of the
// calls, as "name: value" after the type's name. The output type is a template parameter so that
// one list can feed both the text and the hash. A field left out here would be missing from both.
template <class Out>
void fieldsOf(const CrmConversationPersonEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("email", r.email);
    out.field("photoUrl", r.photoUrl);
    out.field("isMe", r.isMe);
}

// The read state, the unread count and the last message's details are listed along with the id.
// The same conversation before and after a new message therefore has a different text, and its
// hash is computed from different values.
template <class Out>
void fieldsOf(const CrmConversationEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("channel", r.channel);
    out.field("channelCode", r.channelCode);
    out.field("title", r.title);
    out.field("avatarUrl", r.avatarUrl);
    out.field("isRead", r.isRead);
    out.field("unreadCount", r.unreadCount);
    out.field("leadId", r.leadId);
    out.field("opportunityId", r.opportunityId);
    out.field("contactId", r.contactId);
    out.field("lastMessageAt", r.lastMessageAt);
    out.field("lastMessageText", r.lastMessageText);
    out.field("lastMessageAttachmentsCount", r.lastMessageAttachmentsCount);
    out.field("lastMessageIsDeleted", r.lastMessageIsDeleted);
    out.field("isUnassigned", r.isUnassigned);
    out.field("canReply", r.canReply);
    out.field("isPrivate", r.isPrivate);
    out.field("assignee", r.assignee);
    out.field("state", r.state);
}

// Both neighbouring pages are part of the value, so two pages holding the same conversations still
// differ if their next or previous differs.
template <class Out>
void fieldsOf(const CrmConversationsPageEntity& r, Out& out) {
    out.field("next", r.next);
    out.field("previous", r.previous);
    out.field("conversations", r.conversations);
}

// The three addresses are separate entries, so a change to the thumbnail alone changes the
// attachment's text.
template <class Out>
void fieldsOf(const CrmMessageAttachmentEntity& r, Out& out) {
    out.field("title", r.title);
    out.field("type", r.type);
    out.field("contentType", r.contentType);
    out.field("size", r.size);
    out.field("url", r.url);
    out.field("thumbUrl", r.thumbUrl);
    out.field("downloadUrl", r.downloadUrl);
    out.field("width", r.width);
    out.field("height", r.height);
}

// Status, read time, edit time and the deleted mark are included, so an updated message does not
// look the same as its earlier self under the same id.
template <class Out>
void fieldsOf(const CrmMessageEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("isOutbound", r.isOutbound);
    out.field("author", r.author);
    out.field("authorName", r.authorName);
    out.field("isByAutomation", r.isByAutomation);
    out.field("text", r.text);
    out.field("type", r.type);
    out.field("attachment", r.attachment);
    out.field("isDeleted", r.isDeleted);
    out.field("status", r.status);
    out.field("errorMessage", r.errorMessage);
    out.field("readAt", r.readAt);
    out.field("editedAt", r.editedAt);
    out.field("createdAt", r.createdAt);
}

// There is no previous entry here, unlike the page of conversations.
template <class Out>
void fieldsOf(const CrmMessagesPageEntity& r, Out& out) {
    out.field("next", r.next);
    out.field("messages", r.messages);
}

// One line for each of the six lists above. A new entity needs both its own fieldsOf and a line
// here.
RECORD_TEXT_AND_HASH(CrmConversationPersonEntity)
RECORD_TEXT_AND_HASH(CrmConversationEntity)
RECORD_TEXT_AND_HASH(CrmConversationsPageEntity)
RECORD_TEXT_AND_HASH(CrmMessageAttachmentEntity)
RECORD_TEXT_AND_HASH(CrmMessageEntity)
RECORD_TEXT_AND_HASH(CrmMessagesPageEntity)

}  // namespace crm_domain
