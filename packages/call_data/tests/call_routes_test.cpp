/*
 * Checks the HTTP request behind each call use case, from verb and path to body, query and token
 * headers. A static table pairs a canned reply with a lambda that runs one use case and judges its
 * result; the first test plays each row against a new fixture and compares the one recorded
 * request with the row. The second test covers ids that would change the shape of a URL: they are
 * either encoded into one path segment or refused before anything is sent.
 */
#include <gtest/gtest.h>

#include <functional>

#include "call_data/api/call_app_token_interceptor.h"
#include "call_fixture.h"

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;
using namespace call_domain;

namespace {

// The constructor lets a row leave out its last two values. A row with a query but no body has to
// write std::nullopt in between, because the arguments go by position.
struct Route {
    Route(const char* name, QByteArray method, QString path, FakeReply reply, std::function<bool(CallFixture&)> run,
          std::optional<Json> body = std::nullopt, QList<QPair<QString, QString>> query = {})
        : name(name),
          method(std::move(method)),
          path(std::move(path)),
          reply(std::move(reply)),
          run(std::move(run)),
          body(std::move(body)),
          query(std::move(query)) {}
    const char* name;
    QByteArray method;
    QString path;
    FakeReply reply;
    std::function<bool(CallFixture&)> run;  // whether the use case succeeded
    std::optional<Json> body;               // none: no body at all
    // Order counts in the comparison, so a row lists its parameters in the order in which they are
    // sent.
    QList<QPair<QString, QString>> query;
};

// Full decoding lets the rows hold plain values: a cursor is written as c+2 x and not in its
// escaped form.
QList<QPair<QString, QString>> queryOf(const RecordedRequest& request) {
    return request.query.queryItems(QUrl::FullyDecoded);
}

const QList<Route>& routes() {
    // The table is built at the first call and then shared, so the loop can hold references to its
    // rows.
    static const QList<Route> table = {
        {"start", "POST", "/chat/api/conversations/conv-1/calls/", FakeReply::json(201, sessionJson("r-start")),
         [](CallFixture& f) {
             return f.run<StartCallUseCase>(StartCallUseCaseParams{"conv-1", true}).isRight();
         },
         Json{{"video", true}}},
        {"join", "POST", "/chat/api/calls/r-join/join/", FakeReply::json(200, sessionJson("r-join")),
         [](CallFixture& f) { return f.run<JoinCallUseCase>(JoinCallUseCaseParams{.id = "r-join"}).isRight(); },
         Json::object()},
        {"companion join", "POST", "/chat/api/calls/r-comp/join/", FakeReply::json(200, sessionJson("r-comp")),
         [](CallFixture& f) {
             return f.run<JoinCallUseCase>(JoinCallUseCaseParams{.id = "r-comp", .companion = true}).isRight();
         },
         Json{{"companion", true}}},
        {"leave", "POST", "/chat/api/calls/r-leave/leave/", FakeReply::empty(204),
         [](CallFixture& f) { return f.run<LeaveCallUseCase>(QStringLiteral("r-leave")).isRight(); }},
        {"decline", "POST", "/chat/api/calls/r-decline/decline/", FakeReply::empty(204),
         [](CallFixture& f) {
             return f.run<DeclineCallUseCase>(DeclineCallUseCaseParams{.id = "r-decline"}).isRight();
         }},
        {"invite", "POST", "/chat/api/calls/r-inv/invite/",
         FakeReply::json(200, Json{{"call", callJson("r-inv")}, {"busy", {"sso-9"}}}),
         [](CallFixture& f) {
             // Besides success, the row checks that the answer's own busy list and call come
             // through: two users are invited, and only sso-9 is reported busy.
             const auto r = f.run<InviteToCallUseCase>(InviteToCallUseCaseParams{"r-inv", {"sso-2", "sso-9"}});
             return r.isRight() && r.right().busy == QList<QString>{"sso-9"} && r.right().call.id == "r-inv";
         },
         Json{{"sso_ids", Json::array({"sso-2", "sso-9"})}}},
        {"transcription", "POST", "/chat/api/calls/r-tr/transcription/", FakeReply::empty(204),
         [](CallFixture& f) {
             return f.run<SetCallTranscriptionUseCase>(SetCallTranscriptionUseCaseParams{"r-tr", false}).isRight();
         },
         Json{{"enabled", false}}},
        {"history", "GET", "/chat/api/calls/",
         FakeReply::json(200, Json{{"next", nullptr}, {"results", Json::array({callJson("h1")})}}),
         [](CallFixture& f) {
             const auto r = f.run<GetCallsUseCase>(GetCallsUseCaseParams{});
             // A null next must end up as no cursor, which is how a caller can tell that no
             // further page follows.
             return r.isRight() && r.right().calls.size() == 1 && !r.right().nextCursor;
         }},
        {"missed history",
         "GET",
         "/chat/api/calls/",
         FakeReply::json(200, Json{{"results", Json::array()}}),
         [](CallFixture& f) { return f.run<GetCallsUseCase>(GetCallsUseCaseParams{.missed = true}).isRight(); },
         std::nullopt,
         {{"missed", "true"}}},
        {"history page",
         "GET",
         "/chat/api/calls/",
         FakeReply::json(200, Json{{"results", Json::array()}}),
         [](CallFixture& f) {
             // The plus sign and the blank both have a special form in URLs, so this cursor
             // arrives intact only if it was escaped properly.
             return f.run<GetCallsUseCase>(GetCallsUseCaseParams{true, "c+2 x"}).isRight();
         },
         std::nullopt,
         {{"missed", "true"}, {"cursor", "c+2 x"}}},
        {"all calls, later page",
         "GET",
         "/chat/api/calls/",
         FakeReply::json(200, Json{{"results", Json::array()}}),
         [](CallFixture& f) {
             // With missed set to false the parameter is left out, not sent as missed=false, so
             // the expected query holds the cursor alone.
             return f.run<GetCallsUseCase>(GetCallsUseCaseParams{false, "p2"}).isRight();
         },
         std::nullopt,
         {{"cursor", "p2"}}},
        {"lobby", "GET", "/chat/api/meetings/m-1/lobby/", FakeReply::json(200, lobbyJson()),
         [](CallFixture& f) {
             const auto r = f.run<GetMeetingLobbyUseCase>(QStringLiteral("m-1"));
             return r.isRight() && r.right().size() == 1 && r.right()[0].name == "Guest";
         }},
        {"admit", "POST", "/chat/api/meetings/m-1/lobby/g1/admit/", FakeReply::json(200, Json{{"waiting", nullptr}}),
         [](CallFixture& f) {
             const auto r = f.run<AnswerLobbyGuestUseCase>(AnswerLobbyGuestUseCaseParams{"m-1", "g1", true});
             // The reply's waiting field is null, and the use case must turn that into an empty
             // list, not a failure.
             return r.isRight() && r.right().isEmpty();
         }},
        {"decline guest", "POST", "/chat/api/meetings/m-1/lobby/g1/decline/", FakeReply::json(200, lobbyJson()),
         [](CallFixture& f) {
             // The last parameter picks the end of the path: true gives admit/, as in the row
             // before, and false gives decline/.
             return f.run<AnswerLobbyGuestUseCase>(AnswerLobbyGuestUseCaseParams{"m-1", "g1", false}).isRight();
         }},
        {"get call", "GET", "/chat/api/calls/r-get/", FakeReply::json(200, callJson("r-get")),
         [](CallFixture& f) {
             const auto r = f.run<GetCallUseCase>(QStringLiteral("r-get"));
             return r.isRight() && r.right().status == CallStatus::active;
         }},
        {"end call", "POST", "/chat/api/calls/r-end/end/", FakeReply::empty(204),
         [](CallFixture& f) { return f.run<EndCallUseCase>(QStringLiteral("r-end")).isRight(); }},
    };
    return table;
}

}  // namespace

TEST(CallRoutes, EachUseCaseSendsItsVerbPathBodyAndQueryWithTheChatApplicationsTokens) {
    for (const Route& route : routes()) {
        SCOPED_TRACE(route.name);
        // A new fixture for each row keeps the request count at one and keeps tokens or replies of
        // earlier rows out.
        CallFixture f;
        f.server.on(route.method, route.path, route.reply);

        EXPECT_TRUE(route.run(f));

        // This must hold before first() is used, and it also shows that the use case sent no extra
        // request.
        ASSERT_EQ(f.server.requests().size(), 1);
        const RecordedRequest& sent = f.server.requests().first();
        EXPECT_EQ(sent.method, route.method);
        EXPECT_EQ(sent.path, route.path);
        // An empty object and no body are different things here. A plain join must send {}, while
        // leave and decline must send no bytes at all.
        if (route.body)
            EXPECT_EQ(sent.json(), *route.body);
        else
            EXPECT_TRUE(sent.body.isEmpty()) << sent.body.toStdString();
        EXPECT_EQ(queryOf(sent), route.query);
        EXPECT_EQ(sent.header("SAAS-APP-TOKEN"), "app-chat");
        // The count catches a token that was added beside another one instead of replacing it,
        // which reading a single value might not show.
        EXPECT_EQ(sent.headerCount("SAAS-APP-TOKEN"), 1);
        EXPECT_EQ(sent.header("Authorization"), "Bearer acc-t");
    }
}

TEST(CallRoutes, IdsGoInAsOneEncodedSegmentAndDotSegmentsAreRefusedBeforeSending) {
    CallFixture f;
    // Any path gets this answer, so a wrongly built URL shows up in the path check below and not
    // as an unanswered request.
    f.server.setFallback([](const RecordedRequest&) { return FakeReply::json(200, sessionJson("a/b?c#d")); });

    const auto joined = f.run<JoinCallUseCase>(JoinCallUseCaseParams{.id = "a/b?c#d"});

    ASSERT_TRUE(joined.isRight());
    ASSERT_EQ(f.server.requests().size(), 1);
    // The slash, question mark and hash become %2F, %3F and %23. Left as they are, the slash would
    // split the segment, the question mark would start a query and the hash would cut off the
    // rest.
    EXPECT_EQ(f.server.requests().first().encodedPath, "/chat/api/calls/a%2Fb%3Fc%23d/join/");
    EXPECT_TRUE(f.server.requests().first().query.isEmpty());

    // Clears the join from the record, so that the final check counts requests for the refused ids
    // alone.
    f.server.clearRequests();
    // Encoding does not help with these. An empty id leaves a double slash, and dot segments are
    // resolved away: calls/../leave/ would turn into leave/, a different route.
    for (const QString& id : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
        SCOPED_TRACE(id.toStdString());
        const auto left = f.run<LeaveCallUseCase>(id);
        ASSERT_TRUE(left.isLeft());
        EXPECT_TRUE(left.left()->is<common::OtherFailure>());
        // Only the guest id is bad here, since m-1 is a usable meeting id; the check must
        // therefore cover the second id in a path as well.
        const auto lobby = f.run<AnswerLobbyGuestUseCase>(AnswerLobbyGuestUseCaseParams{"m-1", id, true});
        ASSERT_TRUE(lobby.isLeft());
        EXPECT_TRUE(lobby.left()->is<common::OtherFailure>());
        const auto started = f.run<StartCallUseCase>(StartCallUseCaseParams{id, false});
        ASSERT_TRUE(started.isLeft());
        EXPECT_TRUE(started.left()->is<common::OtherFailure>());
    }
    // A failure alone could also come back from the server; the empty record proves that nothing
    // was sent.
    EXPECT_TRUE(f.server.requests().isEmpty());
}
