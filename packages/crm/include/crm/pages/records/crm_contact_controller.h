#pragma once

#include <optional>

#include "crm/pages/records/crm_record_controller.h"
#include "crm_domain/modules/contacts/entities/crm_record_changes.h"
#include "crm_domain/modules/contacts/entities/crm_record_entities.h"

namespace crm {

// One open contact: the record and its GDPR permissions (kept; no screen
// shows them), with what every record page holds. It saves one field at a
// time; a phone or landline without its country code is refused before
// anything is sent.
class CrmContactController : public CrmRecordController {
    Q_OBJECT
public:
    explicit CrmContactController(qint64 contactId, QObject* parent = nullptr);

    shared::Rx<std::optional<crm_domain::CrmContactDetailEntity>> record;
    shared::Rx<std::optional<crm_domain::CrmContactPermissionsEntity>> permissions;

    QCoro::Task<bool> load() override;
    bool hasRecord() const override { return record().has_value(); }
    QCoro::Task<> loadPermissions();

    QCoro::Task<std::optional<QString>> updateField(crm_domain::CrmContactChange change,
                                                    std::optional<CrmPendingValue> shown);
    QCoro::Task<std::optional<QString>> updateCustomField(qint64 fieldId,
                                                          QList<crm_domain::CrmCustomFieldValueItem> values,
                                                          CrmPendingValue shown) override;

protected:
    void followUp() override;
};

}  // namespace crm
