/*
 * Converts system event types to their wire text and back. wireValue holds the only table of
 * spellings, and systemEventTypeFromValue searches it in reverse by trying the types in kTypes, so
 * the two directions share one spelling.
 */
#include "conversation_domain/entities/system_event_entity.h"

#include <array>

namespace conversation_domain {

namespace {
using T = SystemEventType;
// A type left out of this list would still be written by wireValue but would read back as unknown.
constexpr std::array kTypes{T::memberJoined,        T::memberLeft,
                            T::memberAdded,         T::memberRemoved,
                            T::conversationRenamed, T::conversationPhotoChanged,
                            T::dmConvertedToGroup,  T::call,
                            T::meetingScheduled,    T::unknown};
}  // namespace

QString wireValue(SystemEventType type) {
    switch (type) {
        case T::memberJoined: return QStringLiteral("member_joined");
        case T::memberLeft: return QStringLiteral("member_left");
        case T::memberAdded: return QStringLiteral("member_added");
        case T::memberRemoved: return QStringLiteral("member_removed");
        case T::conversationRenamed: return QStringLiteral("conversation_renamed");
        case T::conversationPhotoChanged: return QStringLiteral("conversation_photo_changed");
        case T::dmConvertedToGroup: return QStringLiteral("dm_converted_to_group");
        case T::call: return QStringLiteral("call");
        case T::meetingScheduled: return QStringLiteral("meeting_scheduled");
        case T::unknown: return QStringLiteral("unknown");
    }
    // Reached only by a value outside the cases, such as an integer cast to the type.
    return {};
}

SystemEventType systemEventTypeFromValue(const QString& text) {
    for (SystemEventType type : kTypes)
        if (wireValue(type) == text) return type;
    // The match is exact, case included, and text that fits no type is not an error.
    return T::unknown;
}

}  // namespace conversation_domain
