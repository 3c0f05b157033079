#pragma once

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "crm_data/models/crm_filter_option_api_dto.h"

namespace crm_data {

// The CRM's option lists, one route each, 200 a page, on a "crm_dio" client
// of its own.
class CrmFilterOptionsApiService {
public:
    explicit CrmFilterOptionsApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    // The client it took at its first lookup, for good.
    const common::HttpClientPtr& client() const { return m_client; }

    QCoro::Task<CrmFilterOptionsPageApiDto> getSources();
    QCoro::Task<CrmFilterOptionsPageApiDto> getTags();
    QCoro::Task<CrmFilterOptionsPageApiDto> getProducts();  // the active ones
    QCoro::Task<CrmFilterOptionsPageApiDto> getUsers();     // those not archived
    QCoro::Task<CrmFilterOptionsPageApiDto> getReasons();   // those that close as lost
    QCoro::Task<CrmFilterOptionsPageApiDto> getIndustries();
    QCoro::Task<CrmFilterOptionsPageApiDto> getCompanySizes();
    // One page of "countries", the answer as it came.
    QCoro::Task<common::Json> getCountries(qint64 page);
    QCoro::Task<CrmSourceAssetsPageApiDto> getSourceAssets();

private:
    QCoro::Task<CrmFilterOptionsPageApiDto> optionsPage(QString path, QList<QPair<QString, QString>> query);

    common::HttpClientPtr m_client;
};

}  // namespace crm_data
