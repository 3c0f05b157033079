#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include "common/stream.h"
#include "conversation_domain/entities/conversation_entity.h"
#include "conversation_screens/pages/chat_info/chat_info_items.h"
#include "conversation_screens/sheets/conversation_mute_mixin.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"
#include "shared/widgets/chat/fullscreen_chat_image.h"

namespace conversation {

class VoicePlayer;

// What changed in the groups of a controller's selected tab, for the lists
// that show them.
struct ChatAttachmentGroupsChange {
    // Grouped again: another tab or query, or a first page in place of the items.
    bool regrouped = true;
    // Else a page came: the groups from this one on grew at their ends or are new.
    qsizetype fromGroup = 0;
};

// The details of one conversation: the conversation (watched in the chat
// cache and fetched once), its shared items per tab, paged by cursor, its
// members in order, a direct chat's contact phone, and the in-place rename.
// The chat info page and the profile panel own one each, and every
// shared-items view one more.
//
// A tab's items are kept whole, with no window: the service pages them by
// cursor from the newest item and cannot page back, so items let go could
// only come back by paging the tab again from its start, and an item is a
// few lines of text.
class ChatInfoController : public shared::BaseGetXController, public ConversationMuteMixin {
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 50;

    ChatInfoController();
    ~ChatInfoController() override;

    QString conversationId;
    // Shared items a page asks for.
    qint64 pageSize = kPageSize;
    shared::Rx<ChatInfoTab> selectedTab{ChatInfoTab::media};
    shared::Rx<std::optional<conversation_domain::ConversationEntity>> conversation;
    shared::Rx<bool> isSearching{false};
    shared::Rx<QString> query;
    VoicePlayer* voicePlayer;  // owned
    shared::Rx<QMap<ChatInfoTab, QList<ChatAttachmentViewItem>>> items;
    shared::Rx<QList<ChatInfoTab>> loadingTabs;
    shared::RxList<MemberViewItem> members;
    // A tab is here once its first page (for members, the list) arrived;
    // the value is the next page's cursor, none at the end.
    QMap<ChatInfoTab, std::optional<QString>> nextCursors;
    shared::Rx<bool> isEditingName{false};
    shared::Rx<bool> isSavingName{false};
    // The text of the in-place name field.
    shared::Rx<QString> nameController;
    common::Subscription conversationSubscription;
    shared::Rx<std::optional<QString>> contactPhone;
    std::optional<QString> lookedUpEmail;

    void init(const QString& id);
    void selectTab(ChatInfoTab tab);
    void loadMore();
    void startSearch();
    QString onQueryChanged(const QString& text);
    void cancelSearch();
    void startEditingName();
    void saveName();
    void cancelEditingName();
    void startCall(bool video);
    QCoro::Task<> open(ChatAttachmentViewItem item);
    void openContact(const QUrl& address);
    void addMember();
    void onLeft();

    QList<ChatInfoTab> tabs() const;
    // The selected tab's items that match the query, by month: a page joins
    // them as it comes, and they are grouped again when the tab or the query
    // changes.
    const QList<ChatAttachmentGroupViewItem>& groups() const { return m_grouper.groups(); }
    // Told after every change of the groups, before the items' listeners.
    common::Stream<ChatAttachmentGroupsChange> groupsChanges() const { return m_groupsChanges.stream(); }
    bool isLoadingSelectedTab() const { return loadingTabs.value().contains(selectedTab.value()); }
    bool isLoading(ChatInfoTab tab) const { return loadingTabs.value().contains(tab); }
    QString emptyText() const;
    QList<MemberViewItem> filteredMembers() const { return filterMembers(members.value(), query.value()); }
    bool canAddMember() const;
    bool canCall() const;
    bool showsCalls() const;
    bool canRename() const;
    QString title() const;
    std::optional<QString> photoUrl() const;
    bool isMeeting() const;
    bool isMuted() const { return conversation.value() && conversation.value()->isMuted; }
    std::optional<QString> contactEmail() const;
    std::optional<conversation_domain::MemberStatusEntity> contactStatus() const;

    // Which outside addresses an item may open: web addresses only (the
    // items come from other members).
    static bool opensOutside(const QUrl& url);

    void onNewEvent(const shared::EventViewModel& event) override;
    void onClose() override;

    void _loadConversation();
    void _loadPage(ChatInfoTab tab);
    void _loadMembers();
    void _loadContactPhone();

protected:
    QString muteConversationId() const override { return conversationId; }
    bool isMutedNow() const override { return isMuted(); }
    void applyMuteChange(bool muted, const std::optional<common::DateTime>& until) override;
    shared::BaseGetXController& muteHost() override { return *this; }

private:
    void setLoading(ChatInfoTab tab, bool loading);
    // Groups the selected tab's items again.
    void regroup();

    ChatAttachmentGrouper m_grouper;
    common::StreamController<ChatAttachmentGroupsChange> m_groupsChanges{common::StreamDelivery::Sync};
    common::Subscription m_tabWatch;
    common::Subscription m_queryWatch;
};

}  // namespace conversation
