#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>

#include "common/json.h"
#include "crm_domain/modules/custom_fields/entities/crm_custom_field_entity.h"
#include "crm_domain/modules/filters/entities/crm_filter_option_entities.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_change.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_entity.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

namespace crm {

// How a create ended: the created record, or the service's reason, or
// neither (another create was running, or the failure was not the service's).
struct CrmCreateOutcome {
    std::optional<crm_domain::CrmOpportunityEntity> created;
    std::optional<QString> error;
};

// The new-opportunity sheet's data: the custom fields of its pipeline (the
// latest load wins), the source and tag options, and the create request, one
// at a time.
class CrmNewOpportunityController : public shared::BaseGetXController {
    Q_OBJECT
public:
    explicit CrmNewOpportunityController(qint64 pipelineId, QObject* parent = nullptr);

    qint64 pipelineId;
    shared::RxList<crm_domain::CrmCustomFieldEntity> fields;
    shared::Rx<bool> loadingFields{false};
    shared::Rx<bool> fieldsFailed{false};
    shared::Rx<std::optional<QList<crm_domain::CrmFilterOptionEntity>>> sources;
    shared::Rx<std::optional<QList<crm_domain::CrmFilterOptionEntity>>> tags;
    shared::Rx<bool> creating{false};

    void onInit() override;

    QCoro::Task<> loadFields(qint64 pipelineId);
    QCoro::Task<> loadSources();
    QCoro::Task<> loadTags();
    QCoro::Task<CrmCreateOutcome> create(crm_domain::CrmNewOpportunity opportunity);

    // One message out of the service's error body, by the field-saving rule.
    static std::optional<QString> messageOf(const common::Json& body);

private:
    int m_fieldsGeneration = 0;
};

}  // namespace crm
