/*
 * Keeps the state behind one opportunity's page: the record, its pipeline's stages and custom
 * fields, and the lists of products, tasks and meetings. onInit starts load(), which stores the
 * record and then starts the field and pipeline requests without waiting for them; the three lists
 * wait until open() is called for their tab. Edits go through saveField and stage changes through
 * move(), and both put the returned record in place with applyRecord. The stages are derived from
 * the record and the pipelines together, so showStages() has to follow a change that affects them.
 */
#include "crm/pages/opportunity/crm_opportunity_controller.h"

#include <algorithm>

#include <QPointer>

#include "common/detach.h"
#include "crm_domain/modules/contacts/entities/crm_phone_digits.h"
#include "crm_domain/modules/custom_fields/usecases/get_crm_pipeline_custom_fields_use_case.h"
#include "crm_domain/modules/filters/usecases/get_crm_filter_options_use_case.h"
#include "crm_domain/modules/lifecycle/usecases/get_crm_lifecycle_domains_use_case.h"
#include "crm_domain/modules/meetings/usecases/get_crm_meetings_use_case.h"
#include "crm_domain/modules/opportunities/usecases/get_crm_opportunity_products_use_case.h"
#include "crm_domain/modules/opportunities/usecases/get_crm_opportunity_use_case.h"
#include "crm_domain/modules/opportunities/usecases/move_crm_opportunity_use_case.h"
#include "crm_domain/modules/opportunities/usecases/update_crm_opportunity_custom_fields_use_case.h"
#include "crm_domain/modules/opportunities/usecases/update_crm_opportunity_use_case.h"
#include "crm_domain/modules/tasks/usecases/get_tasks_use_case.h"

namespace crm {

using crm_domain::CrmFilterOptionEntity;
using crm_domain::CrmFilterOptionKind;
using crm_domain::CrmMeetingEntity;
using crm_domain::CrmOpportunityDetailEntity;

// Stores the id and requests nothing; loading begins in onInit.
CrmOpportunityController::CrmOpportunityController(qint64 opportunityId, QObject* parent)
    : BaseGetXController(parent), opportunityId(opportunityId) {}

void CrmOpportunityController::onInit() {
    BaseGetXController::onInit();
    common::detach(load(), QStringLiteral("loading an opportunity"));
}

QCoro::Task<> CrmOpportunityController::load() {
    // The controller can be destroyed while the request is under way. The guarded pointer becomes
    // null then, and it has to be checked after the co_await before a member is touched.
    QPointer<CrmOpportunityController> self(this);
    isLoading.set(true);
    auto answer = co_await getUseCase<crm_domain::GetCrmOpportunityUseCase>()->call(opportunityId);
    if (!self) co_return;
    isLoading.set(false);
    if (answer.isLeft()) {
        // A page that shows the record keeps it.
        hasError.set(!opportunity().has_value());
        co_return;
    }
    hasError.set(false);
    applyRecord(answer.right());
    // Also runs on a reload, where loadFields returns at once if the pipeline is still the same.
    common::detach(loadFields(answer.right().pipelineId), QStringLiteral("loading the opportunity's fields"));
    // Pipelines are requested while the list is empty. Once they are there, a reload just derives
    // the stages again from the new record.
    if (!pipelines().isEmpty())
        showStages();
    else
        common::detach(loadPipelines(), QStringLiteral("loading the pipelines"));
}

void CrmOpportunityController::applyRecord(const CrmOpportunityDetailEntity& record) { opportunity.set(record); }

void CrmOpportunityController::reloadRecord() { common::detach(load(), QStringLiteral("reloading an opportunity")); }

// Looks up the record's pipeline in the loaded list. The result is empty while there is no record,
// when the record names no pipeline, and when the list does not hold that id, for instance because
// the pipelines are still loading.
std::optional<crm_domain::CrmPipelineEntity> CrmOpportunityController::pipeline() const {
    const auto& record = opportunity();
    if (!record || !record->pipelineId) return std::nullopt;
    for (const auto& p : pipelines())
        if (p.id == *record->pipelineId) return p;
    return std::nullopt;
}

QCoro::Task<> CrmOpportunityController::loadPipelines() {
    QPointer<CrmOpportunityController> self(this);
    auto answer = co_await getUseCase<crm_domain::GetCrmLifecycleDomainsUseCase>()->call();
    // A failure leaves the list empty, so the next load() asks again.
    if (!self || answer.isLeft()) co_return;
    QList<crm_domain::CrmPipelineEntity> all;
    // Pipelines come grouped by domain; they are joined into one list because pipeline() searches
    // by id alone.
    for (const auto& domain : answer.right()) all += domain.pipelines;
    pipelines.assignAll(all);
    // Has to come after the assignment, since showStages reads the pipelines through pipeline().
    showStages();
}

// An unknown pipeline clears the stages, so those of an earlier pipeline do not stay on show.
void CrmOpportunityController::showStages() {
    const auto shown = pipeline();
    stages.assignAll(shown ? shown->stages : QList<crm_domain::CrmStageEntity>{});
}

QCoro::Task<> CrmOpportunityController::loadFields(std::optional<qint64> pipelineId) {
    // Nothing to ask for without a pipeline, or when this pipeline's fields are already loaded or
    // on their way.
    if (!pipelineId || pipelineId == m_fieldsPipelineId) co_return;
    QPointer<CrmOpportunityController> self(this);
    // Set before the request, so that it serves two ends: a second call for the same pipeline
    // stops above, and a late answer can be recognised. If 3 is requested and then 5, the answer
    // for 3 finds 5 here and is dropped.
    m_fieldsPipelineId = pipelineId;
    ++m_fieldLoads;
    auto answer = co_await getUseCase<crm_domain::GetCrmPipelineCustomFieldsUseCase>()->call(*pipelineId);
    // A later request for another pipeline has the say.
    if (!self || m_fieldsPipelineId != pipelineId) co_return;
    if (answer.isLeft()) {
        // Forgets the pipeline, or the check at the top would turn away the next try for it.
        m_fieldsPipelineId.reset();
        co_return;
    }
    fields.assignAll(answer.right());
}

// Starts the list behind a tab unless it is marked as loaded. Tabs without a case here start
// nothing.
void CrmOpportunityController::open(CrmOpportunityTab section) {
    switch (section) {
        case CrmOpportunityTab::products:
            if (!products.loaded) common::detach(loadProducts(), QStringLiteral("loading the products"));
            break;
        case CrmOpportunityTab::tasks:
            if (!tasks.loaded) common::detach(loadTasks(), QStringLiteral("loading the tasks"));
            break;
        case CrmOpportunityTab::meetings:
            if (!meetings.loaded) common::detach(loadMeetings(), QStringLiteral("loading the meetings"));
            break;
        default: break;
    }
}

QCoro::Task<> CrmOpportunityController::loadProducts() {
    auto useCase = getUseCase<crm_domain::GetCrmOpportunityProductsUseCase>();
    // The use case and the id are captured by value, so the request does not read the controller.
    co_await crmLoadSection<crm_domain::CrmOpportunityProductEntity>(
        this, products, [useCase, id = opportunityId] { return useCase->call(id); });
}

QCoro::Task<> CrmOpportunityController::loadTasks() {
    auto useCase = getUseCase<crm_domain::GetTasksUseCase>();
    co_await crmLoadSection<crm_domain::TaskEntity>(
        this, tasks, [useCase, id = opportunityId]() -> QCoro::Task<common::Result<QList<crm_domain::TaskEntity>>> {
            auto page = co_await useCase->call({.opportunity = id});
            // The use case answers with a page while the section takes a list, so the tasks are
            // taken out of it. There is one call, so the list holds what that one page brings.
            co_return page.map([](const crm_domain::TasksPageEntity& p) { return p.tasks; });
        });
}

QCoro::Task<> CrmOpportunityController::loadMeetings() {
    auto useCase = getUseCase<crm_domain::GetCrmOpportunityMeetingsUseCase>();
    co_await crmLoadSection<CrmMeetingEntity>(
        this, meetings, [useCase, id = opportunityId]() -> QCoro::Task<common::Result<QList<CrmMeetingEntity>>> {
            auto answer = co_await useCase->call(id);
            // Takes the list by value in order to sort it in place. Meetings with the same start
            // keep the order they came in.
            co_return answer.map([](QList<CrmMeetingEntity> list) {
                // Latest start first.
                std::stable_sort(list.begin(), list.end(), [](const CrmMeetingEntity& a, const CrmMeetingEntity& b) {
                    // True when a starts after b, which puts 14:00 ahead of 09:00. Equal starts
                    // give false both ways, as the sort requires.
                    return b.startsAt.isBefore(a.startsAt);
                });
                return list;
            });
        });
}

// Not a coroutine itself: it passes on the task made by m_options, which gets the kind as the key
// and a function that fetches the options of that kind.
QCoro::Task<QList<CrmFilterOptionEntity>> CrmOpportunityController::options(CrmFilterOptionKind kind) {
    auto useCase = getUseCase<crm_domain::GetCrmFilterOptionsUseCase>();
    return m_options.get(kind, [useCase, kind] { return useCase->call(kind); });
}

QCoro::Task<QList<CrmFilterOptionEntity>> CrmOpportunityController::lostReasons() {
    return options(CrmFilterOptionKind::lostReasons);
}

// Saves one standard field. The shown value is handed to saveField under the field's key, the same
// key the page uses to look up what to display. A returned text is a message for the user.
QCoro::Task<std::optional<QString>> CrmOpportunityController::updateField(crm_domain::CrmOpportunityChange change,
                                                                          std::optional<CrmPendingValue> shown) {
    // A phone number that fails the digit check is answered with a message before any request is
    // made. A value that holds no text, such as a cleared one, skips the check.
    if (change.field == crm_domain::CrmOpportunityField::phone) {
        const auto* text = std::get_if<QString>(&change.value);
        if (text && crm_domain::CrmPhoneDigits::of(*text).isLeft())
            co_return QString(crm_domain::CrmPhoneDigits::kMessage);
    }
    auto useCase = getUseCase<crm_domain::UpdateCrmOpportunityUseCase>();
    co_return co_await saveField<CrmOpportunityDetailEntity>(
        crmStandardFieldKey(change.field), std::move(shown),
        [useCase, id = opportunityId, change] { return useCase->call({.opportunityId = id, .change = change}); },
        [this](const CrmOpportunityDetailEntity& record) { applyRecord(record); });
}

// Sends the values of one custom field, wrapped as a list with a single entry, so the request
// names no other field. The answer is a whole record and replaces the one held here.
QCoro::Task<std::optional<QString>> CrmOpportunityController::updateCustomField(
    qint64 fieldId, QList<crm_domain::CrmCustomFieldValueItem> values, CrmPendingValue shown) {
    auto useCase = getUseCase<crm_domain::UpdateCrmOpportunityCustomFieldsUseCase>();
    co_return co_await saveField<CrmOpportunityDetailEntity>(
        crmCustomFieldKey(fieldId), std::move(shown),
        [useCase, id = opportunityId, value = crm_domain::CrmCustomFieldValue{fieldId, std::move(values)}] {
            return useCase->call({.opportunityId = id, .values = {value}});
        },
        [this](const CrmOpportunityDetailEntity& record) { applyRecord(record); });
}

// Moves the opportunity to a stage, with an optional reason. An empty result means there is no
// message to show; it also comes back when another move is under way or the controller is gone, so
// it is no proof that the move was made.
QCoro::Task<std::optional<QString>> CrmOpportunityController::move(crm_domain::CrmStageEntity stage,
                                                                   std::optional<qint64> reasonId) {
    if (moving()) co_return std::nullopt;
    QPointer<CrmOpportunityController> self(this);
    // Set before the co_await, so that a second call made during the request stops at the check
    // above.
    moving.set(true);
    auto answer = co_await getUseCase<crm_domain::MoveCrmOpportunityUseCase>()->call(
        {.opportunityId = opportunityId, .stageId = stage.id, .reasonId = reasonId});
    if (!self) co_return std::nullopt;
    moving.set(false);
    if (answer.isLeft()) {
        // Moved, but the record could not be read back: read it again.
        if (answer.left()->is<crm_domain::CrmChangeNotReloadedFailure>()) {
            // The move itself went through, so the caller gets no message; falling through would
            // report it as failed.
            reloadRecord();
            co_return std::nullopt;
        }
        // The server's own message is preferred; other failures, and server failures without a
        // readable message, get the general text.
        const auto* server = answer.left()->as<common::ServerFailure>();
        if (server && server->errorObject())
            if (auto message = messageOf(*server->errorObject())) co_return message;
        co_return kCouldNotMove;
    }
    // The record goes first because showStages reads it. The stage may belong to another pipeline,
    // so the fields are requested too; for the same pipeline that call ends at once.
    applyRecord(answer.right());
    showStages();
    common::detach(loadFields(answer.right().pipelineId), QStringLiteral("loading the opportunity's fields"));
    co_return std::nullopt;
}

}  // namespace crm
