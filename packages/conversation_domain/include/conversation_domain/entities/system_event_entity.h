#pragma once

#include <optional>

#include <QString>

#include "conversation_domain/entities/json_object.h"

namespace conversation_domain {

// What a system message reports, in the order `systemEventTypeFromValue` tries them.
enum class SystemEventType {
    memberJoined,
    memberLeft,
    memberAdded,
    memberRemoved,
    conversationRenamed,
    conversationPhotoChanged,
    dmConvertedToGroup,
    call,
    meetingScheduled,
    unknown,
};

QString wireValue(SystemEventType type);
// "SystemEventType." and the value's name, such as "SystemEventType.memberJoined".
QString toString(SystemEventType type);
// The type whose wire text equals `text` exactly; `unknown` otherwise.
SystemEventType systemEventTypeFromValue(const QString& text);

// A conversation event: its type and its details under the server's keys.
struct SystemEventEntity {
    SystemEventType type = SystemEventType::unknown;
    JsonObject payload;

    bool operator==(const SystemEventEntity&) const = default;
    QString toString() const;
};

size_t qHash(const SystemEventEntity& record, size_t seed = 0);

}  // namespace conversation_domain
