/*
 * Loads one contact and its permissions, and saves changes to its fields. Loading and saving go
 * through the base class helpers, which get a lambda for the use case and a callback that stores
 * the returned contact in record. Permissions are fetched separately in followUp and have their
 * own state. Phone values are checked before a save starts, and a refusal is returned as the text
 * to show.
 */
#include "crm/pages/records/crm_contact_controller.h"

#include "crm_domain/modules/contacts/usecases/get_crm_contact_permissions_use_case.h"
#include "crm_domain/modules/contacts/usecases/get_crm_contact_use_case.h"
#include "crm_domain/modules/contacts/usecases/update_crm_contact_custom_fields_use_case.h"
#include "crm_domain/modules/contacts/usecases/update_crm_contact_use_case.h"

namespace crm {

using crm_domain::CrmContactDetailEntity;
using crm_domain::CrmContactField;

CrmContactController::CrmContactController(qint64 contactId, QObject* parent)
    : CrmRecordController(contactId, Kind::contact, parent) {}

QCoro::Task<bool> CrmContactController::load() {
    auto useCase = getUseCase<crm_domain::GetCrmContactUseCase>();
    co_return co_await loadRecord<CrmContactDetailEntity>([useCase, id = recordId] { return useCase->call(id); },
                                                          [this](const CrmContactDetailEntity& c) { record.set(c); });
}

void CrmContactController::followUp() {
    // followUp does not wait for the permissions: the task is detached, and the base class
    // follow-up starts without its result.
    common::detach(loadPermissions(), QStringLiteral("loading a contact's permissions"));
    CrmRecordController::followUp();
}

QCoro::Task<> CrmContactController::loadPermissions() {
    // The controller can be deleted while the request is running, so a guarded pointer is taken
    // before the wait.
    QPointer<CrmContactController> self(this);
    auto answer = co_await getUseCase<crm_domain::GetCrmContactPermissionsUseCase>()->call(recordId);
    // self has to be tested before permissions is touched. A failed request, the left side of the
    // answer, keeps the permissions that were there before.
    if (!self || answer.isLeft()) co_return;
    permissions.set(answer.right());
}

QCoro::Task<std::optional<QString>> CrmContactController::updateField(crm_domain::CrmContactChange change,
                                                                      std::optional<CrmPendingValue> shown) {
    // The landline is a single text, so it has its own check besides the one for phone lists
    // below. A value of another type gives a null pointer from get_if and skips this check.
    if (change.field == CrmContactField::landline) {
        if (const auto* text = std::get_if<QString>(&change.value))
            if (auto refused = crmRefusedPhone(*text)) co_return refused;
    }
    if (auto refused = crmRefusedPhones(change.value)) co_return refused;
    auto useCase = getUseCase<crm_domain::UpdateCrmContactUseCase>();
    // The field key and the request both use change, so the lambda takes a copy and leaves the
    // original readable.
    co_return co_await saveField<CrmContactDetailEntity>(
        crmStandardFieldKey(change.field), std::move(shown),
        [useCase, id = recordId, change] { return useCase->call({.contactId = id, .change = change}); },
        [this](const CrmContactDetailEntity& contact) { record.set(contact); });
}

QCoro::Task<std::optional<QString>> CrmContactController::updateCustomField(
    qint64 fieldId, QList<crm_domain::CrmCustomFieldValueItem> values, CrmPendingValue shown) {
    auto useCase = getUseCase<crm_domain::UpdateCrmContactCustomFieldsUseCase>();
    // The values are moved into one custom field entry, and the request sends a list holding just
    // that entry.
    co_return co_await saveField<CrmContactDetailEntity>(
        crmCustomFieldKey(fieldId), std::move(shown),
        [useCase, id = recordId, value = crm_domain::CrmCustomFieldValue{fieldId, std::move(values)}] {
            return useCase->call({.contactId = id, .values = {value}});
        },
        [this](const CrmContactDetailEntity& contact) { record.set(contact); });
}

}  // namespace crm
