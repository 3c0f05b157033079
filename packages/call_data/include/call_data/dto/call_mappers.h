#pragma once

#include <QList>

#include "call_data/dto/call_dtos.h"
#include "call_domain/entities/call_entity.h"
#include "call_domain/entities/call_session_entity.h"

// From wire record to entity. Mappers never fail: absent texts become empty,
// absent flags and counts false and 0, unknown enum texts and dates that do
// not parse none.
namespace call_data {

call_domain::CallUserEntity toEntity(const CallUserApiDto& dto);
// Participants without a user are left out; the others keep the wire order.
call_domain::CallEntity toEntity(const CallApiDto& dto);
// The next page's cursor is the "cursor" parameter of the "next" address;
// none when absent or empty.
call_domain::CallsPageEntity toEntity(const CallsPageApiDto& dto);
call_domain::CallSessionEntity toEntity(const CallSessionApiDto& dto);
call_domain::CallInviteEntity toEntity(const CallInviteApiDto& dto);
// The waiting guests, in wire order.
QList<call_domain::LobbyGuestEntity> toEntity(const MeetingLobbyApiDto& dto);

}  // namespace call_data
