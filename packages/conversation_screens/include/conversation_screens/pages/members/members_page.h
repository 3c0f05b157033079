#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QWidget>

#include "conversation_domain/entities/conversation_kind.h"
#include "conversation_domain/entities/member_entity.h"
#include "conversation_screens/pages/chat_info/chat_info_items.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"
#include "shared/screens/base_state.h"

class QLabel;

namespace shared {
class LoadingIndicatorWidget;
}

namespace conversation {

class ChatMembersListWidget;

// The members page's state: the rows (the opener's preview first, then the
// whole list), who may remove whom, and the removals.
class MembersController : public shared::BaseGetXController {
    Q_OBJECT
public:
    QString conversationId;
    std::optional<QString> myRole;
    shared::RxList<MemberViewItem> members;
    shared::Rx<bool> isLoading{false};

    void init(const QString& id, const std::optional<QString>& role,
              const QList<conversation_domain::ConversationMemberEntity>& preview);
    // Reads the whole list. Loads may overlap (a removal and an outside
    // update each start one): only the newest one started sets the rows and
    // ends the loading, so an older answer never brings back a removed member.
    void loadMembers();
    bool canRemove(const MemberViewItem& row) const;
    void remove(const MemberViewItem& row);
    void onNewEvent(const shared::EventViewModel& event) override;

private:
    int m_loadGeneration = 0;
};

// Every member of a conversation: the invite row, the count and the rows,
// with a remove button where the user may remove; in the desktop picker
// dialog or as a pushed page.
class MembersPage : public QWidget, public shared::BaseState<MembersController> {
    Q_OBJECT
public:
    MembersPage(QString conversationId, conversation_domain::ConversationKind kind, std::optional<QString> myRole,
                QList<conversation_domain::ConversationMemberEntity> members, bool isDialog, QWidget* parent = nullptr);
    ~MembersPage() override;

    ChatMembersListWidget* list() const { return m_list; }
    ChatMembersListWidget* inviteRow() const { return m_invite; }
    QLabel* countLabel() const { return m_count; }
    QLabel* emptyLabel() const { return m_empty; }
    QWidget* spinner() const { return m_spinner; }

private:
    void refresh();
    void _confirmRemove(const MemberViewItem& row);
    void _invite();

    conversation_domain::ConversationKind m_kind;
    ChatMembersListWidget* m_list = nullptr;
    ChatMembersListWidget* m_invite = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_empty = nullptr;
    QWidget* m_spinner = nullptr;
};

}  // namespace conversation
