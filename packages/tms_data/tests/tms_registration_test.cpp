/*
 * Checks when the task module's registrations build their objects and which of those objects are
 * shared. The module is wired into an empty locator, a first lookup is shown to fail, and the
 * network dependencies are then added to the same locator so that the later lookups succeed.
 */
#include <gtest/gtest.h>

#include "common/storage/secure_storage.h"
#include "super_data/data_module.h"
#include "tms_data/api/projects_api_service.h"
#include "tms_data/api/tasks_api_service.h"
#include "tms_data/api/users_api_service.h"
#include "tms_data/di/tms_data_module.h"
#include "tms_domain/usecases/create_project_use_case.h"
#include "tms_domain/usecases/get_my_tasks_summary_use_case.h"
#include "tms_domain/usecases/get_projects_use_case.h"
#include "tms_domain/usecases/get_task_statuses_use_case.h"
#include "tms_domain/usecases/get_tasks_use_case.h"
#include "tms_domain/usecases/get_users_use_case.h"
#include "tms_domain/usecases/update_task_use_case.h"

using namespace tms_domain;

TEST(TmsRegistration, WiringBuildsNothingUntilTheFirstLookup) {
    common::ServiceLocator locator;
    // Nothing the clients need is registered yet: wiring must not reach for it.
    tms_data::initTmsDi(locator);
    // The client's own needs are resolved at lookup, so this fails while initTmsDi above did not.
    // The failed attempt must leave the registration usable, since the same lookup has to work
    // below.
    EXPECT_THROW(locator.get<common::HttpClient>(tms_data::kTmsDio), std::exception);

    // Coming after initTmsDi on purpose: the two registrations may be made in this order as long
    // as both precede the first successful lookup.
    super_data::registerNetworkDependencies(locator, std::make_shared<common::InMemorySecureStorage>());
    const auto first = locator.get<common::HttpClient>(tms_data::kTmsDio);
    const auto second = locator.get<common::HttpClient>(tms_data::kTmsDio);
    // The named client is built anew for each lookup, unlike the services, repositories and use
    // cases below, where two lookups must return the same object.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->interceptors().size(), 4);

    EXPECT_EQ(locator.get<tms_data::ProjectsApiService>(), locator.get<tms_data::ProjectsApiService>());
    EXPECT_EQ(locator.get<tms_data::TasksApiService>(), locator.get<tms_data::TasksApiService>());
    EXPECT_EQ(locator.get<tms_data::UsersApiService>(), locator.get<tms_data::UsersApiService>());
    // Repositories are looked up by their domain interface, so callers need not know the
    // implementing class.
    EXPECT_EQ(locator.get<ProjectsRepository>(), locator.get<ProjectsRepository>());
    EXPECT_EQ(locator.get<TasksRepository>(), locator.get<TasksRepository>());
    EXPECT_EQ(locator.get<UsersRepository>(), locator.get<UsersRepository>());

    EXPECT_EQ(locator.get<GetMyTasksSummaryUseCase>(), locator.get<GetMyTasksSummaryUseCase>());
    EXPECT_EQ(locator.get<GetTaskStatusesUseCase>(), locator.get<GetTaskStatusesUseCase>());
    EXPECT_EQ(locator.get<GetTasksUseCase>(), locator.get<GetTasksUseCase>());
    EXPECT_EQ(locator.get<UpdateTaskUseCase>(), locator.get<UpdateTaskUseCase>());
    EXPECT_EQ(locator.get<GetUsersUseCase>(), locator.get<GetUsersUseCase>());
    EXPECT_EQ(locator.get<CreateProjectUseCase>(), locator.get<CreateProjectUseCase>());
    EXPECT_EQ(locator.get<GetProjectsUseCase>(), locator.get<GetProjectsUseCase>());
}
