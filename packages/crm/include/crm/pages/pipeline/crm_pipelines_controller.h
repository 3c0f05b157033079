#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QHash>
#include <QTimer>

#include "crm/pages/chats/crm_chats_controller.h"
#include "crm/pages/pipeline/crm_opportunity_filter.h"
#include "crm_domain/modules/lifecycle/entities/crm_lifecycle_entities.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_entity.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/held_ids.h"
#include "shared/framework/rx.h"

namespace crm {

// The colour of a domain, pipeline, stage or tag: six hexadecimal digits,
// with or without one "#", fully opaque; none for anything else.
std::optional<QColor> crmHexColor(const std::optional<QString>& text);

// The loaded rows of one pipeline in one cache (plain, or for the search).
// It has no window: every page stays until the next first page, as the board
// shows every stage of the pipeline at once and a move puts its card first.
struct CrmPipelineRecords {
    shared::RxList<crm_domain::CrmOpportunityEntity> items;
    // The ids of `items`, kept through pages, moves and new cards, so that a
    // page looks up only its own rows.
    shared::HeldIds<crm_domain::CrmOpportunityEntity, qint64> held{
        items, [](const crm_domain::CrmOpportunityEntity& o) { return o.id; }};
    // Replaces the rows (a first page, a card moved or added).
    void setRows(QList<crm_domain::CrmOpportunityEntity> rows);
    shared::Rx<qint64> count{0};
    shared::Rx<bool> loading{false};
    shared::Rx<bool> failed{false};
    shared::Rx<std::optional<qint64>> nextPage;
    bool requested = false;
    int generation = 0;
    bool loadingMore = false;
    bool hasMore() const { return nextPage.value().has_value(); }
    std::vector<common::Subscription> watching;
};

// How a card dropped on another stage ended.
struct CrmMoveOutcome {
    enum class Kind {
        saved,        // the service took it (also when it could not be read back)
        refused,      // the card went back; `message` says why
        needsReason,  // a lost stage that asks for a reason: nothing moved or was sent
        superseded,   // a later move of the same card owns it now
        ignored,      // its own stage, or no pipeline
    };
    Kind kind = Kind::ignored;
    std::optional<QString> message;
};

// The controller of a pipeline page, board or list, of opportunities or of
// leads: the lifecycle domains, the selected pipeline, its rows page by page
// in two caches (plain, and for the search in force), the local filter,
// search and sort over them, the stages of each pipeline, and the moves of
// cards between stages, saved on the service.
class CrmPipelinesController : public shared::BaseGetXController {
    Q_OBJECT
public:
    static constexpr int kSearchDelayMs = 350;
    static constexpr qint64 kPerPage = 50;

    explicit CrmPipelinesController(bool leads, QObject* parent = nullptr);

    const bool leads;
    shared::RxList<crm_domain::CrmLifecycleDomainEntity> domains;
    shared::Rx<bool> loading{false};
    shared::Rx<bool> failed{false};
    shared::Rx<std::optional<qint64>> pipelineId;
    shared::Rx<QString> query;
    shared::Rx<CrmOpportunityFilterPtr> filter{CrmOpportunityFilter::empty()};
    shared::Rx<std::optional<CrmOpportunitySort>> sort;
    shared::Rx<bool> descending{false};
    shared::Rx<QHash<qint64, QList<crm_domain::CrmStageEntity>>> statuses;
    // Tells that some rows, a cache's state, the filter, sort or query changed.
    shared::Rx<int> changes{0};

    void onInit() override;
    void onClose() override;

    QCoro::Task<> load();
    std::optional<crm_domain::CrmLifecycleDomainEntity> selectedDomain() const;
    std::optional<crm_domain::CrmPipelineEntity> selectedPipeline() const;

    CrmPipelineRecords& recordsOf(qint64 pipeline);
    void openRecords(qint64 pipeline);
    QCoro::Task<> loadRecords(qint64 pipeline);
    QCoro::Task<CrmLoadMore> loadMoreRecords(qint64 pipeline);
    // Applies `text` 350 ms after the last change; an empty text at once.
    void search(const QString& text);
    // The active rows after the local filter, search and sort; worked out
    // again only after a change of rows, filter, sort or query.
    const QList<crm_domain::CrmOpportunityEntity>& visible(qint64 pipeline);
    // Whether the filter, the search or the sort make visible() other than
    // the loaded rows themselves.
    bool narrowed() const;
    void sortBy(std::optional<CrmOpportunitySort> sort, bool descending);
    void filterBy(CrmOpportunityFilterPtr filter);
    void select(const crm_domain::CrmPipelineEntity& pipeline);
    QCoro::Task<QList<crm_domain::CrmStageEntity>> loadStatuses(crm_domain::CrmPipelineEntity pipeline);
    void moveLocally(const crm_domain::CrmOpportunityEntity& opportunity, qint64 stageId);
    void addCreated(const crm_domain::CrmOpportunityEntity& opportunity, qint64 pipeline);

    // Whether a drop on `stageId` of the selected pipeline must go through the
    // opportunity page: a lost stage of a pipeline that asks for a reason.
    bool needsReason(qint64 stageId) const;
    // A card dropped on another stage: moved at once, then saved; a refusal of
    // the card's latest move puts it back where it stood.
    QCoro::Task<CrmMoveOutcome> drop(crm_domain::CrmOpportunityEntity opportunity, qint64 stageId);

private:
    using Cache = QHash<qint64, std::shared_ptr<CrmPipelineRecords>>;
    std::optional<crm_domain::CrmPipelineEntity> initialPipeline() const;
    std::optional<QString> ordering() const;
    std::shared_ptr<CrmPipelineRecords> active(qint64 pipeline);
    std::shared_ptr<CrmPipelineRecords> entryIn(Cache& cache, qint64 pipeline);
    bool isCurrent(const std::shared_ptr<CrmPipelineRecords>& entry, qint64 pipeline) const;
    void clearCaches();
    void changed();

    Cache m_records;
    Cache m_searchRecords;
    QTimer m_searchTimer;
    QString m_pendingSearch;
    QHash<qint64, QList<crm_domain::CrmOpportunityEntity>> m_visible;
    // Each pipeline's order keys of its loaded rows, worked out once a row
    // (when it is first kept) for those rows (held here, so that their
    // identity holds) and an order.
    struct SortKeys {
        QList<crm_domain::CrmOpportunityEntity> rows;
        CrmOpportunitySort sort = CrmOpportunitySort::title;
        QList<CrmSortKey> keys;
        std::vector<bool> known;
    };
    QHash<qint64, SortKeys> m_sortKeys;
    QHash<qint64, int> m_moves;  // the latest move of each card
    std::vector<common::Subscription> m_watching;
};

}  // namespace crm
