// The call controller's people: who is in the room, transcription, the
// meeting lobby and invitations.
#include <algorithm>

#include "call_domain/usecases/call_use_cases.h"
#include "common/guard.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "live_kit/calls/call_live_kit_controller.h"
#include "live_kit/calls/call_support.h"
#include "shared/framework/translations.h"

namespace live_kit {

namespace {

// The returned pointer is a temporary that lives to the end of the whole expression, co_await
// included, so the use case outlasts the request it is running.
template <class T>
std::shared_ptr<T> peopleUseCase() {
    return common::ServiceLocator::instance().get<T>();
}

}  // namespace

// Strips the part of an identity that differs between one user's connections: "u7~phone" and
// "u7~desktop" both give "u7". Only the first tilde counts, and an identity without one comes back
// whole. The people counts and lookups below compare these ids, not raw identities.
QString CallLiveKitController::ssoIdOf(const QString& identity) {
    const qsizetype tilde = identity.indexOf(u'~');
    return tilde < 0 ? identity : identity.left(tilde);
}

// The role attribute is asked first. A missing or different role does not settle it, since the
// identity prefixes can still mark the participant as a scribe.
bool CallLiveKitController::isScribe(const RoomParticipant& participant) {
    if (const auto it = participant.attributes.find(QStringLiteral("quorvel.role"));
        it != participant.attributes.end() &&
        (it->second == QLatin1String("transcriber") || it->second == QLatin1String("scribe")))
        return true;
    return participant.identity.startsWith(QLatin1String("agent-")) ||
           participant.identity.startsWith(QLatin1String("transcriber"));
}

// Rebuilds the participant list and the flags derived from it in one pass. Without a room the list
// is empty and both flags are false. A scribe is left out of the list and shows only as
// transcribing.
void CallLiveKitController::refreshParticipants() {
    const QList<RoomParticipant> all = m_room ? m_room->participants() : QList<RoomParticipant>{};
    QList<RoomParticipant> listed;
    bool scribe = false;
    bool sharing = false;
    for (const auto& participant : all) {
        // The local participant goes to the front wherever the room listed it. This test comes
        // before the scribe test, so the user is not dropped from the list whatever their identity
        // looks like.
        if (participant.isLocal) {
            listed.prepend(participant);
            sharing = std::any_of(
                participant.videoPublications.begin(), participant.videoPublications.end(),
                [](const RoomVideoPublication& p) { return p.source == VideoSource::ScreenShare && !p.muted; });
            continue;
        }
        if (isScribe(participant)) {
            scribe = true;
            continue;
        }
        listed << participant;
    }
    participants.set(listed);
    transcribing.set(scribe);
    // Once the room shows what was asked for, the wish has done its work and the room's own state
    // counts again. A wish that still differs stays until its timer runs out.
    if (m_transcriptionWish && *m_transcriptionWish == scribe) m_transcriptionWish.reset();
    // Must follow the two lines above, because transcriptionOn() reads both the wish and
    // transcribing. Ownership ends with the transcription, so one that somebody else starts later
    // does not count as this user's.
    if (!transcriptionOn()) m_transcriptionMine = false;
    screenSharing.set(m_room && (sharing || m_room->screenShareEnabled()));
}

// Picks the first name that fits: the "other device" label, the non-empty name held by the call,
// then the name the room gave.
QString CallLiveKitController::nameOf(const RoomParticipant& participant) const {
    const QString ssoId = ssoIdOf(participant.identity);
    if (!participant.isLocal) {
        const auto& list = participants.value();
        // The local entry comes from the last refreshed list. If it is "u7~desktop", a remote
        // "u7~phone" is the same user on a second device. With no local entry the ordinary names
        // apply.
        const auto local = std::find_if(list.begin(), list.end(), [](const RoomParticipant& p) { return p.isLocal; });
        if (local != list.end() && ssoIdOf(local->identity) == ssoId)
            return shared::tr(QStringLiteral("call_you_other_device"));
    }
    if (call.value())
        if (const auto person = call.value()->participant(ssoId); person && !person->user.name().isEmpty())
            return person->user.name();
    return participant.name;
}

// The loudest level among all listed participants, the local one included; 0 when nobody is
// listed. Scribes do not count, as the list leaves them out.
double CallLiveKitController::voiceLevel() const {
    double level = 0;
    for (const auto& participant : participants.value()) level = std::max(level, participant.audioLevel);
    return level;
}

// Counts users, not connections: "u7~phone", "u7~desktop" and "u9" make 2.
int CallLiveKitController::peopleCount() const {
    QSet<QString> ids;
    for (const auto& participant : participants.value()) ids.insert(ssoIdOf(participant.identity));
    return int(ids.size());
}

// Lists whom the call still marks as ringing, minus those with any device already in the room. The
// call's state and the room are updated separately, so without that check a person could show as
// both present and ringing.
QList<call_domain::CallParticipantEntity> CallLiveKitController::ringingParticipants() const {
    if (!call.value() || call.value()->status != call_domain::CallStatus::active) return {};
    QSet<QString> present;
    for (const auto& participant : participants.value()) present.insert(ssoIdOf(participant.identity));
    QList<call_domain::CallParticipantEntity> ringing;
    for (const auto& person : call.value()->participants)
        if (person.state == call_domain::CallParticipantState::ringing && !present.contains(person.user.ssoId))
            ringing << person;
    return ringing;
}

// Works from the call's own states and not from the room, so it also covers people who are still
// being rung.
QSet<QString> CallLiveKitController::inCallSsoIds() const {
    QSet<QString> ids;
    if (!call.value()) return ids;
    for (const auto& person : call.value()->participants)
        if (person.state == call_domain::CallParticipantState::joined ||
            person.state == call_domain::CallParticipantState::ringing)
            ids.insert(person.user.ssoId);
    return ids;
}

// While a wish is pending it overrides what the room shows: with a wish of true and no scribe in
// the room yet, transcription already counts as on.
bool CallLiveKitController::transcriptionOn() const { return m_transcriptionWish.value_or(transcribing.value()); }

// Anyone may turn transcription on, but only the side that turned it on may turn it off.
bool CallLiveKitController::canToggleTranscription() const { return transcriptionOn() ? m_transcriptionMine : true; }

QCoro::Task<bool> CallLiveKitController::toggleTranscription() {
    // The busy flag keeps a second request from starting while the first is under way.
    if (!call.value() || call.value()->id.isEmpty() || transcriptionBusy.value()) co_return false;
    const bool wanted = !transcriptionOn();
    if (!wanted && !m_transcriptionMine) co_return false;
    auto alive = common::guard(this);
    transcriptionBusy.set(true);
    const auto result =
        co_await peopleUseCase<call_domain::SetCallTranscriptionUseCase>()->call({call.value()->id, wanted});
    // The controller may have been destroyed during the wait, so no member may be touched before
    // this check.
    if (!alive) co_return false;
    transcriptionBusy.set(false);
    if (result.isLeft()) co_return false;
    // The request succeeded, but the scribe joins or leaves the room later. The wish bridges that
    // gap, and refreshParticipants() drops it once the room agrees.
    m_transcriptionWish = wanted;
    m_transcriptionMine = wanted;
    transcribing.refresh();  // transcriptionOn changed with the wish
    // If the room does not follow in time, the wish lapses and the room's state shows again.
    // Storing the new handle lets go of the previous one, which stops an earlier wish's Qt timer
    // before it can clear this wish.
    m_transcriptionTimer = CallClock::current().after(kTranscriptionWish, [this, alive] {
        if (!alive) return;
        m_transcriptionWish.reset();
        m_transcriptionTimer.reset();
        if (!transcriptionOn()) m_transcriptionMine = false;
        transcribing.refresh();
    });
    co_return true;
}

// Only a call that belongs to a meeting has a lobby. A failure is logged and leaves the guests
// shown so far, without setting errorCode.
QCoro::Task<> CallLiveKitController::loadLobby() {
    if (!call.value() || !call.value()->meetingId) co_return;
    auto alive = common::guard(this);
    const auto result = co_await peopleUseCase<call_domain::GetMeetingLobbyUseCase>()->call(*call.value()->meetingId);
    if (!alive) co_return;
    if (result.isLeft()) {
        common::consoleLog(QStringLiteral("Call: lobby failed ") +
                           (result.left() ? result.left()->toString() : QString()));
        co_return;
    }
    // The answer can arrive after the call was left; the guests are then dropped instead of
    // filling the lobby of a finished call.
    if (connected.value()) lobbyGuests.set(result.right());
}

// Returns true when the guest no longer waits. The guest is taken by value, so its id is still
// there after the request returns.
QCoro::Task<bool> CallLiveKitController::answerLobbyGuest(call_domain::LobbyGuestEntity guest, bool admit) {
    if (!call.value() || !call.value()->meetingId) co_return false;
    auto alive = common::guard(this);
    errorCode.set(std::nullopt);
    const auto result = co_await peopleUseCase<call_domain::AnswerLobbyGuestUseCase>()->call(
        {*call.value()->meetingId, guest.id, admit});
    if (!alive) co_return false;
    if (result.isRight()) {
        lobbyGuests.set(result.right());
        co_return true;
    }
    const auto code = call_domain::callFailureCode(result.left());
    // The guest is already out of the lobby, so there is nothing left to answer. The stale entry
    // is removed locally, and this counts as done, not as an error.
    if (code == QStringLiteral("guest_not_in_lobby")) {
        lobbyGuests.update([&](QList<call_domain::LobbyGuestEntity>& guests) {
            guests.removeIf([&](const call_domain::LobbyGuestEntity& g) { return g.id == guest.id; });
        });
        co_return true;
    }
    errorCode.set(code);
    co_return false;
}

// Gives nothing on failure and leaves the reason in errorCode, which is cleared first so that an
// old code is not taken for this attempt's.
QCoro::Task<std::optional<call_domain::CallInviteEntity>> CallLiveKitController::invite(QList<QString> ssoIds) {
    if (!call.value() || call.value()->id.isEmpty()) co_return std::nullopt;
    auto alive = common::guard(this);
    errorCode.set(std::nullopt);
    const auto result = co_await peopleUseCase<call_domain::InviteToCallUseCase>()->call({call.value()->id, ssoIds});
    if (!alive) co_return std::nullopt;
    if (result.isLeft()) {
        errorCode.set(call_domain::callFailureCode(result.left()));
        co_return std::nullopt;
    }
    // The answer carries the call with its new participants; ringingParticipants() and
    // inCallSsoIds() read them from here.
    call.set(result.right().call);
    co_return result.right();
}

}  // namespace live_kit
