/*
 * Supplies the call records' text forms, hashes and small lookups, and reads the error code out of
 * a failure. Each fieldsOf overload hands one record's fields to a visitor, and the macros below
 * them turn those lists into toString and qHash. A field added to a record must be added to its
 * list too: the defaulted equality picks it up by itself, the text and the hash do not.
 */
#include "call_domain/entities/call_entity.h"
#include "call_domain/entities/call_session_entity.h"
#include "common/record_form.h"

namespace call_domain {

// Every call record's fields, by name and in declaration order: the one list
// from which its text form and its hash are made (common/record_form.h).

template <class Out>
void fieldsOf(const CallUserEntity& r, Out& out) {
    out.field("ssoId", r.ssoId);
    out.field("firstName", r.firstName);
    out.field("lastName", r.lastName);
    out.field("displayName", r.displayName);
    out.field("photoUrl", r.photoUrl);
}

template <class Out>
void fieldsOf(const CallParticipantEntity& r, Out& out) {
    out.field("user", r.user);
    out.field("state", r.state);
    out.field("joinedAt", r.joinedAt);
    out.field("leftAt", r.leftAt);
}

// The order of these lines is the order of the text form, which the tests compare character by
// character.
template <class Out>
void fieldsOf(const CallEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("conversationId", r.conversationId);
    out.field("mode", r.mode);
    out.field("status", r.status);
    out.field("startedBy", r.startedBy);
    out.field("startedWithVideo", r.startedWithVideo);
    out.field("participantCount", r.participantCount);
    out.field("createdAt", r.createdAt);
    out.field("answeredAt", r.answeredAt);
    out.field("endedAt", r.endedAt);
    out.field("participants", r.participants);
    out.field("meetingId", r.meetingId);
    out.field("myState", r.myState);
    out.field("mySeconds", r.mySeconds);
}

template <class Out>
void fieldsOf(const CallsPageEntity& r, Out& out) {
    out.field("calls", r.calls);
    out.field("nextCursor", r.nextCursor);
}

// The address only: the token and the key never reach a log.
template <class Out>
void fieldsOf(const CallLiveKitEntity& r, Out& out) {
    out.field("url", r.url);
}

template <class Out>
void fieldsOf(const LobbyGuestEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("knockedAt", r.knockedAt);
}

template <class Out>
void fieldsOf(const MeetingLobbyEntity& r, Out& out) {
    out.field("meetingId", r.meetingId);
    out.field("callId", r.callId);
    out.field("waiting", r.waiting);
}

// CallLiveKitEntity gets a text form but no hash; it has no equality either, and its list leaves
// out two of its fields.
RECORD_TEXT_AND_HASH(CallUserEntity)
RECORD_TEXT_AND_HASH(CallParticipantEntity)
RECORD_TEXT_AND_HASH(CallEntity)
RECORD_TEXT_AND_HASH(CallsPageEntity)
RECORD_TEXT_FORM(CallLiveKitEntity)
RECORD_TEXT_AND_HASH(LobbyGuestEntity)
RECORD_TEXT_AND_HASH(MeetingLobbyEntity)

QString CallUserEntity::name() const {
    // A display name is returned untrimmed, so one made of spaces still counts. Otherwise trimming
    // drops the joining space when a part is missing: "Ann" and "" give "Ann".
    if (!displayName.isEmpty()) return displayName;
    return (firstName + u' ' + lastName).trimmed();
}

// A status of none equals neither value, so a call without a known status is not live.
bool CallEntity::isLive() const { return status == CallStatus::ringing || status == CallStatus::active; }

std::optional<CallParticipantEntity> CallEntity::participant(const QString& ssoId) const {
    for (const CallParticipantEntity& p : participants)
        if (p.user.ssoId == ssoId) return p;
    return std::nullopt;
}

// A missing kind compares unequal to "dm", so such a call is treated as not direct.
bool CallRingingEntity::isDirect() const { return conversationKind == QStringLiteral("dm"); }

QString CallRingingEntity::title() const {
    // A direct call ignores its conversation's name: kind "dm", name "Lee" and caller Lee Moran
    // give "Lee Moran". A group with an empty name falls through to the caller too.
    if (!isDirect() && !conversationName.isEmpty()) return conversationName;
    return caller ? caller->name() : QString();
}

std::optional<QString> callFailureCode(const common::FailurePtr& failure) {
    // A null failure is accepted and ends as none.
    const auto* server = failure ? failure->as<common::ServerFailure>() : nullptr;
    // The order matters, as each test guards the dereference in the next one. A body that is an
    // array or a bare text has no key to look up and gives none.
    if (!server || !server->errorObject() || !server->errorObject()->is_object()) return std::nullopt;
    const common::Json& code = common::json::at(*server->errorObject(), "code");
    if (code.is_null()) return std::nullopt;
    // Taken as plain text, because dump would put the code in quotes.
    if (code.is_string()) return common::toQString(code.get<std::string>());
    if (code.is_number_integer()) return QString::number(code.get<qint64>());
    if (code.is_number_unsigned()) return QString::number(code.get<quint64>());
    // Any other value: its JSON text (a fractional number, a bool, a list).
    return QString::fromStdString(code.dump());
}

}  // namespace call_domain
