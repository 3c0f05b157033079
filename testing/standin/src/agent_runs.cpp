/*
 * Turns a chat request to an agent into a scripted run: a queue of small steps that a timer plays
 * one per tick. A start or a resume queues its steps, starts the timer and answers at once with
 * the run and thread ids; the text then reaches the conversation as "agent.delta" events, followed
 * by a complete posted message. A run that needs consent ends after posting an approval and leaves
 * an entry in m_paused, which a resume uses up to make a new run in the same conversation. Steps
 * hold the run's id and look the run up in m_runs, because a cancel can remove it between two
 * ticks.
 */
#include "standin/agent_runs.h"

#include <QUuid>

#include "standin/request_fields.h"
#include "wire_values.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

namespace {

using wire::text;

Json deltaEvent(const char* type, const QString& value) { return Json{{"type", type}, {"text", text(value)}}; }

// The reasoning as a single finished step, the form the closing message carries under
// "working_steps" after the deltas have streamed the same text.
Json reasoningSteps(const QString& reasoning) {
    return Json::array({Json{{"kind", "reasoning"}, {"data", {{"text", text(reasoning)}}}}});
}

}  // namespace

AgentRuns::AgentRuns(ChatService& chat, const QList<User>& users, AgentName agentName)
    : m_chat(chat), m_users(users), m_agentName(std::move(agentName)) {}

// None passes the request on: any method but POST, or a path outside these three routes. A cancel
// is served before the body is parsed, so a malformed body can't get it refused.
std::optional<FakeReply> AgentRuns::handle(const QString& path, const RecordedRequest& request, const Caller& caller) {
    if (request.method != "POST") return std::nullopt;
    const bool isStart = path == QLatin1String("api/chat/");
    const bool isResume = path == QLatin1String("api/chat/resume/");
    const bool isCancel = path.startsWith(QLatin1String("api/runs/")) && path.endsWith(QLatin1String("/cancel/"));
    if (!isStart && !isResume && !isCancel) return std::nullopt;
    if (isCancel) {
        // Cuts off the 9 characters of "api/runs/" and the 8 of "/cancel/":
        // "api/runs/run-ab12/cancel/" has 25, which leaves the 8 of "run-ab12". In
        // "api/runs/cancel/" the two overlap, the length becomes -1 and mid() returns "cancel/",
        // which no run has as its id, so the answer is 404.
        const QString id = path.mid(9, path.size() - 9 - 8);
        return cancel(id, caller);
    }
    const RequestFields body(request);
    return isStart ? start(body, caller) : resume(body, caller);
}

// Counts runs with steps still to play. One that waits for an approval has already ended and isn't
// counted.
int AgentRuns::activeRuns() const { return int(m_runs.size()); }

FakeReply AgentRuns::start(const RequestFields& body, const Caller& caller) {
    const QString agentId = body.text("agent_id", {});
    const QString message = body.text("message", {}).trimmed();
    if (message.isEmpty())
        return FakeReply::json(400, Json{{"message", Json::array({"This field may not be blank."})}});
    // An unknown agent is refused only when no thread is named; with a thread id the request goes
    // on with an empty name, and the chat service decides whether the thread can be used.
    const std::optional<QString> name = m_agentName(agentId, caller.chat.organizationId);
    const QString threadId = body.text("thread_id", {});
    if (threadId.isEmpty() && !name) return wire::fail(404, "No such agent.");
    const QString conversationId =
        m_chat.agentConversation(threadId, agentId, name.value_or(QString()), caller.chat, m_users);
    if (conversationId.isEmpty()) return wire::fail(404, "No such thread.");

    Run& run = newRun(conversationId, caller.ssoId);
    // Every second accepted start streams a few words and then takes them back with
    // "answer_reset", so clients meet both courses. Refused requests and resumes don't move the
    // counter.
    const bool falseStart = ++m_started % 2 == 0;
    // Matches anywhere in the message and in any case, so "Approved?" asks first as well.
    const bool askFirst = message.contains(QLatin1String("approve"), Qt::CaseInsensitive);
    const QString reasoning = QStringLiteral("The user asks: \"%1\".").arg(message.left(80));
    const QString id = run.id;
    run.steps.push_back([this, id, message] {
        m_chat.postToConversation(m_runs.at(id).conversationId, m_runs.at(id).ssoId, QStringLiteral("text"), message,
                                  Json(), m_users);
    });
    run.steps.push_back(
        [this, id] { delta(m_runs.at(id), Json::array({deltaEvent("narration", "Reading the chat")})); });
    run.steps.push_back([this, id, reasoning] {
        delta(m_runs.at(id),
              Json::array({deltaEvent("reasoning", reasoning), deltaEvent("narration", ", then writing")}));
    });
    if (falseStart) {
        run.steps.push_back([this, id] { delta(m_runs.at(id), Json::array({deltaEvent("token", "Let me look ")})); });
        run.steps.push_back([this, id] { delta(m_runs.at(id), Json::array({deltaEvent("answer_reset", "")})); });
    }
    if (askFirst) {
        const QString answer = QStringLiteral("I can send the offer, but I need your approval first.");
        streamAnswer(run, answer);
        run.steps.push_back([this, id, answer, reasoning, conversationId] {
            Run& current = m_runs.at(id);
            m_chat.postToConversation(
                conversationId, QString(), QStringLiteral("agent"), answer,
                Json{{"run_id", text(id)}, {"status", "paused"}, {"working_steps", reasoningSteps(reasoning)}},
                m_users);
            const QString approvalId = QUuid::createUuid().toString(QUuid::WithoutBraces);
            // Entered before the approval is posted, so its id can be resumed as soon as anyone
            // sees it. The entry keeps the conversation and the user because this is the run's
            // last step, and step() erases the run right after it.
            m_paused[approvalId] = {conversationId, current.ssoId};
            m_chat.postToConversation(
                conversationId, QString(), QStringLiteral("approval"), QString(),
                Json{{"approval_id", text(approvalId)},
                     {"tool", "action_required"},
                     {"value",
                      {{"type", "action_required"},
                       {"requires", "Send the offer to the client"},
                       {"severity", "medium"},
                       {"what_will_happen", Json::array({"The client receives the offer by e-mail",
                                                         "The deal moves to the negotiation stage"})},
                       {"self_assessment", {{"confidence", 0.82}}}}},
                     {"thread_id", text(conversationId)},
                     {"run_id", text(id)}},
                m_users);
        });
    } else {
        const QString answer = QStringLiteral(
                                   "Here is a short answer to \"%1\": the stand-in has no model, so it answers every "
                                   "question in the same way. Ask it to **approve** something and it asks you first.")
                                   .arg(message.left(60));
        streamAnswer(run, answer);
        run.steps.push_back([this, id, answer, reasoning, conversationId] {
            m_chat.postToConversation(
                conversationId, QString(), QStringLiteral("agent"), answer,
                Json{{"run_id", text(id)}, {"status", "done"}, {"working_steps", reasoningSteps(reasoning)}}, m_users);
        });
    }
    launch(run);
    return FakeReply::json(200, Json{{"run_id", text(id)}, {"thread_id", text(conversationId)}});
}

// The fields are read before the approval is touched, so a type error in them leaves it pending.
FakeReply AgentRuns::resume(const RequestFields& body, const Caller& caller) {
    const QString approvalId = body.text("approval_id", {});
    const QString action = body.text("action", {});
    QStringList selected;
    if (const auto overrides = body.object("overrides"))
        selected = overrides->texts("selected").value_or(QStringList());
    const auto paused = m_paused.find(approvalId);
    // Someone else's approval gets the same answer as an unknown one.
    if (paused == m_paused.end() || paused->second.ssoId != caller.ssoId) return wire::fail(404, "No such approval.");
    const QString conversationId = paused->second.conversationId;
    // An approval can be answered once; a second resume with its id gets 404. The conversation id
    // is copied first because erasing invalidates the iterator.
    m_paused.erase(paused);

    Run& run = newRun(conversationId, caller.ssoId);
    const QString id = run.id;
    if (!selected.isEmpty())
        run.steps.push_back([this, id, selected] {
            m_chat.postToConversation(m_runs.at(id).conversationId, m_runs.at(id).ssoId, QStringLiteral("text"),
                                      selected.join(QStringLiteral(", ")), Json(), m_users);
        });
    run.steps.push_back([this, id] { delta(m_runs.at(id), Json::array({deltaEvent("narration", "Carrying on")})); });
    QString answer;
    if (action == QLatin1String("accept") || action == QLatin1String("accept_always"))
        answer = QStringLiteral("Done: the offer went out to the client.");
    else if (action == QLatin1String("reject"))
        answer = QStringLiteral("Understood: nothing was sent.");
    else
        answer = QStringLiteral("Noted: %1.").arg(selected.join(QStringLiteral(", ")));
    streamAnswer(run, answer);
    run.steps.push_back([this, id, answer, conversationId] {
        m_chat.postToConversation(conversationId, QString(), QStringLiteral("agent"), answer,
                                  Json{{"run_id", text(id)}, {"status", "done"}}, m_users);
    });
    launch(run);
    return FakeReply::json(200, Json{{"run_id", text(id)}, {"thread_id", text(conversationId)}});
}

// Drops the steps not yet played, so no closing message follows; what was already posted or
// streamed stays. A run that has finished is no longer in the map and gives 404, as does another
// user's.
FakeReply AgentRuns::cancel(const QString& runId, const Caller& caller) {
    const auto run = m_runs.find(runId);
    if (run == m_runs.end() || run->second.ssoId != caller.ssoId) return wire::fail(404, "No such run.");
    run->second.timer->deleteLater();
    m_runs.erase(run);
    return FakeReply::json(200, Json{{"status", "cancelled"}});
}

// The new run has no timer yet, and cancel() and step() use it unchecked, so the caller must pass
// the run to launch() before returning to the event loop.
AgentRuns::Run& AgentRuns::newRun(const QString& conversationId, const QString& ssoId) {
    const QString id = QStringLiteral("run-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    Run& run = m_runs[id];
    run.id = id;
    run.conversationId = conversationId;
    run.ssoId = ssoId;
    return run;
}

// "seq" goes up by one with each delta of a run, which lets a client order them; a resumed run is
// a new one with its own count.
void AgentRuns::delta(Run& run, Json events) {
    m_chat.publishOn(run.conversationId, "agent.delta",
                     Json{{"conversation_id", text(run.conversationId)},
                          {"run_id", text(run.id)},
                          {"seq", ++run.seq},
                          {"events", std::move(events)}});
}

void AgentRuns::streamAnswer(Run& run, const QString& answer) {
    // A few words per delta, as a model streams them.
    const QStringList words = answer.split(u' ');
    const QString id = run.id;
    // Each piece but the last keeps its trailing space, so the tokens joined together give exactly
    // the answer. Seven words make three steps, of 3, 3 and 1 words; the 11 words of the approval
    // answer make four.
    for (qsizetype i = 0; i < words.size(); i += 3) {
        QString piece = words.mid(i, 3).join(u' ');
        if (i + 3 < words.size()) piece += u' ';
        run.steps.push_back([this, id, piece] { delta(m_runs.at(id), Json::array({deltaEvent("token", piece)})); });
    }
}

// The first step comes one interval later, so the reply with the run's id is returned before
// anything is streamed.
void AgentRuns::launch(Run& run) {
    run.timer = new QTimer(this);
    run.timer->setInterval(m_pace);
    const QString id = run.id;
    connect(run.timer, &QTimer::timeout, this, [this, id] { step(id); });
    run.timer->start();
}

void AgentRuns::step(const QString& runId) {
    const auto run = m_runs.find(runId);
    if (run == m_runs.end()) return;
    if (!run->second.steps.empty()) {
        // Moved out and removed from the queue before it is called: if the run is erased during
        // the call, the function being executed must not be destroyed with it.
        const std::function<void()> next = std::move(run->second.steps.front());
        run->second.steps.pop_front();
        next();
    }
    // The map may have changed under the step; look the run up again.
    const auto after = m_runs.find(runId);
    // The run ends in the same tick as its last step, without waiting for an empty one.
    if (after != m_runs.end() && after->second.steps.empty()) {
        after->second.timer->deleteLater();
        m_runs.erase(after);
    }
}

}  // namespace standin
