#pragma once

#include <optional>

#include "crm/pages/records/crm_record_controller.h"
#include "crm_domain/modules/contacts/entities/crm_record_changes.h"
#include "crm_domain/modules/contacts/entities/crm_record_entities.h"

namespace crm {

// One open company, with what every record page holds. It saves one field
// at a time; a phone without its country code is refused before anything
// is sent.
class CrmCompanyController : public CrmRecordController {
    Q_OBJECT
public:
    explicit CrmCompanyController(qint64 companyId, QObject* parent = nullptr);

    shared::Rx<std::optional<crm_domain::CrmCompanyDetailEntity>> record;

    QCoro::Task<bool> load() override;
    bool hasRecord() const override { return record().has_value(); }

    QCoro::Task<std::optional<QString>> updateField(crm_domain::CrmCompanyChange change,
                                                    std::optional<CrmPendingValue> shown);
    QCoro::Task<std::optional<QString>> updateCustomField(qint64 fieldId,
                                                          QList<crm_domain::CrmCustomFieldValueItem> values,
                                                          CrmPendingValue shown) override;
};

}  // namespace crm
