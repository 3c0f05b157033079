/*
 * Gives the enumerations and records of the conversation domain a readable text, and the records a
 * hash as well. Each toString overload hands enumText the type's name, a table of value names and
 * the value, and gets back text such as SharedItemsTab.links. The macro lines cover whole records,
 * whose text can contain these enumeration texts, as in threadMode: SupportThreadMode.perDeal. The
 * spellings are those of the code; the wire spelling of system events comes from wireValue.
 */
#include <array>

#include "common/record_form.h"
#include "record_fields.h"

namespace conversation_domain {

using common::record_form::enumText;

// The enumerations' value names, in declaration order.
QString toString(ConversationKind kind) {
    // The table holds bare names, so only its position ties a name to its enumerator: external
    // comes fourth and gives ConversationKind.external. An enumerator added or moved needs the
    // same change here.
    static constexpr std::array names{"channel", "group", "dm", "external", "agent", "room"};
    return enumText("ConversationKind", names, kind);
}

QString toString(SupportThreadMode mode) {
    static constexpr std::array names{"single", "perRequest", "perDeal"};
    return enumText("SupportThreadMode", names, mode);
}

QString toString(PresenceLevel level) {
    static constexpr std::array names{"active", "idle", "offline"};
    return enumText("PresenceLevel", names, level);
}

QString toString(MessageKind kind) {
    static constexpr std::array names{"text", "file", "system", "agent", "approval", "notes", "poll"};
    return enumText("MessageKind", names, kind);
}

QString toString(SystemEventType type) {
    // These differ from the wire texts: dmConvertedToGroup is dm_converted_to_group there, so
    // neither spelling can stand in for the other.
    static constexpr std::array names{"memberJoined",        "memberLeft",
                                      "memberAdded",         "memberRemoved",
                                      "conversationRenamed", "conversationPhotoChanged",
                                      "dmConvertedToGroup",  "call",
                                      "meetingScheduled",    "unknown"};
    return enumText("SystemEventType", names, type);
}

QString toString(AttachmentType type) {
    static constexpr std::array names{"media", "voice", "document"};
    return enumText("AttachmentType", names, type);
}

QString toString(SharedItemsTab tab) {
    // AttachmentType also has media and voice; the type name in front keeps the two texts apart.
    static constexpr std::array names{"media", "files", "voice", "links"};
    return enumText("SharedItemsTab", names, tab);
}

// The text form and the hash of every record, from its field list.
RECORD_TEXT_AND_HASH(AttachmentEntity)
RECORD_TEXT_AND_HASH(ConversationSupportEntity)
RECORD_TEXT_AND_HASH(ConversationAgentEntity)
RECORD_TEXT_AND_HASH(ConversationEntity)
RECORD_TEXT_AND_HASH(ConversationsPageEntity)
RECORD_TEXT_AND_HASH(MeetingUserEntity)
RECORD_TEXT_AND_HASH(MeetingInvitationEntity)
RECORD_TEXT_AND_HASH(MeetingOccurrenceEntity)
RECORD_TEXT_AND_HASH(MeetingEntity)
RECORD_TEXT_AND_HASH(MeetingActionItemEntity)
RECORD_TEXT_AND_HASH(MeetingTopicEntity)
RECORD_TEXT_AND_HASH(MeetingNotesEntity)
RECORD_TEXT_AND_HASH(MemberStatusEntity)
RECORD_TEXT_AND_HASH(ConversationMemberEntity)
RECORD_TEXT_AND_HASH(UnreadCountsEntity)
RECORD_TEXT_AND_HASH(UnreadSummaryEntity)
RECORD_TEXT_AND_HASH(MessageReactionEntity)
RECORD_TEXT_AND_HASH(MessagePinEntity)
RECORD_TEXT_AND_HASH(ForwardedMessageEntity)
RECORD_TEXT_AND_HASH(MessageEntity)
RECORD_TEXT_AND_HASH(MessagesPageEntity)
RECORD_TEXT_AND_HASH(ThreadPageEntity)
RECORD_TEXT_AND_HASH(PollOptionEntity)
RECORD_TEXT_AND_HASH(PollEntity)
RECORD_TEXT_AND_HASH(SystemEventEntity)
RECORD_TEXT_AND_HASH(SharedItemEntity)
RECORD_TEXT_AND_HASH(SharedItemsPageEntity)
RECORD_TEXT_AND_HASH(UserEntity)
RECORD_TEXT_AND_HASH(UsersPageEntity)
RECORD_TEXT_AND_HASH(TypingEventEntity)

}  // namespace conversation_domain
