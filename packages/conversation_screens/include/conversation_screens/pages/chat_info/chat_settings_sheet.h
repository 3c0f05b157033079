#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include "common/completer.h"
#include "common/stream.h"
#include "conversation_domain/entities/conversation_entity.h"
#include "conversation_screens/sheets/conversation_mute_mixin.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"
#include "shared/screens/base_state.h"

namespace conversation {

namespace sheets {
class SheetFrame;
}

// The rows of the chat settings sheet, in this order.
enum class ChatSettingsOption { members, changeGroupName, inviteMembers, mute, archive, leave };

// The settings sheet's state and actions: members, renaming, inviting,
// muting, archiving and leaving one conversation. It belongs to the sheet
// and closes with it; an action that ends after that closes nothing.
class ChatSettingsController : public shared::BaseGetXController, public ConversationMuteMixin {
    Q_OBJECT
public:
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

// The sheet of a conversation's settings: a row per option of its kind.
class ChatSettingsSheet : public QWidget, public shared::BaseState<ChatSettingsController> {
    Q_OBJECT
public:
    struct Args {
        QString conversationId;
        bool isMuted = false;
        conversation_domain::ConversationKind kind = conversation_domain::ConversationKind::dm;
        std::optional<conversation_domain::ConversationEntity> conversation;
        std::function<void()> onLeft;
        std::function<void()> onChangeName;
    };

    static QList<ChatSettingsOption> optionsFor(conversation_domain::ConversationKind kind);
    static QString labelKey(ChatSettingsOption option, bool muted, bool archived,
                            conversation_domain::ConversationKind kind);

    explicit ChatSettingsSheet(Args args, QWidget* parent = nullptr);
    ~ChatSettingsSheet() override;

    QWidget* row(ChatSettingsOption option) const { return m_rows.value(int(option)); }
    QString rowLabel(ChatSettingsOption option) const;
    QWidget* closeButton() const { return m_close; }
    QWidget* handle() const;

private:
    sheets::SheetFrame* m_frame;
    QWidget* m_close = nullptr;
    QHash<int, QWidget*> m_rows;
};

}  // namespace conversation
