/*
 * Holds one lead's data for its page and carries its loads and saves. load fetches the record,
 * then starts loading the custom fields of the lead's pipeline and, if they were loaded before,
 * its tasks; otherwise the tasks wait until open is called for their tab. Both update methods go
 * through saveField and put the lead that comes back into record, so listeners of record see a
 * save just as they see a load.
 */
#include "crm/pages/lead/crm_lead_controller.h"

#include "common/detach.h"
#include "crm_domain/modules/contacts/entities/crm_phone_digits.h"
#include "crm_domain/modules/contacts/usecases/get_crm_lead_statuses_use_case.h"
#include "crm_domain/modules/contacts/usecases/get_crm_lead_use_case.h"
#include "crm_domain/modules/contacts/usecases/update_crm_lead_custom_fields_use_case.h"
#include "crm_domain/modules/contacts/usecases/update_crm_lead_use_case.h"
#include "crm_domain/modules/custom_fields/usecases/get_crm_pipeline_custom_fields_use_case.h"
#include "crm_domain/modules/filters/usecases/get_crm_filter_options_use_case.h"
#include "crm_domain/modules/tasks/usecases/get_tasks_use_case.h"

namespace crm {

using crm_domain::CrmFilterOptionEntity;
using crm_domain::CrmLeadDetailEntity;

CrmLeadController::CrmLeadController(qint64 leadId, QObject* parent) : BaseGetXController(parent), leadId(leadId) {}

void CrmLeadController::onInit() {
    BaseGetXController::onInit();
    common::detach(load(), QStringLiteral("loading a lead"));
}

QCoro::Task<bool> CrmLeadController::load() {
    // The controller may be deleted while a request is out, so members are touched after co_await
    // only once this pointer has been checked.
    QPointer<CrmLeadController> self(this);
    isLoading.set(true);
    auto answer = co_await getUseCase<crm_domain::GetCrmLeadUseCase>()->call(leadId);
    if (!self) co_return false;
    isLoading.set(false);
    if (answer.isLeft()) {
        // A failed reload with a record already present does not count as failed, so the lead
        // stays on view. The result false still tells the caller.
        failed.set(!record().has_value());
        co_return false;
    }
    failed.set(false);
    record.set(answer.right());
    common::detach(loadFields(answer.right().engagementPipelineId), QStringLiteral("loading the lead's fields"));
    if (tasks.loaded) common::detach(loadTasks(), QStringLiteral("loading the lead's tasks"));
    co_return true;
}

void CrmLeadController::reloadRecord() { common::detach(load(), QStringLiteral("reloading a lead")); }

QCoro::Task<> CrmLeadController::loadFields(std::optional<qint64> pipelineId) {
    // Remembers the latest request. If pipeline 3 is asked for and then 5, the answer for 3 finds
    // 5 here and is ignored, whichever arrives first. A failed answer leaves the fields as they
    // were.
    m_fieldsPipelineId = pipelineId;
    if (!pipelineId) {
        fields.clear();
        co_return;
    }
    QPointer<CrmLeadController> self(this);
    auto answer = co_await getUseCase<crm_domain::GetCrmPipelineCustomFieldsUseCase>()->call(*pipelineId);
    // Dropped when another pipeline was asked for meanwhile.
    if (!self || m_fieldsPipelineId != pipelineId || answer.isLeft()) co_return;
    fields.assignAll(answer.right());
}

QCoro::Task<> CrmLeadController::loadTasks() {
    auto useCase = getUseCase<crm_domain::GetTasksUseCase>();
    // The loader works on copies of the use case and the id, so it does not reach back into the
    // controller.
    co_await crmLoadSection<crm_domain::TaskEntity>(
        this, tasks, [useCase, id = leadId]() -> QCoro::Task<common::Result<QList<crm_domain::TaskEntity>>> {
            auto page = co_await useCase->call({.lead = id});
            co_return page.map([](const crm_domain::TasksPageEntity& p) { return p.tasks; });
        });
}

void CrmLeadController::open(CrmLeadTab tab) {
    if (tab == CrmLeadTab::tasks && !tasks.loaded)
        common::detach(loadTasks(), QStringLiteral("loading the lead's tasks"));
}

QCoro::Task<QList<CrmFilterOptionEntity>> CrmLeadController::options(crm_domain::CrmFilterOptionKind kind) {
    auto useCase = getUseCase<crm_domain::GetCrmFilterOptionsUseCase>();
    return m_options.get(kind, [useCase, kind] { return useCase->call(kind); });
}

QCoro::Task<QList<CrmFilterOptionEntity>> CrmLeadController::statuses() {
    // Statuses depend on the lead's type: without a record or a type the list is empty and no
    // request is made.
    const std::optional<qint64> type = record() ? record()->leadTypeId : std::nullopt;
    if (!type) co_return QList<CrmFilterOptionEntity>{};
    if (m_statuses.contains(*type)) co_return QList<CrmFilterOptionEntity>(m_statuses.value(*type));
    QPointer<CrmLeadController> self(this);
    ++m_statusLoads;
    auto answer = co_await getUseCase<crm_domain::GetCrmLeadStatusesUseCase>()->call(*type);
    // A failure gives an empty list but is not stored, so the next call asks again.
    if (answer.isLeft()) co_return QList<CrmFilterOptionEntity>{};
    if (self) m_statuses.insert(*type, answer.right());
    co_return answer.right();
}

// Gives back a message to show, or nullopt when there is none. A phone that CrmPhoneDigits turns
// down returns its message here, before saveField is reached and a request is made.
QCoro::Task<std::optional<QString>> CrmLeadController::updateField(crm_domain::CrmLeadChange change,
                                                                   std::optional<CrmPendingValue> shown) {
    if (change.field == crm_domain::CrmLeadField::phone) {
        const auto* text = std::get_if<QString>(&change.value);
        if (text && crm_domain::CrmPhoneDigits::of(*text).isLeft())
            co_return QString(crm_domain::CrmPhoneDigits::kMessage);
    }
    auto useCase = getUseCase<crm_domain::UpdateCrmLeadUseCase>();
    co_return co_await saveField<CrmLeadDetailEntity>(
        crmStandardFieldKey(change.field), std::move(shown),
        [useCase, id = leadId, change] { return useCase->call({.leadId = id, .change = change}); },
        [this](const CrmLeadDetailEntity& lead) { record.set(lead); });
}

QCoro::Task<std::optional<QString>> CrmLeadController::updateCustomField(
    qint64 fieldId, QList<crm_domain::CrmCustomFieldValueItem> values, CrmPendingValue shown) {
    auto useCase = getUseCase<crm_domain::UpdateCrmLeadCustomFieldsUseCase>();
    // Sends one field per call, as a list with a single value, under a key made from the field's
    // id.
    co_return co_await saveField<CrmLeadDetailEntity>(
        crmCustomFieldKey(fieldId), std::move(shown),
        [useCase, id = leadId, value = crm_domain::CrmCustomFieldValue{fieldId, std::move(values)}] {
            return useCase->call({.leadId = id, .values = {value}});
        },
        [this](const CrmLeadDetailEntity& lead) { record.set(lead); });
}

}  // namespace crm
