#pragma once

#include <optional>

#include <QList>

#include "common/json.h"
#include "crm_domain/modules/lifecycle/entities/crm_lifecycle_entities.h"

namespace crm_data {

// The hand reading of "opportunities-statuses/list": the stages of one
// pipeline, by order. It never throws. Its whole numbers are JSON whole
// numbers or texts that read as one: 12.0 is none here (the record readers
// truncate it).
class CrmOpportunityStatusParser {
public:
    // The stages of `pipelineId` in an answer ("results", else "data", of an
    // object; else the answer itself); a stage naming another pipeline is
    // left out, one naming none stays.
    static QList<crm_domain::CrmStageEntity> statuses(const common::Json& answer, qint64 pipelineId);
    static std::optional<qint64> wholeNumber(const common::Json& value);
};

}  // namespace crm_data
