#pragma once

#include <QString>
#include <QWidget>

#include "conversation_screens/pages/chat_info/chat_info_controller.h"
#include "shared/screens/base_state.h"

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace conversation {

class ChatContactDetailsWidget;
class ChatInfoTabsBar;
class ChatMembersListWidget;
class ChatSharedItemsList;
namespace chat_info {
class ActionCard;
class HeadAvatar;
class NameEditor;
}  // namespace chat_info

// The details of one conversation as a pushed page: the head (avatar, name,
// a direct chat's status, the join pill, the actions, the contact card) or
// the search bar, the tab row pinned under the top while scrolling, and the
// selected tab's shared items or members. It owns its controller; paging
// asks for the next page 400 before the end.
class ChatInfoPage : public QWidget, public shared::BaseState<ChatInfoController> {
    Q_OBJECT
public:
    static constexpr int kPagingDistance = 400;

    explicit ChatInfoPage(QString conversationId, QWidget* parent = nullptr);
    ~ChatInfoPage() override;

    ChatInfoController& controller_() const { return *controller(); }
    QScrollArea* scrollArea() const { return m_scroll; }
    QWidget* moreButton() const { return m_more; }
    QLabel* nameLabel() const { return m_name; }
    QWidget* nameRow() const { return m_nameRow; }
    chat_info::NameEditor* nameEditor() const { return m_nameEditor; }
    QLabel* statusPill() const { return m_status; }
    chat_info::ActionCard* action(const QString& labelKey) const;
    QList<chat_info::ActionCard*> actions() const;
    ChatContactDetailsWidget* contactDetails() const { return m_contact; }
    QLineEdit* searchField() const { return m_searchField; }
    QWidget* searchCancel() const { return m_searchCancel; }
    ChatInfoTabsBar* tabsBar() const { return m_tabs; }
    ChatSharedItemsList* itemsList() const { return m_items; }
    ChatMembersListWidget* membersList() const { return m_members; }
    QWidget* loadingIndicator() const { return m_loading; }
    QLabel* emptyLabel() const { return m_empty; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void placeTabs();
    void checkPaging();
    void openSettings();
    void onCancelSearch();

    QScrollArea* m_scroll = nullptr;
    QWidget* m_more = nullptr;
    QWidget* m_head = nullptr;
    chat_info::HeadAvatar* m_avatar = nullptr;
    QWidget* m_nameRow = nullptr;
    QLabel* m_name = nullptr;
    QWidget* m_pen = nullptr;
    chat_info::NameEditor* m_nameEditor = nullptr;
    QLabel* m_status = nullptr;
    QVBoxLayout* m_joinSlot = nullptr;
    bool m_joinAdded = false;
    QList<chat_info::ActionCard*> m_actions;
    ChatContactDetailsWidget* m_contact = nullptr;
    QWidget* m_searchBar = nullptr;
    QLineEdit* m_searchField = nullptr;
    QWidget* m_searchCancel = nullptr;
    QWidget* m_tabsSlot = nullptr;
    ChatInfoTabsBar* m_tabs = nullptr;
    ChatSharedItemsList* m_items = nullptr;
    QWidget* m_membersBox = nullptr;
    ChatMembersListWidget* m_members = nullptr;
    QWidget* m_loading = nullptr;
    QLabel* m_empty = nullptr;
};

}  // namespace conversation

namespace conversation {
// Puts the chat info screens where the rest of the chat reaches them: the
// messages page's header and menu ("profile_info"), its desktop profile
// panel, and the conversation list rows' "More".
void installChatInfoScreens();
}  // namespace conversation
