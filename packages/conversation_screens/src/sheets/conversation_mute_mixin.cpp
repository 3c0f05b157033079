/*
 * Mutes and unmutes a conversation on behalf of a host controller. toggleMute() unmutes at once,
 * or opens the options sheet and mutes with the chosen one. Both paths launch a use case on the
 * host and meet in _muteChanged() only when it succeeds, so a failed request leaves the state as
 * it was.
 */
#include "conversation_screens/sheets/conversation_mute_mixin.h"

#include <QPointer>

#include "common/detach.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"
#include "conversation_screens/routing/people_screens.h"
#include "shared/framework/base_getx_controller.h"

namespace conversation {

using namespace conversation_domain;

// An option of one hour taken at 14:00 gives 15:00 local time. An option without a duration gives
// no end time at all.
std::optional<common::DateTime> ConversationMuteMixin::muteUntil(MuteOption option, const common::DateTime& now) {
    const auto duration = muteOptionDuration(option);
    if (!duration) return std::nullopt;
    return now.toLocal().addSeconds(std::chrono::duration_cast<std::chrono::seconds>(*duration).count());
}

void ConversationMuteMixin::toggleMute() {
    if (isMutedNow()) {
        _unmute();
        return;
    }
    // The choice may come after the controller has gone or closed, so this is checked before
    // _mute() touches the object.
    QPointer<shared::BaseGetXController> host(&muteHost());
    common::detach(ConversationAppRouter::openMuteOptionsSheet([this, host](MuteOption option) {
                       if (host && !host->isClosed()) _mute(option);
                   }),
                   QStringLiteral("mute options"));
}

void ConversationMuteMixin::_mute(MuteOption option) {
    const std::optional<common::DateTime> until = muteUntil(option, clock());
    shared::BaseGetXController& host = muteHost();
    host.launchUseCase<common::Unit, MuteConversationUseCaseParams>(
        host.getUseCase<MuteConversationUseCase>(), MuteConversationUseCaseParams{muteConversationId(), until}, {},
        [this, until](const common::Result<common::Unit>& result) {
            // Applies the same end time that was sent, not one counted again from the later reply.
            if (result.isRight()) _muteChanged(true, until);
        });
}

void ConversationMuteMixin::_unmute() {
    shared::BaseGetXController& host = muteHost();
    host.launchUseCase<common::Unit, UnmuteConversationUseCaseParams>(
        host.getUseCase<UnmuteConversationUseCase>(), UnmuteConversationUseCaseParams{muteConversationId()}, {},
        [this](const common::Result<common::Unit>& result) {
            if (result.isRight()) _muteChanged(false, std::nullopt);
        });
}

void ConversationMuteMixin::_muteChanged(bool muted, const std::optional<common::DateTime>& until) {
    // The state changes before the event goes out, so listeners that read it find the new value.
    applyMuteChange(muted, until);
    muteHost().emitEvent(shared::EventViewModel(QStringLiteral("conversationUpdated"), muteConversationId()));
}

}  // namespace conversation
