#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include "common/json.h"
#include "common/stream.h"
#include "conversation/list/conversation_list_model.h"
#include "conversation/list/conversation_view_item.h"
#include "conversation/services/realtime_resync.h"
#include "conversation_domain/entities/realtime_event_entities.h"
#include "conversation_domain/entities/unread_entity.h"
#include "conversation_domain/usecases/conversation_query_params.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace conversation {

// The signed-in user's unread counters; none until the first load. One lives
// in the service locator, so that a reset locator starts with none.
struct UnreadSummaryState {
    shared::Rx<std::optional<conversation_domain::UnreadSummaryEntity>> summary;
};

// The one controller behind the conversation list: a row list per tab (the
// "all" tab, each opened kind tab, the meetings tab), the search results,
// the selection and the program-wide unread summary. It follows the chat
// live: realtime frames, app-wide events and the resync after a
// reconnection or a long absence change rows in place, move them or remove
// them. One instance lives under the tag "conversations" while the user is
// signed in; "logout" deletes it. Everything runs on the UI thread, and
// every step tests after each wait that the controller is still open.
class ConversationsController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using Kind = conversation_domain::ConversationKind;
    using OptKind = std::optional<Kind>;

    struct Timings {
        std::chrono::milliseconds searchDelay{300};
        std::chrono::milliseconds summaryDelay{500};
        RealtimeResync::Timings resync;
    };
    struct HostTab {
        QString descriptionKey;
        QString labelKey;
    };

    static inline const QString kTag = QStringLiteral("conversations");
    static const QStringList kDefaultTabOrder;
    static constexpr qint64 kPageSize = 50;
    static constexpr qint64 kAgentPageSize = 20;
    // The rows a tab's list holds at most (but for its last page taken in):
    // past them, the pages at the far end from the one taken in are let go,
    // to come back from the service when the user scrolls back to them.
    qsizetype windowRows = 5'000;

    explicit ConversationsController(Timings timings, QObject* parent = nullptr);
    explicit ConversationsController(QObject* parent = nullptr) : ConversationsController(Timings{}, parent) {}
    ~ConversationsController() override;

    // The instance under the tag "conversations"; made, registered for good
    // and started when there is none. `timings` only shape a new one.
    static ConversationsController& kept();
    // The timings of the next instance `kept` makes, held by the service
    // locator's wiring (tests shorten them; a reset locator has the defaults).
    static Timings& keptTimings();
    // The row of that conversation in the kept controller's lists; none
    // without a kept controller (the thread engine asks this).
    static std::optional<ConversationViewItem> keptListedItem(const QString& conversationId);

    // The program-wide unread counters: those of the locator's
    // UnreadSummaryState, registered at the first ask.
    static shared::Rx<std::optional<conversation_domain::UnreadSummaryEntity>>& unreadSummary();
    static std::optional<qint64> unreadWithMeetings();

    // ---- state (observable; the lists are models)
    ConversationListModel conversations;  // the "all" tab
    shared::Rx<bool> isLoading{false};
    shared::Rx<OptKind> selectedKind;
    shared::Rx<bool> meetingsTabOpen{false};
    shared::Rx<bool> agentsTabRequested{false};
    shared::Rx<bool> agentsTabOpen{false};
    shared::Rx<QStringList> tabOrder{kDefaultTabOrder};
    QMap<QString, HostTab> hostTabs;
    ConversationListModel meetingConversations;
    shared::Rx<bool> isLoadingMeetings{false};
    shared::Rx<QSet<Kind>> loadingKinds;
    // The lists whose last load failed (the key of a kind, -1 for "all", -2
    // for the meetings): a list with no rows says so, with "try_again".
    shared::Rx<QSet<int>> failedLists;
    static constexpr int kMeetingsList = -2;
    shared::Rx<bool> isSelecting{false};
    shared::Rx<bool> isSearchOpen{false};
    shared::Rx<QString> searchQuery;
    ConversationListModel searchResults;
    shared::Rx<bool> isSearching{false};

    // ---- lookups
    std::optional<ConversationViewItem> listedItem(const QString& conversationId) const;
    std::optional<bool> isMutedConversation(const QString& conversationId) const;
    // The kind's list; none when it was never loaded. Null: the "all" list.
    ConversationListModel* kindList(Kind kind) const;
    QList<Kind> kindListKinds() const;  // in the order they were made
    // The rows of a tab: empty for a kind tab never loaded.
    QList<ConversationViewItem> listFor(OptKind kind) const;
    QList<ConversationViewItem> visibleConversations() const { return listFor(selectedKind.value()); }
    QList<ConversationViewItem> selectedConversations() const;
    bool hasMoreFor(OptKind kind) const;
    bool isLoadingFor(OptKind kind) const;
    bool loadFailedFor(OptKind kind) const;
    qint64 unreadFor(OptKind kind) const;
    common::Stream<OptKind> unreadChanges() const { return m_unreadChanges.stream(); }
    QList<Kind> tabKinds() const;
    // Every list in their order: all, the kind lists as made, meetings.
    QList<ConversationListModel*> allLists() const;

    // ---- loading and tabs
    QCoro::Task<> loadConversations(bool reset = false);
    void selectTab(OptKind kind);
    QCoro::Task<> loadTab(bool reload = false);
    QCoro::Task<bool> loadMore(OptKind kind);
    // Takes back the page above the first one the tab's list holds; true
    // while more above are let go.
    QCoro::Task<bool> loadAbove(OptKind kind);
    QCoro::Task<> loadMeetingConversations();
    QCoro::Task<bool> loadMoreMeetingConversations();
    void refreshTab(OptKind kind);
    void saveTabOrder(const QStringList& keys);

    // ---- search, selection and rows
    void openSearch();
    void closeSearch();
    void setSearchQuery(const QString& text);
    void toggleSelect();
    // Ticks or unticks a row of the open tab.
    void setTicked(const QString& conversationId, bool ticked);
    void readChats(bool readAll = false);
    void archiveConversation(const ConversationViewItem& row);
    void addConversation(const ConversationViewItem& row);

    // ---- live updates
    // Listens to the realtime frames with the chat event readers registered now.
    void _listenRealtime();
    void onNewEvent(const shared::EventViewModel& event) override;
    void _onRealtimeFrame(const common::Json& frame);
    void _onResync();

    void onInit() override;
    void onClose() override;

    // The completion rule of the tab order: `given` with the keys of
    // `reference` it lacks, each right after its nearest predecessor.
    static QStringList _withMissing(const QStringList& given, const QStringList& reference);
    // The rows of fetched or cached conversations; archived ones are left
    // out unless kept (search results keep them). A page nobody else holds
    // gives up its last messages to the rows instead of having them copied.
    static QList<ConversationViewItem> rowsOf(const QList<conversation_domain::ConversationEntity>& page,
                                              bool keepArchived = false);
    static QList<ConversationViewItem> rowsOf(QList<conversation_domain::ConversationEntity>&& page,
                                              bool keepArchived = false);

private:
    struct Parsers;
    static int keyOf(OptKind kind) { return kind ? static_cast<int>(*kind) : -1; }

    ConversationListModel* listOrNull(OptKind kind) const;
    ConversationListModel& ensureList(Kind kind);
    QList<ConversationListModel*> listsOf(const ConversationViewItem& row) const;
    const ConversationViewItem* firstRow(const QString& id) const;
    conversation_domain::GetConversationsUseCaseParams _paramsFor(OptKind kind) const;

    QCoro::Task<> _fetch(OptKind kind);
    // One page of the tab's list; a throw comes back as a failure.
    QCoro::Task<common::Result<conversation_domain::ConversationsPageEntity>> _page(OptKind kind,
                                                                                    std::optional<QString> cursor);
    QCoro::Task<> _showCached(OptKind kind, std::shared_ptr<bool> pageArrived);
    QCoro::Task<> _loadTabOrder();
    QCoro::Task<> _search(QString text);
    QCoro::Task<> _markRead(QStringList ids, bool everything);
    QCoro::Task<> _archive(ConversationViewItem row);
    void _setLoading(OptKind kind, bool on);

    // The unread counters.
    QCoro::Task<> _loadUnreadSummary();
    void _scheduleUnreadSummary();
    void _adjustUnreadSummary(OptKind kind, qint64 from, qint64 to);
    void _clearUnreadSummary();

    // Row operations of the live updates.
    QCoro::Task<> _reloadConversation(QString conversationId, bool updateSummary = false);
    QCoro::Task<> _onConversationAdded(conversation_domain::ConversationEntity entity);
    void _updateConversation(const ConversationViewItem& row);
    void _removeConversation(const QString& conversationId);
    void _onNewMessage(const conversation_domain::MessageEntity& message);
    void _onConversationRead(const QString& conversationId);
    void _onOrganizationChanged();
    void _onReadAll(const QList<conversation_domain::ReadMarker>& markers);
    void _reloadIfLastMessage(const QString& conversationId, const QString& messageId);
    void _onPresenceChanged(const conversation_domain::PresenceChangedEvent& event);
    void _onInCallChanged(const conversation_domain::PresenceInCallEvent& event);
    void _onUserStatus(const conversation_domain::UserStatusEvent& event);
    std::optional<qint64> _unreadOf(const QString& conversationId) const;
    // Applies `edit` to a copy of every row of that peer, list by list.
    void forEachPeerRow(const QString& ssoId, const std::function<bool(ConversationViewItem&)>& edit);

    Timings m_timings;
    std::vector<std::pair<Kind, std::unique_ptr<ConversationListModel>>> m_kindLists;
    std::map<int, std::optional<QString>> m_cursors;
    // By list: the cursor each page held or let go was asked with (none for
    // the first page), by the page's number in its list.
    std::map<int, std::map<int, std::optional<QString>>> m_pageCursors;
    QSet<int> m_loadingAbove;
    QSet<int> m_staleKinds;
    bool m_meetingsLoaded = false;
    std::optional<QString> m_meetingsCursor;
    QTimer m_unreadSummaryTimer;
    QTimer m_searchTimer;
    QString m_pendingSearch;
    common::StreamController<OptKind> m_unreadChanges;
    common::Subscription m_meetingsTabWorker;
    common::Subscription m_realtimeSubscription;
    std::unique_ptr<RealtimeResync> m_resync;
    std::unique_ptr<Parsers> m_parsers;
};

}  // namespace conversation
