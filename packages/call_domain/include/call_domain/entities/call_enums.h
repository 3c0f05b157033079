#pragma once

#include <optional>

#include <QString>

namespace call_domain {

// The state of a call as a whole.
enum class CallStatus { ringing, active, ended, missed, declined };
// How a call was placed.
enum class CallMode { ring, huddle };
// The state of one user in one call.
enum class CallParticipantState { ringing, busy, joined, left, declined, missed };

// The wire text of each value: its name.
QString wireValue(CallStatus status);
QString wireValue(CallMode mode);
QString wireValue(CallParticipantState state);

// The value whose wire text equals `text` exactly; none for none and for a
// text that names no value.
std::optional<CallStatus> callStatusFromValue(const std::optional<QString>& text);
std::optional<CallMode> callModeFromValue(const std::optional<QString>& text);
std::optional<CallParticipantState> callParticipantStateFromValue(const std::optional<QString>& text);

// "CallStatus.ringing" and the like.
QString toString(CallStatus status);
QString toString(CallMode mode);
QString toString(CallParticipantState state);

}  // namespace call_domain
