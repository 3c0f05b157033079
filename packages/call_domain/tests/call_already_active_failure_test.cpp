/*
 * Checks that a CallAlreadyActiveFailure can be handled as a ServerFailure with the same status,
 * body and text, and that it still gives back its call.
 */
#include <gtest/gtest.h>

#include "call_domain/entities/call_entity.h"
#include "common/result.h"

using call_domain::CallAlreadyActiveFailure;
using call_domain::CallEntity;
using common::Json;

TEST(CallAlreadyActiveFailure, PassesEveryServerFailureTestAndKeepsItsCall) {
    const Json body = {{"code", "call_already_active"}, {"call", {{"id", "c-7"}}}};
    const common::FailurePtr failure =
        common::makeFailure<CallAlreadyActiveFailure>(body, 409, CallEntity{.id = "c-7"});

    ASSERT_TRUE(failure->is<common::ServerFailure>());
    const auto* server = failure->as<common::ServerFailure>();
    EXPECT_EQ(server->statusCode(), 409);
    EXPECT_EQ(server->errorObject(), body);
    // The text names ServerFailure and not the derived class.
    EXPECT_EQ(failure->toString(),
              "ServerFailure{errorObject: {code: call_already_active, call: {id: c-7}}, statusCode: 409}");

    ASSERT_TRUE(failure->is<CallAlreadyActiveFailure>());
    EXPECT_EQ(failure->as<CallAlreadyActiveFailure>()->call().id, "c-7");

    // The type decides, not the body: the same code and status in a plain ServerFailure must not
    // pass for the derived failure.
    const auto plain = common::makeFailure<common::ServerFailure>(body, 409);
    EXPECT_FALSE(plain->is<CallAlreadyActiveFailure>());
}
