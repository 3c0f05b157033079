/*
 * Checks how failed call requests reach the caller. The first test drives StartCallUseCase against
 * a fake server through the wired fixture, the second rebuilds the client with short time-outs,
 * and the third feeds hand-made failures to callFailureCode without any HTTP. The tables give each
 * row a name, which SCOPED_TRACE prints when that row fails.
 */
#include <gtest/gtest.h>

#include "call_data/api/call_app_token_interceptor.h"
#include "call_data/repositories/call_repository_impl.h"
#include "call_fixture.h"
#include "common/http/network_util.h"

using common::FailurePtr;
using common::Json;
using testing_support::FakeReply;
using namespace call_domain;

namespace {

// alreadyActive is a special case of server. other stands for OtherFailure, expected when the
// status is a success but the answer does not read.
enum class Kind { server, alreadyActive, other };

template <class T>
FailurePtr failureOf(const common::Result<T>& result) {
    // Null for a success, so the ASSERT_TRUE on the failure also catches a request that
    // unexpectedly succeeds.
    return result.isLeft() ? result.left() : nullptr;
}

}  // namespace

TEST(CallFailures, AnswersAreClassifiedByTheOneRule) {
    const Json active = {{"code", "call_already_active"}, {"call", callJson("c1")}};
    const Json activeWithoutCall = {{"code", "call_already_active"}};
    // An object without an id: CallApiDto::fromJson throws, and classified falls back to the plain
    // server failure.
    const Json activeUnreadable = {{"code", "call_already_active"}, {"call", {{"status", "active"}}}};
    // A text instead of an object is turned down by is_object() before any read is tried.
    const Json activeNotAnObject = {{"code", "call_already_active"}, {"call", "c1"}};
    // The call itself would read, so this row shows that the code decides and not the presence of
    // a call.
    const Json otherCode = {{"code", "not_a_member"}, {"call", callJson("c1")}};
    const struct {
        const char* name;
        FakeReply reply;
        Kind kind;
        // Compared for server and alreadyActive rows; the 0 in the other rows is not checked. A
        // dropped connection is expected as -1.
        int status;
        // nullopt expects no error body at all, while the text reply is expected as a JSON string.
        std::optional<Json> body;
    } cases[] = {
        {"already active", FakeReply::json(409, active), Kind::alreadyActive, 409, std::make_optional(active)},
        {"already active without a call", FakeReply::json(409, activeWithoutCall), Kind::server, 409,
         std::make_optional(activeWithoutCall)},
        {"already active with an unreadable call", FakeReply::json(409, activeUnreadable), Kind::server, 409,
         std::make_optional(activeUnreadable)},
        {"already active with a call that is no object", FakeReply::json(409, activeNotAnObject), Kind::server, 409,
         std::make_optional(activeNotAnObject)},
        {"another code", FakeReply::json(403, otherCode), Kind::server, 403, std::make_optional(otherCode)},
        {"a list body", FakeReply::json(400, Json::array({"bad"})), Kind::server, 400,
         std::make_optional(Json::array({"bad"}))},
        {"a text body", FakeReply::text(502, "Bad gateway"), Kind::server, 502,
         std::make_optional(Json("Bad gateway"))},
        {"no body", FakeReply::empty(404), Kind::server, 404, std::nullopt},
        {"no answer", FakeReply::dropped(), Kind::server, -1, std::nullopt},
        {"success without livekit", FakeReply::json(201, Json{{"call", callJson("c1")}}), Kind::other, 0, {}},
        {"success with an empty body", FakeReply::empty(201), Kind::other, 0, {}},
        {"success whose livekit lacks the key",
         FakeReply::json(201, Json{{"call", callJson("c1")}, {"livekit", {{"url", "u"}, {"token", "t"}}}}),
         Kind::other,
         0,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row brings its own server and locator, so no reply or stored
        // state carries over.
        CallFixture f;
        // The leading "chat/" comes from the base address that the fixture sets for the chat host.
        f.server.on("POST", "/chat/api/conversations/conv-1/calls/", c.reply);

        const FailurePtr failure = failureOf(f.run<StartCallUseCase>(StartCallUseCaseParams{"conv-1", false}));

        // The switch dereferences the failure, so a null one has to stop here. That ends the whole
        // test, and later rows do not run.
        ASSERT_TRUE(failure);
        switch (c.kind) {
            case Kind::other:
                EXPECT_TRUE(failure->is<common::OtherFailure>()) << failure->toString().toStdString();
                break;
            case Kind::alreadyActive:
                // Has to be an ASSERT, since the next two lines dereference the result of as().
                ASSERT_TRUE(failure->is<CallAlreadyActiveFailure>());
                EXPECT_EQ(failure->as<CallAlreadyActiveFailure>()->call().id, "c1");
                EXPECT_EQ(failure->as<CallAlreadyActiveFailure>()->call().status, CallStatus::active);
                // An already-active failure must pass the server checks as well: it is still a
                // ServerFailure with status 409 and the unchanged body.
                [[fallthrough]];
            case Kind::server:
                // Both kinds arrive at this label, so the negative check has to be limited to the
                // plain one.
                if (c.kind == Kind::server) EXPECT_FALSE(failure->is<CallAlreadyActiveFailure>());
                ASSERT_TRUE(failure->is<common::ServerFailure>());
                EXPECT_EQ(failure->as<common::ServerFailure>()->statusCode(), c.status);
                EXPECT_EQ(failure->as<common::ServerFailure>()->errorObject(), c.body);
                break;
        }
    }
}

TEST(CallFailures, ATimeOutIsAServerFailureWithoutBodyOrStatus) {
    CallFixture f;
    // The reply is held back for 3 s against the 300 ms limits below, so the client gives up about
    // 2.7 s before it would come.
    f.server.on("GET", "/chat/api/calls/", FakeReply::json(200, Json::object()).after(std::chrono::seconds(3)));
    // The same interceptors as "callDio", with a short receive time-out.
    const auto parts = super_data::clientParts(f.locator);
    // Interceptor and repository get the same store, as in initCallDi.
    const auto tokens = std::make_shared<call_data::CallAppTokens>();
    const auto client = common::NetworkUtil::buildDio(
        [&](const common::HttpClientPtr& self) {
            return QList<common::InterceptorPtr>{
                parts.headers, std::make_shared<common::AppInterceptor>(parts.session, QStringLiteral("chat")),
                std::make_shared<call_data::CallAppTokenInterceptor>(tokens),
                super_data::DataModule::authInterceptor(parts, self)};
        },
        common::ApiUrl::hosts().chat, std::chrono::milliseconds(300), std::chrono::milliseconds(300),
        std::chrono::milliseconds(300));
    // Built by hand because the client registered by initCallDi waits 30 s and would receive the
    // delayed reply.
    call_data::CallRepositoryImpl repository(std::make_shared<call_data::CallApiService>(client), tokens);

    const FailurePtr failure = failureOf(testing_support::await(repository.getCalls(std::nullopt, false)));

    ASSERT_TRUE(failure && failure->is<common::ServerFailure>());
    // The same -1 as for a dropped connection: in both cases no status line was received.
    EXPECT_EQ(failure->as<common::ServerFailure>()->statusCode(), -1);
    EXPECT_EQ(failure->as<common::ServerFailure>()->errorObject(), std::nullopt);
    // Without a body there is no code to report.
    EXPECT_EQ(callFailureCode(failure), std::nullopt);
}

TEST(CallFailures, TheFailureCodeIsTheBodysCodeAsText) {
    // The status is fixed at 400, so the rows differ in the body alone.
    const auto server = [](std::optional<Json> body) {
        return common::makeFailure<common::ServerFailure>(std::move(body), 400);
    };
    const struct {
        const char* name;
        FailurePtr failure;
        // The number 42 is expected as "42", while a null or missing code gives none. A list or
        // text containing the word "code" has no such key and gives none too.
        std::optional<QString> code;
    } cases[] = {
        {"a text code", server(Json{{"code", "guest_not_in_lobby"}}), QStringLiteral("guest_not_in_lobby")},
        {"a number code", server(Json{{"code", 42}}), QStringLiteral("42")},
        {"a negative number code", server(Json{{"code", -7}}), QStringLiteral("-7")},
        {"a null code", server(Json{{"code", nullptr}}), std::nullopt},
        {"no code", server(Json{{"detail", "x"}}), std::nullopt},
        {"a list body", server(Json::array({"code"})), std::nullopt},
        {"a text body", server(Json("code")), std::nullopt},
        {"no body", server(std::nullopt), std::nullopt},
        {"call already active",
         common::makeFailure<CallAlreadyActiveFailure>(Json{{"code", "call_already_active"}}, 409,
                                                       CallEntity{.id = "c"}),
         QStringLiteral("call_already_active")},
        {"another failure", common::makeFailure<common::OtherFailure>(QStringLiteral("code")), std::nullopt},
        {"no failure", nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last row passes a null pointer, so callFailureCode has to accept one.
        EXPECT_EQ(callFailureCode(c.failure), c.code);
    }
}
