#pragma once

#include "conversation_domain/entities/conversation_entity.h"
#include "conversation_domain/entities/shared_items_entity.h"
#include "conversation_domain/entities/unread_entity.h"

// Every chat record's fields, by name and in declaration order: the single
// list from which its text form and its hash are made.
namespace conversation_domain {

template <class V>
void fieldsOf(const AttachmentEntity& r, V&& v) {
    v("id", r.id);
    v("filename", r.filename);
    v("url", r.url);
    v("urlExpiresAt", r.urlExpiresAt);
    v("contentType", r.contentType);
    v("size", r.size);
    v("status", r.status);
    v("createdAt", r.createdAt);
    v("kind", r.kind);
    v("thumbnailUrl", r.thumbnailUrl);
    v("width", r.width);
    v("height", r.height);
    v("duration", r.duration);
    v("waveform", r.waveform);
}

template <class V>
void fieldsOf(const ConversationSupportEntity& r, V&& v) {
    v("threadMode", r.threadMode);
    v("lineId", r.lineId);
    v("lineName", r.lineName);
    v("providerName", r.providerName);
    v("providerAvatarUrl", r.providerAvatarUrl);
}

template <class V>
void fieldsOf(const ConversationAgentEntity& r, V&& v) {
    v("id", r.id);
    v("name", r.name);
    v("avatarUrl", r.avatarUrl);
}

template <class V>
void fieldsOf(const ConversationEntity& r, V&& v) {
    v("id", r.id);
    v("kind", r.kind);
    v("title", r.title);
    v("topic", r.topic);
    v("isPrivate", r.isPrivate);
    v("createdAt", r.createdAt);
    v("archivedAt", r.archivedAt);
    v("lastMessageAt", r.lastMessageAt);
    v("lastSeq", r.lastSeq);
    v("lastMessage", r.lastMessage);
    v("unreadCount", r.unreadCount);
    v("unreadMentions", r.unreadMentions);
    v("myLastReadSeq", r.myLastReadSeq);
    v("myRole", r.myRole);
    v("isMuted", r.isMuted);
    v("mutedUntil", r.mutedUntil);
    v("membersPreview", r.membersPreview);
    v("memberCount", r.memberCount);
    v("isOnline", r.isOnline);
    v("presenceLevel", r.presenceLevel);
    v("presenceVersion", r.presenceVersion);
    v("lastSeenAt", r.lastSeenAt);
    v("isInCall", r.isInCall);
    v("isMeeting", r.isMeeting);
    v("photoUrl", r.photoUrl);
    v("photoLargeUrl", r.photoLargeUrl);
    v("agentId", r.agentId);
    v("agent", r.agent);
    v("support", r.support);
}

template <class V>
void fieldsOf(const ConversationsPageEntity& r, V&& v) {
    v("conversations", r.conversations);
    v("nextCursor", r.nextCursor);
}

template <class V>
void fieldsOf(const MeetingUserEntity& r, V&& v) {
    v("ssoId", r.ssoId);
    v("email", r.email);
    v("firstName", r.firstName);
    v("lastName", r.lastName);
    v("displayName", r.displayName);
    v("position", r.position);
    v("photoUrl", r.photoUrl);
    v("isActive", r.isActive);
}

template <class V>
void fieldsOf(const MeetingInvitationEntity& r, V&& v) {
    v("id", r.id);
    v("user", r.user);
    v("email", r.email);
    v("channel", r.channel);
    v("delivery", r.delivery);
    v("response", r.response);
    v("respondedAt", r.respondedAt);
}

template <class V>
void fieldsOf(const MeetingOccurrenceEntity& r, V&& v) {
    v("startsAt", r.startsAt);
    v("endsAt", r.endsAt);
}

template <class V>
void fieldsOf(const MeetingEntity& r, V&& v) {
    v("id", r.id);
    v("conversationId", r.conversationId);
    v("code", r.code);
    v("path", r.path);
    v("title", r.title);
    v("startsAt", r.startsAt);
    v("nextStartsAt", r.nextStartsAt);
    v("durationMinutes", r.durationMinutes);
    v("timezone", r.timezone);
    v("repeat", r.repeat);
    v("reminderMinutes", r.reminderMinutes);
    v("remindGuests", r.remindGuests);
    v("source", r.source);
    v("calendarProvider", r.calendarProvider);
    v("guestsAllowed", r.guestsAllowed);
    v("createdBy", r.createdBy);
    v("createdAt", r.createdAt);
    v("invitations", r.invitations);
    v("occurrences", r.occurrences);
    v("unreadCount", r.unreadCount);
}

template <class V>
void fieldsOf(const MeetingActionItemEntity& r, V&& v) {
    v("text", r.text);
    v("ownerName", r.ownerName);
    v("due", r.due);
}

template <class V>
void fieldsOf(const MeetingTopicEntity& r, V&& v) {
    v("title", r.title);
    v("start", r.start);
    v("summary", r.summary);
}

template <class V>
void fieldsOf(const MeetingNotesEntity& r, V&& v) {
    v("transcriptionId", r.transcriptionId);
    v("callId", r.callId);
    v("status", r.status);
    v("duration", r.duration);
    v("people", r.people);
    v("title", r.title);
    v("overview", r.overview);
    v("decisions", r.decisions);
    v("actionItems", r.actionItems);
    v("openQuestions", r.openQuestions);
    v("topics", r.topics);
}

template <class V>
void fieldsOf(const MemberStatusEntity& r, V&& v) {
    v("emoji", r.emoji);
    v("text", r.text);
    v("expiresAt", r.expiresAt);
}

template <class V>
void fieldsOf(const ConversationMemberEntity& r, V&& v) {
    v("ssoId", r.ssoId);
    v("email", r.email);
    v("firstName", r.firstName);
    v("lastName", r.lastName);
    v("displayName", r.displayName);
    v("isActive", r.isActive);
    v("isOnline", r.isOnline);
    v("lastSeenAt", r.lastSeenAt);
    v("photoUrl", r.photoUrl);
    v("role", r.role);
    v("joinedAt", r.joinedAt);
    v("lastReadSeq", r.lastReadSeq);
    v("mutedAt", r.mutedAt);
    v("status", r.status);
}

template <class V>
void fieldsOf(const UnreadCountsEntity& r, V&& v) {
    v("unreadConversations", r.unreadConversations);
    v("totalUnread", r.totalUnread);
    v("totalUnreadMentions", r.totalUnreadMentions);
}

template <class V>
void fieldsOf(const UnreadSummaryEntity& r, V&& v) {
    v("total", r.total);
    v("byKind", r.byKind);
    v("meetings", r.meetings);
}

template <class V>
void fieldsOf(const MessageReactionEntity& r, V&& v) {
    v("emoji", r.emoji);
    v("count", r.count);
    v("me", r.me);
    v("users", r.users);
}

template <class V>
void fieldsOf(const MessagePinEntity& r, V&& v) {
    v("pinnedAt", r.pinnedAt);
    v("pinnedByName", r.pinnedByName);
}

template <class V>
void fieldsOf(const ForwardedMessageEntity& r, V&& v) {
    v("messageId", r.messageId);
    v("conversationId", r.conversationId);
    v("conversationName", r.conversationName);
    v("conversationKind", r.conversationKind);
    v("senderId", r.senderId);
    v("senderName", r.senderName);
    v("sentAt", r.sentAt);
    v("text", r.text);
    v("mentionedUsers", r.mentionedUsers);
}

template <class V>
void fieldsOf(const MessageEntity& r, V&& v) {
    v("id", r.id);
    v("conversationId", r.conversationId);
    v("senderId", r.senderId);
    v("text", r.text);
    v("sentAt", r.sentAt);
    v("subject", r.subject);
    v("seq", r.seq);
    v("kind", r.kind);
    v("senderName", r.senderName);
    v("senderPhotoUrl", r.senderPhotoUrl);
    v("deletedAt", r.deletedAt);
    v("editedAt", r.editedAt);
    v("systemEvent", r.systemEvent);
    v("attachments", r.attachments);
    v("attachmentKind", r.attachmentKind);
    v("clientMsgId", r.clientMsgId);
    v("mentionedUsers", r.mentionedUsers);
    v("mentionsAll", r.mentionsAll);
    v("threadSeq", r.threadSeq);
    v("replyCount", r.replyCount);
    v("lastReplySeq", r.lastReplySeq);
    v("latestReply", r.latestReply);
    v("replyTo", r.replyTo);
    v("forwarded", r.forwarded);
    v("reactions", r.reactions);
    v("payload", r.payload);
    v("meetingNotes", r.meetingNotes);
    v("meeting", r.meeting);
    v("pin", r.pin);
    v("poll", r.poll);
}

template <class V>
void fieldsOf(const MessagesPageEntity& r, V&& v) {
    v("messages", r.messages);
    v("hasMore", r.hasMore);
    v("conversationLastSeq", r.conversationLastSeq);
}

template <class V>
void fieldsOf(const ThreadPageEntity& r, V&& v) {
    v("post", r.post);
    v("replies", r.replies);
    v("hasMore", r.hasMore);
}

template <class V>
void fieldsOf(const PollOptionEntity& r, V&& v) {
    v("id", r.id);
    v("text", r.text);
    v("votes", r.votes);
    v("voterNames", r.voterNames);
    v("voterIds", r.voterIds);
}

template <class V>
void fieldsOf(const PollEntity& r, V&& v) {
    v("question", r.question);
    v("anonymous", r.anonymous);
    v("multiple", r.multiple);
    v("closesAt", r.closesAt);
    v("closedAt", r.closedAt);
    v("totalVoters", r.totalVoters);
    v("myVotes", r.myVotes);
    v("options", r.options);
}

template <class V>
void fieldsOf(const SystemEventEntity& r, V&& v) {
    v("type", r.type);
    v("payload", r.payload);
}

template <class V>
void fieldsOf(const SharedItemEntity& r, V&& v) {
    v("messageId", r.messageId);
    v("seq", r.seq);
    v("senderId", r.senderId);
    v("senderName", r.senderName);
    v("sentAt", r.sentAt);
    v("attachment", r.attachment);
    v("url", r.url);
}

template <class V>
void fieldsOf(const SharedItemsPageEntity& r, V&& v) {
    v("items", r.items);
    v("nextCursor", r.nextCursor);
}

}  // namespace conversation_domain
