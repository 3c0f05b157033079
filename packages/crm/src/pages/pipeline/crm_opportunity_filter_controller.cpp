/*
 * Loads the choices offered by the filter page and keeps them, with their loading and failure
 * states, in observable values that the page listens to. onInit() starts the requests side by
 * side, so answers can arrive in any order. Each coroutine checks a QPointer after its await,
 * because the controller may be destroyed while a request is running.
 */
#include "crm/pages/pipeline/crm_opportunity_filter_controller.h"

#include <QPointer>

#include "common/detach.h"
#include "crm_domain/modules/filters/usecases/get_crm_filter_options_use_case.h"
#include "crm_domain/modules/filters/usecases/get_crm_source_assets_use_case.h"
#include "crm_domain/modules/views/usecases/get_crm_saved_views_use_case.h"
#include "crm_domain/modules/views/usecases/save_crm_view_use_case.h"

namespace crm {

using crm_domain::CrmFilterOptionKind;
using crm_domain::CrmSavedViewEntity;

CrmOpportunityFilterController::CrmOpportunityFilterController(QObject* parent) : BaseGetXController(parent) {}

void CrmOpportunityFilterController::onInit() {
    BaseGetXController::onInit();
    for (CrmFilterOptionKind kind :
         {CrmFilterOptionKind::sources, CrmFilterOptionKind::tags, CrmFilterOptionKind::products,
          CrmFilterOptionKind::users, CrmFilterOptionKind::lostReasons, CrmFilterOptionKind::industries,
          CrmFilterOptionKind::companySizes, CrmFilterOptionKind::countries})
        common::detach(load(kind), QStringLiteral("loading filter options"));
    common::detach(loadSourceAssets(), QStringLiteral("loading acquisition pages"));
    common::detach(loadViews(), QStringLiteral("loading saved views"));
}

// A second call for a kind already on its way returns at once, while different kinds run in
// parallel. On failure an earlier list for the kind stays in options.
QCoro::Task<> CrmOpportunityFilterController::load(CrmFilterOptionKind kind) {
    if (loadingKinds.value().contains(kind)) co_return;
    QPointer<CrmOpportunityFilterController> self(this);
    loadingKinds.update([kind](CrmFilterOptionKinds& kinds) { kinds.insert(kind); });
    // Clearing the old failure before the request lets the page show its loading text again during
    // a retry.
    failedKinds.update([kind](CrmFilterOptionKinds& kinds) { kinds.erase(kind); });
    auto answer = co_await getUseCase<crm_domain::GetCrmFilterOptionsUseCase>()->call(kind);
    if (!self) co_return;
    loadingKinds.update([kind](CrmFilterOptionKinds& kinds) { kinds.erase(kind); });
    if (answer.isLeft()) {
        failedKinds.update([kind](CrmFilterOptionKinds& kinds) { kinds.insert(kind); });
        co_return;
    }
    options.update([&](CrmFilterOptionLists& lists) { lists[kind] = answer.right(); });
}

QCoro::Task<> CrmOpportunityFilterController::loadSourceAssets() {
    if (loadingSourceAssets.value()) co_return;
    QPointer<CrmOpportunityFilterController> self(this);
    loadingSourceAssets.set(true);
    sourceAssetsFailed.set(false);
    auto answer = co_await getUseCase<crm_domain::GetCrmSourceAssetsUseCase>()->call();
    if (!self) co_return;
    loadingSourceAssets.set(false);
    if (answer.isLeft()) {
        sourceAssetsFailed.set(true);
        co_return;
    }
    sourceAssets.set(answer.right());
}

// A failure is not recorded: views simply keeps what it had.
QCoro::Task<> CrmOpportunityFilterController::loadViews() {
    QPointer<CrmOpportunityFilterController> self(this);
    auto answer = co_await getUseCase<crm_domain::GetCrmSavedViewsUseCase>()->call(kEntity);
    if (!self || answer.isLeft()) co_return;
    views.assignAll(answer.right());
}

// Returns nullopt when another save is running, when the request fails and when the controller is
// gone, so the caller cannot tell these apart.
QCoro::Task<std::optional<CrmSavedViewEntity>> CrmOpportunityFilterController::saveView(common::Json filters,
                                                                                        QString name,
                                                                                        std::optional<QString> scope) {
    if (saving.value()) co_return std::nullopt;
    QPointer<CrmOpportunityFilterController> self(this);
    saving.set(true);
    auto answer = co_await getUseCase<crm_domain::SaveCrmViewUseCase>()->call({.entity = kEntity,
                                                                               .name = std::move(name),
                                                                               .filters = std::move(filters),
                                                                               .layout = kLayout,
                                                                               .scope = std::move(scope)});
    if (!self) co_return std::nullopt;
    // Must be reset before the failure check, or one failed save would block all later ones.
    saving.set(false);
    if (answer.isLeft()) co_return std::nullopt;
    CrmSavedViewEntity saved = answer.right();
    // The new view goes to the front, so it becomes the page's first chip without loading the list
    // again.
    views.update([&](QList<CrmSavedViewEntity>& list) { list.prepend(saved); });
    co_return saved;
}

}  // namespace crm
