/*
 * Works out the time slots and the invitation lists of a meeting from its stored fields.
 */
#include "conversation_domain/entities/meeting_entity.h"

namespace conversation_domain {

QList<MeetingOccurrenceEntity> MeetingEntity::times() const {
    // The result has at least one slot: a meeting without listed occurrences yields its own start
    // and end.
    if (!occurrences.isEmpty()) return occurrences;
    return {{startsAt, endsAt()}};
}

QList<MeetingInvitationEntity> MeetingEntity::guestInvitations() const {
    QList<MeetingInvitationEntity> guests;
    for (const MeetingInvitationEntity& invitation : invitations) {
        // Invitations without a user stay in the guest list, and when createdBy is absent nobody
        // is left out.
        const bool isCreator = createdBy && invitation.user && invitation.user->ssoId == createdBy->ssoId;
        if (!isCreator) guests.append(invitation);
    }
    return guests;
}

std::optional<MeetingInvitationEntity> MeetingEntity::invitationOf(const QString& ssoId) const {
    for (const MeetingInvitationEntity& invitation : invitations)
        if (invitation.user && invitation.user->ssoId == ssoId) return invitation;
    return std::nullopt;
}

}  // namespace conversation_domain
