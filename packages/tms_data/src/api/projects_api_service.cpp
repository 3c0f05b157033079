/*
 * Lists and creates projects over one path, where GET reads a decoded page and POST hands back
 * undecoded JSON.
 */
#include "tms_data/api/projects_api_service.h"

#include "tms_data/api/tms_query.h"

namespace tms_data {

QCoro::Task<ProjectsPageApiDto> ProjectsApiService::getProjects(qint64 page) {
    const auto response =
        co_await m_client->get(QStringLiteral("projects/projects/"), tmsQuery({{"page", QString::number(page)}}));
    co_return ProjectsPageApiDto::fromJson(response.data);
}

QCoro::Task<common::Json> ProjectsApiService::createProject(common::Json body) {
    auto response = co_await m_client->post(QStringLiteral("projects/projects/"), std::move(body));
    // A member of a local is not moved implicitly, so without std::move the JSON would be copied.
    co_return std::move(response.data);
}

}  // namespace tms_data
