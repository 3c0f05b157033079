#include <array>

#include "record_fields.h"
#include "record_form.h"

namespace conversation_domain {

using record_form::enumText;
using record_form::recordHash;
using record_form::recordText;

namespace record_form {
QString valueText(const TextMap& value) {
    QStringList parts;
    for (const TextMap::Entry& entry : value.entries()) parts.append(entry.first + QStringLiteral(": ") + entry.second);
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}
}  // namespace record_form

// The enumerations' value names, in declaration order.
QString toString(ConversationKind kind) {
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
    static constexpr std::array names{"media", "files", "voice", "links"};
    return enumText("SharedItemsTab", names, tab);
}

// The text form and the hash of one record, both from its field list.
#define CONVERSATION_RECORD_FORMS(Record)                                   \
    QString Record::toString() const { return recordText(#Record, *this); } \
    size_t qHash(const Record& record, size_t seed) { return recordHash(record, seed); }

CONVERSATION_RECORD_FORMS(AttachmentEntity)
CONVERSATION_RECORD_FORMS(ConversationSupportEntity)
CONVERSATION_RECORD_FORMS(ConversationAgentEntity)
CONVERSATION_RECORD_FORMS(ConversationEntity)
CONVERSATION_RECORD_FORMS(ConversationsPageEntity)
CONVERSATION_RECORD_FORMS(MeetingUserEntity)
CONVERSATION_RECORD_FORMS(MeetingInvitationEntity)
CONVERSATION_RECORD_FORMS(MeetingOccurrenceEntity)
CONVERSATION_RECORD_FORMS(MeetingEntity)
CONVERSATION_RECORD_FORMS(MeetingActionItemEntity)
CONVERSATION_RECORD_FORMS(MeetingTopicEntity)
CONVERSATION_RECORD_FORMS(MeetingNotesEntity)
CONVERSATION_RECORD_FORMS(MemberStatusEntity)
CONVERSATION_RECORD_FORMS(ConversationMemberEntity)
CONVERSATION_RECORD_FORMS(UnreadCountsEntity)
CONVERSATION_RECORD_FORMS(UnreadSummaryEntity)
CONVERSATION_RECORD_FORMS(MessageReactionEntity)
CONVERSATION_RECORD_FORMS(MessagePinEntity)
CONVERSATION_RECORD_FORMS(ForwardedMessageEntity)
CONVERSATION_RECORD_FORMS(MessageEntity)
CONVERSATION_RECORD_FORMS(MessagesPageEntity)
CONVERSATION_RECORD_FORMS(ThreadPageEntity)
CONVERSATION_RECORD_FORMS(PollOptionEntity)
CONVERSATION_RECORD_FORMS(PollEntity)
CONVERSATION_RECORD_FORMS(SystemEventEntity)
CONVERSATION_RECORD_FORMS(SharedItemEntity)
CONVERSATION_RECORD_FORMS(SharedItemsPageEntity)

#undef CONVERSATION_RECORD_FORMS

}  // namespace conversation_domain
