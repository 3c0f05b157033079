/*
 * Checks which application token goes out with each call request. A join or decline may bring a
 * token for its call, which is then sent on that call's routes, while the other requests carry the
 * general "app-chat" token. The tests first register tokens through use cases, usually clear the
 * recorded requests, then send more and read the SAAS-APP-TOKEN header. They also cover repeated
 * and empty tokens, unusual ids, secrets in the log, and the lifetime of registered tokens, which
 * ends with the wiring.
 */
#include <gtest/gtest.h>

#include "call_data/api/call_app_token_interceptor.h"
#include "call_fixture.h"
#include "testing/log_capture.h"

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;
using namespace call_domain;

namespace {

// Every route answers as it would on success.
void answerEverything(CallFixture& f) {
    // As the server's fallback, this serves routes that have no reply of their own; a test can
    // still give one route a different answer with on().
    f.server.setFallback([](const RecordedRequest& request) {
        if (request.path.endsWith(QLatin1String("/join/")) || request.path.endsWith(QLatin1String("/calls/")))
            return FakeReply::json(200, sessionJson("any"));
        if (request.path.endsWith(QLatin1String("/invite/")))
            return FakeReply::json(200, Json{{"call", callJson("any")}});
        if (request.path.contains(QLatin1String("/lobby/"))) return FakeReply::json(200, lobbyJson());
        if (request.path == QLatin1String("/chat/api/calls/")) return FakeReply::json(200, Json{{"results", nullptr}});
        return FakeReply::empty(204);
    });
}

// The application token each request carried, by path.
QMap<QString, QString> tokensByPath(const CallFixture& f) {
    // A path that was requested more than once keeps the token of its last request. Requests
    // without the header show up as "none" and are not left out.
    QMap<QString, QString> out;
    for (const RecordedRequest& r : f.server.requests())
        out.insert(r.path, QString::fromLatin1(r.header("SAAS-APP-TOKEN").value_or("none")));
    return out;
}

// Every route that names a call, and the ones that never do, for call `id`.
void sendEveryRoute(CallFixture& f, const QString& id) {
    EXPECT_TRUE(f.run<LeaveCallUseCase>(id).isRight());
    EXPECT_TRUE(f.run<DeclineCallUseCase>(DeclineCallUseCaseParams{.id = id}).isRight());
    EXPECT_TRUE(f.run<InviteToCallUseCase>(InviteToCallUseCaseParams{id, {"sso-2"}}).isRight());
    EXPECT_TRUE(f.run<SetCallTranscriptionUseCase>(SetCallTranscriptionUseCaseParams{id, true}).isRight());
    // This join brings no token, so for a call that has one it also shows that the registered
    // token is used and kept.
    EXPECT_TRUE(f.run<JoinCallUseCase>(JoinCallUseCaseParams{.id = id}).isRight());
    EXPECT_TRUE(f.run<GetCallsUseCase>(GetCallsUseCaseParams{}).isRight());
    EXPECT_TRUE(f.run<StartCallUseCase>(StartCallUseCaseParams{"conv-1", false}).isRight());
    EXPECT_TRUE(f.run<GetMeetingLobbyUseCase>(QStringLiteral("m-1")).isRight());
}

}  // namespace

TEST(CallTokens, ARegisteredTokenGoesOnlyWithThatCallsOwnRoutes) {
    CallFixture f;
    answerEverything(f);
    ASSERT_TRUE(f.run<JoinCallUseCase>(JoinCallUseCaseParams{.id = "tok-1", .appToken = "app-call-1"}).isRight());
    // The join that registers the token already carries it.
    EXPECT_EQ(tokensByPath(f).value("/chat/api/calls/tok-1/join/"), "app-call-1");
    // Drops the registering join, so the map below is filled only by requests sent after the token
    // was known.
    f.server.clearRequests();

    sendEveryRoute(f, QStringLiteral("tok-1"));
    // The second call gets the same routes without ever having had a token, which shows that the
    // first call's token does not spread.
    sendEveryRoute(f, QStringLiteral("tok-other"));

    const QMap<QString, QString> sent = tokensByPath(f);
    // Each pass sends eight requests. Five paths contain the call id and three do not, so the two
    // passes make sixteen requests but thirteen entries. Comparing whole maps also catches a path
    // that is missing or unexpected.
    const QMap<QString, QString> expected = {
        {"/chat/api/calls/tok-1/leave/", "app-call-1"},
        {"/chat/api/calls/tok-1/decline/", "app-call-1"},
        {"/chat/api/calls/tok-1/invite/", "app-call-1"},
        {"/chat/api/calls/tok-1/transcription/", "app-call-1"},
        {"/chat/api/calls/tok-1/join/", "app-call-1"},
        {"/chat/api/calls/tok-other/leave/", "app-chat"},
        {"/chat/api/calls/tok-other/decline/", "app-chat"},
        {"/chat/api/calls/tok-other/invite/", "app-chat"},
        {"/chat/api/calls/tok-other/transcription/", "app-chat"},
        {"/chat/api/calls/tok-other/join/", "app-chat"},
        {"/chat/api/calls/", "app-chat"},
        {"/chat/api/conversations/conv-1/calls/", "app-chat"},
        {"/chat/api/meetings/m-1/lobby/", "app-chat"},
    };
    EXPECT_EQ(sent, expected);
    // The loop runs over the requests and not the map, so it checks all sixteen, including those
    // that share a path.
    for (const RecordedRequest& r : f.server.requests()) EXPECT_EQ(r.headerCount("SAAS-APP-TOKEN"), 1);
}

TEST(CallTokens, TheLaterTokenWinsAndAnEmptyOrMissingOneRegistersNothing) {
    const struct {
        const char* name;
        // An empty QString and nullopt are separate cases: a token given without content, and no
        // token given. Neither may wipe out a token registered earlier.
        QList<std::optional<QString>> joins;  // the tokens given to successive joins
        QString expected;                     // what a later leave carries
    } cases[] = {
        {"the later of two", {QStringLiteral("app-a"), QStringLiteral("app-b")}, "app-b"},
        {"an empty one after a real one", {QStringLiteral("app-a"), QString()}, "app-a"},
        {"a missing one after a real one", {QStringLiteral("app-a"), std::nullopt}, "app-a"},
        {"only an empty one", {QString()}, "app-chat"},
        {"only a missing one", {std::nullopt}, "app-chat"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CallFixture f;
        answerEverything(f);
        // Each row gets its own id, from later-0 to later-4, on top of its own fixture.
        const QString id = QStringLiteral("later-%1").arg(n++);
        for (const auto& token : c.joins)
            ASSERT_TRUE(f.run<JoinCallUseCase>(JoinCallUseCaseParams{.id = id, .appToken = token}).isRight());
        // Without this, first() below would return the first join instead of the leave.
        f.server.clearRequests();

        ASSERT_TRUE(f.run<LeaveCallUseCase>(id).isRight());

        // The leave itself passes no token, so the header can only come from what the joins
        // registered or from the general token.
        EXPECT_EQ(f.server.requests().first().header("SAAS-APP-TOKEN"), c.expected.toLatin1());
    }
}

TEST(CallTokens, ADeclineRegistersItsTokenAndIdsAreComparedAsRegistered) {
    CallFixture f;
    answerEverything(f);
    // The id holds a slash and a blank, so its form in the URL differs from the form it was
    // registered under. The leave that follows must find the token all the same.
    ASSERT_TRUE(f.run<DeclineCallUseCase>(DeclineCallUseCaseParams{.id = "x/y z", .appToken = "app-slash"}).isRight());
    ASSERT_TRUE(f.run<LeaveCallUseCase>(QStringLiteral("x/y z")).isRight());
    // A call whose id is the encoded form of the first one is another call.
    ASSERT_TRUE(f.run<LeaveCallUseCase>(QStringLiteral("x%2Fy%20z")).isRight());

    ASSERT_EQ(f.server.requests().size(), 3);
    EXPECT_EQ(f.server.requests()[0].header("SAAS-APP-TOKEN"), "app-slash");
    EXPECT_EQ(f.server.requests()[1].header("SAAS-APP-TOKEN"), "app-slash");
    EXPECT_EQ(f.server.requests()[2].header("SAAS-APP-TOKEN"), "app-chat");
}

TEST(CallTokens, NoLogLineCarriesAnApplicationTokenALiveKitTokenOrTheKey) {
    // The capture is set up before the fixture, so it also sees lines logged during wiring, and it
    // outlives the fixture because locals are destroyed in reverse order.
    testing_support::LogCapture log;
    CallFixture f;
    answerEverything(f);
    const auto joined = f.run<JoinCallUseCase>(JoinCallUseCaseParams{.id = "log-1", .appToken = "app-call-secret"});
    ASSERT_TRUE(joined.isRight());
    // These values show that the secrets really passed through the client; otherwise their absence
    // from the log would prove nothing.
    EXPECT_EQ(joined.right().liveKit.token, "lk-secret-token");
    EXPECT_EQ(joined.right().liveKit.e2eeKey, "e2ee-secret-key");
    // The text form names the url alone, so printing the entity does not reveal its token or key.
    EXPECT_EQ(joined.right().liveKit.toString(), "CallLiveKitEntity(url: wss://rooms.test)");
    // A failing request is included because errors are another occasion for logging headers and
    // bodies.
    f.server.on("POST", "/chat/api/calls/log-1/leave/", FakeReply::json(500, {{"detail", "down"}}));
    EXPECT_TRUE(f.run<LeaveCallUseCase>(QStringLiteral("log-1")).isLeft());

    // Guards the loop below, which would pass without meaning on an empty log.
    EXPECT_FALSE(log.lines().isEmpty());  // the client logs its requests
    for (const char* secret : {"app-call-secret", "app-chat", "lk-secret-token", "e2ee-secret-key", "acc-t"})
        EXPECT_FALSE(log.contains(QString::fromLatin1(secret))) << secret << " in " << log.all().toStdString();
}

TEST(CallTokens, ANewWiringStartsWithoutTheTokensOfTheOneBefore) {
    {
        // The inner block destroys this fixture before the next one is created, so the two wirings
        // never exist side by side.
        CallFixture before;
        answerEverything(before);
        ASSERT_TRUE(
            before.run<JoinCallUseCase>(JoinCallUseCaseParams{.id = "again-1", .appToken = "app-before"}).isRight());
        before.server.clearRequests();
        ASSERT_TRUE(before.run<LeaveCallUseCase>(QStringLiteral("again-1")).isRight());
        // Confirms that the token was in use in the first wiring; without this the final check
        // could pass for the wrong reason.
        EXPECT_EQ(before.server.requests().first().header("SAAS-APP-TOKEN"), "app-before");
    }
    CallFixture after;
    answerEverything(after);
    // The same id is used again on purpose of the check: a token kept in state shared between
    // wirings would show here as app-before.
    ASSERT_TRUE(after.run<LeaveCallUseCase>(QStringLiteral("again-1")).isRight());
    EXPECT_EQ(after.server.requests().first().header("SAAS-APP-TOKEN"), "app-chat");
}
