/*
 * Runs the conversation repository, and the use cases built on it, against a fake HTTP server, and
 * checks the exact request each command makes and the result it hands back. Most tests hold a
 * table of rows: a row is run through a ChatClientFixture, awaited to its end, and then compared
 * with what the server recorded. Bodies are compared as raw text, so key order and the choice
 * between a missing, empty or null key are part of what is checked. Tests that reuse one fixture
 * for several rows clear the recorded requests before each row, because the checks count exactly
 * one.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTcpServer>

#include "chat_client_fixture.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"

using common::Json;
using testing_support::await;
using testing_support::FakeReply;
using testing_support::RecordedRequest;
using namespace conversation_domain;

namespace {

// The stored message the service answers a send with.
const Json kStoredMessage = {{"id", "m9"},
                             {"seq", 41},
                             {"kind", "text"},
                             {"body", "Hello"},
                             {"client_msg_id", "cm-1"},
                             {"created_at", "2025-03-01T16:00:00.000Z"},
                             {"sender", {{"sso_id", "sso-1"}, {"display_name", "Ana"}}}};

// Answers the calls that create a conversation. Its kind and name differ from those the creation
// test asks for, so that test can tell fields read from the answer from fields echoed out of the
// request.
const Json kConversation = {{"id", "c7"}, {"kind", "group"}, {"name", "Design"}, {"member_count", 3}};

// Used both nested under a "poll" key and as a whole answer.
const Json kPoll = {{"question", "Lunch?"},
                    {"anonymous", false},
                    {"multiple", true},
                    {"options", Json::array({{{"id", 1}, {"text", "Soup"}, {"votes", 2}}})}};

// The body of the single request the server got, as text.
std::string sentBody(const ChatClientFixture& f) {
    // A wrong count is only recorded here, not fatal, so the next line still has to guard the
    // index: with no request the caller compares against an empty string instead of reading past
    // the end.
    EXPECT_EQ(f.server.requests().size(), 1);
    return f.server.requests().isEmpty() ? std::string() : f.server.requests()[0].body.toStdString();
}

// Sets TZ for the life of the object, so local times have a known offset.
class TimeZone {
public:
    // Both members read the environment before the body overwrites TZ. In a POSIX zone string the
    // sign is the offset to add to get UTC, so "EET-2" is two hours ahead of it: 18:00 local is
    // 16:00Z.
    explicit TimeZone(const char* zone) : m_previous(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        // The C library keeps its own parsed copy of the zone, so it has to be told to read TZ
        // again after each change.
        tzset();
    }
    // An unset TZ and an empty one are different states, hence the separate flag: a variable that
    // was absent is removed again rather than set to an empty value.
    ~TimeZone() {
        if (m_had)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_previous;
    bool m_had;
};

}  // namespace

// Optional parts of a message appear in the body only when they are set, while the text and the
// client id are there in every row, even when the text is empty as in the voice note. In the last
// row thread_seq is 12 and reply_to_seq is 9, so swapping the two would show.
TEST(ConversationCommands, SendMessageBuildsItsBodyKeyByKey) {
    const struct {
        const char* name;
        SendMessageUseCaseParams params;
        const char* body;
    } cases[] = {
        {"text alone",
         {.conversationId = "c1", .body = "Hello", .clientMsgId = "cm-1"},
         R"({"body":"Hello","client_msg_id":"cm-1"})"},
        {"an empty subject is left out",
         {.conversationId = "c1", .body = "Hello", .clientMsgId = "cm-1", .subject = QString()},
         R"({"body":"Hello","client_msg_id":"cm-1"})"},
        {"a voice note",
         {.conversationId = "c1", .body = "", .clientMsgId = "cm-2", .attachmentIds = {"att-1"}},
         R"({"body":"","client_msg_id":"cm-2","attachment_ids":["att-1"]})"},
        {"everything, the page context first",
         {"c1", "Hi", "cm-3", {"a1", "a2"}, QString("Re: plan"), 12, 9, Json{{"page", "deal"}, {"id", 4}}},
         R"({"page_context":{"page":"deal","id":4},"body":"Hi","client_msg_id":"cm-3","attachment_ids":["a1","a2"],)"
         R"("subject":"Re: plan","thread_seq":12,"reply_to_seq":9})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each row keeps the request count at one, which sentBody expects.
        ChatClientFixture f;
        f.server.on("POST", ChatClientFixture::chat("api/conversations/c1/messages/"),
                    FakeReply::json(201, kStoredMessage));

        const auto result = await(f.repository->sendMessage(c.params));

        // ASSERT leaves the whole test function, so right() is not read from a failed result, and
        // the rows after a failing one do not run.
        ASSERT_TRUE(result.isRight());
        // This is a text comparison: the same keys in another order would fail. The last row needs
        // page_context ahead of the text and the caller's own "page" before "id".
        EXPECT_EQ(sentBody(f), c.body);
        EXPECT_EQ(result.right().id, "m9");
        EXPECT_EQ(result.right().conversationId, "c1");  // the stored message names none
        EXPECT_EQ(result.right().seq, 41);
        EXPECT_EQ(result.right().clientMsgId, "cm-1");
    }
}

// A poll travels through the same endpoint as a plain message, marked by its kind, with the
// question repeated as the message body. The options become objects holding only a text, in the
// order given. The closing time is left out when there is none, and is otherwise sent in UTC:
// 18:00 local under this zone becomes 16:00Z.
TEST(ConversationCommands, CreatePollSendsAPollMessage) {
    // Must stand before the table, because a row builds a local time, and must live until the
    // requests are sent.
    TimeZone zone("EET-2");
    const struct {
        const char* name;
        CreatePollUseCaseParams params;
        const char* body;
    } cases[] = {
        {"open-ended, three options in order",
         {.conversationId = "c1",
          .clientMsgId = "cm-5",
          .question = "Lunch?",
          .options = {"Soup", "Salad", "Pasta"},
          .multiple = true},
         R"({"kind":"poll","body":"Lunch?","client_msg_id":"cm-5","poll":{"question":"Lunch?","options":)"
         R"([{"text":"Soup"},{"text":"Salad"},{"text":"Pasta"}],"anonymous":false,"multiple":true}})"},
        {"closing at a local time, in a thread",
         {"c1", "cm-6", "Ship?", {"Yes"}, true, false, common::DateTime::local(2025, 3, 1, 18), 4},
         R"({"kind":"poll","body":"Ship?","client_msg_id":"cm-6","thread_seq":4,"poll":{"question":"Ship?",)"
         R"("options":[{"text":"Yes"}],"anonymous":true,"multiple":false,"closes_at":"2025-03-01T16:00:00.000Z"}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChatClientFixture f;
        // A copy, so that the constant shared with the other tests keeps its plain text kind.
        Json stored = kStoredMessage;
        stored["kind"] = "poll";
        stored["poll"] = kPoll;
        f.server.on("POST", ChatClientFixture::chat("api/conversations/c1/messages/"), FakeReply::json(201, stored));

        const auto result = await(f.repository->createPoll(c.params));

        ASSERT_TRUE(result.isRight());
        EXPECT_EQ(sentBody(f), c.body);
        // Guards the dereference below, since a message need not carry a poll.
        ASSERT_TRUE(result.right().poll);
        // The second row asks "Ship?", yet "Lunch?" is expected there too: the poll in the result
        // comes from the server's answer, not from the parameters.
        EXPECT_EQ(result.right().poll->question, "Lunch?");
    }
}

// Voting and closing read their answer in the same way. The poll is taken from "poll" if that is
// an object, otherwise from the answer itself, and it counts only if its options are a list. An
// answer without a usable poll is still a success, with an empty optional: {"poll":3} falls back
// to the whole answer, which has no options, and so gives none.
TEST(ConversationCommands, APollAnswerIsReadBareOrUnderPoll) {
    const struct {
        const char* name;
        FakeReply reply;
        bool poll;
    } cases[] = {
        {"under \"poll\"", FakeReply::json(200, Json{{"ok", true}, {"poll", kPoll}}), true},
        {"bare", FakeReply::json(200, kPoll), true},
        {"without a list of options", FakeReply::json(200, Json{{"question", "Lunch?"}, {"options", "none"}}), false},
        {"\"poll\" not an object falls back to the answer", FakeReply::json(200, Json{{"poll", 3}}), false},
        {"a list", FakeReply::json(200, Json::array({kPoll})), false},
        {"no body", FakeReply::empty(204), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChatClientFixture f;
        // Both endpoints give the same reply, so the two results can be compared with each other
        // further down.
        f.server.on("PUT", ChatClientFixture::chat("api/messages/m1/poll/vote/"), c.reply);
        f.server.on("POST", ChatClientFixture::chat("api/messages/m1/poll/close/"), c.reply);

        const auto voted = await(f.repository->votePoll({"m1", {1, 3}}));
        const auto closed = await(f.repository->closePoll("m1"));

        ASSERT_TRUE(voted.isRight());
        ASSERT_TRUE(closed.isRight());
        EXPECT_EQ(voted.right().has_value(), c.poll);
        EXPECT_EQ(closed.right(), voted.right());
        // value(0) gives a default option when the list is empty, so a missing option fails the
        // comparison instead of reading out of range.
        if (c.poll) EXPECT_EQ(voted.right()->options.value(0).text, "Soup");
        // Both calls went to one server, so the requests are picked out by path before they are
        // counted.
        const auto vote = f.server.requestsTo(ChatClientFixture::chat("api/messages/m1/poll/vote/"));
        ASSERT_EQ(vote.size(), 1);
        EXPECT_EQ(vote[0].body, R"({"options":[1,3]})");
        const auto close = f.server.requestsTo(ChatClientFixture::chat("api/messages/m1/poll/close/"));
        ASSERT_EQ(close.size(), 1);
        EXPECT_TRUE(close[0].body.isEmpty());
    }
}

// Every command that answers nothing: the request it makes.
TEST(ConversationCommands, CommandsWithoutAnAnswerMakeTheirRequest) {
    // Needed by the rows that give an end or expiry as 18:00 local and expect 16:00Z.
    TimeZone zone("EET-2");
    using Run = std::function<QCoro::Task<common::Result<common::Unit>>(ConversationRepository&)>;
    // Flags select the HTTP method in some commands (pin is PUT, unpin DELETE) and a body value in
    // others (archive and restore are both PATCH). The mode "never" is sent as an empty string,
    // not as its own name.
    const struct {
        const char* name;
        Run run;
        const char* method;
        const char* path;
        const char* body;  // nullptr: none
    } cases[] = {
        {"delete", [](auto& r) { return r.deleteMessage({"m1"}); }, "DELETE", "api/messages/m1/", nullptr},
        {"forward",
         [](auto& r) {
             // The empty accompanying text is still sent, as "body":"".
             return r.forwardMessage({"m1", {"c2", "c3"}, ""});
         },
         "POST", "api/messages/m1/forward/", R"({"conversation_ids":["c2","c3"],"body":""})"},
        {"react 👍",
         [](auto& r) {
             // The emoji becomes a path segment, so its four UTF-8 bytes F0 9F 91 8D must arrive
             // percent-encoded. The check uses the encoded path for this reason.
             return r.setReaction({"m1", QString::fromUtf8("👍"), true});
         },
         "PUT", "api/messages/m1/reactions/%F0%9F%91%8D/", nullptr},
        {"take 👍 back",
         [](auto& r) {
             return r.setReaction({"m1", QString::fromUtf8("👍"), false});
         },
         "DELETE", "api/messages/m1/reactions/%F0%9F%91%8D/", nullptr},
        {"pin",
         [](auto& r) {
             return r.setMessagePinned({"m1", true});
         },
         "PUT", "api/messages/m1/pin/", nullptr},
        {"unpin",
         [](auto& r) {
             return r.setMessagePinned({"m1", false});
         },
         "DELETE", "api/messages/m1/pin/", nullptr},
        {"add members",
         [](auto& r) {
             return r.addMembers({"c1", {"sso-2", "sso-3"}});
         },
         "POST", "api/conversations/c1/members/", R"({"sso_ids":["sso-2","sso-3"]})"},
        {"leave",
         [](auto& r) {
             return r.removeMember({"c1", "sso-1"});
         },
         "DELETE", "api/conversations/c1/members/sso-1/", nullptr},
        {"rename",
         [](auto& r) {
             return r.renameConversation({"c1", "Launch"});
         },
         "PATCH", "api/conversations/c1/", R"({"name":"Launch"})"},
        {"archive",
         [](auto& r) {
             return r.setConversationArchived({"c1", true});
         },
         "PATCH", "api/conversations/c1/", R"({"archived":true})"},
        {"restore",
         [](auto& r) {
             return r.setConversationArchived({"c1", false});
         },
         "PATCH", "api/conversations/c1/", R"({"archived":false})"},
        {"mute without an end", [](auto& r) { return r.muteConversation({.conversationId = "c1"}); }, "PUT",
         "api/conversations/c1/mute/", "{}"},
        {"mute until 18:00 two hours ahead of UTC",
         [](auto& r) {
             // The end is converted to UTC. Without one, as in the row above, the key is left out
             // and the body is an empty object, not an empty text.
             return r.muteConversation({"c1", common::DateTime::local(2025, 3, 1, 18)});
         },
         "PUT", "api/conversations/c1/mute/", R"({"until":"2025-03-01T16:00:00.000Z"})"},
        {"mute with microseconds",
         [](auto& r) {
             // The fraction has three digits when there are no microseconds and six when there
             // are: 5 ms and 250 µs give .005250, while the row above gives .000.
             return r.muteConversation({"c1", common::DateTime::utc(2025, 3, 1, 16, 0, 0, 5, 250)});
         },
         "PUT", "api/conversations/c1/mute/", R"({"until":"2025-03-01T16:00:00.005250Z"})"},
        {"unmute", [](auto& r) { return r.unmuteConversation({"c1"}); }, "DELETE", "api/conversations/c1/mute/",
         nullptr},
        {"mark read",
         [](auto& r) {
             return r.markRead({"c1", 57});
         },
         "POST", "api/conversations/c1/read/", R"({"seq":57})"},
        {"mark all read", [](auto& r) { return r.markAllRead({}); }, "POST", "api/conversations/read-all/", "{}"},
        {"mark two read",
         [](auto& r) {
             // The outer braces build the parameters and the inner ones the list of ids. The row
             // above passes no ids, and then the key is absent rather than an empty list.
             return r.markAllRead({{"c1", "c2"}});
         },
         "POST", "api/conversations/read-all/", R"({"conversation_ids":["c1","c2"]})"},
        {"typing", [](auto& r) { return r.sendTyping({"c1"}); }, "POST", "api/conversations/c1/typing/", nullptr},
        {"a status without expiry",
         [](auto& r) {
             // Unlike the end of a mute, a missing expiry is sent as an explicit null.
             return r.setMyStatus(MemberStatusEntity{QString::fromUtf8("🌴"), "Away", std::nullopt});
         },
         "PUT", "api/me/status/", "{\"text\":\"Away\",\"emoji\":\"🌴\",\"expires_at\":null}"},
        {"a status with expiry",
         [](auto& r) {
             // An empty emoji is sent as an empty string. Only a missing status as a whole turns
             // the call into a DELETE.
             return r.setMyStatus(MemberStatusEntity{"", "Focus", common::DateTime::local(2025, 3, 1, 18)});
         },
         "PUT", "api/me/status/", R"({"text":"Focus","emoji":"","expires_at":"2025-03-01T16:00:00.000Z"})"},
        {"no status", [](auto& r) { return r.setMyStatus(std::nullopt); }, "DELETE", "api/me/status/", nullptr},
        {"auto notes never", [](auto& r) { return r.setAutoNotes(AutoNotesMode::never); }, "PATCH",
         "api/me/preferences/", R"({"auto_notes":""})"},
        {"auto notes for meetings", [](auto& r) { return r.setAutoNotes(AutoNotesMode::meetings); }, "PATCH",
         "api/me/preferences/", R"({"auto_notes":"meetings"})"},
        {"auto notes for all", [](auto& r) { return r.setAutoNotes(AutoNotesMode::all); }, "PATCH",
         "api/me/preferences/", R"({"auto_notes":"all"})"},
    };
    // One fixture serves all rows, which is why the loop clears the recorded requests before each
    // run.
    ChatClientFixture f;
    // Every path gets a 204, so a command that goes to a wrong address still succeeds here and is
    // caught by the method and path checks below.
    f.server.setFallback([](const RecordedRequest&) { return FakeReply::empty(204); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.server.clearRequests();

        const auto result = await(c.run(*f.repository));

        EXPECT_TRUE(result.isRight());
        // Stops before the index below when nothing was sent, and also catches a command that
        // sends more than one request.
        ASSERT_EQ(f.server.requests().size(), 1);
        const RecordedRequest& sent = f.server.requests()[0];
        EXPECT_EQ(sent.method, c.method);
        EXPECT_EQ(sent.encodedPath, ChatClientFixture::chat(QString::fromUtf8(c.path)));
        // A null pointer cannot be compared as a string, so a row without a body is checked
        // against an empty text.
        EXPECT_EQ(sent.body.toStdString(), c.body ? c.body : "");
    }
}

// In contrast to sending a message, creating a conversation leaves nothing out: an empty topic, a
// false flag and an empty member list all appear in the body. The answer may come with 201 or 200.
TEST(ConversationCommands, CreatingConversationsSendsEveryKeyAndMapsTheAnswer) {
    ChatClientFixture f;
    f.server.on("POST", ChatClientFixture::chat("api/conversations/"), FakeReply::json(201, kConversation));
    f.server.on("POST", ChatClientFixture::chat("api/conversations/dm/"),
                FakeReply::json(200, Json{{"id", "d1"}, {"kind", "dm"}}));

    const auto group = await(f.repository->createConversation({ConversationKind::channel, "News", "", false, {}}));
    const auto direct = await(f.repository->createDirectConversation({"sso-2"}));

    ASSERT_TRUE(group.isRight());
    ASSERT_TRUE(direct.isRight());
    EXPECT_EQ(group.right().id, "c7");
    // The title is taken from the answer's "name", so it is "Design" although "News" was asked
    // for.
    EXPECT_EQ(group.right().title, "Design");
    EXPECT_EQ(direct.right().kind, ConversationKind::dm);
    // One path is the start of the other, so each request is looked up by its own full path.
    EXPECT_EQ(f.server.requestsTo(ChatClientFixture::chat("api/conversations/"))[0].body,
              R"({"kind":"channel","name":"News","topic":"","is_private":false,"member_sso_ids":[]})");
    EXPECT_EQ(f.server.requestsTo(ChatClientFixture::chat("api/conversations/dm/"))[0].body, R"({"sso_id":"sso-2"})");
}

// The client id is made at the first report, written to the preferences and read back from there
// later. When the preferences fail, reporting still succeeds, but each report carries a newly made
// id.
TEST(ConversationCommands, TheActivityReportKeepsOneClientIdWhileTheStoreWorks) {
    // The fixed 4 is the UUID version, and the class [89ab] covers the four values the variant
    // bits allow in that position. Only lowercase hex digits are accepted.
    static const QRegularExpression uuid4(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    // A request without the key yields an empty string, which then fails the pattern check.
    const auto ids = [](const ChatClientFixture& f) {
        QStringList sent;
        for (const auto& r : f.server.requests()) sent << QString::fromStdString(r.json().value("client_id", ""));
        return sent;
    };
    const auto report = [](ChatClientFixture& f, bool active) {
        EXPECT_TRUE(await(f.repository->sendActivity({active})).isRight());
    };

    ChatClientFixture working;
    working.server.setFallback([](const RecordedRequest&) { return FakeReply::empty(204); });
    working.preferences->stored = QString();  // an empty text counts as none
    report(working, true);
    report(working, false);
    const QStringList kept = ids(working);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_TRUE(uuid4.match(kept[0]).hasMatch()) << kept[0].toStdString();
    EXPECT_EQ(kept[1], kept[0]);
    EXPECT_EQ(working.preferences->stored, kept[0]);
    // Two reports but one write: the second report found the stored id and did not save it again.
    EXPECT_EQ(working.preferences->writes, 1);
    EXPECT_EQ(working.server.requests()[0].body.toStdString(),
              R"({"client_id":")" + kept[0].toStdString() + R"(","state":"active","client_type":"desktop"})");
    // An inactive client is reported as "away".
    EXPECT_EQ(working.server.requests()[1].json().value("state", ""), "away");

    ChatClientFixture failing;
    failing.server.setFallback([](const RecordedRequest&) { return FakeReply::empty(204); });
    // From here the store fails, and report() still expects each call to succeed.
    failing.preferences->failing = true;
    report(failing, true);
    report(failing, true);
    const QStringList made = ids(failing);
    ASSERT_EQ(made.size(), 2);
    // Nothing could be kept between the two calls, and the first id is not remembered in memory
    // either.
    EXPECT_NE(made[0], made[1]);
    EXPECT_TRUE(uuid4.match(made[1]).hasMatch());
}

// Sorts failures into two kinds. A ServerFailure stands for a request that was tried and got an
// error status or no answer at all. An OtherFailure stands for an answer that cannot be turned
// into a message, or an id refused before anything is sent.
TEST(ConversationCommands, FailuresBecomeServerOrOtherFailures) {
    QTcpServer probe;
    // Port 0 lets the system pick a free port. The number has to be read before close(), and after
    // that nothing listens there, which gives the last part of the test an address that refuses
    // connections.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 closed = probe.serverPort();
    probe.close();

    ChatClientFixture f;
    f.server.setFallback([](const RecordedRequest&) {
        return FakeReply::json(404, Json{{"detail", "No such conversation."}});
    });
    const auto notFound = await(f.repository->renameConversation({"c404", "x"}));
    ASSERT_TRUE(notFound.isLeft());
    // The cast gives a null pointer for another kind of failure, so it is checked before use.
    const auto* server = notFound.left()->as<common::ServerFailure>();
    ASSERT_TRUE(server);
    EXPECT_EQ(server->statusCode(), 404);
    EXPECT_EQ(server->errorObject(), (Json{{"detail", "No such conversation."}}));

    // A stored message that cannot be read, and a path value that names another resource.
    f.server.setFallback([](const RecordedRequest&) { return FakeReply::empty(204); });
    // The 204 is a success for HTTP, but it carries no message to return, so the call fails on
    // reading and not on the status.
    const auto unreadable =
        await(f.repository->sendMessage({.conversationId = "c1", .body = "Hi", .clientMsgId = "cm-1"}));
    ASSERT_TRUE(unreadable.isLeft());
    EXPECT_TRUE(unreadable.left()->is<common::OtherFailure>());
    f.server.clearRequests();
    // In a URL path these are dot segments: "api/messages/../" resolves to "api/", so a DELETE
    // would go to a different address than the one meant. The repository has to refuse them
    // itself, and the empty request list after the loop shows that nothing was sent.
    for (const char* id : {".", ".."}) {
        SCOPED_TRACE(id);
        const auto refused = await(f.repository->deleteMessage({QString::fromLatin1(id)}));
        ASSERT_TRUE(refused.isLeft());
        EXPECT_TRUE(refused.left()->is<common::OtherFailure>());
    }
    EXPECT_TRUE(f.server.requests().isEmpty());

    // Nothing listens on the chat service's port.
    common::ApiHosts hosts = common::ApiUrl::hosts();
    hosts.chat = QStringLiteral("http://127.0.0.1:%1/chat/").arg(closed);
    // The host is changed before the clients below are created, and the fixture's own repository
    // is not used after this.
    common::ApiUrl::setHosts(hosts);
    const auto parts = super_data::clientParts(f.locator);
    // Built by hand from the fixture's stores and session, with clients made after the host
    // change.
    conversation_data::ConversationRepositoryImpl refusedConnection(
        std::make_shared<conversation_data::ConversationApiService>(
            conversation_data::ConversationDataModule::getSquadDio(parts)),
        conversation_data::ConversationDataModule::getSquadDio(parts),
        conversation_data::ConversationDataModule::getUploadDio(), f.preferences, f.conversationsLocal, f.messagesLocal,
        f.locator.get<common::AuthSession>());
    const auto noAnswer = await(refusedConnection.sendTyping({"c1"}));
    ASSERT_TRUE(noAnswer.isLeft());
    ASSERT_TRUE(noAnswer.left()->is<common::ServerFailure>());
    // With no HTTP response there is no status to report, so the code is -1 and there is no error
    // object.
    EXPECT_EQ(noAnswer.left()->as<common::ServerFailure>()->statusCode(), -1);
    EXPECT_FALSE(noAnswer.left()->as<common::ServerFailure>()->errorObject());
}

// Each use case reaches its own operation: the request tells which one ran.
TEST(ConversationCommands, EachUseCaseHandsItsParametersToItsOperation) {
    // A single fixture is shared by all rows, so its fallback must answer each kind of call with
    // something the repository can read.
    ChatClientFixture f;
    // The order of the checks matters. Sending and creating a poll match the first, as their path
    // ends in "/messages/"; closing a poll does not, and ends at the 204.
    f.server.setFallback([](const RecordedRequest& r) {
        if (r.method == "POST" && r.path.endsWith("/messages/")) return FakeReply::json(201, kStoredMessage);
        if (r.method == "PATCH" && r.path.startsWith("/chat/api/messages/"))
            return FakeReply::json(200, kStoredMessage);
        // Creating a conversation needs one in the answer. Excluding "/c1/" leaves the commands on
        // an existing conversation, such as adding members or marking it read, to the 204 below.
        if (r.method == "POST" && r.path.contains("/conversations/") && !r.path.contains("/c1/"))
            return FakeReply::json(201, kConversation);
        return FakeReply::empty(204);
    });
    std::shared_ptr<ConversationRepository> repository = f.repository;
    // Generic because the operations return different result types; each row is thus reduced to a
    // plain bool.
    const auto ok = [](const auto& result) { return result.isRight(); };
    const struct {
        const char* name;
        std::function<bool()> run;
        const char* request;
    } cases[] = {
        {"send",
         [&] {
             // The use case is a temporary that lives until the end of the full expression. The
             // await is inside that expression, so the object outlasts the running operation.
             return ok(await(
                 SendMessageUseCase(repository).call({.conversationId = "c1", .body = "x", .clientMsgId = "cm"})));
         },
         "POST /chat/api/conversations/c1/messages/"},
        {"edit",
         [&] {
             // The path names only the message; the conversation id does not appear in it.
             return ok(await(EditMessageUseCase(repository).call({"c1", "m1", "y"})));
         },
         "PATCH /chat/api/messages/m1/"},
        {"delete", [&] { return ok(await(DeleteMessageUseCase(repository).call({"m1"}))); },
         "DELETE /chat/api/messages/m1/"},
        {"forward",
         [&] {
             return ok(await(ForwardMessageUseCase(repository).call({"m1", {"c2"}, ""})));
         },
         "POST /chat/api/messages/m1/forward/"},
        {"react",
         [&] {
             return ok(await(SetReactionUseCase(repository).call({"m1", "ok", true})));
         },
         "PUT /chat/api/messages/m1/reactions/ok/"},
        {"pin",
         [&] {
             // False is passed on purpose: the DELETE shows that the flag itself gets through the
             // use case.
             return ok(await(SetMessagePinnedUseCase(repository).call({"m1", false})));
         },
         "DELETE /chat/api/messages/m1/pin/"},
        {"poll",
         [&] {
             // The client message id is left at its default, since only the method and path are
             // checked here.
             return ok(await(
                 CreatePollUseCase(repository).call({.conversationId = "c1", .question = "q", .options = {"a"}})));
         },
         "POST /chat/api/conversations/c1/messages/"},
        {"vote",
         [&] {
             return ok(await(VotePollUseCase(repository).call({"m1", {2}})));
         },
         "PUT /chat/api/messages/m1/poll/vote/"},
        {"close", [&] { return ok(await(ClosePollUseCase(repository).call("m1"))); },
         "POST /chat/api/messages/m1/poll/close/"},
        {"create", [&] { return ok(await(CreateConversationUseCase(repository).call({}))); },
         "POST /chat/api/conversations/"},
        {"direct", [&] { return ok(await(CreateDirectConversationUseCase(repository).call({"sso-2"}))); },
         "POST /chat/api/conversations/dm/"},
        {"add",
         [&] {
             return ok(await(AddConversationMembersUseCase(repository).call({"c1", {"s"}})));
         },
         "POST /chat/api/conversations/c1/members/"},
        {"remove",
         [&] {
             return ok(await(RemoveConversationMemberUseCase(repository).call({"c1", "s"})));
         },
         "DELETE /chat/api/conversations/c1/members/s/"},
        {"rename",
         [&] {
             return ok(await(RenameConversationUseCase(repository).call({"c1", "n"})));
         },
         "PATCH /chat/api/conversations/c1/"},
        {"archive",
         [&] {
             return ok(await(ArchiveConversationUseCase(repository).call({"c1", true})));
         },
         "PATCH /chat/api/conversations/c1/"},
        {"mute", [&] { return ok(await(MuteConversationUseCase(repository).call({.conversationId = "c1"}))); },
         "PUT /chat/api/conversations/c1/mute/"},
        {"unmute", [&] { return ok(await(UnmuteConversationUseCase(repository).call({"c1"}))); },
         "DELETE /chat/api/conversations/c1/mute/"},
        {"read",
         [&] {
             return ok(await(MarkConversationReadUseCase(repository).call({"c1", 3})));
         },
         "POST /chat/api/conversations/c1/read/"},
        {"read all", [&] { return ok(await(MarkAllConversationsReadUseCase(repository).call({}))); },
         "POST /chat/api/conversations/read-all/"},
        {"typing", [&] { return ok(await(SendTypingUseCase(repository).call({"c1"}))); },
         "POST /chat/api/conversations/c1/typing/"},
        {"activity", [&] { return ok(await(SendActivityUseCase(repository).call({true}))); },
         "POST /chat/api/me/activity/"},
        {"status", [&] { return ok(await(SetMyStatusUseCase(repository).call(std::nullopt))); },
         "DELETE /chat/api/me/status/"},
        {"auto notes", [&] { return ok(await(SetAutoNotesUseCase(repository).call(AutoNotesMode::all))); },
         "PATCH /chat/api/me/preferences/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the count below would include the requests of earlier rows.
        f.server.clearRequests();
        EXPECT_TRUE(c.run());
        ASSERT_EQ(f.server.requests().size(), 1);
        const RecordedRequest& sent = f.server.requests()[0];
        // Method and path are joined into one string so that a row can state its expected request
        // as "PUT /chat/...".
        EXPECT_EQ(QString::fromLatin1(sent.method) + u' ' + sent.encodedPath, QString::fromUtf8(c.request));
    }
}
