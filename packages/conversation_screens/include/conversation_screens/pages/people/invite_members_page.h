#pragma once

#include <functional>

#include <QHash>
#include <QStringList>
#include <QWidget>

#include "conversation/list/conversation_view_item.h"
#include "conversation_screens/pickers/colleague_picker_controller.h"
#include "shared/screens/base_state.h"

namespace conversation {

class ColleaguePickerBody;
class PickerActionButton;

// The picker that adds colleagues to a group or channel, or, opened from a
// direct chat, starts a new group with its partner and the picked
// colleagues. Known members are listed as members and cannot be picked.
class InviteMembersController : public ColleaguePickerController {
    Q_OBJECT
public:
    static inline const QString kPendingId = QStringLiteral("inviteMembersPendingId");

    QString conversationId;
    bool startsNewGroup = false;
    shared::Rx<QStringList> memberIds;  // SSO ids, each once, in the order learnt
    QHash<QString, QString> memberNames;

    // Takes the screen's values and asks the conversation's members.
    void init(const QString& id, const QStringList& memberSsoIds, bool newGroup);
    bool isMember(const ColleagueViewItem& item) const { return memberIds.value().contains(item.ssoId); }
    // Adds the picked colleagues (then `onDone`), or creates the new group
    // (then `onCreated` with its list row).
    void invite(std::function<void(const ConversationViewItem&)> onCreated, std::function<void()> onDone);
    void _createGroup(std::function<void(const ConversationViewItem&)> onCreated);

private:
    void learnMember(const QString& ssoId);
};

class InviteMembersPage : public QWidget, public shared::BaseState<InviteMembersController> {
    Q_OBJECT
public:
    InviteMembersPage(QString conversationId, QStringList memberSsoIds, bool startsNewGroup, bool inDialog,
                      QWidget* parent = nullptr);
    ~InviteMembersPage() override;

    ColleaguePickerBody* body() const { return m_body; }
    PickerActionButton* inviteButton() const { return m_button; }

private:
    void _invite();
    void onGroupCreated(const ConversationViewItem& row);

    ColleaguePickerBody* m_body = nullptr;
    PickerActionButton* m_button = nullptr;
};

}  // namespace conversation
