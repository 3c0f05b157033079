/*
 * Drives a messages controller through agent chats, with the fixture scripting the HTTP replies
 * and publishing the realtime frames, and checks rows, request bodies and run state. A run goes
 * from idle to requested when a text or an answer is sent, to running once a run id is known, and
 * back to idle when it ends. The id can come from the HTTP answer, a delta, a stored message or a
 * reloaded list, so the tests vary which arrives first. A reply must be scripted before the call
 * that uses it, and asynchronous effects are waited for before they are checked.
 */
#include <gtest/gtest.h>

#include "agent_fixture.h"

using conversation::AgentActionAnswer;
using conversation::AgentChatRow;
using conversation::AgentRowKind;
using conversation::AgentRunState;
using shared::ChatRow;
using shared::ChatRowStatus;

namespace {

const QString kStart = QStringLiteral("/squad/api/chat/");
// kStart is a prefix of this path, yet the two are counted apart: one test expects exactly one
// start after a start and a resume. Requests therefore have to be matched on the whole path.
const QString kResume = QStringLiteral("/squad/api/chat/resume/");

// Wraps a message in the realtime frame that announces a newly stored one; edits use the same
// shape with "message.edited".
Json newMessage(const Json& message) { return Json{{"event", "message.new"}, {"data", message}}; }

// Turns a state into text so that a failed check prints a word rather than a bare enum value. The
// switch has no default, which lets a compiler warn about an unhandled enumerator; a value outside
// the enum falls through to "?".
const char* stateName(AgentRunState state) {
    switch (state) {
        case AgentRunState::idle: return "idle";
        case AgentRunState::requested: return "requested";
        case AgentRunState::running: return "running";
    }
    return "?";
}

// The user's pending row: the one text row of the user without a seq'd message.
std::optional<ChatRow> pendingRow(const conversation::MessagesController& c) {
    // A row qualifies while its id is a key of pendingMessages, or when "me" wrote it and its id
    // does not start with 'm'. The second test still finds the text once the controller has
    // dropped it from the map. It relies on stored messages having ids such as "m1", so new test
    // messages must keep that prefix. The first match in row order wins.
    for (const ChatRow& row : c.rowStore.rows())
        if (c.agentRun.pendingMessages.contains(row.id) ||
            (row.authorId == QLatin1String("me") && !row.id.startsWith('m')))
            return row;
    return std::nullopt;
}

// One row of the state table. The loop runs prepare, reach(from), event and effects in that order,
// and checks the state before and right after event. Only prepare may be null, as the loop calls
// the other two without a test.
struct TransitionCase {
    const char* name;
    AgentRunState from;
    // A page or heldStart set here is in place by the time reach() opens the chat and sends the
    // text.
    std::function<void(AgentFixture&)> prepare;  // before the chat opens
    std::function<void(AgentFixture&)> event;
    AgentRunState to;
    std::function<void(AgentFixture&)> effects;
};

// Opens the chat and brings it into `state`: requested has a start request
// whose answer is held back for a while; running has run "run-1".
void reach(AgentFixture& f, AgentRunState state) {
    // Even the idle case opens the chat, so each event meets a controller with a conversation.
    f.openAgentChat();
    if (state == AgentRunState::idle) return;
    if (state == AgentRunState::requested) {
        // The reply is scripted before the send that consumes it. The send is detached rather than
        // awaited, because awaiting it would let the answer arrive and carry the chat past
        // requested.
        f.answerStart(f.heldStart);
        common::detach(f.controller->sendMessage(QStringLiteral("Plan my week")), QStringLiteral("send"));
        return;
    }
    f.sendAndStart(QStringLiteral("Plan my week"));
}

// Waits until the held-back start answer has been applied (its pending row
// is no longer sending), so that nothing is under way when the case ends.
void settleStart(AgentFixture& f) {
    // The request count matters: without it, a missing pending row would end the wait before the
    // start was even sent. A missing row is accepted afterwards because a stored copy may have
    // replaced it.
    EXPECT_TRUE(testing_support::processEventsUntil(
        [&] {
            const auto pending = pendingRow(*f.controller);
            return f.requests("POST", kStart) > 0 && (!pending || pending->status != ChatRowStatus::sending);
        },
        std::chrono::seconds(10)));
}

}  // namespace

// Every transition of the agent side: (state, event) → (state, effects).
TEST(AgentRun, StateTable) {
    // Captured by reference in a prepare lambda below, so it has to outlive the table.
    const Json question =
        approvalMessage(QStringLiteral("m2"), 2, QStringLiteral("ap-1"), QStringLiteral("run-0"), false);
    const std::vector<TransitionCase> cases = {
        {"a text is sent", AgentRunState::idle, nullptr,
         [](AgentFixture& f) {
             // The delay keeps the start unanswered while the loop checks for requested; an
             // immediate reply could move the chat on to running.
             f.answerStart(FakeReply::json(200, {{"run_id", "run-1"}, {"thread_id", "c1"}})
                               .after(std::chrono::milliseconds(300)));
             // The spaces around the text are there to be trimmed: both the pending row and the
             // request body must hold "Plan my week".
             common::detach(f.controller->sendMessage(QStringLiteral("  Plan my week ")), QStringLiteral("send"));
         },
         AgentRunState::requested,
         [](AgentFixture& f) {
             const auto pending = pendingRow(*f.controller);
             // Inside a lambda a failed ASSERT leaves just the lambda, so the rest of these
             // effects is skipped but the table goes on with its next case.
             ASSERT_TRUE(pending);
             EXPECT_EQ(pending->text, QStringLiteral("Plan my week"));
             EXPECT_EQ(pending->status, ChatRowStatus::sending);
             EXPECT_EQ(f.rowIds().last(), QStringLiteral("agent_typing"));
             settleStart(f);
             // Read after settleStart, since the list of bodies may still be empty before then and
             // first() needs an element.
             const Json body = f.bodiesTo(kStart).first();
             EXPECT_EQ(body.at("agent_id"), "agt-1");
             EXPECT_EQ(body.at("thread_id"), "c1");
             EXPECT_EQ(body.at("message"), "Plan my week");
             EXPECT_EQ(body.at("language"), "en");
             // The zone depends on the machine running the test, so its value is not compared.
             EXPECT_FALSE(body.at("timezone").get<std::string>().empty());
             // An accepted start turns the row from sending to sent, although no stored copy of
             // the message has arrived yet.
             EXPECT_EQ(pendingRow(*f.controller)->status, ChatRowStatus::sent);
         }},
        {"an open question is answered", AgentRunState::idle,
         [&](AgentFixture& f) {
             // The question is the newest message, which is what leaves it open; a later user
             // message would close it.
             f.page = {wireMessage("m1", 1, "me", "Book a trip"), question};
         },
         [](AgentFixture& f) {
             // Detached so that the loop sees requested before the resume is answered.
             common::detach(f.controller->answerQuestion(QStringLiteral("m2"), {QStringLiteral("North")}),
                            QStringLiteral("answer"));
         },
         AgentRunState::requested,
         [](AgentFixture& f) {
             // No events have been processed since the call, so the answer must be recorded on the
             // row before the service replies.
             EXPECT_EQ(AgentChatRow::answerOf(*f.row(QStringLiteral("m2"))), QList<QString>{QStringLiteral("North")});
             ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.controller->agentRun.runId.has_value(); }));
             const Json body = f.bodiesTo(kResume).first();
             EXPECT_EQ(body.at("approval_id"), "ap-1");
             EXPECT_EQ(body.at("action"), "answer");
             EXPECT_EQ(body.at("overrides").at("selected"), Json::array({"North"}));
         }},
        {"a list whose newest message is a running answer is installed", AgentRunState::idle, nullptr,
         [](AgentFixture& f) {
             // The chat was opened with the earlier page and is idle. Replacing the page and
             // reloading makes the list itself the source of the run: "run-7" and the answer row
             // come from m2, with no start request or delta.
             f.page = {wireMessage("m1", 1, "me", "Plan my week"),
                       agentMessage("m2", 2, "Monday: ", "run-7", "running")};
             testing_support::await(f.controller->_reloadLatest());
         },
         AgentRunState::running,
         [](AgentFixture& f) {
             EXPECT_EQ(f.controller->agentRun.runId, QStringLiteral("run-7"));
             EXPECT_EQ(f.controller->agentRun.answerRowId, QStringLiteral("m2"));
             // The stored text "Monday: " ends in a space, which the row drops.
             EXPECT_EQ(f.textOf(QStringLiteral("m2")), QStringLiteral("Monday:"));
             EXPECT_FALSE(f.rowIds().contains(QStringLiteral("agent_typing")));
         }},
        {"the start succeeds", AgentRunState::requested, nullptr, [](AgentFixture& f) { settleStart(f); },
         AgentRunState::running,
         [](AgentFixture& f) {
             EXPECT_EQ(f.controller->agentRun.runId, QStringLiteral("run-1"));
             EXPECT_EQ(f.controller->conversationId, QStringLiteral("c1"));
         }},
        {"a delta comes first", AgentRunState::requested, nullptr,
         [](AgentFixture& f) {
             // The start answer is still held back, so the run id can come from nothing but this
             // delta.
             f.publishAndSettle(deltaFrame(QStringLiteral("run-1"), 1, Json::array({event("narration", "Reading")})));
         },
         AgentRunState::running,
         [](AgentFixture& f) {
             EXPECT_EQ(f.textOf(QStringLiteral("agent_typing")), QStringLiteral("Reading"));
             settleStart(f);
             // The late start answer names the run already adopted. If it began the run afresh,
             // the sequence would fall back from 1 and a repeated delta 1 could be applied twice.
             EXPECT_EQ(f.controller->agentRun.lastDeltaSeq, 1);  // the same run: its deltas stay applied
         }},
        {"a stored answer with a run id comes first", AgentRunState::requested, nullptr,
         [](AgentFixture& f) { f.publishAndSettle(newMessage(agentMessage("m5", 5, "", "run-1", "running"))); },
         AgentRunState::running,
         [](AgentFixture& f) {
             EXPECT_EQ(f.controller->agentRun.runId, QStringLiteral("run-1"));
             settleStart(f);
         }},
        {"the start fails", AgentRunState::requested,
         [](AgentFixture& f) {
             // Replaced before reach(), which passes heldStart on when it sends the text.
             f.heldStart = FakeReply::json(500, {{"detail", "down"}}).after(std::chrono::milliseconds(300));
         },
         [](AgentFixture& f) {
             // The running flag already covers the requested state. Were it false there, this wait
             // would end at once and the loop would find requested instead of idle.
             EXPECT_TRUE(testing_support::processEventsUntil([&] { return !f.controller->agentRun.running.value(); },
                                                             std::chrono::seconds(10)));
         },
         AgentRunState::idle,
         [](AgentFixture& f) {
             // Taking the last row also shows that the typing row is gone, as it would otherwise
             // stand below the failed text.
             const auto failed = f.row(f.controller->rowStore.rows().last().id);
             ASSERT_TRUE(failed);
             EXPECT_EQ(failed->text, QStringLiteral("Plan my week"));
             EXPECT_EQ(failed->status, ChatRowStatus::error);
             EXPECT_TRUE(failed->failedAt.has_value());
             EXPECT_TRUE(f.controller->agentRun.pendingMessages.isEmpty());
             EXPECT_EQ(f.snackText(), shared::tr("agent_chat_send_error"));
         }},
        {"the run's answer is done", AgentRunState::running, nullptr,
         [](AgentFixture& f) { f.publishAndSettle(newMessage(agentMessage("m5", 5, " All set ", "run-1", "done"))); },
         AgentRunState::idle,
         [](AgentFixture& f) {
             EXPECT_EQ(f.textOf(QStringLiteral("m5")), QStringLiteral("All set"));
             EXPECT_FALSE(f.rowIds().contains(QStringLiteral("agent_typing")));
             EXPECT_TRUE(f.snackText().isEmpty());
         }},
        {"the run's answer failed", AgentRunState::running, nullptr,
         [](AgentFixture& f) { f.publishAndSettle(newMessage(agentMessage("m5", 5, "Sorry", "run-1", "error"))); },
         AgentRunState::idle,
         [](AgentFixture& f) {
             EXPECT_EQ(f.snackText(), shared::tr("agent_chat_send_error"));
             // The run ended once: an edited copy of the answer shows no second snack bar.
             shared::TopSnackBar::current()->removeNow();
             f.publishAndSettle(
                 Json{{"event", "message.edited"}, {"data", agentMessage("m5", 5, "Sorry!", "run-1", "error")}});
             EXPECT_EQ(f.textOf(QStringLiteral("m5")), QStringLiteral("Sorry!"));
             EXPECT_EQ(shared::TopSnackBar::current(), nullptr);
         }},
        {"an approval of any run arrives", AgentRunState::running, nullptr,
         [](AgentFixture& f) { f.publishAndSettle(newMessage(approvalMessage("m5", 5, "ap-5", "run-other", false))); },
         AgentRunState::idle,
         [](AgentFixture& f) {
             EXPECT_EQ(AgentChatRow::kindOf(*f.row(QStringLiteral("m5"))), AgentRowKind::question);
             EXPECT_FALSE(AgentChatRow::answerOf(*f.row(QStringLiteral("m5"))).has_value());
         }},
        {"the user stops a run with a known id", AgentRunState::running, nullptr,
         [](AgentFixture& f) { f.controller->stopAgentRun(); }, AgentRunState::idle,
         [](AgentFixture& f) {
             // The state is idle as soon as stopAgentRun returns, but the cancel request goes out
             // asynchronously and has to be waited for.
             EXPECT_TRUE(testing_support::processEventsUntil([&] { return f.cancels("run-1") == 1; }));
             EXPECT_FALSE(f.rowIds().contains(QStringLiteral("agent_typing")));
         }},
        {"the user stops before the run id is known", AgentRunState::requested, nullptr,
         [](AgentFixture& f) { f.controller->stopAgentRun(); }, AgentRunState::idle,
         [](AgentFixture& f) {
             // With no run id there is nothing to name in a cancel request, so none may be sent
             // yet.
             EXPECT_EQ(f.cancels("run-1"), 0);
             // The late answer names the run the service went on with: it is cancelled once, not adopted.
             settleStart(f);
             EXPECT_TRUE(testing_support::processEventsUntil([&] { return f.cancels("run-1") == 1; }));
             EXPECT_EQ(f.controller->agentRunState(), AgentRunState::idle);
             EXPECT_FALSE(f.controller->agentRun.runId.has_value());
             f.controller->stopAgentRun();
             // Gives a wrongly sent second cancel the chance to go out before the count is taken.
             testing_support::flushEvents();
             EXPECT_EQ(f.cancels("run-1"), 1);
         }},
        {"an installed list shows the run finished", AgentRunState::running, nullptr,
         [](AgentFixture& f) {
             // No message event is published for this answer; the reloaded list alone ends the
             // run, matching it by "run-1" and the status "done".
             f.page = {wireMessage("m1", 1, "me", "Plan my week"), agentMessage("m2", 2, "Done", "run-1", "done")};
             testing_support::await(f.controller->_reloadLatest());
         },
         AgentRunState::idle,
         [](AgentFixture& f) {
             EXPECT_TRUE(f.snackText().isEmpty());
             EXPECT_EQ(f.textOf(QStringLiteral("m2")), QStringLiteral("Done"));
         }},
        {"a new agent chat starts", AgentRunState::running, nullptr,
         [](AgentFixture& f) { f.controller->startNewAgentChat(QStringLiteral("agt-2")); }, AgentRunState::idle,
         [](AgentFixture& f) {
             EXPECT_TRUE(f.controller->rowStore.rows().isEmpty());
             EXPECT_TRUE(f.controller->messages.isEmpty());
             EXPECT_TRUE(f.controller->conversationId.isEmpty());
             EXPECT_EQ(f.controller->agentId(), QStringLiteral("agt-2"));
             // Rows and ids are cleared at once, while cancelling the old run and leaving its
             // channel take place in the background.
             EXPECT_TRUE(testing_support::processEventsUntil([&] {
                 return f.cancels("run-1") == 1 &&
                        !f.realtimeServer.subscribedChannels().contains(QStringLiteral("chat:c1"));
             }));
         }},
    };
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case keeps rows, request counts and snack bars of one transition out
        // of the next.
        AgentFixture f;
        if (c.prepare) c.prepare(f);
        reach(f, c.from);
        // One side is made a std::string so that the text is compared; two const char pointers
        // would be compared by address.
        ASSERT_EQ(stateName(f.controller->agentRunState()), std::string(stateName(c.from)));
        c.event(f);
        // Nothing is processed between event and this check, so an event that needs time has to do
        // its own waiting.
        EXPECT_EQ(stateName(f.controller->agentRunState()), std::string(stateName(c.to)));
        c.effects(f);
    }
}

// Narration, reasoning and answer tokens arrive through the realtime server
// and change their rows in place.
TEST(AgentRun, DeltasStreamIntoRowsInPlace) {
    AgentFixture f;
    f.openAgentChat();
    f.sendAndStart(QStringLiteral("Plan my week"));
    // Publishes one frame and lets it settle, so each step sees the rows after its own delta. The
    // run defaults to the current one.
    const auto delta = [&](qint64 seq, Json events, const QString& run = QStringLiteral("run-1")) {
        f.publishAndSettle(deltaFrame(run, seq, std::move(events)));
    };
    const QString reasoningId = QStringLiteral("reasoning_run-1");

    delta(1, Json::array({event("narration", "Reading your calendar")}));
    EXPECT_EQ(f.textOf(QStringLiteral("agent_typing")), QStringLiteral("Reading your calendar"));

    delta(2, Json::array({event("reasoning", "Monday is full.")}));
    QStringList ids = f.rowIds();
    // A missing reasoning row gives -1 + 1 = 0, which does not match either, because the user's
    // text stands above the typing row.
    ASSERT_EQ(ids.indexOf(reasoningId) + 1, ids.indexOf(QStringLiteral("agent_typing")));  // directly above

    delta(3, Json::array({event("token", "")}));  // an empty token changes nothing
    EXPECT_TRUE(f.rowIds().contains(QStringLiteral("agent_typing")));

    delta(4, Json::array({event("token", "Tues")}));
    ids = f.rowIds();
    EXPECT_FALSE(ids.contains(QStringLiteral("agent_typing")));
    // Keeps the id of the streamed row, to tell growth in place from a replacement in later steps.
    const QString streamed = ids.last();
    EXPECT_TRUE(streamed.startsWith(QLatin1String("agent_stream_")));
    EXPECT_EQ(f.textOf(streamed), QStringLiteral("Tues"));

    // Stale seqs and other runs are dropped.
    const QList<ChatRow> before = f.controller->rowStore.rows();
    // The last applied seq is 4, so 4 is a repeat and 3 is late. Seqs 9 and 10 are high enough but
    // belong to another run and to conversation "c2". Neither may move the counter: delta 5 below
    // must still apply.
    delta(4, Json::array({event("token", "X")}));
    delta(3, Json::array({event("token", "X")}));
    delta(9, Json::array({event("token", "X")}), QStringLiteral("run-other"));
    f.publishAndSettle(deltaFrame(QStringLiteral("run-1"), 10, Json::array({event("token", "X")}), "c2"));
    EXPECT_EQ(f.controller->rowStore.rows(), before);

    // Narration while tokens stream is kept, not shown; reasoning grows in place.
    qsizetype inserted = 0;
    qsizetype updated = 0;
    // Connected after the earlier deltas, so the counts cover what follows. The window serves as
    // context object, which ends the connection when it is destroyed.
    QObject::connect(&f.controller->rowStore, &shared::ChatRowStore::rowsInserted, f.window.get(),
                     [&](qsizetype, qsizetype n) { inserted += n; });
    QObject::connect(&f.controller->rowStore, &shared::ChatRowStore::rowUpdated, f.window.get(),
                     [&](qsizetype) { ++updated; });
    // The last event has a null text and carries its token in "content" instead, which must be
    // used: "Tues" + "day" gives "Tuesday".
    delta(5, Json::array({event("narration", ", then mail"), event("reasoning", " Tuesday is free."),
                          Json{{"type", "token"}, {"text", nullptr}, {"content", "day"}}}));
    EXPECT_EQ(inserted, 0);
    // One update for the reasoning row and one for the streamed row; the narration has no visible
    // row to update.
    EXPECT_EQ(updated, 2);
    EXPECT_FALSE(f.rowIds().contains(QStringLiteral("agent_typing")));
    EXPECT_EQ(f.textOf(reasoningId), QStringLiteral("Monday is full. Tuesday is free."));
    EXPECT_EQ(f.textOf(streamed), QStringLiteral("Tuesday"));
    EXPECT_EQ(f.rowIds().last(), streamed);

    // A reset voids the streamed answer; the typing row comes back with the
    // narration so far, and the next token starts a new row.
    delta(6, Json::array({event("answer_reset", "")}));
    ids = f.rowIds();
    EXPECT_FALSE(ids.contains(streamed));
    EXPECT_EQ(ids.last(), QStringLiteral("agent_typing"));
    // This joins the text of delta 1 with ", then mail" from delta 5, which arrived while the
    // typing row was hidden.
    EXPECT_EQ(f.textOf(QStringLiteral("agent_typing")), QStringLiteral("Reading your calendar, then mail"));
    delta(7, Json::array({event("token", "Wednesday")}));
    EXPECT_NE(f.rowIds().last(), streamed);
    EXPECT_TRUE(f.rowIds().last().startsWith(QLatin1String("agent_stream_")));
    EXPECT_EQ(f.textOf(f.rowIds().last()), QStringLiteral("Wednesday"));
}

// The stored answer of the current run takes the streamed row's place under
// its own id, and a final status ends the run once.
TEST(AgentRun, StoredAnswerReplacesStreamedRowAndEndsRunOnce) {
    AgentFixture f;
    f.openAgentChat();
    f.sendAndStart(QStringLiteral("Plan my week"));
    // One frame can carry several kinds of event; here it creates both the reasoning row and the
    // streamed row.
    f.publishAndSettle(deltaFrame("run-1", 1, Json::array({event("reasoning", "Think"), event("token", "Tue")})));
    const QString streamed = f.rowIds().last();
    const qsizetype at = f.rowIds().indexOf(streamed);

    // The user's own message comes back stored: it takes its pending row's place.
    const QString clientId = f.controller->agentRun.pendingMessages.firstKey();
    const qsizetype pendingAt = f.rowIds().indexOf(clientId);
    f.publishAndSettle(newMessage(wireMessage("m3", 3, "me", "Plan my week")));
    EXPECT_EQ(f.rowIds().indexOf(QStringLiteral("m3")), pendingAt);
    EXPECT_TRUE(f.controller->agentRun.pendingMessages.isEmpty());

    // "paused" ends the run on the client just as "done" does, even though an approval is about to
    // follow.
    f.publishAndSettle(newMessage(agentMessage("m4", 4, "Tuesday works.", "run-1", "paused")));
    // Equal to the old index, so the row was exchanged in place rather than removed and appended.
    EXPECT_EQ(f.rowIds().indexOf(QStringLiteral("m4")), at);
    EXPECT_FALSE(f.rowIds().contains(streamed));
    EXPECT_EQ(f.textOf(QStringLiteral("m4")), QStringLiteral("Tuesday works."));
    EXPECT_EQ(f.controller->agentRunState(), AgentRunState::idle);
    EXPECT_EQ(f.rowIds().indexOf(QStringLiteral("reasoning_run-1")), at - 1);

    // The approval that follows the paused answer shows.
    f.publishAndSettle(newMessage(approvalMessage("m5", 5, "ap-1", "run-1", false, "Tuesday works.")));
    EXPECT_EQ(f.controller->agentRunState(), AgentRunState::idle);
    EXPECT_EQ(AgentChatRow::kindOf(*f.row("m5")), AgentRowKind::question);
    EXPECT_EQ(f.textOf("m5"), QString());  // the answer before it already asked it

    // The composer's next text answers the question.
    common::detach(f.controller->sendMessage(QStringLiteral("South")), QStringLiteral("send"));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.requests("POST", kResume) == 1; }));
    EXPECT_EQ(f.bodiesTo(kResume).first().at("overrides").at("selected"), Json::array({"South"}));
    // The one start is that of sendAndStart; the new text went to the resume path instead of
    // starting another run.
    EXPECT_EQ(f.requests("POST", kStart), 1);
}

// Question and action rows, what counts as answered, and answering.
TEST(AgentRun, ApprovalsAreShownAndAnswered) {
    struct Case {
        const char* name;
        QList<Json> page;
        // Unset means that the message gets no row at all.
        std::optional<AgentRowKind> kind;
        QString text;
        // Unset means still open. An empty list means closed without a recorded answer, as for the
        // action that the user's "Never mind" follows.
        std::optional<QList<QString>> answers;
        bool pending;
    };
    // Shared by two cases: as the newest message it is open, and with m3 after it, it is closed.
    const Json action = approvalMessage("m2", 2, "ap-1", "run-1", true);
    const std::vector<Case> cases = {
        {"an open question",
         {wireMessage("m1", 1, "me", "Trip"), approvalMessage("m2", 2, "ap-1", "run-1", false)},
         AgentRowKind::question,
         QStringLiteral("Which region?"),
         std::nullopt,
         true},
        {"a question the answer before it asked",
         {agentMessage("m1", 1, "First: which region?", "run-1", "paused"),
          approvalMessage("m2", 2, "ap-1", "run-1", false, "which region?")},
         AgentRowKind::question,
         QString(),
         std::nullopt,
         true},
        {"an open action",
         {wireMessage("m1", 1, "me", "Offer"), action},
         AgentRowKind::action,
         QString(),
         std::nullopt,
         true},
        {"a request the chat went on after",
         {action, wireMessage("m3", 3, "me", "Never mind")},
         AgentRowKind::action,
         QString(),
         QList<QString>(),
         false},
        {"an unreadable request",
         {wireMessage("m2", 2, "agt-1", "", Json{{"kind", "approval"}, {"payload", {{"x", 1}}}})},
         std::nullopt,
         QString(),
         std::nullopt,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgentFixture f;
        f.page = c.page;
        f.openAgentChat();
        const auto shown = f.row(QStringLiteral("m2"));
        if (!c.kind) {
            EXPECT_FALSE(shown.has_value());
            // The unreadable request is kept as a message although it has no row, so the entities
            // and the rows can differ in number.
            EXPECT_TRUE(f.controller->_entityFor(QStringLiteral("m2")).has_value());
            EXPECT_FALSE(f.controller->pendingApproval().has_value());
            // The checks below dereference the row, which does not exist here.
            continue;
        }
        ASSERT_TRUE(shown);
        EXPECT_EQ(AgentChatRow::kindOf(*shown), c.kind);
        EXPECT_EQ(f.textOf(QStringLiteral("m2")), c.text);
        EXPECT_EQ(AgentChatRow::answerOf(*shown), c.answers);
        EXPECT_EQ(f.controller->pendingApproval().has_value(), c.pending);
        if (c.pending) {
            EXPECT_EQ(f.controller->pendingApproval()->rowId, QStringLiteral("m2"));
            EXPECT_EQ(f.controller->pendingApproval()->isAction, c.kind == AgentRowKind::action);
        }
    }
}

TEST(AgentRun, AnswersResumeTheRun) {
    // A question with two answers: one pending message joins them, the run resumes with both.
    {
        AgentFixture f;
        f.page = {wireMessage("m1", 1, "me", "Trip"), approvalMessage("m2", 2, "ap-1", "run-1", false)};
        f.openAgentChat();
        testing_support::await(
            f.controller->answerQuestion(QStringLiteral("m2"), {QStringLiteral("North"), QStringLiteral("South")}));
        EXPECT_EQ(AgentChatRow::answerOf(*f.row("m2")), (QList<QString>{"North", "South"}));
        // The row shows the answers joined with a comma, while the request sends them as separate
        // array elements.
        EXPECT_EQ(pendingRow(*f.controller)->text, QStringLiteral("North, South"));
        EXPECT_EQ(pendingRow(*f.controller)->status, ChatRowStatus::sending);  // until its stored copy comes
        const Json body = f.bodiesTo(kResume).first();
        EXPECT_EQ(body.at("overrides").at("selected"), Json::array({"North", "South"}));
        // The resume is answered with an id of its own, so the chat follows "run-2" and not
        // "run-1", which asked.
        EXPECT_EQ(f.controller->agentRun.runId, QStringLiteral("run-2"));
        EXPECT_FALSE(f.controller->pendingApproval().has_value());
    }
    // Each action answer sends its wire text and is kept as the row's answer.
    for (const auto& [answer, wire] :
         {std::pair{AgentActionAnswer::approve, "accept"}, std::pair{AgentActionAnswer::alwaysApprove, "accept_always"},
          std::pair{AgentActionAnswer::reject, "reject"}}) {
        SCOPED_TRACE(wire);
        AgentFixture f;
        f.page = {wireMessage("m1", 1, "me", "Offer"), approvalMessage("m2", 2, "ap-1", "run-1", true)};
        f.openAgentChat();
        // The composer's text does not answer an action.
        testing_support::await(f.controller->sendMessage(QStringLiteral("yes")));
        // Counts cannot be negative, so a sum of 0 rules out both a new run and a resume. The
        // action stays open for the answer that follows.
        EXPECT_EQ(f.requests("POST", kStart) + f.requests("POST", kResume), 0);
        testing_support::await(f.controller->answerAction(QStringLiteral("m2"), answer));
        EXPECT_EQ(AgentChatRow::answerOf(*f.row("m2")), QList<QString>{QString::fromLatin1(wire)});
        const Json body = f.bodiesTo(kResume).first();
        EXPECT_EQ(body.at("action"), wire);
        EXPECT_EQ(body.at("approval_id"), "ap-1");
        EXPECT_FALSE(body.contains("overrides"));
        // Checks the way back from wire text to enum value, as the row keeps the answer as text.
        EXPECT_EQ(conversation::agentActionAnswerFromWire(QString::fromLatin1(wire)), answer);
        // Answered once: a second answer changes nothing.
        f.controller->stopAgentRun();
        // The run is stopped first because answers are ignored while one is in progress. With the
        // chat idle, it must be the recorded answer that blocks this one.
        testing_support::await(f.controller->answerAction(QStringLiteral("m2"), AgentActionAnswer::reject));
        EXPECT_EQ(f.requests("POST", kResume), 1);
    }
    // While a run is in progress, answers do nothing.
    {
        AgentFixture f;
        f.page = {wireMessage("m1", 1, "me", "Trip"), approvalMessage("m2", 2, "ap-1", "run-1", false)};
        f.openAgentChat();
        // Puts the controller into a run without any request, so the resume count below starts
        // from 0.
        f.controller->_beginAgentRun();
        testing_support::await(f.controller->answerQuestion(QStringLiteral("m2"), {QStringLiteral("North")}));
        testing_support::await(f.controller->answerAction(QStringLiteral("m2"), AgentActionAnswer::approve));
        EXPECT_FALSE(AgentChatRow::answerOf(*f.row("m2")).has_value());
        EXPECT_EQ(f.requests("POST", kResume), 0);
    }
    // A failed resume ends the run with the snack bar; the answers stay recorded.
    {
        AgentFixture f;
        // Scripted before the answer is given, so that the resume meets the failure.
        f.http.on("POST", "/squad/api/chat/resume/", FakeReply::json(502, {{"detail", "down"}}));
        f.page = {wireMessage("m1", 1, "me", "Trip"), approvalMessage("m2", 2, "ap-1", "run-1", false)};
        f.openAgentChat();
        testing_support::await(f.controller->answerQuestion(QStringLiteral("m2"), {QStringLiteral("North")}));
        EXPECT_EQ(f.controller->agentRunState(), AgentRunState::idle);
        EXPECT_EQ(f.snackText(), shared::tr("agent_chat_send_error"));
        EXPECT_EQ(AgentChatRow::answerOf(*f.row("m2")), QList<QString>{QStringLiteral("North")});
    }
}

// A new agent chat has no conversation until its first run names one; then
// it adopts it, joins its channel and loads it, and its deltas apply.
TEST(AgentRun, NewAgentChatAdoptsTheConversationOfItsFirstRun) {
    AgentFixture f;
    // Holds the stored copy of the text sent below, for the load that follows the adoption.
    f.page = {wireMessage("m1", 1, "me", "Plan my week")};
    f.answerStart(
        FakeReply::json(200, {{"run_id", "run-1"}, {"thread_id", "c1"}}).after(std::chrono::milliseconds(200)));
    auto& c = f.start();
    c.pageRoute = f.window.get();
    c.startNewAgentChat(QStringLiteral("agt-1"));
    EXPECT_TRUE(c.isAgentChat());
    EXPECT_EQ(conversation::OpenThread::of().controller, &c);
    // No run has named "c1" yet, so its channel must not be joined on opening.
    EXPECT_FALSE(f.realtimeServer.subscribedChannels().contains(QStringLiteral("chat:c1")));

    common::detach(c.sendMessage(QStringLiteral("Plan my week")), QStringLiteral("send"));
    // The title is taken from the text at once, while the start answer is held back for 200 ms.
    EXPECT_EQ(c.newChatTitle.value(), QStringLiteral("Plan my week"));
    EXPECT_EQ(c.agentChatTitle(), QStringLiteral("Plan my week"));
    // A counted request may still be waiting for its reply, hence the check that no query is in
    // flight. Without it the rows could be compared before the loaded page is installed.
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        return f.realtimeServer.subscribedChannels().contains(QStringLiteral("chat:c1")) && c.conversation.value() &&
               f.requests("GET", "/chat/api/conversations/c1/messages/") > 0 && f.queries->inFlight == 0;
    }));
    const Json body = f.bodiesTo(kStart).first();
    // An existing chat sends its "thread_id"; leaving it out is how this start differs.
    EXPECT_FALSE(body.contains("thread_id"));
    EXPECT_EQ(body.at("agent_id"), "agt-1");
    EXPECT_EQ(c.conversationId, QStringLiteral("c1"));
    EXPECT_EQ(conversation::OpenThread::of().conversationId, QStringLiteral("c1"));
    EXPECT_TRUE(f.clearedToasts.contains(QStringLiteral("c1")));
    EXPECT_EQ(c.agentRunState(), AgentRunState::running);
    // The stored copy of the user's message took the pending row's place on the reload.
    EXPECT_TRUE(c.agentRun.pendingMessages.isEmpty());
    // The exact list rules out a duplicate: a pending row left beside m1 would make three rows.
    EXPECT_EQ(f.rowIds(), (QStringList{"m1", "agent_typing"}));

    // Deltas of other conversations are dropped, so a shown token proves that the adopted id is
    // used for matching.
    f.publishAndSettle(deltaFrame("run-1", 1, Json::array({event("token", "Monday")})));
    EXPECT_EQ(f.textOf(f.rowIds().last()), QStringLiteral("Monday"));
}
