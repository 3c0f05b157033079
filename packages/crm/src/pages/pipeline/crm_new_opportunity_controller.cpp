/*
 * Backs a form for a new opportunity: it loads the pipeline's custom fields, the sources and the
 * tags, and sends the finished record. The three loads start together and do not wait for each
 * other. Fields can be loaded again for another pipeline, and a generation counter makes the
 * latest request win.
 */
#include "crm/pages/pipeline/crm_new_opportunity_controller.h"

#include <QPointer>

#include "common/detach.h"
#include "common/failure.h"
#include "crm/widgets/crm_field_saving.h"
#include "crm_domain/modules/custom_fields/usecases/get_crm_pipeline_custom_fields_use_case.h"
#include "crm_domain/modules/filters/usecases/get_crm_filter_options_use_case.h"
#include "crm_domain/modules/opportunities/usecases/create_crm_opportunity_use_case.h"

namespace crm {

using crm_domain::CrmFilterOptionKind;

CrmNewOpportunityController::CrmNewOpportunityController(qint64 pipelineId, QObject* parent)
    : BaseGetXController(parent), pipelineId(pipelineId) {}

void CrmNewOpportunityController::onInit() {
    BaseGetXController::onInit();
    common::detach(loadFields(pipelineId), QStringLiteral("loading the pipeline's fields"));
    common::detach(loadSources(), QStringLiteral("loading the sources"));
    common::detach(loadTags(), QStringLiteral("loading the tags"));
}

QCoro::Task<> CrmNewOpportunityController::loadFields(qint64 pipeline) {
    QPointer<CrmNewOpportunityController> self(this);
    // Suppose pipeline 1 is loading as generation 1 and pipeline 2 is chosen, making it 2. The
    // late answer for pipeline 1 then finds 1 instead of 2 and is dropped, and loading stays on
    // until the second answer arrives.
    const int generation = ++m_fieldsGeneration;
    pipelineId = pipeline;
    loadingFields.set(true);
    fieldsFailed.set(false);
    // Emptied before the request, so the previous pipeline's fields never stand under the new id,
    // even if the load fails.
    fields.clear();
    auto answer = co_await getUseCase<crm_domain::GetCrmPipelineCustomFieldsUseCase>()->call(pipeline);
    if (!self || generation != m_fieldsGeneration) co_return;
    loadingFields.set(false);
    if (answer.isLeft()) {
        fieldsFailed.set(true);
        co_return;
    }
    fields.assignAll(answer.right());
}

// A failure leaves the sources as they were and sets no flag; loadTags() does the same.
QCoro::Task<> CrmNewOpportunityController::loadSources() {
    QPointer<CrmNewOpportunityController> self(this);
    auto answer = co_await getUseCase<crm_domain::GetCrmFilterOptionsUseCase>()->call(CrmFilterOptionKind::sources);
    if (!self || answer.isLeft()) co_return;
    sources.set(answer.right());
}

QCoro::Task<> CrmNewOpportunityController::loadTags() {
    QPointer<CrmNewOpportunityController> self(this);
    auto answer = co_await getUseCase<crm_domain::GetCrmFilterOptionsUseCase>()->call(CrmFilterOptionKind::tags);
    if (!self || answer.isLeft()) co_return;
    tags.set(answer.right());
}

// Only one creation runs at a time. An outcome with neither a record nor an error means that
// another was still running, or that the request failed without a server message.
QCoro::Task<CrmCreateOutcome> CrmNewOpportunityController::create(crm_domain::CrmNewOpportunity opportunity) {
    if (creating.value()) co_return CrmCreateOutcome{};
    QPointer<CrmNewOpportunityController> self(this);
    creating.set(true);
    auto answer = co_await getUseCase<crm_domain::CreateCrmOpportunityUseCase>()->call(std::move(opportunity));
    // The answer belongs to the coroutine, so a result is still returned after the controller is
    // gone; only the flag is skipped.
    if (self) creating.set(false);
    if (!answer.isLeft()) co_return CrmCreateOutcome{.created = answer.right()};
    if (const auto* server = dynamic_cast<const common::ServerFailure*>(answer.left().get()))
        if (server->errorObject()) co_return CrmCreateOutcome{.error = messageOf(*server->errorObject())};
    co_return CrmCreateOutcome{};
}

std::optional<QString> CrmNewOpportunityController::messageOf(const common::Json& body) {
    return CrmFieldSaving::messageOf(body);
}

}  // namespace crm
