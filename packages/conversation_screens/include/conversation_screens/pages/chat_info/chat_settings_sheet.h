/*
 * Declares the settings sheet as a widget over a ChatSettingsController. The controller decides
 * which options a conversation kind has and holds the muted and archived state; the sheet keeps
 * the row widgets, found by option.
 */
#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include "conversation_domain/entities/conversation_entity.h"
#include "conversation_screens/pages/chat_info/chat_settings_controller.h"
#include "shared/screens/base_state.h"

namespace conversation {

namespace sheets {
class SheetFrame;
}

// The sheet of a conversation's settings: a row per option of its kind.
class ChatSettingsSheet : public QWidget, public shared::BaseState<ChatSettingsController> {
    Q_OBJECT
public:
    // The same six values, in the same order, that ChatSettingsController::init takes.
    struct Args {
        QString conversationId;
        bool isMuted = false;
        conversation_domain::ConversationKind kind = conversation_domain::ConversationKind::dm;
        std::optional<conversation_domain::ConversationEntity> conversation;
        std::function<void()> onLeft;
        std::function<void()> onChangeName;
    };

    // The rows it shows for a conversation of this kind: its controller's.
    static QList<ChatSettingsOption> optionsFor(conversation_domain::ConversationKind kind) {
        return ChatSettingsController::optionsFor(kind);
    }
    // Being static, it has no controller to read isMuted and isArchived from, so the caller passes
    // both.
    static QString labelKey(ChatSettingsOption option, bool muted, bool archived,
                            conversation_domain::ConversationKind kind);

    explicit ChatSettingsSheet(Args args, QWidget* parent = nullptr);
    ~ChatSettingsSheet() override;

    // Null for an option without a row, as QHash::value then returns a default pointer.
    QWidget* row(ChatSettingsOption option) const { return m_rows.value(int(option)); }
    QString rowLabel(ChatSettingsOption option) const;
    QWidget* closeButton() const { return m_close; }
    QWidget* handle() const;

private:
    sheets::SheetFrame* m_frame;
    QWidget* m_close = nullptr;
    // Keyed by the option's enum value: members is 0, leave is 5.
    QHash<int, QWidget*> m_rows;
};

}  // namespace conversation
