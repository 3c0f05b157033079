/*
 * Holds the chat service to its HTTP contract through one table of routes. Each row pairs an
 * operation with the verb, path, query and body it must send, and the table is replayed against a
 * good answer, an empty one and a 404. Separate tests cover how ids are escaped into the path,
 * what the log may show and which headers go out when the session has no chat application. The
 * rows of a test share one fixture and its recording server, so loops that count requests clear
 * the record before each call.
 */
#include <gtest/gtest.h>

#include <functional>

#include "chat_client_fixture.h"
#include "testing/http_errors.h"
#include "testing/log_capture.h"

using common::Json;
using conversation_data::ConversationApiService;
using testing_support::await;
using testing_support::FakeReply;
using testing_support::RecordedRequest;
using Query = QList<QPair<QString, QString>>;

namespace {

using Call = std::function<QCoro::Task<>(ConversationApiService&)>;

// One operation and the request it must make.
struct Route {
    // The part before the first comma has to be the exact operation name for every operation
    // listed in kRecordAnswers; the text after the comma is a free note.
    const char* name;
    Call call;
    const char* method;
    const char* path;  // after "/chat/", as it goes on the wire
    // A list of pairs and not a map, because a key may repeat and the order is checked.
    Query query;
    const char* body;  // the exact text; nullptr when no body is sent
};

// An answer that every record reader of the service accepts.
const Json kAnyRecord = {
    {"id", "r1"}, {"attachment_id", "a1"}, {"upload_url", "http://127.0.0.1:9/u"}, {"post", {{"id", "p1"}}}};

// The operations return different types. Awaiting the result and dropping it gives them all the
// one signature that the table can store.
template <class F>
Call op(F f) {
    // The coroutine reads f from the lambda object and api by reference; neither is copied into
    // its frame. The Call and the service therefore have to outlive the task. In the loops below
    // they do, since the temporary list from routes() lives until its loop ends.
    return [f](ConversationApiService& api) -> QCoro::Task<> { co_await f(api); };
}

// "b" stands before "a", so a writer that sorted its keys would send {"a":"x","b":1} and fail the
// comparison.
const Json kBody = Json{{"b", 1}, {"a", "x"}};  // key order must survive

// A row added here is picked up by the request, empty-answer and error tests alike. If the new
// operation reads a record, its name also has to go into kRecordAnswers, or the empty-answer test
// will expect it to succeed.
QList<Route> routes() {
    using A = ConversationApiService;
    using conversation_data::ConversationsQuery;
    using conversation_data::ThreadQuery;
    // Unset filters are left out, so the limit alone gives just limit=50, but a filter set to
    // false is sent as "false". A list repeats its key: channel and group become two kind entries.
    // An empty map still goes out as "{}", while operations without a payload send no body at all.
    // Path text is percent-encoded from its UTF-8 bytes: the blank in "sso 2" becomes %20, the
    // thumbs-up becomes %F0%9F%91%8D, and the heart keeps its variation selector as %EF%B8%8F.
    return {
        {"getConversations, everything",
         op([](A& a) {
             return a.getConversations(
                 ConversationsQuery{"lee+ops", QStringList{"channel", "group"}, true, false, true, 50, "cur/1"});
         }),
         "GET",
         "api/conversations/",
         {{"q", "lee+ops"},
          {"kind", "channel"},
          {"kind", "group"},
          {"meeting", "true"},
          {"agents", "false"},
          {"support", "true"},
          {"limit", "50"},
          {"cursor", "cur/1"}},
         nullptr},
        {"getConversations, the limit alone",
         op([](A& a) { return a.getConversations({.limit = 50}); }),
         "GET",
         "api/conversations/",
         {{"limit", "50"}},
         nullptr},
        {"getAgentConversations",
         op([](A& a) { return a.getAgentConversations(std::nullopt, 20, std::nullopt); }),
         "GET",
         "api/conversations/agent/",
         {{"limit", "20"}},
         nullptr},
        {"getConversation",
         op([](A& a) { return a.getConversation("c1"); }),
         "GET",
         "api/conversations/c1/",
         {},
         nullptr},
        {"createConversation",
         op([](A& a) { return a.createConversation(kBody); }),
         "POST",
         "api/conversations/",
         {},
         R"({"b":1,"a":"x"})"},
        {"createDirectConversation",
         op([](A& a) { return a.createDirectConversation(kBody); }),
         "POST",
         "api/conversations/dm/",
         {},
         R"({"b":1,"a":"x"})"},
        {"updateConversation",
         op([](A& a) { return a.updateConversation("c1", kBody); }),
         "PATCH",
         "api/conversations/c1/",
         {},
         R"({"b":1,"a":"x"})"},
        {"getUnreadSummary",
         op([](A& a) { return a.getUnreadSummary(); }),
         "GET",
         "api/conversations/unread-summary/",
         {},
         nullptr},
        {"markAllRead with an empty map",
         op([](A& a) { return a.markAllRead(Json::object()); }),
         "POST",
         "api/conversations/read-all/",
         {},
         "{}"},
        {"markRead",
         op([](A& a) { return a.markRead("c1", kBody); }),
         "POST",
         "api/conversations/c1/read/",
         {},
         R"({"b":1,"a":"x"})"},
        {"muteConversation",
         op([](A& a) { return a.muteConversation("c1", Json::object()); }),
         "PUT",
         "api/conversations/c1/mute/",
         {},
         "{}"},
        {"unmuteConversation",
         op([](A& a) { return a.unmuteConversation("c1"); }),
         "DELETE",
         "api/conversations/c1/mute/",
         {},
         nullptr},
        {"sendTyping",
         op([](A& a) { return a.sendTyping("c1"); }),
         "POST",
         "api/conversations/c1/typing/",
         {},
         nullptr},
        {"getMembers",
         op([](A& a) { return a.getMembers("c1", "n2"); }),
         "GET",
         "api/conversations/c1/members/",
         {{"cursor", "n2"}},
         nullptr},
        {"addMembers",
         op([](A& a) { return a.addMembers("c1", kBody); }),
         "POST",
         "api/conversations/c1/members/",
         {},
         R"({"b":1,"a":"x"})"},
        {"removeMember",
         op([](A& a) { return a.removeMember("c1", "sso 2"); }),
         "DELETE",
         "api/conversations/c1/members/sso%202/",
         {},
         nullptr},
        {"getMessages",
         op([](A& a) { return a.getMessages("c1", 50, 120); }),
         "GET",
         "api/conversations/c1/messages/",
         {{"limit", "50"}, {"before_seq", "120"}},
         nullptr},
        {"sendMessage",
         op([](A& a) { return a.sendMessage("c1", kBody); }),
         "POST",
         "api/conversations/c1/messages/",
         {},
         R"({"b":1,"a":"x"})"},
        {"getThread, the first page",
         op([](A& a) { return a.getThread("c1", 7, ThreadQuery{.limit = 50}); }),
         "GET",
         "api/conversations/c1/threads/7/",
         {{"limit", "50"}},
         nullptr},
        {"getThread, an older page",
         op([](A& a) { return a.getThread("c1", 7, ThreadQuery{.limit = 50, .beforeSeq = 30}); }),
         "GET",
         "api/conversations/c1/threads/7/",
         {{"limit", "50"}, {"before_seq", "30"}},
         nullptr},
        {"getPinnedMessages",
         op([](A& a) { return a.getPinnedMessages("c1"); }),
         "GET",
         "api/conversations/c1/pins/",
         {},
         nullptr},
        {"getSharedItems",
         op([](A& a) { return a.getSharedItems("c1", "media", 50, std::nullopt); }),
         "GET",
         "api/conversations/c1/shared/",
         {{"tab", "media"}, {"limit", "50"}},
         nullptr},
        {"editMessage",
         op([](A& a) { return a.editMessage("m1", kBody); }),
         "PATCH",
         "api/messages/m1/",
         {},
         R"({"b":1,"a":"x"})"},
        {"deleteMessage", op([](A& a) { return a.deleteMessage("m1"); }), "DELETE", "api/messages/m1/", {}, nullptr},
        {"forwardMessage",
         op([](A& a) { return a.forwardMessage("m1", kBody); }),
         "POST",
         "api/messages/m1/forward/",
         {},
         R"({"b":1,"a":"x"})"},
        {"addReaction",
         op([](A& a) { return a.addReaction("m1", QString::fromUtf8("👍")); }),
         "PUT",
         "api/messages/m1/reactions/%F0%9F%91%8D/",
         {},
         nullptr},
        {"removeReaction",
         op([](A& a) { return a.removeReaction("m1", QString::fromUtf8("❤️")); }),
         "DELETE",
         "api/messages/m1/reactions/%E2%9D%A4%EF%B8%8F/",
         {},
         nullptr},
        {"pinMessage", op([](A& a) { return a.pinMessage("m1"); }), "PUT", "api/messages/m1/pin/", {}, nullptr},
        {"unpinMessage", op([](A& a) { return a.unpinMessage("m1"); }), "DELETE", "api/messages/m1/pin/", {}, nullptr},
        {"votePoll",
         op([](A& a) { return a.votePoll("m1", kBody); }),
         "PUT",
         "api/messages/m1/poll/vote/",
         {},
         R"({"b":1,"a":"x"})"},
        {"closePoll", op([](A& a) { return a.closePoll("m1"); }), "POST", "api/messages/m1/poll/close/", {}, nullptr},
        {"createAttachment",
         op([](A& a) { return a.createAttachment(kBody); }),
         "POST",
         "api/attachments/",
         {},
         R"({"b":1,"a":"x"})"},
        {"confirmAttachment",
         op([](A& a) { return a.confirmAttachment("a1"); }),
         "POST",
         "api/attachments/a1/confirm/",
         {},
         nullptr},
        {"sendActivity",
         op([](A& a) { return a.sendActivity(kBody); }),
         "POST",
         "api/me/activity/",
         {},
         R"({"b":1,"a":"x"})"},
        {"getPreferences", op([](A& a) { return a.getPreferences(); }), "GET", "api/me/preferences/", {}, nullptr},
        {"updatePreferences",
         op([](A& a) { return a.updatePreferences(kBody); }),
         "PATCH",
         "api/me/preferences/",
         {},
         R"({"b":1,"a":"x"})"},
        {"getMyStatus", op([](A& a) { return a.getMyStatus(); }), "GET", "api/me/status/", {}, nullptr},
        {"setMyStatus",
         op([](A& a) { return a.setMyStatus(kBody); }),
         "PUT",
         "api/me/status/",
         {},
         R"({"b":1,"a":"x"})"},
        {"clearMyStatus", op([](A& a) { return a.clearMyStatus(); }), "DELETE", "api/me/status/", {}, nullptr},
    };
}

// Operations whose answer is a record; the others answer raw JSON or nothing.
const QStringList kRecordAnswers = {
    "getConversations", "getAgentConversations", "getConversation", "createConversation", "createDirectConversation",
    "getUnreadSummary", "getMessages",           "sendMessage",     "getThread",          "getSharedItems",
    "editMessage",      "createAttachment"};

bool answersARecord(const Route& route) {
    // "getThread, an older page" gives "getThread"; a name without a comma comes back whole.
    const QString name = QString::fromLatin1(route.name).section(u',', 0, 0);
    return kRecordAnswers.contains(name);
}

}  // namespace

TEST(ConversationApiService, EveryRouteSendsItsVerbPathQueryBodyAndTheChatHeaders) {
    ChatClientFixture f;
    f.server.setFallback([](const RecordedRequest&) { return FakeReply::json(200, kAnyRecord); });
    for (const Route& route : routes()) {
        SCOPED_TRACE(route.name);
        // One server records for all rows; without this the count below would be 2 at the second
        // row.
        f.server.clearRequests();

        await(route.call(*f.api));

        // Has to be an ASSERT, because the next line indexes the first request.
        ASSERT_EQ(f.server.requests().size(), 1);
        const RecordedRequest& sent = f.server.requests()[0];
        EXPECT_EQ(sent.method, route.method);
        EXPECT_EQ(sent.encodedPath, ChatClientFixture::chat(QString::fromUtf8(route.path)));
        EXPECT_EQ(sent.query.queryItems(QUrl::FullyDecoded), route.query);
        if (route.body) {
            // Compares the text and not parsed JSON, so a changed key order is noticed.
            EXPECT_EQ(sent.body.toStdString(), route.body);
            EXPECT_EQ(sent.header("content-type"), "application/json");
        } else {
            EXPECT_TRUE(sent.body.isEmpty());
            // Goes for a POST without a payload too, such as sendTyping: no body means no content
            // type.
            EXPECT_FALSE(sent.header("content-type"));
        }
        EXPECT_EQ(sent.header("SAAS-APP-TOKEN"), "app-chat");
        EXPECT_EQ(sent.header("Authorization"), "Bearer tok-acc-7");
        // The line above compares a value only; this one makes sure the header was not added
        // twice.
        EXPECT_EQ(sent.headerCount("Authorization"), 1);
        // The header is sent with an empty value. If it were missing, the optional would be empty
        // and the comparison would fail.
        EXPECT_EQ(sent.header("app-platform"), "");
    }
}

TEST(ConversationApiService, AnEmptyAnswerIsASuccessOnlyWhereNoRecordIsRead) {
    ChatClientFixture f;
    f.server.setFallback([](const RecordedRequest&) { return FakeReply::empty(204); });
    for (const Route& route : routes()) {
        SCOPED_TRACE(route.name);
        // With a 204, pinMessage simply completes, while getMessages has no object to build its
        // record from and throws.
        if (!answersARecord(route)) {
            EXPECT_NO_THROW(await(route.call(*f.api)));
            continue;
        }
        // The reader's error, not the HTTP client's.
        EXPECT_THROW(await(route.call(*f.api)), common::TypeError);
    }
}

TEST(ConversationApiService, ErrorsArriveAsTheClientsErrorWithStatusAndBody) {
    ChatClientFixture f;
    f.server.setFallback([](const RecordedRequest&) { return FakeReply::json(404, Json{{"detail", "Not found."}}); });
    for (const Route& route : routes()) {
        SCOPED_TRACE(route.name);
        const common::HttpError error = testing_support::httpErrorOf(route.call(*f.api));
        // Applies to every row, deletions included: unpinMessage or deleteMessage does not take a
        // 404 to mean that the work was already done.
        EXPECT_EQ(error.type, common::HttpErrorType::badResponse);
        EXPECT_EQ(error.statusCode(), 404);
        EXPECT_EQ(error.responseBody(), (Json{{"detail", "Not found."}}));
    }
}

TEST(ConversationApiService, PathValuesStayOneSegmentAndDotSegmentsAreRefused) {
    ChatClientFixture f;
    f.server.setFallback([](const RecordedRequest&) { return FakeReply::empty(204); });
    // pinMessage puts the id in the middle of its path, so an id that broke out of its segment
    // would change the route. In "../../admin" the slashes become %2F and the whole text stays one
    // segment. "%2E%2E" has its percent signs escaped to %25, so decoding once gives back the
    // literal text and not "..". Escaping cannot help "." and "..": dots are unreserved in URLs,
    // and such segments are removed when a path is normalised, so these two are refused. Three
    // dots are an ordinary name.
    const struct {
        const char* id;
        const char* path;  // nullptr: refused before anything is sent
    } cases[] = {
        {"../../admin", "api/messages/..%2F..%2Fadmin/pin/"},
        {"m1?force=1", "api/messages/m1%3Fforce%3D1/pin/"},
        {"m1#x", "api/messages/m1%23x/pin/"},
        {"%2E%2E", "api/messages/%252E%252E/pin/"},
        {"...", "api/messages/.../pin/"},
        {".", nullptr},
        {"..", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        f.server.clearRequests();
        if (!c.path) {
            EXPECT_THROW(await(f.api->pinMessage(QString::fromLatin1(c.id))), std::invalid_argument);
            // The refusal has to come before the request, not as a server's answer to it.
            EXPECT_TRUE(f.server.requests().isEmpty());
            continue;
        }
        await(f.api->pinMessage(QString::fromLatin1(c.id)));
        ASSERT_EQ(f.server.requests().size(), 1);
        EXPECT_EQ(f.server.requests()[0].encodedPath, ChatClientFixture::chat(QString::fromLatin1(c.path)));
    }
}

TEST(ConversationApiService, LogsNameTheRouteButNeverBodiesTokensOrQueries) {
    ChatClientFixture f;
    // The answer carries a marker text of its own, so a log that quoted the error body would be
    // caught as well as one that quoted the request.
    f.server.setFallback([](const RecordedRequest&) {
        return FakeReply::json(400, Json{{"detail", "body secret-reply was refused"}});
    });
    testing_support::LogCapture log;

    // Both calls end in the 400 from above. httpErrorOf takes up that error, so the test goes on
    // and the lines logged on failure are examined too.
    testing_support::httpErrorOf(f.api->sendMessage("c1", Json{{"body", "secret-text"}}));
    testing_support::httpErrorOf(f.api->getConversations({.q = QString("secret-search"), .limit = 50}));

    // The route is logged with {id} in place of "c1", so the log names the operation but not the
    // conversation.
    EXPECT_TRUE(log.contains("--> POST " + f.server.baseUrl() + "chat/api/conversations/{id}/messages/"))
        << log.all().toStdString();
    EXPECT_TRUE(log.contains("--> GET " + f.server.baseUrl() + "chat/api/conversations/"));
    // Contains checks alone would accept a query after the path, so the markers are looked for one
    // by one: request body, answer body, search text and the values of the two credential headers.
    for (const char* secret : {"secret-text", "secret-reply", "secret-search", "Bearer", "app-chat", "tok-acc-7"})
        EXPECT_FALSE(log.contains(secret)) << secret;
}

TEST(ConversationApiService, WithoutAChatApplicationOnlyTheBearerIsSent) {
    ChatClientFixture f;
    // The session now knows another application only. Its token must not stand in for the missing
    // chat one, so the header is left out altogether.
    f.locator.get<common::AuthSession>()->setApps({{QStringLiteral("tms"), QStringLiteral("app-tms")}});
    // An empty answer is enough because sendTyping reads no record; an operation from
    // kRecordAnswers would throw here.
    f.server.setFallback([](const RecordedRequest&) { return FakeReply::empty(204); });

    await(f.api->sendTyping("c1"));

    ASSERT_EQ(f.server.requests().size(), 1);
    EXPECT_FALSE(f.server.requests()[0].header("SAAS-APP-TOKEN"));
    EXPECT_EQ(f.server.requests()[0].header("Authorization"), "Bearer tok-acc-7");
}
