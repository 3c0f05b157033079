/*
 * Ties each use case to the repository interface its constructor takes, three to TasksRepository
 * and three to CandidatesRepository. The locator then builds a use case when it is first asked
 * for.
 */
#include "hrm_domain/di/hrm_domain_module.h"

#include "hrm_domain/usecases/advance_application_use_case.h"
#include "hrm_domain/usecases/create_task_use_case.h"
#include "hrm_domain/usecases/get_candidate_use_case.h"
#include "hrm_domain/usecases/get_task_filter_options_use_case.h"
#include "hrm_domain/usecases/get_tasks_use_case.h"
#include "hrm_domain/usecases/refuse_application_use_case.h"

namespace hrm_domain {

void configureHrmDomainDependencies(common::ServiceLocator& locator) {
    // The last type argument names the repository handed to the constructor as a shared_ptr, so it
    // has to change together with that constructor's parameter.
    locator.registerLazySingletonOf<CreateTaskUseCase, CreateTaskUseCase, TasksRepository>();
    locator.registerLazySingletonOf<GetTaskFilterOptionsUseCase, GetTaskFilterOptionsUseCase, TasksRepository>();
    locator.registerLazySingletonOf<GetTasksUseCase, GetTasksUseCase, TasksRepository>();
    locator.registerLazySingletonOf<AdvanceApplicationUseCase, AdvanceApplicationUseCase, CandidatesRepository>();
    locator.registerLazySingletonOf<GetCandidateUseCase, GetCandidateUseCase, CandidatesRepository>();
    locator.registerLazySingletonOf<RefuseApplicationUseCase, RefuseApplicationUseCase, CandidatesRepository>();
}

}  // namespace hrm_domain
