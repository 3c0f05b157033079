/*
 * Converts the office enums to and from text using one name table per enum. The same table serves
 * the wire text, the lookup by name and the prefixed text form, so these cannot drift apart.
 */
#include "office_domain/entities/office_enums.h"

#include <array>

#include "common/record_form.h"

namespace office_domain {

namespace {

// Names must follow the enumerators' declaration order, since the value is the index: declined is
// 2 and gives "declined". Reordering only one side would silently change the wire text.
constexpr std::array<const char*, 5> kKnockStates = {"waiting", "admitted", "declined", "cancelled", "expired"};
constexpr std::array<const char*, 7> kStatuses = {"mine", "inOffice", "talking", "focus", "idle", "away", "offline"};
constexpr std::array<const char*, 3> kRoomKinds = {"reception", "stage", "meeting"};

}  // namespace

// at() checks the index, so a value outside the table throws std::out_of_range.
QString wireValue(OfficeKnockState state) { return QLatin1String(kKnockStates.at(size_t(state))); }
QString wireValue(OfficeStatus status) { return QLatin1String(kStatuses.at(size_t(status))); }
QString wireValue(OfficeRoomKind kind) { return QLatin1String(kRoomKinds.at(size_t(kind))); }

std::optional<OfficeKnockState> officeKnockStateFromValue(const std::optional<QString>& text) {
    return common::record_form::enumFromName<OfficeKnockState>(kKnockStates, text);
}

std::optional<OfficeRoomKind> officeRoomKindFromValue(const std::optional<QString>& text) {
    return common::record_form::enumFromName<OfficeRoomKind>(kRoomKinds, text);
}

QString toString(OfficeKnockState state) {
    return common::record_form::enumText("OfficeKnockState", kKnockStates, state);
}
QString toString(OfficeStatus status) { return common::record_form::enumText("OfficeStatus", kStatuses, status); }
QString toString(OfficeRoomKind kind) { return common::record_form::enumText("OfficeRoomKind", kRoomKinds, kind); }

}  // namespace office_domain
