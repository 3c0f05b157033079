/*
 * Checks the wiring of the call package in a service locator. The order of steps matters: the call
 * module is registered first, a lookup is shown to fail, and only then are the network
 * dependencies added so that the same lookup works. After that the HTTP client must be new at each
 * lookup, while the service, repository and use cases are shared.
 */
#include <gtest/gtest.h>

#include "call_data/api/call_api_service.h"
#include "call_data/di/call_data_module.h"
#include "call_domain/usecases/call_use_cases.h"
#include "common/storage/secure_storage.h"
#include "super_data/data_module.h"

using namespace call_domain;

namespace {
template <class T>
void expectSingleton(common::ServiceLocator& locator) {
    // Two lookups must give the same object. The type name goes into the message because all types
    // share this one line.
    EXPECT_EQ(locator.get<T>(), locator.get<T>()) << typeid(T).name();
}
template <class... Ts>
void expectSingletons(common::ServiceLocator& locator) {
    (expectSingleton<Ts>(locator), ...);
}
}  // namespace

TEST(CallRegistration, WiringBuildsNothingUntilTheFirstLookupAndEachClientIsNew) {
    common::ServiceLocator locator;
    // Nothing the client needs is registered yet: wiring must not reach for it.
    call_data::initCallDi(locator);
    // The registration exists, but building the client now must fail. The failed lookup does no
    // lasting harm, since the same one succeeds below without wiring again.
    EXPECT_THROW(locator.get<common::HttpClient>(call_data::kCallDio), std::exception);

    super_data::registerNetworkDependencies(locator, std::make_shared<common::InMemorySecureStorage>());
    const auto first = locator.get<common::HttpClient>(call_data::kCallDio);
    EXPECT_NE(first, locator.get<common::HttpClient>(call_data::kCallDio));
    // headers, "chat" application, call token, authorisation, logging
    EXPECT_EQ(first->interceptors().size(), 5);
    EXPECT_EQ(first->options().connectTimeout, std::chrono::seconds(30));
    EXPECT_EQ(first->options().receiveTimeout, std::chrono::seconds(30));
    EXPECT_EQ(first->options().sendTimeout, std::chrono::seconds(30));

    expectSingletons<call_data::CallApiService, CallRepository, AnswerLobbyGuestUseCase, DeclineCallUseCase,
                     EndCallUseCase, GetCallUseCase, GetCallsUseCase, GetMeetingLobbyUseCase, InviteToCallUseCase,
                     JoinCallUseCase, LeaveCallUseCase, ParseCallRingingUseCase, ParseCallUpdatedUseCase,
                     ParseMeetingLobbyUseCase, SetCallTranscriptionUseCase, StartCallUseCase>(locator);
}
