#pragma once

#include <optional>

#include "call_domain/entities/call_entity.h"
#include "call_domain/entities/call_session_entity.h"
#include "common/json.h"

// The readers of the realtime call frames ({"event": ..., "data": ...}). Each
// takes a frame as its own by the exact "event" text and the shape of "data"
// and gives none for any other frame, also for one whose call or lobby guest
// does not read. They never throw, read nothing outside the frame and change
// nothing. Another event's frame is refused on its "event" alone.
namespace call_data {

// "call.ringing": {"call": call, "conversation": {"id", "kind", "name"},
// "caller": user}. Without a readable call and a conversation object there is
// none; a caller that is not a readable user object gives a ringing call
// without a caller.
std::optional<call_domain::CallRingingEntity> parseCallRingingFrame(const common::Json& frame);
// "call.updated": {"call": call}.
std::optional<call_domain::CallEntity> parseCallUpdatedFrame(const common::Json& frame);
// "meeting.lobby": {"meeting_id", "call_id", "waiting": [guest]}.
std::optional<call_domain::MeetingLobbyEntity> parseMeetingLobbyFrame(const common::Json& frame);

}  // namespace call_data
