/*
 * Lists and creates projects through the API service and returns entities inside a Result. Each
 * operation runs as a lambda under tmsGuarded, so an exception from the request, the parsing or
 * the mapping comes back as a failure. The lambdas hold copies of m_api and the arguments and do
 * not use the repository itself.
 */
#include "tms_data/repositories/projects_repository_impl.h"

#include "common/written_record.h"
#include "tms_data/dto/tms_mappers.h"
#include "tms_guard.h"

namespace tms_data {

using common::Json;
using common::Result;
using namespace tms_domain;

// Pads with zeros to a fixed width, so 5 March 2024 becomes "2024-03-05" whatever the locale.
QString ProjectsRepositoryImpl::dayText(const QDate& date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

// Name, key and visibility are always in the body, even when a text is empty after trimming; the
// other keys are left out when not given. A key of " nj " is sent as "NJ".
Json ProjectsRepositoryImpl::newProjectBody(const NewProject& project) {
    Json body = Json::object();
    body["name"] = project.name.trimmed();
    body["key"] = project.key.trimmed().toUpper();
    const QString description = project.description.trimmed();
    if (!description.isEmpty()) body["description"] = description;
    if (project.startDate) body["start_date"] = dayText(*project.startDate);
    if (project.dueDate) body["due_date"] = dayText(*project.dueDate);
    // A budget of 0 minutes is a given value and is sent; only an absent one is left out.
    if (project.hoursBudgetMinutes) body["hours_budget_minutes"] = *project.hoursBudgetMinutes;
    body["visibility"] = wireText(project.visibility);
    return body;
}

QCoro::Task<Result<ProjectsPageEntity>> ProjectsRepositoryImpl::getProjects(qint64 page) {
    return tmsGuarded<ProjectsPageEntity>(QStringLiteral("getProjects"),
                                          [api = m_api, page]() -> QCoro::Task<ProjectsPageEntity> {
                                              const ProjectsPageApiDto answer = co_await api->getProjects(page);
                                              co_return toEntity(answer);
                                          });
}

QCoro::Task<Result<std::optional<ProjectEntity>>> ProjectsRepositoryImpl::createProject(NewProject project) {
    return tmsGuarded<std::optional<ProjectEntity>>(
        QStringLiteral("createProject"), [api = m_api, project]() -> QCoro::Task<std::optional<ProjectEntity>> {
            // The body is built inside the guarded lambda, so an exception while building it
            // becomes a failure as well.
            const Json answer = co_await api->createProject(newProjectBody(project));
            co_return common::writtenRecord<ProjectApiDto>(answer);
        });
}

}  // namespace tms_data
