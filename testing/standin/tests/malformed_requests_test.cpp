// What the stand-in program answers to requests no program of ours sends:
// bodies that are no object or not JSON, and optional fields of the wrong
// type, to the calls, the agents, the office, the chat and the outside voice
// agent. Each gets its refusal, and the program serves on.
#include <gtest/gtest.h>

#include <QUrlQuery>
#include <QWebSocket>

#include "raw_http.h"
#include "standin/standin_services.h"
#include "standin_program.h"

using common::Json;

namespace {

// The id of the first item of `list` whose `key` is `value`, "" for none.
QString idWhere(const Json& list, const char* key, const char* value) {
    // A missing key reads as null here, which equals no text, so an item without the key is passed
    // over instead of throwing.
    for (const Json& item : list)
        if (item.value(key, Json()) == value) return QString::fromStdString(item.value("id", ""));
    // The empty string lets the caller's ASSERT on isEmpty() stop the test before a path with a
    // hole in it is sent.
    return {};
}

}  // namespace

// One program and one signed-in client serve the whole test, so each case also meets whatever
// state the earlier ones left behind. Ids are read from the sample data first, then the HTTP table
// runs, then the socket frames, and the last reads look for traces of the refused requests.
TEST(MalformedRequestsTest, TheProgramRefusesEachAndServesOn) {
    StandinProgram program({QStringLiteral("--quiet")});
    ASSERT_TRUE(program.started());
    RawClient ana(program.baseUrl());
    ASSERT_TRUE(
        ana.signIn(QStringLiteral("demo@quorvel.test"), QStringLiteral("quorvel-demo"), QStringLiteral("northwind")));
    // Swaps the application token on the one shared client and returns that client. The token
    // stays until the next swap, so every request after sign-in goes through here; the bearer from
    // signIn is left alone.
    const auto as = [&](const char* application) -> RawClient& {
        ana.setAppToken(standin::StandinServices::appToken(QLatin1String(application), 1));
        return ana;
    };

    // Only this one answer is searched and no next page is followed, so both names have to be
    // among the first 200 conversations.
    const Json conversations = as("chat").send("GET", "chat/api/conversations/?limit=200").json().at("results");
    const QString crew = idWhere(conversations, "name", "Launch crew");
    const QString crit = idWhere(conversations, "name", "Design crit");
    ASSERT_FALSE(crew.isEmpty());
    ASSERT_FALSE(crit.isEmpty());
    // "Launch crew" has a live huddle: starting one answers with it.
    const RawAnswer huddle = as("chat").send("POST", "chat/api/conversations/" + crew + "/calls/", "{}");
    // The 409 carries the running call, whose id the join, invite and transcription cases need.
    // Any other status would leave no call to aim them at.
    ASSERT_EQ(huddle.status, 409);
    const QString call = QString::fromStdString(huddle.json().at("call").value("id", ""));
    // Two reads lead to a room: the list gives an office id, and that office's own answer holds
    // the floors with their rooms. The first of each is enough, as the join and knock cases are
    // refused for their bodies.
    const Json offices = as("chat").send("GET", "chat/api/offices/").json().at("results");
    ASSERT_FALSE(offices.empty());
    const QString officeId = QString::fromStdString(offices.at(0).value("id", ""));
    const Json floors = as("chat").send("GET", "chat/api/offices/" + officeId + "/").json().at("floors");
    const QString room = QString::fromStdString(floors.at(0).at("rooms").at(0).value("id", ""));
    ASSERT_FALSE(room.isEmpty());
    // The agents come as a bare list, not under "results" as the conversations do.
    const QString aria = idWhere(as("squad").send("GET", "squad/api/agents/").json(), "name", "Aria");
    ASSERT_FALSE(aria.isEmpty());

    // One refused request and what its refusal must say. `application` picks the token to send,
    // and `detailHas` is a fragment searched for in the detail, not the whole text.
    struct Case {
        const char* name;
        const char* application;
        QByteArray method;
        QString path;
        QByteArray body;
        const char* detailHas;  // in the refusal's "detail"
    };
    const QString crewMessages = "chat/api/conversations/" + crew + "/messages/";
    // Raw strings keep the JSON quotes in the body: R"("Aria")" sends "Aria" with its quotes,
    // valid JSON that is a text and not a map. In the same way 7 parses and is refused for its
    // shape, while {video does not parse and gets "not JSON". The cases that start a call aim at
    // "Design crit", so that a call made by mistake would show in the list read at the end.
    const Case cases[] = {
        {"a call started with a list", "chat", "POST", "chat/api/conversations/" + crit + "/calls/", "[]",
         "the body should be a map but is list"},
        {"a call started with video \"yes\"", "chat", "POST", "chat/api/conversations/" + crit + "/calls/",
         R"({"video":"yes"})", "\"video\" should be a bool"},
        {"a call started with no JSON", "chat", "POST", "chat/api/conversations/" + crit + "/calls/", "{video",
         "not JSON"},
        {"a companion that is a number", "chat", "POST", "chat/api/calls/" + call + "/join/", R"({"companion":1})",
         "\"companion\" should be a bool"},
        {"an invitation of one text", "chat", "POST", "chat/api/calls/" + call + "/invite/",
         R"({"sso_ids":"sso-demo-2"})", "\"sso_ids\" should be a list"},
        {"an invitation of numbers", "chat", "POST", "chat/api/calls/" + call + "/invite/", R"({"sso_ids":[2]})",
         "\"sso_ids\" should be a list of texts"},
        {"transcription \"on\"", "chat", "POST", "chat/api/calls/" + call + "/transcription/", R"({"enabled":"on"})",
         "\"enabled\" should be a bool"},
        {"transcription of a number", "chat", "POST", "chat/api/calls/" + call + "/transcription/", "7",
         "the body should be a map but is number"},
        {"a voice session with a numbered agent", "squad", "POST", "squad/api/voice/sessions/", R"({"agent_id":5})",
         "\"agent_id\" should be a text"},
        {"a voice session of a text", "squad", "POST", "squad/api/voice/sessions/", R"("Aria")",
         "the body should be a map but is text"},
        {"a run of a list of words", "squad", "POST", "squad/api/chat/",
         QByteArray(R"({"agent_id":")") + aria.toUtf8() + R"(","message":["hi"]})", "\"message\" should be a text"},
        {"a run in a numbered thread", "squad", "POST", "squad/api/chat/", R"({"message":"hi","thread_id":7})",
         "\"thread_id\" should be a text"},
        {"a run of a list", "squad", "POST", "squad/api/chat/", "[]", "the body should be a map but is list"},
        {"a resume overriding with a text", "squad", "POST", "squad/api/chat/resume/",
         R"({"approval_id":"a","overrides":"all"})", "\"overrides\" should be a map"},
        {"a resume selecting a text", "squad", "POST", "squad/api/chat/resume/",
         R"({"approval_id":"a","overrides":{"selected":"a"}})", "\"selected\" should be a list"},
        {"a join with video \"yes\"", "chat", "POST", "chat/api/rooms/" + room + "/join/", R"({"video":"yes"})",
         "\"video\" should be a bool"},
        {"a join from a numbered client", "chat", "POST", "chat/api/rooms/" + room + "/join/",
         R"({"video":false,"client_type":3})", "\"client_type\" should be a text"},
        {"a join with a list", "chat", "POST", "chat/api/rooms/" + room + "/join/", "[true]",
         "the body should be a map but is list"},
        {"a knock of a text", "chat", "POST", "chat/api/rooms/" + room + "/knocks/", R"("knock")",
         "the body should be a map but is text"},
        {"a poll that is anonymous \"no\"", "chat", "POST", crewMessages,
         R"({"body":"Q","client_msg_id":"m1","kind":"poll",)"
         R"("poll":{"question":"Q","anonymous":"no","options":[{"text":"a"},{"text":"b"}]}})",
         "\"anonymous\" should be a bool"},
        {"a poll option of a number", "chat", "POST", crewMessages,
         R"({"body":"Q","client_msg_id":"m2","kind":"poll","poll":{"question":"Q","options":[1,2]}})",
         "an option should be a map but is number"},
        {"a group that is private \"yes\"", "chat", "POST", "chat/api/conversations/",
         R"({"kind":"group","name":"G","member_sso_ids":[],"is_private":"yes"})", "\"is_private\" should be a bool"},
        {"a message of a list", "chat", "POST", crewMessages, "[]", "the body should be a map but is list"},
        {"a reminder of a list", "networking", "POST", "relationship/reminders/", "[]",
         "the body should be a map but is list"},
        {"a reminder for a named contact", "networking", "POST", "relationship/reminders/",
         R"({"contact":"Mara","datetime_start":"2024-03-06T09:00:00Z"})", "\"contact\" should be a"},
        {"a reminder whose rule is a text", "networking", "POST", "relationship/reminders/",
         R"({"contact":1,"datetime_start":"2024-03-06T09:00:00Z","repetition_rule":"weekly"})",
         "\"repetition_rule\" should be a map"},
        {"an interaction with no JSON", "networking", "POST", "relationship/interactions/", "{contact", "not JSON"},
        {"a tag of a number", "networking", "POST", "relationship/tags/", R"({"name":7})", "\"name\" should be a text"},
        {"a contact whose phone is a list", "networking", "POST", "relationship/contacts/",
         R"({"first_name":"Ida","phone":["+40"]})", "\"phone\" should be a text"},
    };
    for (const Case& c : cases) {
        // Puts the case's name into each failure message below, since all the cases share the same
        // lines.
        SCOPED_TRACE(c.name);
        const RawAnswer answer = as(c.application).send(c.method, c.path, c.body);
        // The start of the body goes into the message, cut at 300 bytes so that a long answer does
        // not flood the log. A status of 0 means no answer came in time.
        EXPECT_EQ(answer.status, 400) << answer.body.left(300).toStdString();
        const Json refusal = answer.status ? answer.json() : Json();
        // A substring is enough: "\"contact\" should be a" matches whatever type the detail names
        // after it.
        EXPECT_NE(refusal.value("detail", "").find(c.detailHas), std::string::npos) << refusal.dump();
        // The refusal names its route as method, space, slash and path without the query, for
        // example "POST /relationship/tags/".
        EXPECT_EQ(refusal.value("route", ""),
                  (QString::fromLatin1(c.method) + " /" + c.path.section(u'?', 0, 0)).toStdString());
        // An ASSERT, as every later case would fail too once the program is gone, hiding the one
        // that ended it.
        ASSERT_TRUE(program.running());
    }

    // The outside voice agent answers a frame it cannot read with an error.
    QUrl url(program.host("voiceAgent") + QStringLiteral("/v1/convai/conversation"));
    // The agent and its signature go in the query of the socket's address, both taken from what
    // the program reports about itself.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("agent_id"), program.host("voiceAgentId"));
    query.addQueryItem(QStringLiteral("conversation_signature"), program.host("voiceAgentSignature"));
    url.setQuery(query);
    QWebSocket socket;
    QList<Json> frames;
    // Connected before open(), so a frame sent right after the handshake is recorded too.
    QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket,
                     [&](const QString& text) { frames << common::parseJson(text.toUtf8()); });
    socket.open(url);
    // A text message can be sent only over an open connection, so the loop below has to wait for
    // this.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    // A missing "text" is refused in the same words as one of the wrong type. The audio frame
    // carries no "type" at all and is told by its own key.
    const struct {
        const char* frame;
        const char* messageHas;
    } frameCases[] = {
        {"[]", "the frame should be a map but is list"},
        {R"("hello")", "the frame should be a map but is text"},
        {R"({"type":7})", "\"type\" should be a text"},
        {R"({"type":"user_message","text":7})", "\"text\" should be a text"},
        {R"({"type":"user_message"})", "\"text\" should be a text"},
        {R"({"user_audio_chunk":12})", "\"user_audio_chunk\" should be a text"},
        {"{not json", "not JSON"},
    };
    for (const auto& c : frameCases) {
        SCOPED_TRACE(c.frame);
        // Emptied before sending, so that an answer to the previous case is not taken for the
        // answer to this one.
        frames.clear();
        socket.sendTextMessage(QString::fromUtf8(c.frame));
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !frames.isEmpty(); }));
        EXPECT_EQ(frames.first().value("type", ""), "error");
        EXPECT_NE(frames.first().value("message", "").find(c.messageHas), std::string::npos) << frames.first().dump();
        ASSERT_TRUE(program.running());
    }
    // The same socket is used after all the bad frames, so an answer here shows that none of them
    // closed the conversation.
    frames.clear();
    socket.sendTextMessage(QStringLiteral(R"({"type":"user_message","text":"still there?"})"));
    EXPECT_TRUE(testing_support::processEventsUntil([&] {
        // The reply is looked for among all frames, as others may come before it. contains() has
        // to come first: reading a missing key with [] on a const Json is undefined.
        return std::any_of(frames.begin(), frames.end(), [](const Json& f) {
            return f.contains("agent_response_event") &&
                   f["agent_response_event"].value("agent_response", "") == "You wrote: still there?";
        });
    }));

    // Nothing was made of the refused requests, and the program still serves.
    const RawAnswer history = as("chat").send("GET", "chat/api/conversations/" + crit + "/");
    EXPECT_EQ(history.status, 200);
    const RawAnswer calls = as("chat").send("GET", "chat/api/calls/");
    ASSERT_EQ(calls.status, 200);
    // Kept in a variable because the loop holds a reference into it; looping straight over
    // calls.json().at("results") would walk a destroyed temporary.
    const Json callList = calls.json();
    // Only "Design crit" is checked for an active call, since the huddle of "Launch crew" was live
    // from the start and may stay so.
    for (const Json& c : callList.at("results"))
        EXPECT_FALSE(c.value("conversation_id", "") == crit.toStdString() && c.value("status", "") == "active");
    EXPECT_TRUE(program.running());
}
