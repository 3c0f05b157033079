#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include "common/json.h"
#include "standin/chat_service.h"
#include "testing/fake_http_server.h"

namespace standin {

class RequestFields;

// The agent service's scripted runs (POST "api/chat/", "api/chat/resume/",
// "api/runs/<id>/cancel/" under "squad/"). A start answers {"run_id",
// "thread_id"} at once, creating the agent conversation when none is named;
// then, one step per pace, the user's message is stored, "agent.delta"
// frames follow on "chat:<thread>" (narration, reasoning, answer tokens; every
// second run of the service first streams a false start and voids it with
// "answer_reset"), and the stored answer ends the run with status "done".
// A message that contains "approve" pauses the run instead: the answer says
// so with status "paused" and an action request ("action_required") follows;
// a resume with its approval id goes on with a new run. A cancel stops the
// frames of a run.
class AgentRuns : public QObject {
public:
    struct Caller {
        QString ssoId;
        ChatService::Caller chat;
    };
    // The name of an agent of the caller's organisation; none when unknown.
    using AgentName = std::function<std::optional<QString>(const QString& agentId, qint64 organizationId)>;

    AgentRuns(ChatService& chat, const QList<User>& users, AgentName agentName);

    // Time between two steps of a run.
    void setPace(std::chrono::milliseconds pace) { m_pace = pace; }
    std::chrono::milliseconds pace() const { return m_pace; }

    // The answer to a run route; none for other paths.
    std::optional<testing_support::FakeReply> handle(const QString& path,
                                                     const testing_support::RecordedRequest& request,
                                                     const Caller& caller);

    // Runs whose steps are still to come.
    int activeRuns() const;

private:
    struct Run {
        QString id;
        QString conversationId;
        QString ssoId;
        qint64 seq = 0;
        std::deque<std::function<void()>> steps;
        QTimer* timer = nullptr;
    };
    struct Paused {
        QString conversationId;
        QString ssoId;
    };

    testing_support::FakeReply start(const RequestFields& body, const Caller& caller);
    testing_support::FakeReply resume(const RequestFields& body, const Caller& caller);
    testing_support::FakeReply cancel(const QString& runId, const Caller& caller);
    Run& newRun(const QString& conversationId, const QString& ssoId);
    void delta(Run& run, common::Json events);
    void streamAnswer(Run& run, const QString& answer);
    void launch(Run& run);
    void step(const QString& runId);

    ChatService& m_chat;
    const QList<User>& m_users;
    AgentName m_agentName;
    std::chrono::milliseconds m_pace{250};
    std::map<QString, Run> m_runs;
    std::map<QString, Paused> m_paused;  // by approval id
    int m_started = 0;
};

}  // namespace standin
