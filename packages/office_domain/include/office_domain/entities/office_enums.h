#pragma once

#include <optional>

#include <QString>

namespace office_domain {

// The state of a knock on a room door. Callers compare values by their order.
enum class OfficeKnockState { waiting, admitted, declined, cancelled, expired };

// What a private office shows.
enum class OfficeStatus { mine, inOffice, talking, focus, idle, away, offline };

// The kind of a shared room.
enum class OfficeRoomKind { reception, stage, meeting };

// The value's name, which is also its wire text ("waiting", "stage").
QString wireValue(OfficeKnockState state);
QString wireValue(OfficeStatus status);
QString wireValue(OfficeRoomKind kind);

// The value whose name equals `text` exactly; none for none and any other text.
std::optional<OfficeKnockState> officeKnockStateFromValue(const std::optional<QString>& text);
std::optional<OfficeRoomKind> officeRoomKindFromValue(const std::optional<QString>& text);

// "OfficeStatus.away" and the like.
QString toString(OfficeKnockState state);
QString toString(OfficeStatus status);
QString toString(OfficeRoomKind kind);

}  // namespace office_domain
