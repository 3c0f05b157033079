/*
 * Fetches the home page's data by resolving a use case from the service locator at each call and
 * passing its result on unchanged, failures included.
 */
#include "presentation/home/home_controller.h"

#include "common/date_time.h"
#include "common/service_locator.h"
#include "conversation_domain/usecases/meeting_use_cases.h"
#include "squad_domain/usecases/agent_use_cases.h"

namespace presentation {

QCoro::Task<common::Result<QList<conversation_domain::MeetingEntity>>> HomeController::meetings(QDateTime from,
                                                                                                QDateTime to) {
    conversation_domain::GetMeetingsUseCaseParams params;
    // The range is handed over in UTC. The params live in the coroutine's frame, so they outlast
    // the suspension at co_await.
    params.from = common::DateTime::fromQDateTime(from).toUtc();
    params.to = common::DateTime::fromQDateTime(to).toUtc();
    auto useCase = common::ServiceLocator::instance().get<conversation_domain::GetMeetingsUseCase>();
    co_return co_await useCase->call(params);
}

// Success may still carry an empty optional, which differs from a failed call.
QCoro::Task<common::Result<std::optional<squad_domain::DefaultAgentEntity>>> HomeController::defaultAgent() {
    auto useCase = common::ServiceLocator::instance().get<squad_domain::GetDefaultAgentUseCase>();
    co_return co_await useCase->call();
}

}  // namespace presentation
