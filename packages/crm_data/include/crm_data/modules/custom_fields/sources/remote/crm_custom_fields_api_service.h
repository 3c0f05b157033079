#pragma once

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "common/json.h"

namespace crm_data {

// The custom-field definitions, answered as they came, on a "crm_dio"
// client of its own.
class CrmCustomFieldsApiService {
public:
    static constexpr qint64 kPerPage = 200;

    explicit CrmCustomFieldsApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    // The client it took at its first lookup, for good.
    const common::HttpClientPtr& client() const { return m_client; }

    // GET "custom-fields/": the active, not deleted fields of `entityType`, one page.
    QCoro::Task<common::Json> getFields(QString entityType, qint64 page);
    // GET "custom-fields/by-pipeline/": the opportunity fields of a pipeline.
    QCoro::Task<common::Json> getByPipeline(qint64 pipelineId);

private:
    common::HttpClientPtr m_client;
};

}  // namespace crm_data
