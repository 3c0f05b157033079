/*
 * Binds each use case to the one repository interface it works on and registers it with the
 * service locator. Registration only stores a factory: the repository is looked up when that
 * factory runs, so it has to be registered by the time a use case is first asked for.
 */
#include "tms_domain/di/tms_domain_module.h"

#include "tms_domain/usecases/create_project_use_case.h"
#include "tms_domain/usecases/get_my_tasks_summary_use_case.h"
#include "tms_domain/usecases/get_projects_use_case.h"
#include "tms_domain/usecases/get_task_statuses_use_case.h"
#include "tms_domain/usecases/get_tasks_use_case.h"
#include "tms_domain/usecases/get_users_use_case.h"
#include "tms_domain/usecases/update_task_use_case.h"

namespace tms_domain {

namespace {
// UseCase needs a constructor that accepts what the locator gives for Repository; a wrong pairing
// fails to compile.
template <class UseCase, class Repository>
void registerUseCase(common::ServiceLocator& locator) {
    locator.registerLazySingleton<UseCase>(
        [](common::ServiceLocator& l) { return std::make_shared<UseCase>(l.get<Repository>()); });
}
}  // namespace

void configureTmsDomainDependencies(common::ServiceLocator& locator) {
    registerUseCase<GetMyTasksSummaryUseCase, TasksRepository>(locator);
    registerUseCase<GetTaskStatusesUseCase, TasksRepository>(locator);
    registerUseCase<GetTasksUseCase, TasksRepository>(locator);
    registerUseCase<UpdateTaskUseCase, TasksRepository>(locator);
    registerUseCase<GetUsersUseCase, UsersRepository>(locator);
    registerUseCase<CreateProjectUseCase, ProjectsRepository>(locator);
    registerUseCase<GetProjectsUseCase, ProjectsRepository>(locator);
}

}  // namespace tms_domain
