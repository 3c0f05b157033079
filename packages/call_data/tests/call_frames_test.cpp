/*
 * Checks how call frames become ringing, updated and lobby readings, and which frames give
 * nothing. A table of frames goes through readings(), which hands each one to all three readers
 * and folds the results into one line of text, so a row fixes both what its own reader gives and
 * that the other two stay silent. The second test takes the parsers from the service locator and
 * puts similar frames through them. Both tests build their frames from the same call and caller
 * constants.
 */
#include <gtest/gtest.h>

#include "call_data/realtime/call_frames.h"
#include "call_fixture.h"

using common::Json;
using namespace call_data;
using namespace call_domain;

namespace {

// The conversation_id here differs from the ids in the ringing rows, so an expected conv=g-1 shows
// that the reading takes the id from the frame's conversation object and not from the call.
const Json kCall = {{"id", "c1"}, {"conversation_id", "conv-1"}, {"status", "ringing"}, {"started_with_video", true}};
const Json kCaller = {{"sso_id", "sso-2"}, {"first_name", "Lee"}, {"last_name", "Moran"}};

Json frame(const char* event, Json data) { return Json{{"event", event}, {"data", std::move(data)}}; }

// What the three readers make of one frame, as one line of text: "-" where a
// reader gives none.
QString readings(const Json& f) {
    const auto ringing = parseCallRingingFrame(f);
    const auto updated = parseCallUpdatedFrame(f);
    const auto lobby = parseMeetingLobbyFrame(f);
    QString ringingText = QStringLiteral("-");
    // This arg() takes all seven texts in one call and fills the places in one pass, so a %1
    // inside a name would stay as it is. An absent kind or caller is spelled null, which keeps it
    // apart from an empty text.
    if (ringing)
        ringingText = QStringLiteral("ringing %1 conv=%2 kind=%3 name=%4 caller=%5 title=%6 direct=%7")
                          .arg(ringing->call.id, ringing->conversationId,
                               ringing->conversationKind.value_or(QStringLiteral("null")), ringing->conversationName,
                               ringing->caller ? ringing->caller->ssoId : QStringLiteral("null"), ringing->title(),
                               ringing->isDirect() ? QStringLiteral("yes") : QStringLiteral("no"));
    // The brackets around each choice are needed: + binds tighter than ?:, so without them the
    // text joined so far would become part of the condition.
    return ringingText + QStringLiteral(" | ") +
           (updated ? QStringLiteral("updated ") + updated->id : QStringLiteral("-")) + QStringLiteral(" | ") +
           (lobby ? lobby->toString() : QStringLiteral("-"));
}

}  // namespace

TEST(CallFrames, EachReaderTakesOnlyItsOwnFrames) {
    // Bad parts are not all treated alike. A ringing frame survives a caller whose sso_id is 7 and
    // reports caller=null, while one lobby guest without an id drops the whole lobby frame. A
    // numeric conversation or meeting id becomes text, 42 giving conv=42, but a call id of 5 makes
    // the update give nothing.
    const struct {
        const char* name;
        Json frame;
        // The title depends on the conversation: the group shows its own name, the direct call
        // shows the caller's full name although the conversation is called Lee, and a conversation
        // without kind or name falls back to the caller, or to an empty title when there is none.
        const char* expected;
    } cases[] = {
        {"a ringing group call",
         frame("call.ringing", {{"call", kCall},
                                {"conversation", {{"id", "g-1"}, {"kind", "group"}, {"name", "Design"}}},
                                {"caller", kCaller}}),
         "ringing c1 conv=g-1 kind=group name=Design caller=sso-2 title=Design direct=no | - | -"},
        {"a direct call is titled by its caller",
         frame("call.ringing", {{"call", kCall},
                                {"conversation", {{"id", "d-1"}, {"kind", "dm"}, {"name", "Lee"}}},
                                {"caller", kCaller}}),
         "ringing c1 conv=d-1 kind=dm name=Lee caller=sso-2 title=Lee Moran direct=yes | - | -"},
        {"a numeric conversation id and no kind",
         frame("call.ringing", {{"call", kCall}, {"conversation", {{"id", 42}}}, {"caller", kCaller}}),
         "ringing c1 conv=42 kind=null name= caller=sso-2 title=Lee Moran direct=no | - | -"},
        {"no caller still rings",
         frame("call.ringing", {{"call", kCall}, {"conversation", {{"id", "g-1"}}}, {"caller", nullptr}}),
         "ringing c1 conv=g-1 kind=null name= caller=null title= direct=no | - | -"},
        {"a caller that does not read still rings",
         frame("call.ringing", {{"call", kCall}, {"conversation", {{"id", "g-1"}}}, {"caller", {{"sso_id", 7}}}}),
         "ringing c1 conv=g-1 kind=null name= caller=null title= direct=no | - | -"},
        {"a ringing frame without a conversation", frame("call.ringing", {{"call", kCall}, {"caller", kCaller}}),
         "- | - | -"},
        {"a ringing frame whose call has no id",
         frame("call.ringing", {{"call", {{"status", "ringing"}}}, {"conversation", {{"id", "g-1"}}}}), "- | - | -"},
        {"a ringing frame whose call is a text",
         frame("call.ringing", {{"call", "c1"}, {"conversation", {{"id", "g"}}}}), "- | - | -"},
        {"a list as data", frame("call.ringing", Json::array({kCall})), "- | - | -"},
        {"an update", frame("call.updated", {{"call", kCall}}), "- | updated c1 | -"},
        {"an update without a call", frame("call.updated", {{"id", "c1"}}), "- | - | -"},
        {"an update whose call does not read", frame("call.updated", {{"call", {{"id", 5}}}}), "- | - | -"},
        {"an empty lobby", frame("meeting.lobby", Json::object()),
         "- | - | MeetingLobbyEntity(meetingId: , callId: , waiting: [])"},
        {"a lobby with a guest",
         frame("meeting.lobby", {{"meeting_id", 12},
                                 {"call_id", "c1"},
                                 {"waiting", Json::array({Json{{"id", "g1"}, {"name", "Guest"}}})}}),
         "- | - | MeetingLobbyEntity(meetingId: 12, callId: c1, waiting: [LobbyGuestEntity(id: g1, name: Guest, "
         "knockedAt: null)])"},
        {"a lobby guest that does not read",
         frame("meeting.lobby", {{"meeting_id", "m"}, {"waiting", Json::array({Json{{"name", "no id"}}})}}),
         "- | - | -"},
        {"another event", frame("message.new", {{"call", kCall}}), "- | - | -"},
        {"an event in other letters", frame("Call.Updated", {{"call", kCall}}), "- | - | -"},
        {"an event that is no text", Json{{"event", 1}, {"data", {{"call", kCall}}}}, "- | - | -"},
        {"no data", Json{{"event", "call.updated"}}, "- | - | -"},
        {"a presence frame", Json{{"type", "presence_join"}, {"user", "u"}}, "- | - | -"},
        {"a list as the frame", Json::array({"call.updated"}), "- | - | -"},
        {"a text as the frame", Json("call.updated"), "- | - | -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readings(c.frame), QString::fromUtf8(c.expected));
    }
}

TEST(CallFrames, TheRegisteredParsersReadTheSameFrames) {
    CallFixture f;
    const Json ringing =
        frame("call.ringing", {{"call", kCall}, {"conversation", {{"id", "g-1"}}}, {"caller", kCaller}});
    const auto rung = f.locator.get<ParseCallRingingUseCase>()->call(ringing);
    ASSERT_TRUE(rung);
    EXPECT_EQ(rung->call.id, "c1");
    // A frame meant for another parser gives an empty result, not an error.
    EXPECT_FALSE(f.locator.get<ParseCallUpdatedUseCase>()->call(ringing));
    EXPECT_EQ(f.locator.get<ParseCallUpdatedUseCase>()->call(frame("call.updated", {{"call", kCall}}))->status,
              CallStatus::ringing);
    EXPECT_EQ(f.locator.get<ParseMeetingLobbyUseCase>()->call(frame("meeting.lobby", {{"call_id", "c1"}}))->callId,
              "c1");
    // Parsing is local work: after all these calls the fake server has seen no request.
    EXPECT_TRUE(f.server.requests().isEmpty());
}
