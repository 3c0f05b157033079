#pragma once

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "tms_data/dto/project_dtos.h"

namespace tms_data {

// The task service's project endpoints, on a "tms_dio" client.
class ProjectsApiService {
public:
    explicit ProjectsApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    QCoro::Task<ProjectsPageApiDto> getProjects(qint64 page);
    // The decoded answer as it came (null for an empty body).
    QCoro::Task<common::Json> createProject(common::Json body);

private:
    common::HttpClientPtr m_client;
};

}  // namespace tms_data
