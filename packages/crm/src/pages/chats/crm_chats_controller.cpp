/*
 * Holds the inbox's conversations in two sets of lists, one list per filter in each: the plain
 * ones, kept for the controller's life, and the search ones, replaced for every new search.
 * active() chooses the set by whether `query` is empty. Typing goes through a single-shot timer
 * before it becomes the query. Each change of a list or of the query raises `changes`, which a
 * page listens to for redrawing. Answers that arrive late are checked against the current lists
 * and a generation number before they are used.
 */
#include "crm/pages/chats/crm_chats_controller.h"

#include "common/detach.h"

namespace crm {

using crm_domain::CrmConversationEntity;

QString crmChatsLabel(CrmChatsFilter filter) {
    switch (filter) {
        case CrmChatsFilter::all: return QStringLiteral("crm_chats_all");
        case CrmChatsFilter::mine: return QStringLiteral("crm_chats_mine");
        case CrmChatsFilter::unassigned: return QStringLiteral("unassigned");
        case CrmChatsFilter::closed: return QStringLiteral("crm_chats_closed");
    }
    // The switch has no default, so a compiler can warn when a filter is added without a label.
    return {};
}

// Scope and state together make a filter: `mine` asks for "my" and "open", `closed` for "all" and
// "done", and `all` for "all" with no state sent.
QString crmChatsScope(CrmChatsFilter filter) {
    switch (filter) {
        case CrmChatsFilter::mine: return QStringLiteral("my");
        case CrmChatsFilter::unassigned: return QStringLiteral("unassigned");
        default: return QStringLiteral("all");
    }
}

std::optional<QString> crmChatsState(CrmChatsFilter filter) {
    switch (filter) {
        case CrmChatsFilter::all: return std::nullopt;
        case CrmChatsFilter::closed: return QStringLiteral("done");
        default: return QStringLiteral("open");
    }
}

CrmChatsController::CrmChatsController(QObject* parent) : BaseGetXController(parent) {
    for (auto& list : m_lists) {
        list = std::make_shared<CrmChatsList>();
        watch(*list, m_watching);
    }
    freshSearchLists();
    // A search that comes or goes changes what every view shows.
    m_watching.push_back(query.listen([this](const QString&) { changes.set(changes.value() + 1); }, this));
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(kSearchDelayMs);
    connect(&m_searchTimer, &QTimer::timeout, this, [this] {
        // Text changed and changed back within the delay, such as "roof", "roofs", "roof", keeps
        // the results already there.
        if (m_pendingSearch == query.value()) return;
        // The lists are replaced before the query is set, because setting it makes the views
        // redraw at once; the other way round they would show the old search's rows under the new
        // words. load() comes last, as it reads the query.
        freshSearchLists();
        query.set(m_pendingSearch);
        // Asks for the filter only now, so the tab shown when the delay ends is loaded, not the
        // one shown while typing. The other tabs load when they are opened, their new lists not
        // being requested yet.
        if (m_shown) common::detach(load(m_shown()), QStringLiteral("searching the inbox"));
    });
}

void CrmChatsController::watch(CrmChatsList& list, std::vector<common::Subscription>& into) {
    // One load can raise `changes` several times, so a listener has to cope with states in
    // between, such as loading ended but rows not yet replaced.
    const auto tell = [this](const auto&) { changes.set(changes.value() + 1); };
    into.push_back(list.items.listen(tell, this));
    into.push_back(list.loading.listen(tell, this));
    into.push_back(list.loadingMore.listen(tell, this));
    into.push_back(list.failed.listen(tell, this));
    into.push_back(list.nextPage.listen(tell, this));
}

void CrmChatsController::freshSearchLists() {
    // The old lists' listeners go with them.
    m_searchWatching.clear();
    for (auto& list : m_searchLists) {
        list = std::make_shared<CrmChatsList>();
        watch(*list, m_searchWatching);
    }
}

void CrmChatsController::onInit() {
    BaseGetXController::onInit();
    // Loaded whichever tab is shown first, since unreadTotal() sums this list.
    open(CrmChatsFilter::all);
}

void CrmChatsController::onClose() {
    // Otherwise a search still waiting for its delay would start on a closed controller.
    m_searchTimer.stop();
    BaseGetXController::onClose();
}

std::shared_ptr<CrmChatsList> CrmChatsController::active(CrmChatsFilter filter) const {
    return query.value().isEmpty() ? m_lists[int(filter)] : m_searchLists[int(filter)];
}

bool CrmChatsController::isCurrent(const std::shared_ptr<CrmChatsList>& list, CrmChatsFilter filter) const {
    return list == m_lists[int(filter)] || list == m_searchLists[int(filter)];
}

CrmChatsList& CrmChatsController::listOf(CrmChatsFilter filter) { return *active(filter); }

void CrmChatsController::open(CrmChatsFilter filter) {
    // load() sets `requested` before its first wait, so opening a tab again meanwhile starts no
    // second request. The flag stays set after a failure too: trying again has to call load()
    // itself.
    if (!listOf(filter).requested) common::detach(load(filter), QStringLiteral("loading the inbox"));
}

crm_domain::GetCrmConversationsUseCaseParams CrmChatsController::params(CrmChatsFilter filter, const QString& search,
                                                                        std::optional<qint64> page) {
    return {.scope = crmChatsScope(filter),
            .state = crmChatsState(filter),
            .search = search.isEmpty() ? std::nullopt : std::optional(search),
            .page = page};
}

QCoro::Task<> CrmChatsController::load(CrmChatsFilter filter) {
    QPointer<CrmChatsController> self(this);
    // Held while the answer comes: a new search replaces the search lists.
    const std::shared_ptr<CrmChatsList> list = active(filter);
    const QString search = query.value();
    list->requested = true;
    // Numbers the first pages: if a reload raises this from 1 to 2 while the first answer is on
    // its way, that answer is dropped and `loading` stays true until the second one comes.
    const int generation = ++list->generation;
    list->loading.set(true);
    auto useCase = getUseCase<crm_domain::GetCrmConversationsUseCase>();
    auto answer = co_await useCase->call(params(filter, search));
    if (!self) co_return;
    // Gone with an older search, or overtaken by a newer first page.
    if (!isCurrent(list, filter) || list->generation != generation) co_return;
    list->loading.set(false);
    if (answer.isRight()) {
        list->failed.set(false);
        list->nextPage.set(answer.right().next);
        list->held.assign(answer.right().conversations);
    } else {
        // A failed reload keeps the rows already held, and the failure is raised only when there
        // is nothing to show.
        list->failed.set(list->items.isEmpty());
    }
}

QCoro::Task<CrmLoadMore> CrmChatsController::loadMore(CrmChatsFilter filter) {
    QPointer<CrmChatsController> self(this);
    const std::shared_ptr<CrmChatsList> list = active(filter);
    const QString search = query.value();
    if (!list->hasMore()) co_return CrmLoadMore::noMore;
    // Answers success while another request runs, so the footer closes quietly and the same page
    // is not asked for twice.
    if (list->loading.value() || list->loadingMore.value()) co_return CrmLoadMore::success;
    const int generation = list->generation;
    list->loadingMore.set(true);
    auto useCase = getUseCase<crm_domain::GetCrmConversationsUseCase>();
    auto answer = co_await useCase->call(params(filter, search, list->nextPage.value()));
    if (!self) co_return CrmLoadMore::success;
    if (!isCurrent(list, filter)) co_return CrmLoadMore::success;
    // Cleared before the generation is compared: load() does not touch this flag, so leaving it
    // set after a reload would block all further paging of the list.
    list->loadingMore.set(false);
    if (list->generation != generation) co_return CrmLoadMore::success;
    // The next page is left as it was, so another try asks for the same one.
    if (answer.isLeft()) co_return CrmLoadMore::failed;
    list->nextPage.set(answer.right().next);
    list->held.addNew(answer.right().conversations);
    co_return list->hasMore() ? CrmLoadMore::success : CrmLoadMore::noMore;
}

void CrmChatsController::search(const QString& text, std::function<CrmChatsFilter()> shown) {
    m_searchTimer.stop();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        m_pendingSearch.clear();
        // Clearing takes effect without the delay. The plain lists come back with the rows they
        // held, and no request is needed.
        query.set(QString());
        return;
    }
    m_pendingSearch = trimmed;
    m_shown = std::move(shown);
    m_searchTimer.start();
}

// Narrows the server's answer once more: a row stays only if its title, last message, assignee or
// channel contains the words, whatever their case. The result can therefore be empty while the
// list holds rows.
QList<CrmConversationEntity> CrmChatsController::visible(CrmChatsFilter filter) {
    const QList<CrmConversationEntity>& rows = listOf(filter).items.value();
    const QString q = query.value().toLower();
    if (q.isEmpty()) return rows;
    QList<CrmConversationEntity> shown;
    for (const CrmConversationEntity& c : rows) {
        const bool hit = c.title.toLower().contains(q) || c.lastMessageText.toLower().contains(q) ||
                         (c.assignee && c.assignee->name.toLower().contains(q)) || c.channel.toLower().contains(q);
        if (hit) shown << c;
    }
    return shown;
}

qint64 CrmChatsController::unreadTotal() const {
    const CrmChatsList& all = *m_lists[int(CrmChatsFilter::all)];
    const QList<CrmConversationEntity>& rows = all.items.value();
    // The sum is kept between calls and only rows added since are counted. With 20 rows summed to
    // 7 and 20 more under the same stamp holding 3 unread, the loop runs over rows 20 to 39 and
    // gives 10. A new stamp or a shorter list starts again from zero.
    if (m_unread.stamp != all.held.stamp() || rows.size() < m_unread.counted)
        m_unread = UnreadSum{.stamp = all.held.stamp()};
    for (qsizetype i = m_unread.counted; i < rows.size(); ++i) m_unread.total += rows[i].unreadCount;
    m_unread.counted = rows.size();
    return m_unread.total;
}

}  // namespace crm
