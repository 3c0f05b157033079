#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "common/date_time.h"
#include "conversation_screens/sheets/mute_options_sheet.h"

namespace shared {
class BaseGetXController;
}

namespace conversation {

// Muting and unmuting a conversation, mixed into the controllers of the
// screens that offer it. The host tells which conversation, whether it is
// muted now (the only thing the choice looks at) and how to apply a change;
// the mixin sends the request and, on success, applies the change and then
// posts "conversationUpdated". A failure changes nothing.
class ConversationMuteMixin {
public:
    virtual ~ConversationMuteMixin() = default;

    // Unmutes a muted conversation at once; otherwise offers the durations.
    void toggleMute();
    void _mute(MuteOption option);
    void _unmute();
    void _muteChanged(bool muted, const std::optional<common::DateTime>& until);

    // The end of a mute picked at `now` (local time); none without an end.
    static std::optional<common::DateTime> muteUntil(MuteOption option, const common::DateTime& now);
    // The clock this host's picks read; tests set their own.
    std::function<common::DateTime()> clock = [] { return common::DateTime::now(); };

protected:
    virtual QString muteConversationId() const = 0;
    virtual bool isMutedNow() const = 0;
    virtual void applyMuteChange(bool muted, const std::optional<common::DateTime>& until) = 0;
    // The host itself, which launches the requests and posts the event.
    virtual shared::BaseGetXController& muteHost() = 0;
};

}  // namespace conversation
