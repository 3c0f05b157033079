/*
 * Maps conversations and their assignees between the service's JSON keys and the domain entities.
 * The fieldsOf templates state the keys, and the toEntity methods then fill in a default wherever
 * the service left a value out. A page converts its conversations one by one, and each of them
 * converts its own assignee. Unlike activities, no conversation is dropped on the way, so entities
 * and results match in number and order.
 */
#include "crm_data/models/crm_conversation_api_dto.h"

#include "crm_data/crm_values.h"
#include "record_reader.h"

namespace crm_data {

using common::Json;
using namespace crm_domain;

template <class Out>
void fieldsOf(const CrmConversationPersonApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("email", "email", r.email);
    out.field("photo", "photo", r.photo);
    out.field("isMe", "is_me", r.isMe);
}

template <class Out>
void fieldsOf(const CrmConversationApiDto& r, Out& out) {
    // The wire key of the id is "conversation_id", not plain "id" as for the person above.
    out.field("id", "conversation_id", r.id);
    out.field("channel", "channel", r.channel);
    out.field("presentedChannel", "presented_channel", r.presentedChannel);
    out.field("title", "title", r.title);
    out.field("avatarUrl", "avatar_url", r.avatarUrl);
    out.field("isRead", "is_read", r.isRead);
    out.field("unreadCount", "unread_count", r.unreadCount);
    out.field("leadId", "lead_id", r.leadId);
    out.field("opportunityId", "opportunity_id", r.opportunityId);
    out.field("contactId", "contact_id", r.contactId);
    out.field("lastMessageAt", "last_message_at", r.lastMessageAt);
    out.field("lastMessageText", "last_message_text", r.lastMessageText);
    out.field("lastMessageAttachmentsCount", "last_message_attachments_count", r.lastMessageAttachmentsCount);
    out.field("lastMessageIsDeleted", "last_message_is_deleted", r.lastMessageIsDeleted);
    out.field("isUnassigned", "is_unassigned", r.isUnassigned);
    out.field("canReply", "can_reply", r.canReply);
    out.field("isPrivate", "is_private", r.isPrivate);
    out.field("assignee", "assignee", r.assignee);
    out.field("state", "state", r.state);
}

template <class Out>
void fieldsOf(const CrmConversationsPageApiDto& r, Out& out) {
    out.field("next", "next", r.next);
    out.field("previous", "previous", r.previous);
    out.field("results", "results", r.results);
}

CRM_WIRE_RECORD(CrmConversationPersonApiDto, "conversation assignee")
CRM_WIRE_RECORD(CrmConversationApiDto, "conversation")
CRM_WIRE_RECORD(CrmConversationsPageApiDto, "conversations page")

CrmConversationPersonEntity CrmConversationPersonApiDto::toEntity() const {
    // The name is trimmed, so one made of blanks ends up empty. The address is taken from the
    // photo's file and is none without a photo.
    return {id, name ? trimWhite(*name).toString() : QString(), email, photo ? photo->file : std::nullopt,
            isMe.value_or(false)};
}

CrmConversationEntity CrmConversationApiDto::toEntity() const {
    CrmConversationEntity e;
    e.id = id;
    // The two channel values back each other up, in opposite order. With presentedChannel "chat"
    // and channel "email", channel is "chat" and channelCode "email"; if just one of them came,
    // both get that one. An empty text counts as given and is not replaced.
    e.channel = presentedChannel.value_or(channel.value_or(QString()));
    e.channelCode = channel.value_or(presentedChannel.value_or(QString()));
    e.title = title.value_or(QString());
    if (avatarUrl && !avatarUrl->isEmpty()) e.avatarUrl = avatarUrl;
    // A missing flag counts as read, in line with the unread count of 0 used when that is missing.
    e.isRead = isRead.value_or(true);
    e.unreadCount = unreadCount.value_or(0);
    e.leadId = leadId;
    e.opportunityId = opportunityId;
    e.contactId = contactId;
    e.lastMessageAt = taskDate(lastMessageAt);
    e.lastMessageText = lastMessageText.value_or(QString());
    e.lastMessageAttachmentsCount = lastMessageAttachmentsCount.value_or(0);
    e.lastMessageIsDeleted = lastMessageIsDeleted.value_or(false);
    // Without the service's word, a conversation nobody holds is unassigned.
    e.isUnassigned = isUnassigned.value_or(!assignee.has_value());
    // Replying has to be granted by the service: no answer means no.
    e.canReply = canReply.value_or(false);
    e.isPrivate = isPrivate.value_or(false);
    if (assignee) e.assignee = assignee->toEntity();
    // Only a missing state becomes "open"; an empty text would stay empty.
    e.state = state.value_or(QStringLiteral("open"));
    return e;
}

CrmConversationsPageEntity CrmConversationsPageApiDto::toEntity() const {
    CrmConversationsPageEntity page{next, previous, {}};
    // Missing results still give a page with its next and previous links.
    if (!results) return page;
    page.conversations.reserve(results->size());
    for (const auto& c : *results) page.conversations.append(c.toEntity());
    return page;
}

}  // namespace crm_data
