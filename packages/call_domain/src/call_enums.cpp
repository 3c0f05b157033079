/*
 * Converts the call enums to and from their wire texts and log forms, using one name table per
 * enum. A value's number is its index in the table, so a value added or moved in the header needs
 * the same change here, or the later names shift.
 */
#include "call_domain/entities/call_enums.h"

#include <array>

#include "common/record_form.h"

namespace call_domain {

namespace {

// Value names in declaration order; each value's wire text is its name.
constexpr std::array kStatusNames{"ringing", "active", "ended", "missed", "declined"};
constexpr std::array kModeNames{"ring", "huddle"};
// Shared texts do not share positions: "missed" is 3 in kStatusNames and 5 here, so each enum must
// be read with its own table.
constexpr std::array kStateNames{"ringing", "busy", "joined", "left", "declined", "missed"};

// E appears only in the return type, so callers have to name it; N comes from the table and bounds
// the loop.
template <class E, size_t N>
std::optional<E> fromValue(const std::array<const char*, N>& names, const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    // The comparison is case-sensitive. For the states, "left" matches at index 3 and becomes
    // CallParticipantState::left; an empty text matches nothing, as no name is empty.
    for (size_t i = 0; i < N; ++i)
        if (*text == QLatin1String(names[i])) return E(i);
    return std::nullopt;
}

}  // namespace

// at checks the index, so a number cast to the enum from outside its range throws instead of
// reading past the table.
QString wireValue(CallStatus status) { return QLatin1String(kStatusNames.at(size_t(status))); }
QString wireValue(CallMode mode) { return QLatin1String(kModeNames.at(size_t(mode))); }
QString wireValue(CallParticipantState state) { return QLatin1String(kStateNames.at(size_t(state))); }

std::optional<CallStatus> callStatusFromValue(const std::optional<QString>& text) {
    return fromValue<CallStatus>(kStatusNames, text);
}
std::optional<CallMode> callModeFromValue(const std::optional<QString>& text) {
    return fromValue<CallMode>(kModeNames, text);
}
std::optional<CallParticipantState> callParticipantStateFromValue(const std::optional<QString>& text) {
    return fromValue<CallParticipantState>(kStateNames, text);
}

using common::record_form::enumText;

QString toString(CallStatus status) { return enumText("CallStatus", kStatusNames, status); }
QString toString(CallMode mode) { return enumText("CallMode", kModeNames, mode); }
QString toString(CallParticipantState state) { return enumText("CallParticipantState", kStateNames, state); }

}  // namespace call_domain
