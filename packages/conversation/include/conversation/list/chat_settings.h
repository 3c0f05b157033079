#pragma once

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QTimer>

#include "conversation_domain/entities/auto_notes_mode.h"
#include "conversation_domain/entities/member_entity.h"
#include "shared/framework/rx.h"

namespace conversation {

// The signed-in user's own custom status, loaded with the conversation list
// and changed at once from the screens; a failed write restores the
// previous one and shows "status_save_failed". The state is the service
// locator's MyStatusSetting, registered at the first ask, so that a reset
// locator starts with none.
class MyStatusSetting {
public:
    MyStatusSetting();
    ~MyStatusSetting();
    MyStatusSetting(const MyStatusSetting&) = delete;
    MyStatusSetting& operator=(const MyStatusSetting&) = delete;

    static shared::Rx<std::optional<conversation_domain::MemberStatusEntity>>& status();

    static QCoro::Task<> load();
    // Shows a status (none clears it); one that already ended counts as none.
    static void apply(std::optional<conversation_domain::MemberStatusEntity> value);
    // True when the chat service took it.
    static QCoro::Task<bool> save(std::optional<conversation_domain::MemberStatusEntity> value);
    // Forgets the status, at sign-out: the next user never sees or saves it.
    static void reset();

private:
    static std::shared_ptr<MyStatusSetting> held();

    shared::Rx<std::optional<conversation_domain::MemberStatusEntity>> m_status;
    // Ends a status at its expiry; a child of the application, so that it never outlives it.
    QPointer<QTimer> m_expiry;
};

// When meeting notes are taken automatically; changed at once, a failed
// write restores it and shows "auto_notes_save_failed". The state is the
// service locator's AutoNotesSetting, registered at the first ask.
class AutoNotesSetting {
public:
    static shared::Rx<std::optional<conversation_domain::AutoNotesMode>>& mode();

    static QCoro::Task<> load();
    static QCoro::Task<> pick(conversation_domain::AutoNotesMode value);
    static void reset() { mode().set(std::nullopt); }

private:
    static std::shared_ptr<AutoNotesSetting> held();

    shared::Rx<std::optional<conversation_domain::AutoNotesMode>> m_mode;
    // The picks made here: a load's answer asked for before a pick, or while
    // one is being saved, is older than the mode shown and is dropped.
    int m_picks = 0;
    int m_saving = 0;
};

}  // namespace conversation
