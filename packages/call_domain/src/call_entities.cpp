#include "call_domain/entities/call_entity.h"
#include "call_domain/entities/call_session_entity.h"
#include "record_text.h"

namespace call_domain {

using record_text::fieldsHash;
using record_text::RecordText;

QString CallUserEntity::name() const {
    if (!displayName.isEmpty()) return displayName;
    return (firstName + u' ' + lastName).trimmed();
}

QString CallUserEntity::toString() const {
    return RecordText("CallUserEntity")
        .add("ssoId", ssoId)
        .add("firstName", firstName)
        .add("lastName", lastName)
        .add("displayName", displayName)
        .add("photoUrl", photoUrl)
        .text();
}

size_t qHash(const CallUserEntity& r, size_t seed) {
    return fieldsHash(seed, r.ssoId, r.firstName, r.lastName, r.displayName, r.photoUrl);
}

QString CallParticipantEntity::toString() const {
    return RecordText("CallParticipantEntity")
        .add("user", user)
        .add("state", state)
        .add("joinedAt", joinedAt)
        .add("leftAt", leftAt)
        .text();
}

size_t qHash(const CallParticipantEntity& r, size_t seed) {
    return fieldsHash(seed, r.user, r.state, r.joinedAt, r.leftAt);
}

bool CallEntity::isLive() const { return status == CallStatus::ringing || status == CallStatus::active; }

std::optional<CallParticipantEntity> CallEntity::participant(const QString& ssoId) const {
    for (const CallParticipantEntity& p : participants)
        if (p.user.ssoId == ssoId) return p;
    return std::nullopt;
}

QString CallEntity::toString() const {
    return RecordText("CallEntity")
        .add("id", id)
        .add("conversationId", conversationId)
        .add("mode", mode)
        .add("status", status)
        .add("startedBy", startedBy)
        .add("startedWithVideo", startedWithVideo)
        .add("participantCount", participantCount)
        .add("createdAt", createdAt)
        .add("answeredAt", answeredAt)
        .add("endedAt", endedAt)
        .add("participants", participants)
        .add("meetingId", meetingId)
        .add("myState", myState)
        .add("mySeconds", mySeconds)
        .text();
}

size_t qHash(const CallEntity& r, size_t seed) {
    return fieldsHash(seed, r.id, r.conversationId, r.mode, r.status, r.startedBy, r.startedWithVideo,
                      r.participantCount, r.createdAt, r.answeredAt, r.endedAt, r.participants, r.meetingId, r.myState,
                      r.mySeconds);
}

QString CallsPageEntity::toString() const {
    return RecordText("CallsPageEntity").add("calls", calls).add("nextCursor", nextCursor).text();
}

size_t qHash(const CallsPageEntity& r, size_t seed) { return fieldsHash(seed, r.calls, r.nextCursor); }

QString CallLiveKitEntity::toString() const { return QStringLiteral("CallLiveKitEntity(url: ") + url + u')'; }

bool CallRingingEntity::isDirect() const { return conversationKind == QStringLiteral("dm"); }

QString CallRingingEntity::title() const {
    if (!isDirect() && !conversationName.isEmpty()) return conversationName;
    return caller ? caller->name() : QString();
}

QString LobbyGuestEntity::toString() const {
    return RecordText("LobbyGuestEntity").add("id", id).add("name", name).add("knockedAt", knockedAt).text();
}

size_t qHash(const LobbyGuestEntity& r, size_t seed) { return fieldsHash(seed, r.id, r.name, r.knockedAt); }

QString MeetingLobbyEntity::toString() const {
    return RecordText("MeetingLobbyEntity")
        .add("meetingId", meetingId)
        .add("callId", callId)
        .add("waiting", waiting)
        .text();
}

size_t qHash(const MeetingLobbyEntity& r, size_t seed) { return fieldsHash(seed, r.meetingId, r.callId, r.waiting); }

std::optional<QString> callFailureCode(const common::FailurePtr& failure) {
    const auto* server = failure ? failure->as<common::ServerFailure>() : nullptr;
    if (!server || !server->errorObject() || !server->errorObject()->is_object()) return std::nullopt;
    const common::Json& code = common::json::at(*server->errorObject(), "code");
    if (code.is_null()) return std::nullopt;
    if (code.is_string()) return common::toQString(code.get<std::string>());
    if (code.is_number_integer()) return QString::number(code.get<qint64>());
    if (code.is_number_unsigned()) return QString::number(code.get<quint64>());
    // Any other value: its JSON text (a fractional number, a bool, a list).
    return QString::fromStdString(code.dump());
}

}  // namespace call_domain
