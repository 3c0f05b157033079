#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QString>
#include <QWidget>

#include "conversation_screens/pages/chat_info/chat_info_controller.h"
#include "shared/screens/base_state.h"

class QLabel;
class QScrollArea;
class QStackedLayout;

namespace conversation {

class ChatInfoTabsBar;
class ChatMembersListWidget;
class ChatContactDetailsWidget;
class ChatSharedItemsList;
namespace chat_info {
class ActionCard;
class HeadAvatar;
class NameEditor;
}  // namespace chat_info

// One tab of a conversation's shared items with a controller of its own
// (tag "shared:<id>:<identity>"): the groups, paged 400 before the end of
// its list, a loading indicator while an empty tab loads, else the empty text.
class ChatSharedItemsView : public QWidget, public shared::BaseState<ChatInfoController> {
    Q_OBJECT
public:
    static constexpr int kPagingDistance = 400;
    static constexpr int kMaxWidth = 900;

    ChatSharedItemsView(QString conversationId, ChatInfoTab tab, QWidget* parent = nullptr);
    ~ChatSharedItemsView() override;

    QString getTag() const override;
    // Switches the view's controller to `tab` (nothing for the same tab).
    void setTab(ChatInfoTab tab);
    ChatInfoTab tab() const { return m_tab; }
    ChatInfoController& controller_() const { return *controller(); }
    QScrollArea* scrollArea() const { return m_scroll; }
    ChatSharedItemsList* list() const { return m_list; }
    QWidget* loadingIndicator() const { return m_loading; }
    QLabel* emptyLabel() const { return m_empty; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void checkPaging();
    void fitWidth();

    QString m_conversationId;
    ChatInfoTab m_tab;
    QScrollArea* m_scroll = nullptr;
    ChatSharedItemsList* m_list = nullptr;
    QWidget* m_loading = nullptr;
    QLabel* m_empty = nullptr;
};

// The desktop side panel of a conversation's details, 360 wide beside the
// chat: header with settings and close, the profile (avatar, name, the chat
// header's subtitle, topic, actions, contact card), its own tab strip, and
// the members or a shared-items view below. Its controller's tag is
// "profile:<id>:<identity>".
class ChatProfilePanel : public QWidget, public shared::BaseState<ChatInfoController> {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;

    ChatProfilePanel(QString conversationId, std::function<void()> onClose, std::optional<QString> subtitle = {},
                     std::optional<QColor> statusColor = {}, QWidget* parent = nullptr);
    ~ChatProfilePanel() override;

    QString getTag() const override;
    ChatInfoController& controller_() const { return *controller(); }
    ChatInfoTab selectedTab() const { return m_selectedTab; }
    void _selectTab(ChatInfoTab tab);

    QWidget* settingsButton() const { return m_settings; }
    QWidget* closeButton() const { return m_close; }
    QLabel* nameLabel() const { return m_name; }
    QWidget* editButton() const { return m_edit; }
    chat_info::NameEditor* nameEditor() const { return m_nameEditor; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    QLabel* topicLabel() const { return m_topic; }
    chat_info::ActionCard* action(const QString& labelKey) const;
    ChatContactDetailsWidget* contactDetails() const { return m_contact; }
    ChatInfoTabsBar* tabsBar() const { return m_tabs; }
    ChatMembersListWidget* membersList() const { return m_members; }
    ChatSharedItemsView* sharedItems() const { return m_shared; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void openSettings();

    QString m_conversationId;
    std::function<void()> m_onClose;
    ChatInfoTab m_selectedTab = ChatInfoTab::media;
    QWidget* m_settings = nullptr;
    QWidget* m_close = nullptr;
    chat_info::HeadAvatar* m_avatar = nullptr;
    QLabel* m_name = nullptr;
    QWidget* m_edit = nullptr;
    QWidget* m_nameRow = nullptr;
    chat_info::NameEditor* m_nameEditor = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_topic = nullptr;
    QList<chat_info::ActionCard*> m_actions;
    ChatContactDetailsWidget* m_contact = nullptr;
    ChatInfoTabsBar* m_tabs = nullptr;
    QStackedLayout* m_lower = nullptr;
    QScrollArea* m_membersScroll = nullptr;
    ChatMembersListWidget* m_members = nullptr;
    QWidget* m_membersLoading = nullptr;
    ChatSharedItemsView* m_shared = nullptr;
};

}  // namespace conversation
