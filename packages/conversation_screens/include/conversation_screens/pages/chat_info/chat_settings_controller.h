#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QWidget>

#include "common/completer.h"
#include "common/stream.h"
#include "conversation_domain/entities/conversation_entity.h"
#include "conversation_screens/sheets/conversation_mute_mixin.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace conversation {

// The rows of the chat settings sheet, in this order.
enum class ChatSettingsOption { members, changeGroupName, inviteMembers, mute, archive, leave };

// The settings sheet's state and actions: members, renaming, inviting,
// muting, archiving and leaving one conversation. It belongs to the sheet
// and closes with it; an action that ends after that closes nothing.
class ChatSettingsController : public shared::BaseGetXController, public ConversationMuteMixin {
    Q_OBJECT
public:
    // The rows of a conversation of this kind.
    static QList<ChatSettingsOption> optionsFor(conversation_domain::ConversationKind kind);

    QString conversationId;
    conversation_domain::ConversationKind kind = conversation_domain::ConversationKind::dm;
    shared::Rx<bool> isMuted{false};
    shared::Rx<bool> isArchived{false};
    std::function<void()> onLeft;
    std::function<void()> onChangeName;
    std::optional<conversation_domain::ConversationEntity> current;
    // Completes once: with the first conversation known, or none when the first load fails.
    common::Completer<std::optional<conversation_domain::ConversationEntity>> loaded;
    common::Subscription subscription;
    // The sheet; closing closes its route while the controller is open.
    QWidget* sheet = nullptr;

    void init(const QString& id, bool muted, conversation_domain::ConversationKind conversationKind,
              std::optional<conversation_domain::ConversationEntity> conversation, std::function<void()> left,
              std::function<void()> changeName);
    QList<ChatSettingsOption> options() const;
    void onSelected(ChatSettingsOption option);
    void onClose() override;

    void _show(const conversation_domain::ConversationEntity& conversation);
    QCoro::Task<std::optional<conversation_domain::ConversationEntity>> _current();
    void _close();
    QCoro::Task<> _openMembers();
    QCoro::Task<> _changeName();
    QCoro::Task<bool> _rename(QString name);
    QCoro::Task<> _inviteMembers();
    void _toggleArchived();
    void _confirmLeave();
    void _leave();

protected:
    QString muteConversationId() const override { return conversationId; }
    bool isMutedNow() const override { return isMuted.value(); }
    void applyMuteChange(bool muted, const std::optional<common::DateTime>& until) override;
    shared::BaseGetXController& muteHost() override { return *this; }
};

}  // namespace conversation
