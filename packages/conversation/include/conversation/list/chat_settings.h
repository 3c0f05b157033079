#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QTimer>

#include "conversation_domain/entities/auto_notes_mode.h"
#include "conversation_domain/entities/member_entity.h"
#include "shared/framework/rx.h"

namespace conversation {

// The signed-in user's own custom status, loaded with the conversation list
// and changed at once from the screens; a failed write restores the
// previous one and shows "status_save_failed".
class MyStatusSetting {
public:
    static inline shared::Rx<std::optional<conversation_domain::MemberStatusEntity>> status;

    static QCoro::Task<> load();
    // Shows a status (none clears it); one that already ended counts as none.
    static void apply(std::optional<conversation_domain::MemberStatusEntity> value);
    // True when the chat service took it.
    static QCoro::Task<bool> save(std::optional<conversation_domain::MemberStatusEntity> value);
    // Forgets the status, at sign-out: the next user never sees or saves it.
    static void reset();

private:
    static QTimer& expiryTimer();
};

// When meeting notes are taken automatically; changed at once, a failed
// write restores it and shows "auto_notes_save_failed".
class AutoNotesSetting {
public:
    static inline shared::Rx<std::optional<conversation_domain::AutoNotesMode>> mode;

    static QCoro::Task<> load();
    static QCoro::Task<> pick(conversation_domain::AutoNotesMode value);
    static void reset() { mode.set(std::nullopt); }
};

}  // namespace conversation
