/*
 * Keeps the pipelines, the selected one, and the opportunities loaded for each pipeline, and
 * loads, narrows, sorts and moves those opportunities. Rows live in two caches keyed by pipeline
 * id, one for plain lists and one for the current search; the query decides which of them active()
 * reads. Changes to the observed values end in changed(), which drops the derived lists and bumps
 * a counter for listeners. Setting pipelineId loads that pipeline's rows if they were not yet
 * requested. Requests are coroutines, so after a wait they check that the controller still exists
 * and, where it matters, that their answer is still the newest.
 */
#include "crm/pages/pipeline/crm_pipelines_controller.h"

#include <algorithm>

#include "common/detach.h"
#include "crm_domain/modules/lifecycle/usecases/get_crm_lifecycle_domains_use_case.h"
#include "crm_domain/modules/opportunities/entities/crm_change_not_reloaded_failure.h"
#include "crm_domain/modules/opportunities/usecases/get_crm_opportunities_use_case.h"
#include "crm_domain/modules/opportunities/usecases/get_crm_opportunity_statuses_use_case.h"
#include "crm_domain/modules/opportunities/usecases/move_crm_opportunity_use_case.h"
#include "shared/framework/error_parser.h"

namespace crm {

using crm_domain::CrmLifecycleDomainEntity;
using crm_domain::CrmOpportunityEntity;
using crm_domain::CrmPipelineEntity;
using crm_domain::CrmStageEntity;

void CrmPipelineRecords::setRows(QList<CrmOpportunityEntity> rows) { held.assign(std::move(rows)); }

// Takes six hex digits with or without a '#': "#FF8000" loses the hash, parses to 0xFF8000 and
// becomes an opaque orange. Other lengths, such as the short "#F80" or eight digits with alpha,
// give nullopt, which leaves the fallback to the caller.
std::optional<QColor> crmHexColor(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    QString digits = *text;
    const qsizetype hash = digits.indexOf(u'#');
    if (hash >= 0) digits.remove(hash, 1);
    if (digits.size() != 6) return std::nullopt;
    bool ok = false;
    const uint rgb = digits.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return QColor::fromRgb(0xFF000000u | rgb);
}

CrmPipelinesController::CrmPipelinesController(bool leads, QObject* parent) : BaseGetXController(parent), leads(leads) {
    // The generic parameter lets one lambda listen to values of different types; what changed does
    // not matter, only that something did.
    const auto tell = [this](const auto&) { changed(); };
    m_watching.push_back(query.listen(tell, this));
    m_watching.push_back(filter.listen(tell, this));
    m_watching.push_back(sort.listen(tell, this));
    m_watching.push_back(descending.listen(tell, this));
    m_watching.push_back(domains.listen(tell, this));
    m_watching.push_back(loading.listen(tell, this));
    m_watching.push_back(failed.listen(tell, this));
    m_watching.push_back(pipelineId.listen(tell, this));
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(kSearchDelayMs);
    connect(&m_searchTimer, &QTimer::timeout, this, [this] {
        // Typing on and then back to the text already applied would otherwise reload the same
        // results.
        if (m_pendingSearch == query.value()) return;
        // These rows answer the previous query. They go before the query is set, because its
        // listeners may read the search cache straight away.
        m_searchRecords.clear();
        query.set(m_pendingSearch);
        if (pipelineId.value())
            common::detach(loadRecords(*pipelineId.value()), QStringLiteral("searching the opportunities"));
    });
}

// The derived lists are dropped before the counter moves, so a listener that calls visible() in
// response rebuilds its list rather than getting the old one. References returned earlier from
// that cache end here.
void CrmPipelinesController::changed() {
    m_visible.clear();
    changes.set(changes.value() + 1);
}

void CrmPipelinesController::onInit() {
    BaseGetXController::onInit();
    // Must be registered before load() starts, since the first pipelineId set there is what
    // triggers the first request for rows.
    m_watching.push_back(pipelineId.listen(
        [this](const std::optional<qint64>& id) {
            if (id) openRecords(*id);
        },
        this));
    common::detach(load(), QStringLiteral("loading the pipelines"));
}

void CrmPipelinesController::onClose() {
    // A search still waiting for its delay must not fire once the controller is closed.
    m_searchTimer.stop();
    BaseGetXController::onClose();
}

// A call made while another load runs returns at once. A failed reload keeps the domains already
// held and raises the failed flag only when there are none to show.
QCoro::Task<> CrmPipelinesController::load() {
    if (loading.value()) co_return;
    QPointer<CrmPipelinesController> self(this);
    loading.set(true);
    auto answer = co_await getUseCase<crm_domain::GetCrmLifecycleDomainsUseCase>()->call();
    if (!self) co_return;
    loading.set(false);
    if (answer.isLeft()) {
        failed.set(domains.isEmpty());
        co_return;
    }
    failed.set(false);
    domains.assignAll(answer.right());
    // A selection that still exists in the new domains survives the reload. One that has vanished
    // is replaced by the initial pipeline, or cleared if there is none.
    if (selectedPipeline()) co_return;
    const auto first = initialPipeline();
    pipelineId.set(first ? std::optional(first->id) : std::nullopt);
}

std::optional<CrmLifecycleDomainEntity> CrmPipelinesController::selectedDomain() const {
    const auto id = pipelineId.value();
    if (!id) return std::nullopt;
    for (const CrmLifecycleDomainEntity& domain : domains.value())
        for (const CrmPipelineEntity& pipeline : domain.pipelines)
            if (pipeline.id == *id) return domain;
    return std::nullopt;
}

std::optional<CrmPipelineEntity> CrmPipelinesController::selectedPipeline() const {
    const auto domain = selectedDomain();
    if (!domain) return std::nullopt;
    for (const CrmPipelineEntity& pipeline : domain->pipelines)
        if (pipeline.id == *pipelineId.value()) return pipeline;
    return std::nullopt;
}

// Takes the first domain with pipelines whose isLead matches this controller, and failing that the
// first domain with pipelines. With leads set and the domains deals (2 pipelines), leads (0),
// leads (1), the third is chosen: the first is only the fallback and the second is skipped as
// empty.
std::optional<CrmPipelineEntity> CrmPipelinesController::initialPipeline() const {
    const CrmLifecycleDomainEntity* chosen = nullptr;
    for (const CrmLifecycleDomainEntity& domain : domains.value()) {
        if (domain.pipelines.isEmpty()) continue;
        if (domain.isLead == leads) {
            chosen = &domain;
            break;
        }
        if (!chosen) chosen = &domain;
    }
    return chosen ? chosen->defaultPipeline() : std::nullopt;
}

std::optional<QString> CrmPipelinesController::ordering() const {
    if (!sort.value()) return std::nullopt;
    return crmSortOrdering(*sort.value(), descending.value());
}

std::shared_ptr<CrmPipelineRecords> CrmPipelinesController::entryIn(Cache& cache, qint64 pipeline) {
    // Looking up an unknown pipeline inserts an empty slot, which is then filled and wired to
    // changed(). Reading through active() or recordsOf() therefore creates the entry, while
    // isCurrent() uses value() and adds nothing.
    auto& entry = cache[pipeline];
    if (!entry) {
        entry = std::make_shared<CrmPipelineRecords>();
        const auto tell = [this](const auto&) { changed(); };
        entry->watching.push_back(entry->items.listen(tell, this));
        entry->watching.push_back(entry->count.listen(tell, this));
        entry->watching.push_back(entry->loading.listen(tell, this));
        entry->watching.push_back(entry->failed.listen(tell, this));
        entry->watching.push_back(entry->nextPage.listen(tell, this));
    }
    return entry;
}

std::shared_ptr<CrmPipelineRecords> CrmPipelinesController::active(qint64 pipeline) {
    return entryIn(query.value().isEmpty() ? m_records : m_searchRecords, pipeline);
}

// False once the caches were cleared or the entry was replaced, even if a running request still
// holds the old entry.
bool CrmPipelinesController::isCurrent(const std::shared_ptr<CrmPipelineRecords>& entry, qint64 pipeline) const {
    return m_records.value(pipeline) == entry || m_searchRecords.value(pipeline) == entry;
}

// The cache owns the entry behind this reference, so do not keep it across a co_await or a call
// that clears the caches; hold the shared pointer from active() for that.
CrmPipelineRecords& CrmPipelinesController::recordsOf(qint64 pipeline) { return *active(pipeline); }

void CrmPipelinesController::openRecords(qint64 pipeline) {
    if (!recordsOf(pipeline).requested)
        common::detach(loadRecords(pipeline), QStringLiteral("loading the opportunities"));
}

QCoro::Task<> CrmPipelinesController::loadRecords(qint64 pipeline) {
    QPointer<CrmPipelinesController> self(this);
    // Held while the answer comes: a reload may drop it from its cache.
    const std::shared_ptr<CrmPipelineRecords> entry = active(pipeline);
    const QString search = query.value();
    entry->requested = true;
    // Numbers the first-page requests of this entry. If a second one starts while the first is
    // waiting, the first holds 1 and finds 2 when it resumes, so it leaves the rows and the
    // loading flag to the second.
    const int generation = ++entry->generation;
    entry->loading.set(true);
    crm_domain::GetCrmOpportunitiesUseCaseParams params{
        .pipelineId = pipeline,
        .search = search.isEmpty() ? std::nullopt : std::optional(search),
        .ordering = ordering(),
        .filters = filter.value()->toApi(),
        .perPage = kPerPage};
    auto answer = co_await getUseCase<crm_domain::GetCrmOpportunitiesUseCase>()->call(std::move(params));
    if (!self) co_return;
    // A newer first page owns the entry.
    if (entry->generation != generation) co_return;
    entry->loading.set(false);
    if (answer.isLeft()) {
        // Rows from an earlier answer stay on show after a failed reload, so failure is flagged
        // only for an empty list.
        entry->failed.set(entry->items.isEmpty());
        co_return;
    }
    entry->failed.set(false);
    entry->count.set(answer.right().count);
    entry->nextPage.set(answer.right().next);
    entry->setRows(answer.right().opportunities);
}

// Fetches the page after the last one held. While a first page or another further page is on its
// way it sends nothing and reports success, so repeated calls while scrolling do not ask for the
// same page twice.
QCoro::Task<CrmLoadMore> CrmPipelinesController::loadMoreRecords(qint64 pipeline) {
    QPointer<CrmPipelinesController> self(this);
    const std::shared_ptr<CrmPipelineRecords> entry = active(pipeline);
    const QString search = query.value();
    if (!entry->hasMore()) co_return CrmLoadMore::noMore;
    if (entry->loading.value() || entry->loadingMore) co_return CrmLoadMore::success;
    // Read but not raised: a further page must yield to a newer first page, never the other way
    // round.
    const int generation = entry->generation;
    entry->loadingMore = true;
    crm_domain::GetCrmOpportunitiesUseCaseParams params{
        .pipelineId = pipeline,
        .search = search.isEmpty() ? std::nullopt : std::optional(search),
        .ordering = ordering(),
        .filters = filter.value()->toApi(),
        .page = entry->nextPage.value(),
        .perPage = kPerPage};
    auto answer = co_await getUseCase<crm_domain::GetCrmOpportunitiesUseCase>()->call(std::move(params));
    if (!self) co_return CrmLoadMore::success;
    // Reset before the check for an outdated answer; returning first would leave the flag set and
    // block further pages of this entry.
    entry->loadingMore = false;
    // A first page asked for meanwhile owns the entry.
    if (entry->generation != generation || !isCurrent(entry, pipeline)) co_return CrmLoadMore::success;
    if (answer.isLeft()) co_return CrmLoadMore::failed;
    entry->count.set(answer.right().count);
    entry->nextPage.set(answer.right().next);
    entry->held.addNew(answer.right().opportunities);
    co_return answer.right().next ? CrmLoadMore::success : CrmLoadMore::noMore;
}

// Text waits for the timer, which restarts on each call, so a quickly typed word leads to one
// request. Empty or blank text is applied at once, as the plain rows are usually already held.
void CrmPipelinesController::search(const QString& text) {
    m_searchTimer.stop();
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) {
        m_pendingSearch = trimmed;
        m_searchTimer.start();
        return;
    }
    m_pendingSearch.clear();
    query.set(QString());
    // A pipeline chosen or re-sorted during the search has no plain rows yet:
    // ask for them rather than show a spinner that never ends.
    if (pipelineId.value()) openRecords(*pipelineId.value());
}

bool CrmPipelinesController::narrowed() const {
    return !filter.value()->isEmpty() || !query.value().isEmpty() || sort.value().has_value();
}

// Gives the rows to show, filtered and sorted on the client as well, so rows put in by
// moveLocally() or addCreated() pass the same tests as loaded ones. When narrowed, the reference
// points into m_visible and lasts until changed() clears it.
const QList<CrmOpportunityEntity>& CrmPipelinesController::visible(qint64 pipeline) {
    const QList<CrmOpportunityEntity>& rows = recordsOf(pipeline).items.value();
    // Nothing to narrow or order: the loaded rows themselves. No copy of them
    // is kept, so that a page more grows them in place.
    if (!narrowed()) return rows;
    const auto cached = m_visible.constFind(pipeline);
    if (cached != m_visible.constEnd()) return *cached;
    const CrmOpportunityFilter& f = *filter.value();
    const QString& q = query.value();
    const auto hit = [&q](const std::optional<QString>& text) {
        return text && text->contains(q, Qt::CaseInsensitive);
    };
    // Positions are filtered and sorted instead of whole entities. If rows A, B, C lose B, kept is
    // 0, 2; if C sorts before A it becomes 2, 0, and only then are the two rows copied.
    QList<qsizetype> kept;
    kept.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const CrmOpportunityEntity& o = rows[i];
        if (!f.matches(o)) continue;
        if (!q.isEmpty() && !o.name.contains(q, Qt::CaseInsensitive) && !hit(o.number) && !hit(o.contactName) &&
            !hit(o.companyName) && !(o.owner && o.owner->name.contains(q, Qt::CaseInsensitive)))
            continue;
        kept << i;
    }
    if (const auto order = sort.value()) {
        // Each row's key once for these rows, not once a comparison nor
        // again when only the filter or the query changes.
        SortKeys& cached = m_sortKeys[pipeline];
        // Comparing the data address is enough to notice changed rows, because cached.rows shares
        // the list's buffer: while it does, an edit elsewhere detaches to a new address, and the
        // old one cannot be reused.
        if (cached.sort != *order || cached.rows.constData() != rows.constData() || cached.rows.size() != rows.size() ||
            cached.keys.size() != rows.size()) {
            cached.rows = rows;
            cached.sort = *order;
            cached.keys = QList<CrmSortKey>(rows.size());
            cached.known.assign(size_t(rows.size()), false);
        }
        // Keys are worked out just for rows that passed the filter. When a wider filter lets more
        // through later, the missing ones are added and the known ones reused.
        for (qsizetype i : kept)
            if (!cached.known[size_t(i)]) {
                cached.keys[i] = crmSortKey(*order, rows[i]);
                cached.known[size_t(i)] = true;
            }
        const QList<CrmSortKey>& keys = cached.keys;
        const bool down = descending.value();
        // Stable, so rows with equal keys keep the order in which they are held.
        std::stable_sort(kept.begin(), kept.end(),
                         [&](qsizetype a, qsizetype b) { return crmCompareKeys(*order, keys[a], keys[b], down) < 0; });
    }
    QList<CrmOpportunityEntity> shown;
    shown.reserve(kept.size());
    for (qsizetype i : kept) shown << rows[i];
    return *m_visible.insert(pipeline, std::move(shown));
}

// Requests still running keep their own pointer to a dropped entry and finish there, without
// touching the entries created afterwards.
void CrmPipelinesController::clearCaches() {
    m_records.clear();
    m_searchRecords.clear();
    m_sortKeys.clear();
    changed();
}

void CrmPipelinesController::sortBy(std::optional<CrmOpportunitySort> newSort, bool newDescending) {
    // Without a sort the direction means nothing, so it is forced to false; otherwise "no sort,
    // descending" would differ from "no sort, ascending" and cause a needless reload.
    const bool down = newSort ? newDescending : false;
    if (newSort == sort.value() && down == descending.value()) return;
    // Cleared before the new order is set, so listeners do not see rows fetched under the old
    // ordering.
    clearCaches();
    sort.set(newSort);
    descending.set(down);
    if (pipelineId.value()) common::detach(loadRecords(*pipelineId.value()), QStringLiteral("sorting"));
}

void CrmPipelinesController::filterBy(CrmOpportunityFilterPtr newFilter) {
    clearCaches();
    // A null filter becomes the empty one, because other methods dereference the filter without a
    // check.
    filter.set(newFilter ? std::move(newFilter) : CrmOpportunityFilter::empty());
    if (pipelineId.value()) common::detach(loadRecords(*pipelineId.value()), QStringLiteral("filtering"));
}

void CrmPipelinesController::select(const CrmPipelineEntity& pipeline) {
    if (pipelineId.value() == pipeline.id) return;
    // Stage ids belong to one pipeline.
    if (!filter.value()->stageIds().isEmpty()) {
        // The cached rows were fetched under the stage filter about to be removed. Both steps come
        // before pipelineId is set, since its listener sends the request with whatever filter is
        // in place then.
        clearCaches();
        filter.set(filter.value()->copyWith({.stageIds = QList<qint64>{}}));
    }
    pipelineId.set(pipeline.id);
}

// Answers are remembered by pipeline id. On a failure or an empty answer the pipeline's own stages
// are returned but not remembered, so the next call asks again. The pipeline is taken by value
// because it is still needed after the wait.
QCoro::Task<QList<CrmStageEntity>> CrmPipelinesController::loadStatuses(CrmPipelineEntity pipeline) {
    const auto known = statuses.value().constFind(pipeline.id);
    if (known != statuses.value().constEnd()) co_return *known;
    QPointer<CrmPipelinesController> self(this);
    auto answer = co_await getUseCase<crm_domain::GetCrmOpportunityStatusesUseCase>()->call(pipeline.id);
    if (!self || answer.isLeft() || answer.right().isEmpty()) co_return pipeline.stages;
    const QList<CrmStageEntity> stages = answer.right();
    statuses.update([&](auto& all) { all.insert(pipeline.id, stages); });
    co_return stages;
}

void CrmPipelinesController::moveLocally(const CrmOpportunityEntity& opportunity, qint64 stageId) {
    const std::optional<qint64> pipeline = opportunity.pipelineId ? opportunity.pipelineId : pipelineId.value();
    if (!pipeline) return;
    // Creates the entry if it is missing, so the loop below finds it in its cache.
    const std::shared_ptr<CrmPipelineRecords> shown = active(*pipeline);
    CrmOpportunityEntity moved = opportunity;
    moved.stageId = stageId;
    for (Cache* cache : {&m_records, &m_searchRecords}) {
        const std::shared_ptr<CrmPipelineRecords> entry = cache->value(*pipeline);
        if (!entry) continue;
        QList<CrmOpportunityEntity> rows = entry->items.value();
        const qsizetype removed = rows.removeIf([&](const CrmOpportunityEntity& o) { return o.id == opportunity.id; });
        // A cache that never held the card is left alone unless it is the one on show. Moving a
        // card during a search thus puts it on top of the search rows, but adds it to the plain
        // rows only if it was there.
        if (removed == 0 && entry != shown) continue;
        rows.prepend(moved);
        entry->setRows(std::move(rows));
    }
}

void CrmPipelinesController::addCreated(const CrmOpportunityEntity& opportunity, qint64 pipeline) {
    CrmPipelineRecords& entry = recordsOf(pipeline);
    QList<CrmOpportunityEntity> rows = entry.items.value();
    // The new record may already have arrived with a reload; removing it first keeps it from
    // appearing twice.
    rows.removeIf([&](const CrmOpportunityEntity& o) { return o.id == opportunity.id; });
    rows.prepend(opportunity);
    entry.setRows(std::move(rows));
    entry.count.set(entry.count.value() + 1);
}

// True when the selected pipeline demands an outcome reason and the stage is of the lost kind.
// Loaded statuses take precedence over the pipeline's own stages, and an unknown stage id needs no
// reason.
bool CrmPipelinesController::needsReason(qint64 stageId) const {
    const auto pipeline = selectedPipeline();
    if (!pipeline || !pipeline->requiresOutcomeReason) return false;
    QList<CrmStageEntity> stages = statuses.value().value(pipeline->id);
    if (stages.isEmpty()) stages = pipeline->stages;
    for (const CrmStageEntity& stage : stages)
        if (stage.id == stageId) return stage.kind == crm_domain::CrmStageKind::lost;
    return false;
}

// Moves the card on screen first and asks the server afterwards, undoing the move on a refusal.
// When a reason is needed it returns before anything has moved, so the caller can ask for it.
QCoro::Task<CrmMoveOutcome> CrmPipelinesController::drop(CrmOpportunityEntity opportunity, qint64 stageId) {
    using Kind = CrmMoveOutcome::Kind;
    const std::optional<qint64> pipeline = opportunity.pipelineId ? opportunity.pipelineId : pipelineId.value();
    if (!pipeline || opportunity.stageId == stageId) co_return CrmMoveOutcome{};
    if (needsReason(stageId)) co_return CrmMoveOutcome{Kind::needsReason, std::nullopt};
    // Where the card stood in each cache, to put it back on a refusal.
    struct Stood {
        // Weak, so that a move in flight does not keep alive rows that a sort or filter has
        // dropped.
        std::weak_ptr<CrmPipelineRecords> entry;
        qsizetype index = -1;
        CrmOpportunityEntity row;
    };
    QList<Stood> before;
    for (Cache* cache : {&m_records, &m_searchRecords})
        if (const auto entry = cache->value(*pipeline)) {
            const QList<CrmOpportunityEntity>& rows = entry->items.value();
            const auto at = std::find_if(rows.begin(), rows.end(),
                                         [&](const CrmOpportunityEntity& o) { return o.id == opportunity.id; });
            before << Stood{entry, at == rows.end() ? -1 : at - rows.begin(), at == rows.end() ? opportunity : *at};
        }
    moveLocally(opportunity, stageId);
    // Counts the moves of one card. If it goes to stage B and then C before the first answer, B's
    // call holds 1 and finds 2: it reports superseded and, even when refused, leaves the card in
    // C.
    const int move = ++m_moves[opportunity.id];
    QPointer<CrmPipelinesController> self(this);
    auto answer = co_await getUseCase<crm_domain::MoveCrmOpportunityUseCase>()->call(
        {.opportunityId = opportunity.id, .stageId = stageId});
    if (!self) co_return CrmMoveOutcome{Kind::superseded, std::nullopt};
    const bool latest = m_moves.value(opportunity.id) == move;
    const auto replace = [&](const std::function<void(QList<CrmOpportunityEntity>&)>& change) {
        for (Cache* cache : {&m_records, &m_searchRecords})
            if (const auto entry = cache->value(*pipeline)) {
                QList<CrmOpportunityEntity> rows = entry->items.value();
                change(rows);
                entry->setRows(std::move(rows));
            }
    };
    if (answer.isRight()) {
        if (latest)
            replace([&](QList<CrmOpportunityEntity>& rows) {
                // Rows may have been reloaded during the wait, so the entry time is written only
                // to a copy that still stands in the target stage.
                for (CrmOpportunityEntity& o : rows)
                    if (o.id == opportunity.id && o.stageId == stageId)
                        o.stageEnteredAt = answer.right().stageEnteredAt;
            });
        co_return CrmMoveOutcome{latest ? Kind::saved : Kind::superseded, std::nullopt};
    }
    // Taken, only not read back.
    if (answer.left()->as<crm_domain::CrmChangeNotReloadedFailure>())
        co_return CrmMoveOutcome{latest ? Kind::saved : Kind::superseded, std::nullopt};
    if (!latest) co_return CrmMoveOutcome{Kind::superseded, std::nullopt};
    for (const Stood& stood : before) {
        const auto entry = stood.entry.lock();
        if (!entry || !isCurrent(entry, *pipeline)) continue;
        QList<CrmOpportunityEntity> rows = entry->items.value();
        rows.removeIf([&](const CrmOpportunityEntity& o) { return o.id == opportunity.id; });
        // The list may have shrunk meanwhile: a card that stood at 9 in a list now 4 long goes to
        // position 4, the end. Index -1 means this cache did not hold the card, so it is just
        // removed.
        if (stood.index >= 0) rows.insert(std::min(stood.index, rows.size()), stood.row);
        entry->setRows(std::move(rows));
    }
    std::optional<QString> message;
    if (const auto* server = answer.left()->as<common::ServerFailure>()) {
        const int status = server->statusCode();
        // The server's own text is shown for client errors such as 422; a 404, a 500 or a failure
        // of another type gets the general message below.
        if (status >= 400 && status < 500 && status != 404) message = shared::parseErrorMessage(*server).text;
    }
    co_return CrmMoveOutcome{Kind::refused, message.value_or(QStringLiteral("Couldn't move it"))};
}

}  // namespace crm
