#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QMap>

#include "crm/widgets/crm_field_saving.h"
#include "crm/widgets/crm_opportunity_section.h"
#include "crm/widgets/crm_option_cache.h"
#include "crm_domain/modules/contacts/entities/crm_record_changes.h"
#include "crm_domain/modules/contacts/entities/crm_record_entities.h"
#include "crm_domain/modules/custom_fields/entities/crm_custom_field_entity.h"
#include "crm_domain/modules/filters/entities/crm_filter_option_entities.h"
#include "crm_domain/modules/tasks/entities/task_entity.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace crm {

enum class CrmLeadTab { details, tasks };

// One open lead: the record, the custom fields of its engagement pipeline,
// its tasks (loaded when their tab first shows) and the option and status
// lists its pickers need, each fetched once. It saves one field at a time.
class CrmLeadController : public shared::BaseGetXController, public CrmFieldSaving {
    Q_OBJECT
public:
    explicit CrmLeadController(qint64 leadId, QObject* parent = nullptr);

    const qint64 leadId;
    shared::Rx<std::optional<crm_domain::CrmLeadDetailEntity>> record;
    shared::Rx<bool> isLoading{false};
    shared::Rx<bool> failed{false};
    shared::RxList<crm_domain::CrmCustomFieldEntity> fields;
    CrmOpportunitySection<crm_domain::TaskEntity> tasks;

    void onInit() override;

    // Reads the lead; true when it came. A failure while a record is shown
    // keeps it.
    QCoro::Task<bool> load();
    QCoro::Task<> loadFields(std::optional<qint64> pipelineId);
    QCoro::Task<> loadTasks();
    // The first load of a tab's list; nothing when it was started before.
    void open(CrmLeadTab tab);

    // An option list, fetched once; a failure answers an empty list and is
    // not kept.
    QCoro::Task<QList<crm_domain::CrmFilterOptionEntity>> options(crm_domain::CrmFilterOptionKind kind);
    // The statuses of the lead's type, fetched once a type; none without a type.
    QCoro::Task<QList<crm_domain::CrmFilterOptionEntity>> statuses();

    // Saves one standard field, `shown` showing meanwhile; answers the
    // failure's message. A phone without its country code is refused before
    // anything is sent.
    QCoro::Task<std::optional<QString>> updateField(crm_domain::CrmLeadChange change,
                                                    std::optional<CrmPendingValue> shown);
    QCoro::Task<std::optional<QString>> updateCustomField(qint64 fieldId,
                                                          QList<crm_domain::CrmCustomFieldValueItem> values,
                                                          CrmPendingValue shown);

    // Requests sent so far; for the tests.
    int statusLoads() const { return m_statusLoads; }

protected:
    void reloadRecord() override;

private:
    std::optional<qint64> m_fieldsPipelineId;
    CrmOptionCache m_options;
    QMap<qint64, QList<crm_domain::CrmFilterOptionEntity>> m_statuses;
    int m_statusLoads = 0;
};

}  // namespace crm
