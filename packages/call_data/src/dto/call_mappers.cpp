/*
 * Maps the DTOs to domain entities, the step between a read answer and the use cases. For plain
 * fields such as names, the participant count and the video flag, absence becomes empty, 0 or
 * false, and the entity no longer tells it from a sent default. Pages, sessions and invitations
 * reuse the mapping of a single call, so a changed rule there reaches them all.
 */
#include "call_data/dto/call_mappers.h"

#include <QUrl>
#include <QUrlQuery>

#include "conversation_data/models/chat_mapping.h"

namespace call_data {

using namespace call_domain;
using conversation_data::parseLocalDateTime;

CallUserEntity toEntity(const CallUserApiDto& dto) {
    return {dto.ssoId.value_or(QString()), dto.firstName.value_or(QString()), dto.lastName.value_or(QString()),
            dto.displayName.value_or(QString()), dto.photoUrl};
}

CallEntity toEntity(const CallApiDto& dto) {
    CallEntity e;
    e.id = dto.id;
    e.conversationId = dto.conversationId.value_or(QString());
    e.mode = callModeFromValue(dto.mode);
    e.status = callStatusFromValue(dto.status);
    if (dto.startedBy) e.startedBy = toEntity(*dto.startedBy);
    e.startedWithVideo = dto.startedWithVideo.value_or(false);
    e.participantCount = dto.participantCount.value_or(0);
    e.createdAt = parseLocalDateTime(dto.createdAt);
    e.answeredAt = parseLocalDateTime(dto.answeredAt);
    e.endedAt = parseLocalDateTime(dto.endedAt);
    if (dto.participants) {
        e.participants.reserve(dto.participants->size());
        for (const CallParticipantApiDto& p : *dto.participants) {
            // Participants without a user are dropped, so this list can be shorter than
            // participantCount, which is taken as the service sent it.
            if (!p.user) continue;
            e.participants.append({toEntity(*p.user), callParticipantStateFromValue(p.state),
                                   parseLocalDateTime(p.joinedAt), parseLocalDateTime(p.leftAt)});
        }
    }
    if (dto.meeting) e.meetingId = dto.meeting->id;
    e.myState = callParticipantStateFromValue(dto.myState);
    e.mySeconds = dto.mySeconds.value_or(0);
    return e;
}

CallsPageEntity toEntity(const CallsPageApiDto& dto) {
    CallsPageEntity page;
    // Just the cursor is kept from the link: one ending in "?cursor=ab%3D" yields "ab=". A missing
    // link gives an invalid QUrl, and nextCursor stays unset.
    const QUrl next(dto.next.value_or(QString()));
    if (next.isValid()) {
        const QString cursor = QUrlQuery(next).queryItemValue(QStringLiteral("cursor"), QUrl::FullyDecoded);
        if (!cursor.isEmpty()) page.nextCursor = cursor;
    }
    if (dto.results) {
        page.calls.reserve(dto.results->size());
        for (const CallApiDto& call : *dto.results) page.calls.append(toEntity(call));
    }
    return page;
}

CallSessionEntity toEntity(const CallSessionApiDto& dto) {
    return {toEntity(dto.callDto), {dto.livekit.url, dto.livekit.token, dto.livekit.e2eeKey}};
}

CallInviteEntity toEntity(const CallInviteApiDto& dto) {
    // Of the name lists only busy reaches the entity; rung, added and the conversion flag end
    // here.
    return {toEntity(dto.callDto), dto.busy.value_or(QList<QString>())};
}

QList<LobbyGuestEntity> toEntity(const MeetingLobbyApiDto& dto) {
    QList<LobbyGuestEntity> guests;
    // A missing list and an empty lobby both come out as an empty list.
    if (!dto.waiting) return guests;
    guests.reserve(dto.waiting->size());
    for (const LobbyGuestApiDto& guest : *dto.waiting)
        guests.append({guest.id, guest.name.value_or(QString()), parseLocalDateTime(guest.knockedAt)});
    return guests;
}

}  // namespace call_data
