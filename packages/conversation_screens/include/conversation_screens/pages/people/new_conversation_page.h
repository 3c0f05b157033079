/*
 * Pairs a picker controller with the page that shows it, for starting a new conversation of one
 * type. The controller holds the type and the typed name on top of the colleague selection logic
 * it inherits, and the page holds the widgets and the two callbacks given by its opener. A created
 * conversation is reported as a list row through a callback, not as a return value.
 */
#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "conversation/list/conversation_view_item.h"
#include "conversation_screens/pickers/colleague_picker_controller.h"
#include "conversation_screens/routing/create_conversation_type.h"
#include "shared/screens/base_state.h"

class QLineEdit;

namespace conversation {

class ColleaguePickerBody;
class PickerActionButton;

// Starts a direct chat with the tapped colleague, or a group (colleagues
// required, name optional) or a channel (name required, colleagues
// optional).
class NewConversationController : public ColleaguePickerController {
    Q_OBJECT
public:
    static inline const QString kPendingId = QStringLiteral("createConversationPendingId");

    CreateConversationType type = CreateConversationType::chat;
    shared::Rx<QString> name;  // as typed

    // Also true for a group, whose name may stay empty, so a true result does not mean that a name
    // is mandatory; canCreate() is the separate question.
    bool needsName() const { return type != CreateConversationType::chat; }
    bool canCreate() const;
    void create(const std::optional<ColleagueViewItem>& directWith,
                std::function<void(const ConversationViewItem&)> onCreated);
    QString _fallbackTitle(const std::optional<ColleagueViewItem>& directWith) const;
};

class NewConversationPage : public QWidget, public shared::BaseState<NewConversationController> {
    Q_OBJECT
public:
    using OnCreated = std::function<void(const ConversationViewItem&)>;
    using OnOpenChat = std::function<void(const QString&)>;

    NewConversationPage(CreateConversationType type, OnCreated onCreated, OnOpenChat onOpenChat, bool inDialog,
                        QWidget* parent = nullptr);
    ~NewConversationPage() override;

    ColleaguePickerBody* body() const { return m_body; }
    PickerActionButton* createButton() const { return m_button; }  // none for a direct chat
    QLineEdit* nameField() const { return m_name; }                // none for a direct chat
    QString _titleKey() const;

private:
    QWidget* _nameField();
    void _create(const std::optional<ColleagueViewItem>& directWith);
    void onSuccess(const ConversationViewItem& row);

    OnCreated m_onCreated;
    // Takes just a string, whereas m_onCreated takes the whole list row.
    OnOpenChat m_onOpenChat;
    ColleaguePickerBody* m_body = nullptr;
    // Stays null for a direct chat, as does m_name, so code that runs for every type must check
    // both before use.
    PickerActionButton* m_button = nullptr;
    QLineEdit* m_name = nullptr;
};

}  // namespace conversation
