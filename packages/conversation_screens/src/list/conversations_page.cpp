/*
 * Shows conversations as a row of tabs over a stack of list pages, with a search view laid over
 * them, plus a standalone list of agent chats. PulledRows is the shared part: it reads a list
 * through a set of callbacks and switches between rows, spinner, failure and empty state whenever
 * its sync runs. The controller's observable values drive everything: listeners call sync on the
 * pages, rebuild the tab row and fade the search in or out. User actions travel the other way,
 * from tab controller or list into the controller, and come back as such changes. The open tab is
 * remembered as a Tab value as well as an index, because the tab order can change underneath it.
 * Loads are detached coroutines that hold a guarded pointer to their frame, so a page may go away
 * before its load ends.
 */
#include "conversation_screens/list/conversations_page.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "common/detach.h"
#include "conversation_screens/routing/chat_pages.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "shared/icons/app_icons.h"
#include "shared/screens/loading_indicator_widget.h"
#include "shared/theme/motion.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/bars/filter_tab_bar_widget.h"
#include "shared/widgets/bars/scroll_away_header_widget.h"
#include "shared/widgets/cards/section_card_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"

namespace conversation {

using conversation_domain::ConversationKind;
using shared::units::h;

namespace {

constexpr int kTabBounceMs = 450;
constexpr int kSearchFadeMs = 220;

// Gives "all", which has no kind, the key -1, so it can sit in the same int-keyed maps as the real
// kinds.
int keyOf(const ConversationsController::OptKind& kind) { return kind ? int(*kind) : -1; }

// A kind without a label of its own falls out of the switch and gets the general chats label.
QString labelKeyOf(ConversationKind kind) {
    switch (kind) {
        case ConversationKind::channel: return QStringLiteral("channels");
        case ConversationKind::group: return QStringLiteral("groups");
        case ConversationKind::agent: return QStringLiteral("ai_agents");
        default: break;
    }
    return QStringLiteral("chats_key");
}

// A list whose load failed: what failed and "try_again", which loads it again.
QWidget* failedState(std::function<void()> onRetry, QWidget* parent) {
    auto* failed =
        new shared::EmptyDataWidget({.text = QStringLiteral("conversations_load_error"),
                                     .textSize = 16,
                                     .color = QColor(0x8A95A4),
                                     .icon = shared::AppIcons::warning({.color = QColor(0x8A95A4), .width = 48}),
                                     .buttonText = QStringLiteral("try_again"),
                                     .onButtonPressed = std::move(onRetry)},
                                    parent);
    failed->setObjectName(QStringLiteral("failedState"));
    if (QWidget* button = failed->button()) button->setObjectName(QStringLiteral("failedStateTryAgain"));
    return failed;
}

QWidget* emptyState(shared::IconBuilder icon, const QString& key, QWidget* parent) {
    auto* empty = new shared::EmptyDataWidget({.text = key,
                                               .textSize = 16,
                                               .color = QColor(0x8A95A4),
                                               .icon = icon({.color = QColor(0x8A95A4), .width = 48})},
                                              parent);
    empty->setObjectName(QStringLiteral("emptyState"));
    return empty;
}

}  // namespace

// The id keys m_pages, names the widgets and forms part of the list's storage key, so two tabs
// with one id would share a page. The extra flag is tested first, which means a kind set beside it
// has no effect.
QString ConversationsPage::Tab::id() const {
    if (extra) return QStringLiteral("extra");
    return kind ? conversation_domain::wireValue(*kind) : QStringLiteral("all");
}

// Rows of one list in a pull-to-refresh frame: the list, or the spinner
// while its first page loads, or its failure (with "try_again") when that
// load failed, or its empty state; the states scroll too, so a pull
// reaches them. Pulling fetches the first page again;
// reaching the end of the list loads the next page.
class PulledRows : public QStackedWidget {
public:
    // Callbacks rather than a controller, so that the kinds' lists, the meetings and the agents
    // page can all use one frame. sync tests failed before calling it, and makeList tests
    // loadAbove, so either may be left empty; rows, loading, refresh, loadMore and options are
    // called without a test.
    struct Source {
        std::function<ConversationListModel*()> rows;  // none until the list's first load
        std::function<bool()> loading;
        std::function<bool()> failed;
        std::function<QCoro::Task<>()> refresh;
        std::function<QCoro::Task<bool>()> loadMore;  // true: more may follow
        // Takes back the page above the rows held; none for a list that lets none go.
        std::function<QCoro::Task<bool>()> loadAbove;
        std::function<bool()> hasMore;
        // Asked for once, when the list widget is made; what it reads is fixed for that list from
        // then on.
        std::function<ConversationsListOptions()> options;
    };

    // Builds the state views alone. The list and its frame wait until sync first finds a model, so
    // list() is null and frame() gives the states' frame until then.
    PulledRows(Source source, shared::IconBuilder emptyIcon, const QString& emptyKey, QWidget* parent)
        : QStackedWidget(parent), m_source(std::move(source)) {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("stateScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        m_states = new QStackedWidget;
        m_loading = new QWidget(m_states);
        auto* column = new QVBoxLayout(m_loading);
        column->addStretch();
        column->addWidget(new shared::LoadingIndicatorWidget(30, std::nullopt, m_loading), 0, Qt::AlignHCenter);
        column->addStretch();
        m_states->addWidget(m_loading);
        m_empty = emptyState(emptyIcon, emptyKey, m_states);
        m_states->addWidget(m_empty);
        // The lambda reads m_stateFrame when the button is pressed, so it does not matter that the
        // frame is assigned further down. A retry takes the same path as a pull.
        m_failed = failedState([this] { refresh(m_stateFrame); }, m_states);
        m_states->addWidget(m_failed);
        scroll->setWidget(m_states);
        m_states->setAutoFillBackground(false);  // the page's colour shows through
        m_stateFrame = new shared::SmartRefresher(scroll, {.onRefresh = [this] { refresh(m_stateFrame); }}, this);
        addWidget(m_stateFrame);
    }

    ConversationsListWidget* list() const { return m_list; }
    QWidget* loadingView() const { return m_loading; }
    QWidget* emptyView() const { return m_empty; }
    QWidget* failedView() const { return m_failed; }
    // The frame shown now: the list's, or the states'.
    shared::SmartRefresher* frame() const { return static_cast<shared::SmartRefresher*>(currentWidget()); }
    // The list may exist and still be out of sight: once its last row goes, sync puts the states'
    // frame in front and this turns false.
    bool showsList() const { return m_list && currentWidget() == m_listFrame; }

    // Shows what the list holds now; makes the list once it exists. True when it was made now.
    bool sync() {
        ConversationListModel* rows = m_source.rows();
        // True for a single call in the object's life, since m_list is never reset. TabPage::sync
        // uses this to set up a list that has just come into being.
        const bool made = rows && !m_list;
        if (made) makeList(rows);
        // Rows win over loading and failure, so a reload that is running or has failed leaves the
        // rows already held on screen.
        if (rows && !rows->isEmpty()) {
            setCurrentWidget(m_listFrame);
        } else {
            // Loading is tested before failure, so a retry shows the spinner even if the old
            // failure mark is still set. Empty is what remains when neither holds.
            m_states->setCurrentWidget(m_source.loading()                     ? m_loading
                                       : m_source.failed && m_source.failed() ? m_failed
                                                                              : m_empty);
            setCurrentWidget(m_stateFrame);
        }
        return made;
    }

private:
    void makeList(ConversationListModel* rows) {
        ConversationsListOptions options = m_source.options();
        // Added here and not in the source's options, because the callback needs this object. A
        // source without loadAbove gets no near-top handler from here.
        if (m_source.loadAbove) options.onNearTop = [this] { loadAbove(); };
        m_list = new ConversationsListWidget(rows, std::move(options));
        m_listFrame = new shared::SmartRefresher(
            m_list,
            {.enablePullUp = true, .onRefresh = [this] { refresh(m_listFrame); }, .onLoading = [this] { loadMore(); }},
            this);
        // Watched after the frame, so a sideways drag stays a swipe.
        m_list->keepSwipesFromPulls();
        // Inserting before the current widget leaves that widget current; it is sync, once
        // makeList returns, that brings the list to the front.
        insertWidget(0, m_listFrame);
        // Swaps list and empty state as the rows come and go. The nested sync cannot build a
        // second list, as m_list is already set.
        onRowCountChange(rows, this, [this] { sync(); });
    }

    // Starts the reload and hands its task over together with a guarded pointer to the frame that
    // was pulled, so that this frame, and not whichever is current later, has its pull ended.
    void refresh(shared::SmartRefresher* frame) {
        common::detach(runRefresh(m_source.refresh(), QPointer(frame)), QStringLiteral("refresh the conversations"));
    }

    // Static, so the coroutine has no this to reach through after the wait. Its parameters live in
    // the coroutine's own frame until it ends.
    static QCoro::Task<> runRefresh(QCoro::Task<> reload, QPointer<shared::SmartRefresher> frame) {
        co_await std::move(reload);
        // The reload gives no result, so the pull is ended however it went; a failure shows
        // through the source's failed callback instead.
        if (frame) frame->refreshCompleted();
    }

    void loadMore() {
        common::detach(runLoadMore(m_source.loadMore(), QPointer(m_listFrame)),
                       QStringLiteral("load more conversations"));
    }

    void loadAbove() {
        // hasMore is passed by value, so that it can be asked after the load without going back
        // through this object.
        common::detach(runLoadAbove(m_source.loadAbove(), m_source.hasMore, QPointer(m_listFrame)),
                       QStringLiteral("load the conversations above"));
    }

    // Pages let go at the bottom meanwhile can be loaded again there.
    static QCoro::Task<> runLoadAbove(QCoro::Task<bool> above, std::function<bool()> hasMore,
                                      QPointer<shared::SmartRefresher> frame) {
        // The answer about further pages above is not used here. hasMore is asked after the wait,
        // because the load itself may change what is left to fetch at the bottom.
        co_await std::move(above);
        if (frame && hasMore && hasMore()) frame->resetNoData();
    }

    static QCoro::Task<> runLoadMore(QCoro::Task<bool> next, QPointer<shared::SmartRefresher> frame) {
        // False puts the frame into its "no more data" state, which runLoadAbove takes back
        // through resetNoData when the bottom can be loaded again.
        const bool more = co_await std::move(next);
        if (!frame) co_return;
        if (more)
            frame->loadComplete();
        else
            frame->loadNoData();
    }

    Source m_source;
    // Null until the model first exists, then kept for good; m_listFrame is set along with it.
    ConversationsListWidget* m_list = nullptr;
    shared::SmartRefresher* m_listFrame = nullptr;
    shared::SmartRefresher* m_stateFrame = nullptr;
    QStackedWidget* m_states;
    QWidget* m_loading;
    QWidget* m_empty;
    QWidget* m_failed;
};

namespace {
shared::IconBuilder emptyIconOf(const ConversationsPage::Tab& tab) {
    if (tab.extra) return &shared::AppIcons::calendar;
    // An empty kind compares unequal to agent, so the "all" tab falls through to the general icon.
    // emptyKeyOf relies on the same rule.
    if (tab.kind == ConversationKind::agent) return &shared::AppIcons::robot;
    return &shared::AppIcons::navConversations;
}

QString emptyKeyOf(const ConversationsPage::Tab& tab) {
    if (tab.extra) return QStringLiteral("meetings_conversations_empty");
    if (tab.kind == ConversationKind::agent) return QStringLiteral("agent_chats_empty");
    return QStringLiteral("empty_conversations");
}
}  // namespace

// One tab's page: the rows of its list (the meetings' for the meetings tab).
class ConversationsPage::TabPage : public PulledRows {
public:
    // The base is built before m_page and m_tab are set, which is why sourceOf is static and works
    // from its arguments. The sync here may make the list at once and then uses m_page's header,
    // so the page has to create its header before its first TabPage.
    TabPage(ConversationsPage* page, Tab tab)
        : PulledRows(sourceOf(page, tab), emptyIconOf(tab), emptyKeyOf(tab), page), m_page(page), m_tab(tab) {
        setObjectName(QStringLiteral("page_") + tab.id());
        sync();
    }

    // Hides the base's sync rather than overriding it. The base's row-count handler therefore runs
    // the base version, which misses nothing of the first-time setup: that handler is connected
    // while the list is being made.
    void sync() {
        if (PulledRows::sync()) {
            // A selection set before this list existed had no list to go to, so it is fetched now
            // from the page's params. The header likewise has to be told to look for the new
            // scroll area.
            list()->setSelectedId(m_page->params().selectedId);
            if (m_page->m_header) m_page->m_header->watchScrollables();
        }
        // Runs on each sync and not just the first, so a list made during selection mode starts in
        // it. The meetings list is kept out of selection.
        if (list()) list()->setSelecting(!m_tab.extra && m_page->controller().isSelecting.value());
    }

    void setSelectedId(const std::optional<QString>& id) {
        if (list()) list()->setSelectedId(id);
    }

private:
    static Source sourceOf(ConversationsPage* page, Tab tab) {
        ConversationsController* c = &page->controller();
        Source source;
        // The meetings and "all" models are members of the controller and so are there from the
        // start, while a kind's list may still be null, in which case sync shows a state view.
        source.rows = [c, tab]() -> ConversationListModel* {
            if (tab.extra) return &c->meetingConversations;
            if (!tab.kind) return &c->conversations;
            return c->kindList(*tab.kind);
        };
        source.loading = [c, tab] { return tab.extra ? c->isLoadingMeetings.value() : c->isLoadingFor(tab.kind); };
        source.failed = [c, tab] {
            return tab.extra ? c->failedLists.value().contains(ConversationsController::kMeetingsList)
                             : c->loadFailedFor(tab.kind);
        };
        // The controller reloads its selected tab, the open one.
        source.refresh = [c, tab] { return tab.extra ? c->loadMeetingConversations() : c->loadConversations(); };
        source.loadMore = [c, tab] { return tab.extra ? c->loadMoreMeetingConversations() : c->loadMore(tab.kind); };
        // The meetings source leaves both callbacks empty, and makeList then sets no near-top
        // handler.
        if (!tab.extra) {
            source.loadAbove = [c, tab] { return c->loadAbove(tab.kind); };
            source.hasMore = [c, tab] { return c->hasMoreFor(tab.kind); };
        }
        // Params are read when the list is made. A list that already exists keeps the padding and
        // layout it was given.
        source.options = [c, tab, page] {
            const auto& params = page->params();
            ConversationsListOptions options;
            // Each tab needs its own key so that lists do not share stored state: the "all" tab
            // gives "conversations_all", the meetings tab "conversations_meetings".
            options.storageKey =
                tab.extra ? QStringLiteral("conversations_meetings") : QStringLiteral("conversations_") + tab.id();
            options.desktop = params.desktop;
            options.bottomPadding = params.bottomPadding;
            options.onArchive = [c](const ConversationViewItem& row) { c->archiveConversation(row); };
            options.onMore = [page](const ConversationViewItem& row) {
                ConversationListOpeners::showMoreActions(page, row);
            };
            options.onTap = [c, tab, page](const QString& id) {
                // In selection mode a tap opens no chat; the tab and the nav bar's selection are
                // refreshed and the handler stops there. Meetings take no part in selection, so a
                // tap on one opens it even then.
                if (!tab.extra && c->isSelecting.value()) {
                    c->refreshTab(tab.kind);
                    if (page->navBar()) page->navBar()->refreshSelection();
                    return;
                }
                page->onSelectChat(id);
            };
            return options;
        };
        return source;
    }

    ConversationsPage* m_page;
    Tab m_tab;
};

namespace {
// A controller registered under the tag wins over the kept one, so the page joins whichever
// instance the app has already put in place.
ConversationsController& controllerByTag() {
    if (shared::Controllers::isRegistered<ConversationsController>(ConversationsController::kTag))
        return shared::Controllers::find<ConversationsController>(ConversationsController::kTag);
    return ConversationsController::kept();
}
}  // namespace

ConversationsPage::ConversationsPage(ConversationsPageParams params, QWidget* parent)
    : QWidget(parent), m_params(std::move(params)), m_controller(controllerByTag()), m_controllerAlive(&m_controller) {
    setObjectName(QStringLiteral("conversationsPage"));
    // A plain QWidget subclass paints no stylesheet background without this attribute. The rule
    // names the object, so the colour is not passed down to the children.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(m_params.desktop ? QStringLiteral("#conversationsPage{background:white;}")
                                   : QStringLiteral("#conversationsPage{background:#F5F7F9;}"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_params.showNavBar) {
        m_navBar = new ConversationsNavBar(m_controller, m_params.desktop, m_params.onOpenChat, this);
        column->addWidget(m_navBar);
    }
    m_searchBar = new ConversationsSearchBarWidget(
        m_controller.searchQuery.value(), [this](const QString& text) { m_controller.setSearchQuery(text); }, this);
    // An explicit hide, so isHidden() is true from the start. syncSearch compares that flag with
    // the controller's and would misread a bar that was merely not shown yet.
    m_searchBar->setVisible(false);
    column->addWidget(m_searchBar);
    m_tabHolder = new QWidget;
    m_tabHolder->setObjectName(QStringLiteral("tabHeader"));
    auto* tabRow = new QVBoxLayout(m_tabHolder);
    tabRow->setContentsMargins(0, 0, 0, 4);

    // Pages and search results share one grid cell, so the results lie over the pages and neither
    // moves the other when search opens.
    auto* body = new QWidget;
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(body);
    m_stack->setObjectName(QStringLiteral("tabPages"));
    grid->addWidget(m_stack, 0, 0);
    m_searchContent = new ConversationsSearchContentWidget(
        &m_controller.conversations, &m_controller.searchResults,
        [this](const QString& id) {
            const auto item = m_controller.listedItem(id);
            Q_UNUSED(item);
            closeSearch();
            onSelectChat(id);
        },
        m_params.desktop, body);
    m_searchContent->setVisible(false);
    grid->addWidget(m_searchContent, 0, 0);
    // The tabs slide away while a list scrolls on and come back when it scrolls back.
    m_header = new shared::ScrollAwayHeaderWidget(m_tabHolder, body, this);
    m_header->setObjectName(QStringLiteral("scrollAwayHeader"));
    column->addWidget(m_header, 1);
    // One animation serves both directions; syncSearch sets its ends before each run, and
    // setPagesOpacity drops the effect when it reaches 1.
    m_fade = new QVariantAnimation(this);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setPagesOpacity(v.toReal()); });

    // The first tab: the meetings tab when it was left open, else the
    // selected kind's, else all; then the agents tab when asked for.
    registerHostTabs();
    m_tabs = buildTabs();
    int index = -1;
    // -1 means no choice yet. If meetings were left open but the tab order does not name them,
    // indexOfTab also gives -1 and the next line decides.
    if (m_params.extraTab && m_controller.meetingsTabOpen.value()) index = indexOfTab({true, std::nullopt});
    // A selected kind without a tab gives -1, which the bound lifts to 0, the "all" tab. The upper
    // bound cannot fall below 0, because buildTabs puts "all" first whatever the order holds.
    if (index < 0) index = qBound(0, indexOfTab({false, m_controller.selectedKind.value()}), int(m_tabs.size()) - 1);
    if (m_controller.agentsTabRequested.value()) {
        const int agents = indexOfTab({false, ConversationKind::agent});
        if (agents >= 0) index = agents;
        // Cleared even when there is no agents tab, so an old request does not take effect later.
        // The listener for this flag is attached further down and does not see this change.
        m_controller.agentsTabRequested.set(false);
    }
    m_index = qMax(0, index);
    m_open = m_tabs.value(m_index);
    // False, because tabs, index and open tab have just been set above; what is left is to build
    // the tab controller, the first page and the tab row.
    rebuildTabSet(false);
    // Published from the event loop, so those who listen to agentsTabOpen run after this
    // constructor has finished.
    QTimer::singleShot(0, this, [self = QPointer(this)] {
        if (self) self->publishAgentsTabOpen();
    });

    // Sets the starting point for bounceChangedBadges, so that counts already there when the page
    // opens do not bounce at its first recount.
    for (const Tab& tab : m_tabs)
        if (tab.kind) m_badgeCounts[keyOf(tab.kind)] = unreadOf(tab.kind);
    m_badgeCounts[keyOf(std::nullopt)] = unreadOf(std::nullopt);

    m_subscriptions.push_back(m_controller.tabOrder.listen([this](const QStringList&) { syncTabIndex(); }, this));
    m_subscriptions.push_back(m_controller.agentsTabRequested.listen(
        [this](bool requested) {
            // Setting the flag back to false below is itself a change, and it must not start
            // another switch.
            if (!requested) return;
            m_controller.agentsTabRequested.set(false);
            const int agents = indexOfTab({false, ConversationKind::agent});
            // Only the tab controller is moved here; onTabChanged does the rest once it reports
            // the new index. The controller is read through the member on each call, because
            // rebuildTabSet replaces it.
            if (agents >= 0 && agents != m_index) m_tabController->animateTo(agents);
        },
        this));
    m_subscriptions.push_back(m_controller.meetingsTabOpen.listen(
        [this](bool open) {
            if (!open || !m_params.extraTab) return;
            const int meetings = indexOfTab({true, std::nullopt});
            // onTabChanged sets meetingsTabOpen itself after updating m_index, so a switch made by
            // the user ends here instead of animating to the tab it is already on.
            if (meetings < 0 || meetings == m_index) return;
            m_controller.agentsTabOpen.set(false);
            m_tabController->animateTo(meetings);
        },
        this));
    m_subscriptions.push_back(
        ConversationsController::unreadSummary().listen([this](const auto&) { bounceChangedBadges(); }, this));
    m_subscriptions.push_back(m_controller.unreadChanges().listen(
        [this](const OptKind& kind) {
            // The "all" tab bounces with each reported change, and the kind's own tab joins it
            // when a kind is named. No count is compared here, unlike in bounceChangedBadges.
            bounceTab(std::nullopt);
            if (kind) bounceTab(kind);
        },
        this));
    onRowCountChange(&m_controller.conversations, this, [this] { bounceChangedBadges(); });
    connect(&m_controller.conversations, &QAbstractItemModel::dataChanged, this, [this] { bounceChangedBadges(); });
    // Visits the pages built so far. A tab not opened yet needs no call, because its page syncs
    // itself when it is constructed. The parameter is generic as the values listened to differ in
    // type.
    const auto syncPages = [this](const auto&) {
        for (auto& [id, page] : m_pages) page->sync();
    };
    m_subscriptions.push_back(m_controller.loadingKinds.listen(syncPages, this));
    m_subscriptions.push_back(m_controller.isLoading.listen(syncPages, this));
    m_subscriptions.push_back(m_controller.isLoadingMeetings.listen(syncPages, this));
    m_subscriptions.push_back(m_controller.failedLists.listen(syncPages, this));
    m_subscriptions.push_back(m_controller.isSelecting.listen(syncPages, this));
    m_subscriptions.push_back(m_controller.isSearchOpen.listen([this](bool) { syncSearch(); }, this));
    m_subscriptions.push_back(m_controller.searchQuery.listen([this](const QString&) { syncSearch(); }, this));
    m_subscriptions.push_back(m_controller.isSearching.listen([this](bool) { syncSearch(); }, this));
    // The controller may outlive a page, so search can already be open when a new one is built.
    syncSearch();
    // Meetings are loaded on opening their tab, not up front. The loading check prevents a second
    // request beside one already running; an empty result means the next visit asks again.
    if (m_open.extra && m_controller.meetingConversations.isEmpty() && !m_controller.isLoadingMeetings.value())
        common::detach(m_controller.loadMeetingConversations(), QStringLiteral("load the meetings tab"));
}

ConversationsPage::~ConversationsPage() = default;

int ConversationsPage::indexOfTab(const Tab& tab) const { return int(m_tabs.indexOf(tab)); }

// "All" comes first, then the controller's order with entries dropped that the params do not allow
// or that name no known kind. For example, the order "agents", "meetings" with showAgents off and
// an extraTab set gives "all", meetings.
QList<ConversationsPage::Tab> ConversationsPage::buildTabs() const {
    QList<Tab> tabs{Tab{}};
    for (const QString& key : m_controller.tabOrder.value()) {
        if (key == QLatin1String("meetings")) {
            if (m_params.extraTab) tabs << Tab{true, std::nullopt};
        } else if (key == QLatin1String("agents")) {
            if (m_params.showAgents) tabs << Tab{false, ConversationKind::agent};
        } else if (const auto kind = conversation_domain::conversationKindFromValue(key)) {
            tabs << Tab{false, *kind};
        }
    }
    return tabs;
}

void ConversationsPage::registerHostTabs() {
    // Cleared before refilling, so a tab the host no longer asks for disappears from the map. It
    // has to run after m_params has changed.
    m_controller.hostTabs.clear();
    if (m_params.extraTab)
        m_controller.hostTabs.insert(QStringLiteral("meetings"),
                                     {m_params.extraTab->descriptionKey, m_params.extraTab->labelKey});
    if (m_params.showAgents)
        m_controller.hostTabs.insert(QStringLiteral("agents"),
                                     {QStringLiteral("folder_agents_description"), QStringLiteral("ai_agents")});
}

// With keepOpen the tabs are built anew and the open one is looked up in them; without it the
// caller must already have set m_tabs, m_index and m_open.
void ConversationsPage::rebuildTabSet(bool keepOpen) {
    if (keepOpen) {
        m_tabs = buildTabs();
        // Found by value, since positions shift: if meetings were open at index 2 and now stand at
        // 1, m_index becomes 1 and the same page stays in view.
        const int at = indexOfTab(m_open);
        m_index = at >= 0 ? at : 0;
        const bool gone = at < 0;
        m_open = m_tabs.value(m_index);
        // The fallback to "all" must be told to the controller here, because onTabChanged returns
        // early for an index equal to m_index.
        if (gone) m_controller.selectTab(std::nullopt);
    }
    // Pages of tabs that went are dropped; the others stay with their state.
    QSet<QString> ids;
    for (const Tab& tab : m_tabs) ids.insert(tab.id());
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        if (!ids.contains(it->first)) {
            // Destroying the page also takes it out of m_stack, even if it was the one shown;
            // setCurrentWidget below then puts the open tab's page in front.
            delete it->second;
            it = m_pages.erase(it);
        } else {
            ++it;
        }
    }
    // The tab controller takes its tab count when constructed, so a new set needs a new one. The
    // tab row is built on it, which is why rebuildTabBar has to follow.
    delete m_tabController;
    m_tabController = new shared::FilterTabController(int(m_tabs.size()), m_index, this);
    connect(m_tabController, &shared::FilterTabController::indexChanged, this, [this](int i) { onTabChanged(i); });
    m_stack->setCurrentWidget(pageFor(m_open));
    rebuildTabBar();
}

// Builds a page the first time its tab is opened and returns that same page afterwards, so lists
// of tabs nobody visits cost nothing and visited ones keep their state.
ConversationsPage::TabPage* ConversationsPage::pageFor(const Tab& tab) {
    if (auto it = m_pages.find(tab.id()); it != m_pages.end()) return it->second;
    auto* page = new TabPage(this, tab);
    m_pages[tab.id()] = page;
    m_stack->addWidget(page);
    return page;
}

// Looks up without building, which keeps it const. The result is null for an index out of range
// and for a tab not opened yet; listOf, pageOf and refresherOf pass that on.
ConversationsPage::TabPage* ConversationsPage::builtPage(int tabIndex) const {
    if (tabIndex < 0 || tabIndex >= m_tabs.size()) return nullptr;
    const auto it = m_pages.find(m_tabs[tabIndex].id());
    return it != m_pages.end() ? it->second : nullptr;
}

// Replaces the whole row instead of editing it, so labels, counts and selection are read afresh
// each time. Pointers to the tab widgets must not be kept across a call.
void ConversationsPage::rebuildTabBar() {
    QList<QWidget*> widgets;
    for (int i = 0; i < m_tabs.size(); ++i) {
        const Tab& tab = m_tabs[i];
        QString label;
        qint64 count = 0;
        if (tab.extra) {
            label = shared::tr(m_params.extraTab ? m_params.extraTab->labelKey : QStringLiteral("meetings"));
            const auto& summary = ConversationsController::unreadSummary().value();
            count = summary ? summary->meetings.unreadConversations : 0;
        } else {
            label = shared::tr(tab.kind ? labelKeyOf(*tab.kind) : QStringLiteral("all_key"));
            count = m_controller.unreadFor(tab.kind);
        }
        // A count below 1 is passed as no count at all, so no zero badge appears.
        auto* widget = new shared::FilterTabWidget(label, i == m_index,
                                                   count >= 1 ? std::optional<int>(int(count)) : std::nullopt);
        widget->setObjectName(QStringLiteral("tab_") + tab.id());
        // A bounce belongs to its kind in m_badgeBounces and not to the widget, so a tab rebuilt
        // in the middle of one picks up at the current scale.
        widget->setCountScale(badgeScale(i));
        widgets << widget;
    }
    auto* old = m_tabBar;
    m_tabBar = new shared::FilterTabBarWidget(m_tabController, widgets, m_tabHolder);
    m_tabBar->setObjectName(QStringLiteral("conversationTabs"));
    // The same two colours as the page's background, so the row's edges blend into it.
    m_tabBar->setEdgeColor(m_params.desktop ? QColor(Qt::white) : QColor(0xF5F7F9));
    m_tabHolder->layout()->addWidget(m_tabBar);
    m_tabBar->show();
    if (old) {
        old->hide();
        // Deleted later, not now, so that a rebuild reached from one of the old row's own handlers
        // does not destroy it while that handler is still running.
        old->deleteLater();
    }
}

QList<shared::FilterTabWidget*> ConversationsPage::tabWidgets() const {
    QList<shared::FilterTabWidget*> out;
    if (!m_tabBar) return out;
    // The cast holds because rebuildTabBar puts nothing but FilterTabWidgets into the row.
    for (QWidget* w : m_tabBar->tabs()) out << static_cast<shared::FilterTabWidget*>(w);
    return out;
}

void ConversationsPage::onTabChanged(int index) {
    // Stops a report of the tab already open from selecting and loading again.
    if (index == m_index || index < 0 || index >= m_tabs.size()) return;
    // Index and open tab are updated before the controller is touched, because the meetingsTabOpen
    // listener compares its target with m_index.
    m_index = index;
    m_open = m_tabs[index];
    TabPage* shown = pageFor(m_open);
    m_stack->setCurrentWidget(shown);
    // Opening meetings leaves the controller's selected kind as it was.
    if (!m_open.extra) m_controller.selectTab(m_open.kind);
    m_controller.meetingsTabOpen.set(m_open.extra);
    m_controller.agentsTabOpen.set(m_open.kind == ConversationKind::agent);
    if (m_open.extra && m_controller.meetingConversations.isEmpty() && !m_controller.isLoadingMeetings.value())
        common::detach(m_controller.loadMeetingConversations(), QStringLiteral("load the meetings tab"));
    // Comes after the load has been started, so the page takes in whatever loading state has been
    // set by then.
    shown->sync();
    for (auto* w : tabWidgets()) w->setSelected(w == tabWidgets().value(m_index));
}

// Runs when the controller's tab order changes. A tab that has gone is left to rebuildTabSet,
// which falls back to the first one.
void ConversationsPage::syncTabIndex() {
    m_tabs = buildTabs();
    const int at = indexOfTab(m_open);
    if (at >= 0) m_index = at;
    rebuildTabSet(true);
}

void ConversationsPage::publishAgentsTabOpen() {
    m_controller.agentsTabOpen.set(m_open.kind == ConversationKind::agent);
}

void ConversationsPage::setParams(ConversationsPageParams params) {
    // Has to be worked out before m_params is overwritten. Only the presence of the extra tab
    // counts; a new label alone is picked up at the next rebuildTabBar.
    const bool tabSetChanged =
        params.extraTab.has_value() != m_params.extraTab.has_value() || params.showAgents != m_params.showAgents;
    m_params.onOpenChat = params.onOpenChat;
    m_params.extraTab = params.extraTab;
    m_params.showAgents = params.showAgents;
    registerHostTabs();
    setSelectedId(params.selectedId);
    if (tabSetChanged) {
        rebuildTabSet(true);
        QTimer::singleShot(0, this, [self = QPointer(this)] {
            if (self) self->publishAgentsTabOpen();
        });
    }
}

void ConversationsPage::setSelectedId(std::optional<QString> id) {
    // Kept in the params too, because pages and lists made later read it from there when they
    // first sync.
    m_params.selectedId = id;
    for (auto& [key, page] : m_pages) page->setSelectedId(id);
    m_searchContent->setSelectedId(id);
}

// Pairs the badge's count with the summary's total, so a change behind an unchanged badge is
// noticed: going from (2, 5) to (2, 6) counts as a change though the badge still reads 2. "All"
// adds the meetings' total; without a summary the total is 0.
std::pair<qint64, qint64> ConversationsPage::unreadOf(OptKind kind) const {
    const auto& summary = ConversationsController::unreadSummary().value();
    qint64 total = 0;
    if (summary) {
        if (!kind)
            total = summary->total.totalUnread + summary->meetings.totalUnread;
        else
            total = summary->byKind.value(*kind).totalUnread;
    }
    return {m_controller.unreadFor(kind), total};
}

void ConversationsPage::bounceChangedBadges() {
    // Model signals and listeners can lead here, so the controller is checked before it is used.
    if (!m_controllerAlive) return;
    // Only the kinds that name a tab-order entry: "agents" is not a kind's
    // wire value, so the agents tab never bounces.
    QList<OptKind> kinds{std::nullopt};
    for (ConversationsController::Kind kind : m_controller.tabKinds()) kinds << OptKind(kind);
    for (const OptKind& kind : kinds) {
        const auto now = unreadOf(kind);
        const auto before = m_badgeCounts.find(keyOf(kind));
        // A kind seen for the first time has nothing to differ from: its count is stored and its
        // badge stays still until the next change.
        const bool changed = before != m_badgeCounts.end() && before->second != now;
        m_badgeCounts[keyOf(kind)] = now;
        if (changed) bounceTab(kind);
    }
    // Done even when nothing bounced, as this is what puts new numbers on the tabs. Bounces
    // started above carry on, since the rebuild reads their scale.
    rebuildTabBar();
}

void ConversationsPage::bounceTab(OptKind kind) {
    if (kind && !m_controller.tabKinds().contains(*kind)) return;
    // A badge that is gone has nothing to bounce: a drop from 3 to 2 bounces, a drop from 1 to 0
    // does not.
    if (m_controller.unreadFor(kind) < 1) return;
    // A reference into the map, so the animation made below is stored at once; each kind has one
    // and reuses it.
    QVariantAnimation*& animation = m_badgeBounces[keyOf(kind)];
    if (!animation) {
        animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        connect(animation, &QVariantAnimation::valueChanged, this, [this, kind] {
            // The index is looked up at each step because the tabs may move during a bounce. If
            // the tab has gone it is -1, value() returns null and the step does nothing.
            const int index = indexOfTab({false, kind});
            if (auto* w = tabWidgets().value(index)) w->setCountScale(badgeScale(index));
        });
    }
    // Stopped first so that a change arriving during a bounce starts it over from 0.
    animation->stop();
    animation->setDuration(shared::motion::duration(kTabBounceMs));
    animation->start();
}

// Gives 1, the normal size, for the meetings tab, for an index out of range and whenever no bounce
// is running, so callers need not check first.
qreal ConversationsPage::badgeScale(int tabIndex) const {
    if (tabIndex < 0 || tabIndex >= m_tabs.size() || m_tabs[tabIndex].extra) return 1;
    const auto it = m_badgeBounces.find(keyOf(m_tabs[tabIndex].kind));
    if (it == m_badgeBounces.end() || it->second->state() != QAbstractAnimation::Running) return 1;
    return ConversationsListWidget::bounceScale(it->second->currentValue().toReal());
}

bool ConversationsPage::isBouncing(int tabIndex) const {
    if (tabIndex < 0 || tabIndex >= m_tabs.size() || m_tabs[tabIndex].extra) return false;
    const auto it = m_badgeBounces.find(keyOf(m_tabs[tabIndex].kind));
    return it != m_badgeBounces.end() && it->second->state() == QAbstractAnimation::Running;
}

void ConversationsPage::syncSearch() {
    const bool open = m_controller.isSearchOpen.value();
    // Equal flags mean the bar does not match the controller: open while hidden, or closed while
    // shown. Once they match, this part is skipped, so typing a query does not restart the fade or
    // take the focus again. isHidden() is used because isVisible() is also false while the page
    // itself is not on screen.
    if (open == m_searchBar->isHidden()) {
        m_searchBar->setVisible(open);
        m_searchContent->setVisible(open);
        if (open) m_searchBar->field()->setFocus();
        // Faded pages still lie in the same cell, so they are told to let mouse events through
        // while search is open.
        m_stack->setAttribute(Qt::WA_TransparentForMouseEvents, open);
        m_fade->stop();
        // Starts from the present opacity, so closing search in the middle of the fade, say at
        // 0.4, runs from 0.4 to 1 without a jump.
        m_fade->setStartValue(m_pagesFade ? m_pagesFade->opacity() : 1.0);
        m_fade->setEndValue(open ? 0.0 : 1.0);
        m_fade->setDuration(shared::motion::duration(kSearchFadeMs));
        m_fade->start();
        if (open) m_searchContent->raise();
    }
    m_searchBar->setQuery(m_controller.searchQuery.value());
    m_searchContent->setState(m_controller.searchQuery.value(), m_controller.isSearching.value());
}

void ConversationsPage::setPagesOpacity(qreal opacity) {
    // The fade's effect lives only while the pages are faded: an effect left on
    // the pages, even a disabled one, keeps their old frames on screen.
    if (opacity >= 1) {
        // Setting no effect makes the widget delete the one it owned, so the pointer must be
        // cleared with it or the next fade would use a dead object.
        m_stack->setGraphicsEffect(nullptr);
        m_pagesFade = nullptr;
        return;
    }
    if (!m_pagesFade) {
        m_pagesFade = new QGraphicsOpacityEffect(m_stack);
        m_stack->setGraphicsEffect(m_pagesFade);
    }
    m_pagesFade->setOpacity(opacity);
}

void ConversationsPage::closeSearch() {
    // Takes the focus away from the search field before it is hidden. The views follow from the
    // controller's isSearchOpen, through syncSearch.
    if (QWidget* focused = window()->focusWidget()) focused->clearFocus();
    m_controller.closeSearch();
}

// Returns true when it used the event, that is when search was open; otherwise the caller goes on
// with its own handling of back.
bool ConversationsPage::handleBack() {
    if (!m_controller.isSearchOpen.value()) return false;
    closeSearch();
    return true;
}

// Makes Tab run from the nav bar to the tab row, then the list, then whatever follows, and
// Shift+Tab the reverse, whatever order the widgets were created or rebuilt in. Without a visible
// list and tab row, Qt's own order applies.
bool ConversationsPage::focusNextPrevChild(bool next) {
    QWidget* focused = QApplication::focusWidget();
    ConversationsListWidget* list = listOf(m_index);
    if (!list || !list->isVisible() || !m_tabBar || !m_tabBar->isVisible() || !focused)
        return QWidget::focusNextPrevChild(next);
    const auto takes = [](QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy();
    };
    // The next stop along the window's order, leaving out the row and the list.
    const auto along = [&](QWidget* from) -> QWidget* {
        // The focus chain is a ring, so the walk ends on coming back to where it started; finding
        // no other stop gives null.
        for (QWidget* w = next ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
             w = next ? w->nextInFocusChain() : w->previousInFocusChain())
            if (w != m_tabBar && w != list && takes(w)) return w;
        return nullptr;
    };
    QWidget* target = nullptr;
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    if (focused == m_tabBar) {
        // The tab row and the list are neighbours in both directions; only their outer sides need
        // a search along the chain.
        target = next ? list : along(m_tabBar);
    } else if (focused == list) {
        target = next ? along(list) : m_tabBar;
    } else {
        // Into the row from what stands before it, into the list from what follows it.
        QWidget* plain = along(focused);
        const bool inNavBar = m_navBar && m_navBar->isAncestorOf(focused);
        const auto inBar = [&](QWidget* w) { return w && m_navBar && m_navBar->isAncestorOf(w); };
        // Past the bar's last stop: the order leaves the bar or starts it again.
        const auto before = [&](QWidget* a, QWidget* b) {
            // Compares places on screen: a comes first if its middle is above b's top, or if it is
            // on about the same line and further left. With a at y 0 and 40 high and b at y 50, 20
            // is less than 50, so a is before b.
            const QPoint pa = a->mapTo(this, QPoint(0, 0)), pb = b->mapTo(this, QPoint(0, 0));
            return pa.y() + a->height() / 2 < pb.y() || (pa.y() <= pb.y() + b->height() / 2 && pa.x() < pb.x());
        };
        // A next stop that lies outside the bar, does not exist, or stands before the focused one
        // means the bar's last stop has been reached.
        const bool leavesBar = !inBar(plain) || before(plain, focused);
        // Going backwards from something outside the bar straight into it would skip the list, so
        // the list takes the focus first.
        const bool afterList = !next && !inNavBar && inBar(plain);
        if (next && inNavBar && leavesBar) target = m_tabBar;
        if (afterList) target = list;
        if (!target) target = plain;
    }
    // No stop was found, so Qt decides, which may move the focus out of this page.
    if (!target) return QWidget::focusNextPrevChild(next);
    target->setFocus(reason);
    return true;
}

void ConversationsPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        // Used up only if it closed the search; otherwise the key goes on to the base class, so an
        // enclosing widget can react to it.
        if (handleBack()) return;
    }
    QWidget::keyPressEvent(event);
}

void ConversationsPage::onSelectChat(const QString& id) {
    if (m_params.onOpenChat)
        m_params.onOpenChat(id);
    else
        ConversationAppRouter::openMessagesPage(id);
}

ConversationsListWidget* ConversationsPage::listOf(int tabIndex) const {
    TabPage* page = builtPage(tabIndex);
    // Null while the spinner, failure or empty state is in front, even if a list exists behind it.
    // focusNextPrevChild counts on this to leave those states to Qt's order.
    return page && page->showsList() ? page->list() : nullptr;
}

QWidget* ConversationsPage::pageOf(int tabIndex) const { return builtPage(tabIndex); }

QWidget* ConversationsPage::pages() const { return m_stack; }

shared::SmartRefresher* ConversationsPage::refresherOf(int tabIndex) const {
    TabPage* page = builtPage(tabIndex);
    return page ? page->frame() : nullptr;
}

// ---- the agents page

AgentChatsListWidget::AgentChatsListWidget(QWidget* parent)
    : QWidget(parent), m_controller(ConversationsController::kept()) {
    setObjectName(QStringLiteral("agentChatsList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The source's callbacks capture the controller and not this widget, so they do not depend on
    // the widget's own members.
    ConversationsController* c = &m_controller;
    PulledRows::Source source;
    source.rows = [c] { return c->kindList(ConversationKind::agent); };
    source.loading = [c] { return c->isLoadingFor(ConversationKind::agent); };
    source.failed = [c] { return c->loadFailedFor(ConversationKind::agent); };
    source.refresh = [c] { return c->loadTab(true); };
    source.loadMore = [c] { return c->loadMore(ConversationKind::agent); };
    source.loadAbove = [c] { return c->loadAbove(ConversationKind::agent); };
    source.hasMore = [c] { return c->hasMoreFor(ConversationKind::agent); };
    // Taps go straight to the router, as this list has no host callback and no selection mode. The
    // storage key differs from those of the tab pages, so the two agent lists do not share stored
    // state.
    source.options = [] {
        return ConversationsListOptions{.onTap = [](const QString& id) { ConversationAppRouter::openMessagesPage(id); },
                                        .storageKey = QStringLiteral("agent_chats")};
    };
    m_rows = new PulledRows(std::move(source), &shared::AppIcons::robot, QStringLiteral("agent_chats_empty"), this);
    column->addWidget(m_rows);
    // Connected after m_rows exists, since both handlers use it without a check.
    m_subscriptions.push_back(m_controller.loadingKinds.listen([this](const auto&) { m_rows->sync(); }, this));
    m_subscriptions.push_back(m_controller.failedLists.listen([this](const auto&) { m_rows->sync(); }, this));
    common::detach(m_controller.loadTab(), QStringLiteral("load the agent chats"));
    // Follows the start of the load, so a loading mark already set by then shows the spinner
    // instead of the empty state.
    m_rows->sync();
}

// Null until the agents' model first exists. The other accessors below have something to return as
// soon as the constructor is done.
ConversationsListWidget* AgentChatsListWidget::list() const { return m_rows->list(); }
QWidget* AgentChatsListWidget::loading() const { return m_rows->loadingView(); }
QWidget* AgentChatsListWidget::empty() const { return m_rows->emptyView(); }
shared::SmartRefresher* AgentChatsListWidget::refresher() const { return m_rows->frame(); }

}  // namespace conversation
