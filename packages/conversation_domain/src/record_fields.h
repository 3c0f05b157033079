/*
 * Lists the fields of the chat records as fieldsOf() overloads, which pass each name and value to
 * the field() method of a visitor. The visitor decides what to make of the pair, so one list can
 * serve several outputs. Nested records are handed over whole, and their parts are described by
 * their own overloads. A field added to a record takes no part in these outputs until it is named
 * here, and moving a line changes the order in which the visitor sees the fields.
 */
#pragma once

#include "conversation_domain/entities/conversation_entity.h"
#include "conversation_domain/entities/realtime_event_entities.h"
#include "conversation_domain/entities/shared_items_entity.h"
#include "conversation_domain/entities/unread_entity.h"
#include "conversation_domain/entities/user_entity.h"

// Every chat record's fields, by name and in declaration order: the single
// list from which its text form and its hash are made (common/record_form.h).
namespace conversation_domain {

// The visitor is a non-const reference, so it can gather results across the calls and the caller
// can read them from the same object afterwards.
template <class Out>
void fieldsOf(const AttachmentEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("filename", r.filename);
    out.field("url", r.url);
    // The link and its expiry count as part of the value: the same attachment id with a renewed
    // url is a different record to the visitor.
    out.field("urlExpiresAt", r.urlExpiresAt);
    out.field("contentType", r.contentType);
    out.field("size", r.size);
    out.field("status", r.status);
    out.field("createdAt", r.createdAt);
    // Listed beside contentType because neither follows from the other: isVideo() accepts either
    // one, while type() reads contentType alone.
    out.field("kind", r.kind);
    out.field("thumbnailUrl", r.thumbnailUrl);
    out.field("width", r.width);
    out.field("height", r.height);
    out.field("duration", r.duration);
    out.field("waveform", r.waveform);
}

template <class Out>
void fieldsOf(const ConversationSupportEntity& r, Out& out) {
    // Passed as the enum itself, not as its wireValue() text, so the visitor chooses how to show
    // it.
    out.field("threadMode", r.threadMode);
    out.field("lineId", r.lineId);
    out.field("lineName", r.lineName);
    out.field("providerName", r.providerName);
    out.field("providerAvatarUrl", r.providerAvatarUrl);
}

template <class Out>
void fieldsOf(const ConversationAgentEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("avatarUrl", r.avatarUrl);
}

// Unread counters, presence and lastSeenAt are listed along with the id, so a hash made from this
// list covers the whole state and not the identity. A conversation used as a hash key can no
// longer be found once one of them changes.
template <class Out>
void fieldsOf(const ConversationEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("kind", r.kind);
    out.field("title", r.title);
    out.field("topic", r.topic);
    out.field("isPrivate", r.isPrivate);
    out.field("createdAt", r.createdAt);
    out.field("archivedAt", r.archivedAt);
    out.field("lastMessageAt", r.lastMessageAt);
    out.field("lastSeq", r.lastSeq);
    // Goes in as a whole, so a change inside the last message is also a change of the
    // conversation.
    out.field("lastMessage", r.lastMessage);
    out.field("unreadCount", r.unreadCount);
    out.field("unreadMentions", r.unreadMentions);
    out.field("myLastReadSeq", r.myLastReadSeq);
    out.field("myRole", r.myRole);
    out.field("isMuted", r.isMuted);
    out.field("mutedUntil", r.mutedUntil);
    out.field("membersPreview", r.membersPreview);
    out.field("memberCount", r.memberCount);
    out.field("isOnline", r.isOnline);
    out.field("presenceLevel", r.presenceLevel);
    out.field("presenceVersion", r.presenceVersion);
    out.field("lastSeenAt", r.lastSeenAt);
    out.field("isInCall", r.isInCall);
    out.field("isMeeting", r.isMeeting);
    out.field("photoUrl", r.photoUrl);
    out.field("photoLargeUrl", r.photoLargeUrl);
    out.field("agentId", r.agentId);
    out.field("agent", r.agent);
    out.field("support", r.support);
}

template <class Out>
void fieldsOf(const ConversationsPageEntity& r, Out& out) {
    out.field("conversations", r.conversations);
    // Two pages with the same conversations but another cursor are different values.
    out.field("nextCursor", r.nextCursor);
}

// All of these fields count here, whereas MeetingEntity matches people by ssoId alone. The same
// person with a new photoUrl is thus another value, yet still the same guest or creator.
template <class Out>
void fieldsOf(const MeetingUserEntity& r, Out& out) {
    out.field("ssoId", r.ssoId);
    out.field("email", r.email);
    out.field("firstName", r.firstName);
    out.field("lastName", r.lastName);
    out.field("displayName", r.displayName);
    out.field("position", r.position);
    out.field("photoUrl", r.photoUrl);
    out.field("isActive", r.isActive);
}

template <class Out>
void fieldsOf(const MeetingInvitationEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("user", r.user);
    // An invitation may have no user, and then the email still goes to the visitor as a field of
    // its own.
    out.field("email", r.email);
    out.field("channel", r.channel);
    out.field("delivery", r.delivery);
    out.field("response", r.response);
    out.field("respondedAt", r.respondedAt);
}

// Start before end is also the order in which MeetingEntity::times() fills this record.
template <class Out>
void fieldsOf(const MeetingOccurrenceEntity& r, Out& out) {
    out.field("startsAt", r.startsAt);
    out.field("endsAt", r.endsAt);
}

template <class Out>
void fieldsOf(const MeetingEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("conversationId", r.conversationId);
    out.field("code", r.code);
    out.field("path", r.path);
    out.field("title", r.title);
    out.field("startsAt", r.startsAt);
    out.field("nextStartsAt", r.nextStartsAt);
    // The end of the meeting is not listed, as it comes from the method endsAt().
    out.field("durationMinutes", r.durationMinutes);
    out.field("timezone", r.timezone);
    out.field("repeat", r.repeat);
    out.field("reminderMinutes", r.reminderMinutes);
    out.field("remindGuests", r.remindGuests);
    out.field("source", r.source);
    out.field("calendarProvider", r.calendarProvider);
    out.field("guestsAllowed", r.guestsAllowed);
    out.field("createdBy", r.createdBy);
    out.field("createdAt", r.createdAt);
    out.field("invitations", r.invitations);
    // The stored list, not the result of times(). A meeting with no occurrences and one whose
    // single occurrence equals its own start and end give the same times(), but differ here.
    out.field("occurrences", r.occurrences);
    out.field("unreadCount", r.unreadCount);
}

template <class Out>
void fieldsOf(const MeetingActionItemEntity& r, Out& out) {
    out.field("text", r.text);
    out.field("ownerName", r.ownerName);
    out.field("due", r.due);
}

template <class Out>
void fieldsOf(const MeetingTopicEntity& r, Out& out) {
    out.field("title", r.title);
    out.field("start", r.start);
    out.field("summary", r.summary);
}

// Action items and topics are passed as whole fields; the two overloads above describe their
// parts.
template <class Out>
void fieldsOf(const MeetingNotesEntity& r, Out& out) {
    out.field("transcriptionId", r.transcriptionId);
    out.field("callId", r.callId);
    out.field("status", r.status);
    out.field("duration", r.duration);
    out.field("people", r.people);
    out.field("title", r.title);
    out.field("overview", r.overview);
    out.field("decisions", r.decisions);
    out.field("actionItems", r.actionItems);
    out.field("openQuestions", r.openQuestions);
    out.field("topics", r.topics);
}

template <class Out>
void fieldsOf(const MemberStatusEntity& r, Out& out) {
    // Emoji and text stay apart instead of going in as label(). Emoji "a" with text "b" and an
    // empty emoji with text "a b" share the label "a b", but are different statuses.
    out.field("emoji", r.emoji);
    out.field("text", r.text);
    // The raw expiry needs no clock, so the output does not shift as time passes, unlike the
    // answer of isActive().
    out.field("expiresAt", r.expiresAt);
}

template <class Out>
void fieldsOf(const ConversationMemberEntity& r, Out& out) {
    out.field("ssoId", r.ssoId);
    out.field("email", r.email);
    out.field("firstName", r.firstName);
    out.field("lastName", r.lastName);
    out.field("displayName", r.displayName);
    out.field("isActive", r.isActive);
    out.field("isOnline", r.isOnline);
    out.field("lastSeenAt", r.lastSeenAt);
    out.field("photoUrl", r.photoUrl);
    out.field("role", r.role);
    out.field("joinedAt", r.joinedAt);
    out.field("lastReadSeq", r.lastReadSeq);
    out.field("mutedAt", r.mutedAt);
    // The status as stored, expired or not; activeStatus() is what filters by time.
    out.field("status", r.status);
}

template <class Out>
void fieldsOf(const UnreadCountsEntity& r, Out& out) {
    out.field("unreadConversations", r.unreadConversations);
    out.field("totalUnread", r.totalUnread);
    out.field("totalUnreadMentions", r.totalUnreadMentions);
}

template <class Out>
void fieldsOf(const UnreadSummaryEntity& r, Out& out) {
    // Taken as stored and not added up from byKind, so a differing total shows.
    out.field("total", r.total);
    out.field("byKind", r.byKind);
    out.field("meetings", r.meetings);
}

template <class Out>
void fieldsOf(const MessageReactionEntity& r, Out& out) {
    out.field("emoji", r.emoji);
    // The count and the me flag are fields of their own and are not derived from users.
    out.field("count", r.count);
    out.field("me", r.me);
    out.field("users", r.users);
}

template <class Out>
void fieldsOf(const MessagePinEntity& r, Out& out) {
    out.field("pinnedAt", r.pinnedAt);
    out.field("pinnedByName", r.pinnedByName);
}

// Ids, sender and text of the source are copied into flat fields, so no further message is entered
// from here.
template <class Out>
void fieldsOf(const ForwardedMessageEntity& r, Out& out) {
    out.field("messageId", r.messageId);
    out.field("conversationId", r.conversationId);
    out.field("conversationName", r.conversationName);
    out.field("conversationKind", r.conversationKind);
    out.field("senderId", r.senderId);
    out.field("senderName", r.senderName);
    out.field("sentAt", r.sentAt);
    out.field("text", r.text);
    out.field("mentionedUsers", r.mentionedUsers);
}

template <class Out>
void fieldsOf(const MessageEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("conversationId", r.conversationId);
    out.field("senderId", r.senderId);
    out.field("text", r.text);
    out.field("sentAt", r.sentAt);
    out.field("subject", r.subject);
    out.field("seq", r.seq);
    out.field("kind", r.kind);
    out.field("senderName", r.senderName);
    out.field("senderPhotoUrl", r.senderPhotoUrl);
    out.field("deletedAt", r.deletedAt);
    out.field("editedAt", r.editedAt);
    out.field("systemEvent", r.systemEvent);
    out.field("attachments", r.attachments);
    out.field("attachmentKind", r.attachmentKind);
    out.field("clientMsgId", r.clientMsgId);
    out.field("mentionedUsers", r.mentionedUsers);
    out.field("mentionsAll", r.mentionsAll);
    out.field("threadSeq", r.threadSeq);
    out.field("replyCount", r.replyCount);
    out.field("lastReplySeq", r.lastReplySeq);
    out.field("latestReply", r.latestReply);
    out.field("replyTo", r.replyTo);
    out.field("forwarded", r.forwarded);
    out.field("reactions", r.reactions);
    // runId() and runStatus() are read from this payload and so need no lines of their own. As a
    // JsonObject it compares and hashes alike whatever the order of its keys.
    out.field("payload", r.payload);
    out.field("meetingNotes", r.meetingNotes);
    out.field("meeting", r.meeting);
    out.field("pin", r.pin);
    out.field("poll", r.poll);
}

template <class Out>
void fieldsOf(const MessagesPageEntity& r, Out& out) {
    out.field("messages", r.messages);
    // Keeps a page that has more to load distinct from a final one with the same messages.
    out.field("hasMore", r.hasMore);
    out.field("conversationLastSeq", r.conversationLastSeq);
}

template <class Out>
void fieldsOf(const ThreadPageEntity& r, Out& out) {
    out.field("post", r.post);
    out.field("replies", r.replies);
    out.field("hasMore", r.hasMore);
}

template <class Out>
void fieldsOf(const PollOptionEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("text", r.text);
    // The number that PollEntity::withMyVotes() adjusts; that method leaves voterNames and
    // voterIds as they were.
    out.field("votes", r.votes);
    out.field("voterNames", r.voterNames);
    out.field("voterIds", r.voterIds);
}

template <class Out>
void fieldsOf(const PollEntity& r, Out& out) {
    out.field("question", r.question);
    out.field("anonymous", r.anonymous);
    out.field("multiple", r.multiple);
    out.field("closesAt", r.closesAt);
    // Both times go in raw. Whether the poll is closed depends on the current time, so isClosed()
    // has no place in the list.
    out.field("closedAt", r.closedAt);
    out.field("totalVoters", r.totalVoters);
    // A list, so order matters to its equality: [1, 2] and [2, 1] are different values, although
    // withMyVotes() treats them alike.
    out.field("myVotes", r.myVotes);
    out.field("options", r.options);
}

template <class Out>
void fieldsOf(const SystemEventEntity& r, Out& out) {
    out.field("type", r.type);
    out.field("payload", r.payload);
}

template <class Out>
void fieldsOf(const SharedItemEntity& r, Out& out) {
    out.field("messageId", r.messageId);
    out.field("seq", r.seq);
    out.field("senderId", r.senderId);
    out.field("senderName", r.senderName);
    out.field("sentAt", r.sentAt);
    out.field("attachment", r.attachment);
    out.field("url", r.url);
}

template <class Out>
void fieldsOf(const SharedItemsPageEntity& r, Out& out) {
    out.field("items", r.items);
    // Part of the value, so the same items with another cursor make a different page.
    out.field("nextCursor", r.nextCursor);
}

// Independent of MeetingUserEntity, which has a list of its own; a field added to one does not
// appear in the other.
template <class Out>
void fieldsOf(const UserEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("ssoId", r.ssoId);
    out.field("firstName", r.firstName);
    out.field("lastName", r.lastName);
    out.field("email", r.email);
    out.field("phone", r.phone);
    out.field("position", r.position);
    out.field("photoUrl", r.photoUrl);
    out.field("language", r.language);
    out.field("aboutMe", r.aboutMe);
    out.field("linkedinUrl", r.linkedinUrl);
    out.field("birthDate", r.birthDate);
    out.field("lastLogin", r.lastLogin);
    out.field("dateJoined", r.dateJoined);
    out.field("isActive", r.isActive);
    out.field("archived", r.archived);
}

template <class Out>
void fieldsOf(const UsersPageEntity& r, Out& out) {
    // Passed as its own field and not taken from the length of users.
    out.field("count", r.count);
    out.field("next", r.next);
    out.field("previous", r.previous);
    out.field("users", r.users);
}

template <class Out>
void fieldsOf(const TypingEventEntity& r, Out& out) {
    out.field("conversationId", r.conversationId);
    out.field("userId", r.userId);
    out.field("name", r.name);
    // Part of the value, so the start and the stop of typing by one user in one conversation are
    // different records.
    out.field("isTyping", r.isTyping);
}

}  // namespace conversation_domain
