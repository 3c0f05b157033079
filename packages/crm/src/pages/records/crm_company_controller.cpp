/*
 * Loads one company and saves changes to its fields. Each call to a use case is wrapped in a
 * lambda and handed to the base class helpers loadRecord and saveField, together with a callback
 * that puts the returned company into record. Updates answer with an optional text, which carries
 * the message when a phone is refused.
 */
#include "crm/pages/records/crm_company_controller.h"

#include "crm_domain/modules/contacts/usecases/get_crm_company_use_case.h"
#include "crm_domain/modules/contacts/usecases/update_crm_company_custom_fields_use_case.h"
#include "crm_domain/modules/contacts/usecases/update_crm_company_use_case.h"

namespace crm {

using crm_domain::CrmCompanyDetailEntity;

CrmCompanyController::CrmCompanyController(qint64 companyId, QObject* parent)
    : CrmRecordController(companyId, Kind::company, parent) {}

QCoro::Task<bool> CrmCompanyController::load() {
    auto useCase = getUseCase<crm_domain::GetCrmCompanyUseCase>();
    // The id is copied into the fetch lambda, so that lambda reads nothing from the controller.
    co_return co_await loadRecord<CrmCompanyDetailEntity>([useCase, id = recordId] { return useCase->call(id); },
                                                          [this](const CrmCompanyDetailEntity& c) { record.set(c); });
}

QCoro::Task<std::optional<QString>> CrmCompanyController::updateField(crm_domain::CrmCompanyChange change,
                                                                      std::optional<CrmPendingValue> shown) {
    // Phones are checked before the use case is called, so a refused number is never sent.
    if (auto refused = crmRefusedPhones(change.value)) co_return refused;
    auto useCase = getUseCase<crm_domain::UpdateCrmCompanyUseCase>();
    // The lambda copies change instead of moving it, because change.field is read in the same
    // argument list and the order of evaluation is not fixed.
    co_return co_await saveField<CrmCompanyDetailEntity>(
        crmStandardFieldKey(change.field), std::move(shown),
        [useCase, id = recordId, change] { return useCase->call({.companyId = id, .change = change}); },
        [this](const CrmCompanyDetailEntity& company) { record.set(company); });
}

QCoro::Task<std::optional<QString>> CrmCompanyController::updateCustomField(
    qint64 fieldId, QList<crm_domain::CrmCustomFieldValueItem> values, CrmPendingValue shown) {
    auto useCase = getUseCase<crm_domain::UpdateCrmCompanyCustomFieldsUseCase>();
    // The edited custom field goes out as a list with a single entry.
    co_return co_await saveField<CrmCompanyDetailEntity>(
        crmCustomFieldKey(fieldId), std::move(shown),
        [useCase, id = recordId, value = crm_domain::CrmCustomFieldValue{fieldId, std::move(values)}] {
            return useCase->call({.companyId = id, .values = {value}});
        },
        [this](const CrmCompanyDetailEntity& company) { record.set(company); });
}

}  // namespace crm
