#pragma once

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"

namespace hrm_data {

// The HR service's candidate and application endpoints, on an "hrm_dio"
// client. Every answer comes back decoded as it came (null for an empty body).
class CandidatesApiService {
public:
    explicit CandidatesApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    QCoro::Task<common::Json> getCandidate(qint64 id);
    QCoro::Task<common::Json> advanceApplication(qint64 id);
    QCoro::Task<common::Json> refuseApplication(qint64 id, common::Json body);

private:
    common::HttpClientPtr m_client;
};

}  // namespace hrm_data
