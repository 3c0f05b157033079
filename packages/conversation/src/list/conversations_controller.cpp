// The conversation list's state: its start and end, tabs, loading and
// paging, search, selection, read marks, archiving and the unread summary.
#include "conversation/list/conversations_controller.h"

#include <algorithm>

#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "conversation/list/chat_settings.h"
#include "conversation/services/registered.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"
#include "conversation_domain/usecases/conversation_query_use_cases.h"
#include "list/list_parsers.h"
#include "shared/framework/controller.h"

namespace conversation {

using conversation_domain::ConversationEntity;
using conversation_domain::ConversationsPageEntity;
using conversation_domain::GetConversationsUseCaseParams;
using conversation_domain::UnreadCountsEntity;
using conversation_domain::UnreadSummaryEntity;

// Default order of the tabs, and also the set of keys _loadTabOrder accepts from storage. A new
// tab has to be listed here, at the place where it should land for users whose stored order lacks
// it.
const QStringList ConversationsController::kDefaultTabOrder = {QStringLiteral("dm"), QStringLiteral("meetings"),
                                                               QStringLiteral("agents"), QStringLiteral("channel"),
                                                               QStringLiteral("group")};

namespace {
// An empty cursor means the same as none: no page follows. Folding both into nullopt lets the
// paging code test has_value() alone, so an empty string never goes out as a cursor.
std::optional<QString> cursorOf(const std::optional<QString>& next) {
    if (!next || next->isEmpty()) return std::nullopt;
    return next;
}
}  // namespace

// Only wires the timers. Both are single-shot, so each start() gives at most one request, and
// starting again while one runs postpones it. Nothing is loaded before onInit.
ConversationsController::ConversationsController(Timings timings, QObject* parent)
    : shared::BaseGetXController(parent), m_timings(timings), m_parsers(std::make_unique<Parsers>()) {
    m_unreadSummaryTimer.setSingleShot(true);
    m_searchTimer.setSingleShot(true);
    connect(&m_unreadSummaryTimer, &QTimer::timeout, this,
            [this] { common::detach(_loadUnreadSummary(), QStringLiteral("loading the unread summary")); });
    // The text is read from m_pendingSearch when the timer fires, not when it was started, so the
    // search runs with the last text typed.
    connect(&m_searchTimer, &QTimer::timeout, this,
            [this] { common::detach(_search(m_pendingSearch), QStringLiteral("searching conversations")); });
}

// Defaulted here because the unique_ptr needs Parsers to be a complete type when it deletes it, as
// it is in this source.
ConversationsController::~ConversationsController() = default;

// Returns the one controller registered under kTag and creates it on the first call. After the
// logout branch of onNewEvent has removed it, the next call makes a fresh one with empty lists.
ConversationsController& ConversationsController::kept() {
    if (shared::Controllers::isRegistered<ConversationsController>(kTag))
        return shared::Controllers::find<ConversationsController>(kTag);
    return *shared::Controllers::put(std::make_unique<ConversationsController>(keptTimings()), kTag, true);
}

// The timings are copied into the controller when kept() creates it, so a change made through this
// reference reaches only a controller created later.
ConversationsController::Timings& ConversationsController::keptTimings() { return *common::wiringState<Timings>(); }

// Looks a row up without creating the controller: asking for a row must not start the loading that
// comes with a new one.
std::optional<ConversationViewItem> ConversationsController::keptListedItem(const QString& conversationId) {
    if (!shared::Controllers::isRegistered<ConversationsController>(kTag)) return std::nullopt;
    return shared::Controllers::find<ConversationsController>(kTag).listedItem(conversationId);
}

// The summary lives in the app-wide wiring state rather than in the controller, so it can be read
// with no controller registered and outlasts its removal. That is why logout and a change of
// organization have to reset it by hand.
shared::Rx<std::optional<UnreadSummaryEntity>>& ConversationsController::unreadSummary() {
    return common::wiringState<UnreadSummaryState>()->summary;
}

// Nullopt means the summary is not known yet, which differs from zero unread. The total leaves
// meetings out, so they are added: 4 in total and 2 in meetings give 6.
std::optional<qint64> ConversationsController::unreadWithMeetings() {
    const auto& summary = unreadSummary().value();
    if (!summary) return std::nullopt;
    return summary->total.unreadConversations + summary->meetings.unreadConversations;
}

// The resync helper is made before the first load, because a page that arrives in _fetch reports
// to it through markSynced(). The requests are detached and run side by side, so none may rely on
// another having finished.
void ConversationsController::onInit() {
    shared::BaseGetXController::onInit();
    m_resync = std::make_unique<RealtimeResync>([this] { _onResync(); }, m_timings.resync);
    common::detach(loadConversations(), QStringLiteral("loading conversations"));
    common::detach(_loadTabOrder(), QStringLiteral("loading the tab order"));
    m_meetingsTabWorker = meetingsTabOpen.listen(
        [this](const bool& open) {
            // Meetings are fetched when their tab first opens. After a failed load
            // m_meetingsLoaded is still false, so opening the tab again retries; the loading flag
            // stops a second request while one is under way.
            if (open && !m_meetingsLoaded && !isLoadingMeetings.value())
                common::detach(loadMeetingConversations(), QStringLiteral("loading meetings"));
        },
        this);
    common::detach(AutoNotesSetting::load(), QStringLiteral("loading the automatic notes"));
    common::detach(MyStatusSetting::load(), QStringLiteral("loading my status"));
    _listenRealtime();
}

// Stops what could start new work: the tab listener, the resync, the realtime stream and both
// timers. Requests already waiting are not cancelled; they see isClosed() when they resume and
// drop their answer.
void ConversationsController::onClose() {
    m_meetingsTabWorker.cancel();
    // Null when the controller is closed without onInit having run.
    if (m_resync) m_resync->dispose();
    m_realtimeSubscription.cancel();
    m_searchTimer.stop();
    m_unreadSummaryTimer.stop();
    shared::BaseGetXController::onClose();
}

// ---- lookups

ConversationListModel* ConversationsController::kindList(Kind kind) const {
    for (const auto& [k, list] : m_kindLists)
        if (k == kind) return list.get();
    return nullptr;
}

QList<ConversationsController::Kind> ConversationsController::kindListKinds() const {
    QList<Kind> out;
    for (const auto& entry : m_kindLists) out << entry.first;
    return out;
}

// No kind stands for the main list, which always exists. For a kind the result may be null, and
// callers have to check it, again after each co_await, since the list can be dropped meanwhile.
ConversationListModel* ConversationsController::listOrNull(OptKind kind) const {
    if (!kind) return const_cast<ConversationListModel*>(&conversations);
    return kindList(*kind);
}

// Each list sits behind a unique_ptr, so its address stays the same when m_kindLists grows and
// pointers handed out earlier still hold. They end when _onOrganizationChanged erases the entry.
ConversationListModel& ConversationsController::ensureList(Kind kind) {
    if (ConversationListModel* list = kindList(kind)) return *list;
    m_kindLists.emplace_back(kind, std::make_unique<ConversationListModel>());
    return *m_kindLists.back().second;
}

// The lists that follow changes to a conversation: the main one, then the kinds, then meetings.
// One conversation can stand in several of them, so callers that count something must do so once
// per id. Search results are not among them.
QList<ConversationListModel*> ConversationsController::allLists() const {
    QList<ConversationListModel*> out{const_cast<ConversationListModel*>(&conversations)};
    for (const auto& entry : m_kindLists) out << entry.second.get();
    out << const_cast<ConversationListModel*>(&meetingConversations);
    return out;
}

// The lists a row belongs in, as opposed to those it stands in now. A kind never opened and
// meetings not yet loaded are left out: a single row put there would pass for a loaded list, and
// its first page would not be fetched.
QList<ConversationListModel*> ConversationsController::listsOf(const ConversationViewItem& row) const {
    QList<ConversationListModel*> out{const_cast<ConversationListModel*>(&conversations)};
    if (row.kind)
        if (ConversationListModel* list = kindList(*row.kind)) out << list;
    if (row.isMeeting && m_meetingsLoaded) out << const_cast<ConversationListModel*>(&meetingConversations);
    return out;
}

// The pointer leads into a list and holds only until that list changes. Take what is needed from
// it before changing a row, and do not keep it across a co_await.
const ConversationViewItem* ConversationsController::firstRow(const QString& id) const {
    for (ConversationListModel* list : allLists())
        if (const ConversationViewItem* row = list->find(id)) return row;
    return nullptr;
}

// The lists come before the search results, because the lists follow realtime changes while a
// search result stays as it was when found.
std::optional<ConversationViewItem> ConversationsController::listedItem(const QString& conversationId) const {
    if (const ConversationViewItem* row = firstRow(conversationId)) return *row;
    if (const ConversationViewItem* row = searchResults.find(conversationId)) return *row;
    return std::nullopt;
}

std::optional<bool> ConversationsController::isMutedConversation(const QString& conversationId) const {
    if (const ConversationViewItem* row = firstRow(conversationId)) return row->isMuted;
    return std::nullopt;
}

QList<ConversationViewItem> ConversationsController::listFor(OptKind kind) const {
    const ConversationListModel* list = listOrNull(kind);
    return list ? list->rows().toList() : QList<ConversationViewItem>();
}

QList<ConversationViewItem> ConversationsController::selectedConversations() const {
    QList<ConversationViewItem> out;
    for (const ConversationViewItem& row : visibleConversations())
        if (row.isSelected) out << row;
    return out;
}

// Two levels: no entry means the first page has not arrived, an entry holding nullopt means the
// last page was reached. Both answer false, and selectTab tells them apart for the main list.
bool ConversationsController::hasMoreFor(OptKind kind) const {
    const auto at = m_cursors.find(keyOf(kind));
    return at != m_cursors.end() && at->second.has_value();
}

bool ConversationsController::isLoadingFor(OptKind kind) const {
    if (!kind) return isLoading.value();
    // A kind without a list counts as loading, so a tab that was never fetched does not look like
    // an empty one.
    return loadingKinds.value().contains(*kind) || !kindList(*kind);
}

bool ConversationsController::loadFailedFor(OptKind kind) const { return failedLists.value().contains(keyOf(kind)); }

namespace {
void markFailed(shared::Rx<QSet<int>>& failed, int key, bool on) {
    // Returns early when the set already stands as asked, so a repeated success or failure does
    // not update the observable.
    if (failed.value().contains(key) == on) return;
    failed.update([&](QSet<int>& keys) {
        if (on)
            keys.insert(key);
        else
            keys.remove(key);
    });
}
}  // namespace

qint64 ConversationsController::unreadFor(OptKind kind) const {
    // Agents are counted from the rows, since _adjustUnreadSummary leaves them out of the summary.
    // Conversations are counted, not messages: unread counts of 3, 0 and 1 give 2. Until the agent
    // list exists, the agent rows of the main list stand in for it.
    if (kind == Kind::agent) {
        const ConversationListModel* agents = kindList(Kind::agent);
        qint64 n = 0;
        for (const ConversationViewItem& row : agents ? agents->rows() : conversations.rows())
            if (row.unreadCount > 0 && (agents || row.kind == Kind::agent)) ++n;
        return n;
    }
    if (const auto& summary = unreadSummary().value()) {
        if (!kind) return summary->total.unreadConversations + summary->meetings.unreadConversations;
        return summary->byKind.value(*kind).unreadConversations;
    }
    qint64 sum = 0;
    for (const ConversationViewItem& row : conversations.rows())
        if (!kind || row.kind == kind) sum += row.unreadCount;
    return sum;
}

// Keys that name no conversation kind are skipped, so the result can be shorter than tabOrder and
// its positions do not match the tabs' positions.
QList<ConversationsController::Kind> ConversationsController::tabKinds() const {
    QList<Kind> out;
    for (const QString& key : tabOrder.value())
        if (const auto kind = conversation_domain::conversationKindFromValue(key)) out << *kind;
    return out;
}

GetConversationsUseCaseParams ConversationsController::_paramsFor(OptKind kind) const {
    GetConversationsUseCaseParams params;
    if (kind) params.kinds = {*kind};
    // The main list asks for agents along with the rest; a list of one kind does not. The agent
    // tab does not come through here, as _page sends it to its own use case.
    params.agents = !kind;
    params.limit = kPageSize;
    return params;
}

QList<ConversationViewItem> ConversationsController::rowsOf(const QList<ConversationEntity>& page, bool keepArchived) {
    QList<ConversationViewItem> rows;
    rows.reserve(page.size());
    for (const ConversationEntity& entity : page)
        if (keepArchived || !entity.archivedAt) rows.append(ConversationViewItem::fromEntity(entity));
    return rows;
}

QList<ConversationViewItem> ConversationsController::rowsOf(QList<ConversationEntity>&& page, bool keepArchived) {
    // Moving out of a page that shares its data would first copy all of it, since the mutable loop
    // below detaches the list. The copying overload does less work in that case.
    if (!page.isDetached()) return rowsOf(std::as_const(page), keepArchived);
    // The rows are made where they stay: none is moved after it is filled.
    QList<ConversationViewItem> rows(page.size());
    // Counts the rows really filled. The list was made for the whole page, so skipped archived
    // entries leave blank rows at the end: 50 entities with 3 archived fill 47, and the erase
    // below drops the last 3.
    qsizetype filled = 0;
    for (ConversationEntity& entity : page)
        if (keepArchived || !entity.archivedAt) rows[filled++].fillFrom(std::move(entity));
    rows.erase(rows.begin() + filled, rows.end());
    return rows;
}

// ---- loading

QCoro::Task<> ConversationsController::loadConversations(bool reset) {
    if (reset) conversations.clear();
    common::detach(_loadUnreadSummary(), QStringLiteral("loading the unread summary"));
    // Loads the tab that is open now, which need not be the main list. The summary request was
    // started before it and is not waited for.
    co_await _fetch(selectedKind.value());
}

void ConversationsController::_setLoading(OptKind kind, bool on) {
    if (!kind) {
        isLoading.set(on);
        return;
    }
    loadingKinds.update([&](QSet<Kind>& kinds) {
        if (on)
            kinds.insert(*kind);
        else
            kinds.remove(*kind);
    });
}

// Loads the first page of a list and replaces what it holds. Stored rows may fill an empty list
// while the request runs. Everything up to the first co_await runs inside the call, so the list
// exists and its loading flag is on when the caller goes on.
QCoro::Task<> ConversationsController::_fetch(OptKind kind) {
    ConversationListModel& list = kind ? ensureList(*kind) : conversations;
    _setLoading(kind, true);
    // Shared with _showCached, which runs on its own and may finish after this task; the
    // shared_ptr keeps the flag alive for whichever ends last.
    auto pageArrived = std::make_shared<bool>(false);
    if (list.isEmpty()) common::detach(_showCached(kind, pageArrived), QStringLiteral("showing cached conversations"));
    auto alive = common::guard(this);
    common::Result<ConversationsPageEntity> result = co_await _page(kind, std::nullopt);
    // Nothing of the controller may be touched before this check: it may have been destroyed or
    // closed during the wait. The methods below that wait for an answer do the same.
    if (!alive || isClosed()) co_return;
    *pageArrived = true;
    // Looked up again, since the list found above may have been erased by a change of
    // organization. With no list the answer is dropped, yet the loading flag is still cleared
    // below.
    ConversationListModel* target = kind ? kindList(*kind) : &conversations;
    if (result.isRight() && target) {
        // The rows are replaced as a whole, so ticks are carried over by id. A ticked row missing
        // from the new page loses its tick.
        QSet<QString> ticked;
        for (const ConversationViewItem& row : target->rows())
            if (row.isSelected) ticked.insert(row.id);
        // Has to come before the conversations are moved out of the result on the next line.
        m_cursors[keyOf(kind)] = cursorOf(result.right().nextCursor);
        QList<ConversationViewItem> rows = rowsOf(std::move(result).right().conversations);
        for (ConversationViewItem& row : rows) row.isSelected = ticked.contains(row.id);
        target->assign(std::move(rows));
        // Starts the page cursors anew. The first page was asked for without a cursor, so nullopt
        // is stored for it; loadAbove later recognises it by that.
        m_pageCursors[keyOf(kind)] = {{target->firstPage(), std::nullopt}};
        m_staleKinds.remove(keyOf(kind));
        if (m_resync) m_resync->markSynced();
    } else if (result.isLeft()) {
        handleResponse(result.left(), true);
    }
    // Runs on success too, so that a reload that works takes away an earlier failure mark.
    markFailed(failedLists, keyOf(kind), result.isLeft());
    _setLoading(kind, false);
}

// Fills an empty list from stored conversations while the first page is on its way. It sets no
// cursor, so on a first load loadMore answers false until the real page has come.
QCoro::Task<> ConversationsController::_showCached(OptKind kind, std::shared_ptr<bool> pageArrived) {
    auto alive = common::guard(this);
    auto useCase = getUseCase<conversation_domain::GetCachedConversationsUseCase>();
    QList<ConversationEntity> cached = co_await useCase->call({kind});
    // The stored rows must not replace newer ones. The flag covers a page that has arrived, even
    // an empty one; the check on the list below covers rows that came another way, such as a
    // realtime event.
    if (!alive || isClosed() || *pageArrived || cached.isEmpty()) co_return;
    ConversationListModel* list = listOrNull(kind);
    if (!list || !list->isEmpty()) co_return;
    list->assign(rowsOf(std::move(cached)));
}

void ConversationsController::selectTab(OptKind kind) {
    if (kind == selectedKind.value()) return;
    // Taking the mark away here means one resync causes one reload per tab, made when the tab is
    // next opened.
    const bool stale = m_staleKinds.remove(keyOf(kind));
    // Has to be worked out before _fetch, which creates the list. The main list always exists, so
    // its cursor entry tells instead whether a page ever arrived.
    const bool neverLoaded = kind ? !kindList(*kind) : !m_cursors.count(keyOf(kind));
    // The fetch starts before the tab is switched, so whoever reacts to selectedKind already finds
    // the new tab marked as loading.
    if (stale || neverLoaded) common::detach(_fetch(kind), QStringLiteral("loading a tab"));
    selectedKind.set(kind);
}

// Loads the agent list without selecting its tab. Once that list exists nothing is fetched unless
// reload is set.
QCoro::Task<> ConversationsController::loadTab(bool reload) {
    if (!reload && kindList(Kind::agent)) co_return;
    co_await _fetch(Kind::agent);
}

// Appends the next page and tells whether more can be asked for. A failed request leaves the
// cursor in place, so the answer is true and the same page can be asked for again.
QCoro::Task<bool> ConversationsController::loadMore(OptKind kind) {
    const auto at = m_cursors.find(keyOf(kind));
    if (at == m_cursors.end() || !at->second || !listOrNull(kind)) co_return false;
    // A copy, because the entry in m_cursors can be changed or removed during the wait.
    const QString cursor = *at->second;
    auto alive = common::guard(this);
    common::Result<ConversationsPageEntity> result = co_await _page(kind, cursor);
    if (!alive || isClosed()) co_return false;
    const auto now = m_cursors.find(keyOf(kind));
    ConversationListModel* list = listOrNull(kind);
    // The page is used only if the list still waits for it. If two calls both ask with "c1", the
    // first to return moves the cursor to "c2" and the second is dropped instead of adding the
    // rows twice. After a change of organization there is no entry at all.
    if (result.isRight() && list && now != m_cursors.end() && now->second == cursor) {
        now->second = cursorOf(result.right().nextCursor);
        auto& cursors = m_pageCursors[keyOf(kind)];
        // Remembers which cursor brought this page, so the page can be fetched again after it has
        // been released.
        cursors[list->appendPage(rowsOf(std::move(result).right().conversations))] = cursor;
        while (list->size() > windowRows && list->firstPage() < list->lastPage()) list->releaseFirstPage();
    }
    co_return hasMoreFor(kind);
}

// Brings back the page just above the window that loadMore released. True means there is still
// something above, including after a failure or while another call is loading, so the caller may
// ask again.
QCoro::Task<bool> ConversationsController::loadAbove(OptKind kind) {
    const int key = keyOf(kind);
    ConversationListModel* list = listOrNull(kind);
    if (!list || !list->releasedAbove() || m_loadingAbove.contains(key)) co_return list && list->releasedAbove();
    // With pages 3 to 6 held, page 2 is asked for, using the cursor noted when it was first
    // appended.
    const int page = list->firstPage() - 1;
    const auto& cursors = m_pageCursors[key];
    const auto known = cursors.find(page);
    if (known == cursors.end()) co_return false;
    // Copied, since a reload during the wait replaces the map it came from. Nullopt here is a
    // valid value: it marks the page that was asked for without a cursor.
    const std::optional<QString> cursor = known->second;
    m_loadingAbove.insert(key);
    auto alive = common::guard(this);
    common::Result<ConversationsPageEntity> result = co_await _page(kind, cursor);
    // Only destruction ends the task here. A controller that is merely closed still has its
    // loading mark removed on the next line, and isClosed() is tested after that.
    if (!alive) co_return false;
    m_loadingAbove.remove(key);
    list = listOrNull(kind);
    // A reload meanwhile starts the list anew: the answer belongs to no page held.
    if (isClosed() || !list || !list->releasedAbove() || list->firstPage() != page + 1) co_return false;
    if (result.isLeft()) co_return true;
    // The second argument is true just for the page that has no cursor, the very first one.
    list->prependPage(rowsOf(std::move(result).right().conversations), !cursor);
    while (list->size() > windowRows && list->firstPage() < list->lastPage()) {
        // The bottom pages go: the next page down is asked with the first one's cursor again.
        m_cursors[key] = m_pageCursors[key][list->lastPage()];
        list->releaseLastPage();
    }
    co_return list->releasedAbove();
}

// Fetches one page of a list; no cursor means the first. Exceptions are turned into failures, so
// callers always come back from the co_await and can clear their loading marks.
QCoro::Task<common::Result<ConversationsPageEntity>> ConversationsController::_page(OptKind kind,
                                                                                    std::optional<QString> cursor) {
    common::Result<ConversationsPageEntity> result = common::makeFailure<common::OtherFailure>(QString());
    try {
        // Agent conversations have a use case and a page size of their own, but give the same page
        // type, so callers need not tell the two apart.
        if (kind == Kind::agent) {
            conversation_domain::GetAgentConversationsParams params;
            params.limit = kAgentPageSize;
            params.cursor = std::move(cursor);
            result = co_await getUseCase<conversation_domain::GetAgentConversationsUseCase>()->call(params);
        } else {
            GetConversationsUseCaseParams params = _paramsFor(kind);
            params.cursor = std::move(cursor);
            result = co_await getUseCase<conversation_domain::GetConversationsUseCase>()->call(params);
        }
    } catch (...) {
        const QString text = common::exceptionText(std::current_exception());
        common::consoleLog(QStringLiteral("loading conversations failed ") + text);
        result = common::makeFailure<common::OtherFailure>(text);
    }
    co_return result;
}

namespace {
GetConversationsUseCaseParams meetingsPage(std::optional<QString> cursor) {
    GetConversationsUseCaseParams params;
    params.meeting = true;
    params.agents = false;
    params.limit = ConversationsController::kPageSize;
    params.cursor = std::move(cursor);
    return params;
}
}  // namespace

// Replaces the meetings with their first page. Rows already shown stay during the request and also
// when it fails.
QCoro::Task<> ConversationsController::loadMeetingConversations() {
    isLoadingMeetings.set(true);
    const GetConversationsUseCaseParams params = meetingsPage(std::nullopt);
    auto alive = common::guard(this);
    auto result = co_await getUseCase<conversation_domain::GetConversationsUseCase>()->call(params);
    if (!alive || isClosed()) co_return;
    // Meetings share failedLists with the kinds, so kMeetingsList must differ from every value
    // keyOf() gives.
    markFailed(failedLists, kMeetingsList, result.isLeft());
    isLoadingMeetings.set(false);
    if (result.isLeft()) co_return;
    m_meetingsCursor = cursorOf(result.right().nextCursor);
    meetingConversations.assign(rowsOf(std::move(result).right().conversations));
    // From here on listsOf includes the meetings. Set after the rows are in place, so the list
    // does not count as loaded before its first page.
    m_meetingsLoaded = true;
}

QCoro::Task<bool> ConversationsController::loadMoreMeetingConversations() {
    // A reload replaces the list and its cursor, so no further page is asked for while one runs.
    if (!m_meetingsCursor || isLoadingMeetings.value()) co_return false;
    const GetConversationsUseCaseParams params = meetingsPage(m_meetingsCursor);
    auto alive = common::guard(this);
    const auto result = co_await getUseCase<conversation_domain::GetConversationsUseCase>()->call(params);
    if (!alive || isClosed()) co_return false;
    // The cursor is untouched on failure, so true tells the caller that the same page can be asked
    // for again.
    if (result.isLeft()) co_return true;
    meetingConversations.appendPage(rowsOf(result.right().conversations));
    m_meetingsCursor = cursorOf(result.right().nextCursor);
    co_return m_meetingsCursor.has_value();
}

void ConversationsController::refreshTab(OptKind kind) {
    if (ConversationListModel* list = listOrNull(kind)) list->refresh();
}

// ---- tab order

QStringList ConversationsController::_withMissing(const QStringList& given, const QStringList& reference) {
    QStringList out = given;
    for (qsizetype i = 0; i < reference.size(); ++i) {
        const QString& key = reference.at(i);
        if (out.contains(key)) continue;
        qsizetype at = 0;
        // Walks back from the missing key. Keys inserted in earlier rounds count as present, which
        // keeps a run of missing keys in its reference order.
        for (qsizetype j = i - 1; j >= 0; --j) {
            const qsizetype before = out.indexOf(reference.at(j));
            if (before >= 0) {
                at = before + 1;
                break;
            }
        }
        out.insert(at, key);
    }
    return out;
}

QCoro::Task<> ConversationsController::_loadTabOrder() {
    auto alive = common::guard(this);
    const QStringList stored = co_await getUseCase<conversation_domain::GetConversationTabOrderUseCase>()->call();
    if (!alive || isClosed()) co_return;
    QStringList known;
    for (const QString& key : stored)
        if (kDefaultTabOrder.contains(key) && !known.contains(key)) known << key;
    // If nothing usable was stored, the order in force stays.
    if (!known.isEmpty()) tabOrder.set(_withMissing(known, kDefaultTabOrder));
}

void ConversationsController::saveTabOrder(const QStringList& keys) {
    // The caller may pass only some of the tabs; the others keep their place relative to the
    // current order, so none gets lost. The new order shows at once and is saved in the
    // background.
    const QStringList order = _withMissing(keys, tabOrder.value());
    tabOrder.set(order);
    common::detach(getUseCase<conversation_domain::SaveConversationTabOrderUseCase>()->call(order),
                   QStringLiteral("saving the tab order"));
}

// ---- search

void ConversationsController::openSearch() {
    isSelecting.set(false);
    isSearchOpen.set(true);
}

// Runs on each change of the text. Every call stops the timer and starts it anew, so a request
// goes out only after a pause of searchDelay. A text of spaces alone counts as empty and clears
// the results without a request.
void ConversationsController::setSearchQuery(const QString& text) {
    searchQuery.set(text);
    m_searchTimer.stop();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        searchResults.clear();
        isSearching.set(false);
        return;
    }
    // Set before the delay begins, so the wait already shows as searching and not as a search
    // without results.
    isSearching.set(true);
    m_pendingSearch = trimmed;
    m_searchTimer.start(m_timings.searchDelay);
}

// The text is taken by value because the task outlives the call and m_pendingSearch may change
// while it waits.
QCoro::Task<> ConversationsController::_search(QString text) {
    GetConversationsUseCaseParams params;
    params.search = text;
    params.agents = true;
    params.limit = kPageSize;
    auto alive = common::guard(this);
    auto result = co_await getUseCase<conversation_domain::GetConversationsUseCase>()->call(params);
    if (!alive || isClosed()) co_return;
    // Also drops an answer that comes after closeSearch, which empties the query. isSearching
    // stays as it is here, since it belongs to the newer text or was already cleared.
    if (searchQuery.value().trimmed() != text) co_return;  // a newer text is on its way
    // The second argument keeps archived conversations, so a search can still find them.
    if (result.isRight())
        searchResults.assign(rowsOf(std::move(result).right().conversations, true));
    else
        searchResults.clear();
    isSearching.set(false);
}

void ConversationsController::closeSearch() {
    m_searchTimer.stop();
    isSearchOpen.set(false);
    searchQuery.set(QString());
    searchResults.clear();
    isSearching.set(false);
}

// ---- selection and read marks

void ConversationsController::toggleSelect() {
    isSelecting.set(!isSelecting.value());
    isSelecting.refresh();
}

void ConversationsController::setTicked(const QString& conversationId, bool ticked) {
    // Ticks belong to one list: only the row in the open tab changes, even if the conversation
    // stands in other lists too.
    if (ConversationListModel* list = listOrNull(selectedKind.value()))
        list->change(conversationId, [ticked](ConversationViewItem& row) { row.isSelected = ticked; });
}

// Marks all conversations or just the ticked ones as read. Rows and summary change at once, and
// the request runs in the background.
void ConversationsController::readChats(bool readAll) {
    QList<ConversationViewItem> candidates;
    if (readAll) {
        // These are copies, so the counts in candidates stay as they were while the rows are set
        // to zero further down. A conversation listed twice appears twice, which is why the ids
        // are gathered without duplicates.
        for (ConversationListModel* list : allLists()) candidates << list->rows().toList();
    } else {
        candidates = selectedConversations();
    }
    // Agent conversations are left alone, so their rows keep their unread counts even when
    // everything is marked read.
    candidates.removeIf([](const ConversationViewItem& row) { return row.kind == Kind::agent; });
    QSet<QString> readSet;
    QStringList unread;
    for (const ConversationViewItem& row : candidates) {
        readSet.insert(row.id);
        if (row.unreadCount > 0 && !unread.contains(row.id)) unread << row.id;
    }
    // Marking everything is sent as an empty id list. The check is needed because a selection with
    // nothing unread would otherwise send that same empty list and mark everything read.
    if (readAll || !unread.isEmpty())
        common::detach(_markRead(readAll ? QStringList() : unread, readAll), QStringLiteral("marking read"));
    if (readAll) {
        _clearUnreadSummary();
    } else {
        QSet<QString> adjusted;
        for (const ConversationViewItem& row : candidates)
            if (row.unreadCount > 0 && !adjusted.contains(row.id)) {
                adjusted.insert(row.id);
                _adjustUnreadSummary(row.kind, row.unreadCount, 0);
            }
    }
    for (ConversationListModel* list : allLists())
        for (const QString& id : readSet) list->change(id, [](ConversationViewItem& row) { row.unreadCount = 0; });
    if (!readAll) {
        if (ConversationListModel* list = listOrNull(selectedKind.value()))
            for (const ConversationViewItem& row : candidates)
                list->change(row.id, [](ConversationViewItem& r) { r.isSelected = false; });
        isSelecting.set(false);
        isSelecting.refresh();
    }
}

QCoro::Task<> ConversationsController::_markRead(QStringList ids, bool everything) {
    Q_UNUSED(everything);
    auto alive = common::guard(this);
    conversation_domain::MarkAllConversationsReadUseCaseParams params;
    params.conversationIds = ids;
    const auto result = co_await getUseCase<conversation_domain::MarkAllConversationsReadUseCase>()->call(params);
    if (!alive || isClosed()) co_return;
    // The summary was already lowered when the request was sent, so after a failure it is fetched
    // again to bring back the real counts.
    if (result.isLeft()) co_await _loadUnreadSummary();
}

// ---- rows

void ConversationsController::archiveConversation(const ConversationViewItem& listed) {
    // A copy: `listed` may be a row of the lists this removes it from.
    const ConversationViewItem row = listed;
    // The row goes at once, before the answer. If archiving fails, _archive fetches the
    // conversation, and if that shows it unarchived, _updateConversation puts it back on top of
    // its lists.
    _removeConversation(row.id);
    common::detach(_archive(row), QStringLiteral("archiving a conversation"));
}

QCoro::Task<> ConversationsController::_archive(ConversationViewItem row) {
    auto alive = common::guard(this);
    conversation_domain::ArchiveConversationUseCaseParams params{row.id, true};
    const auto result = co_await getUseCase<conversation_domain::ArchiveConversationUseCase>()->call(params);
    if (!alive || isClosed()) co_return;
    if (result.isRight()) co_return;
    handleResponse(result.left(), true);
    // The removal has already taken this row's unread count out of the summary, so the reload is
    // told to bring the summary up to date as well.
    co_await _reloadConversation(row.id, true);
}

void ConversationsController::addConversation(const ConversationViewItem& given) {
    const ConversationViewItem row = given;  // `given` may stand in a list this changes
    // Rooms are not added to the lists, the same rule as in _updateConversation.
    if (row.kind == Kind::room) return;
    for (ConversationListModel* list : listsOf(row)) list->putOnTop(row);
}

// ---- the unread counters

QCoro::Task<> ConversationsController::_loadUnreadSummary() {
    auto alive = common::guard(this);
    const auto result = co_await getUseCase<conversation_domain::GetUnreadSummaryUseCase>()->call();
    if (!alive || isClosed()) co_return;
    // A failed request leaves the last known summary standing.
    if (result.isRight()) unreadSummary().set(result.right());
}

// Starting a running timer again postpones it, so a burst of events ends in a single request,
// summaryDelay after the last of them.
void ConversationsController::_scheduleUnreadSummary() { m_unreadSummaryTimer.start(m_timings.summaryDelay); }

// Applies one conversation's change from one unread count to another without a request. From 3 to
// 0 takes 1 off the conversations and 3 off the messages; from 0 to 2 adds 1 and 2; from 3 to 1
// takes off only 2 messages. The meetings counts are not touched.
void ConversationsController::_adjustUnreadSummary(OptKind kind, qint64 from, qint64 to) {
    const auto& current = unreadSummary().value();
    // Without a summary there is nothing to correct, and agents are not part of it.
    if (!current || from == to || kind == Kind::agent) return;
    constexpr qint64 kMax = qint64(1) << 31;
    const auto adjust = [&](UnreadCountsEntity counts) {
        // The local count may have drifted from the server's, so the result is held at zero or
        // above.
        counts.unreadConversations =
            std::clamp<qint64>(counts.unreadConversations + (to > 0 ? 1 : 0) - (from > 0 ? 1 : 0), 0, kMax);
        counts.totalUnread = std::clamp<qint64>(counts.totalUnread + to - from, 0, kMax);
        return counts;
    };
    UnreadSummaryEntity next = *current;
    next.total = adjust(next.total);
    // A kind missing from the summary is not added: only counts that were really received are
    // corrected.
    if (kind && next.byKind.contains(*kind)) next.byKind[*kind] = adjust(next.byKind.value(*kind));
    unreadSummary().set(next);
}

void ConversationsController::_clearUnreadSummary() {
    // An unknown summary stays unknown instead of turning into a known zero.
    if (!unreadSummary().value()) return;
    UnreadSummaryEntity cleared = *unreadSummary().value();
    cleared.total = {};
    for (auto it = cleared.byKind.begin(); it != cleared.byKind.end(); ++it) *it = {};
    cleared.meetings = {};
    unreadSummary().set(cleared);
}

}  // namespace conversation
