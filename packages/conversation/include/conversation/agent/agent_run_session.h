#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include "conversation_domain/entities/realtime_event_entities.h"
#include "shared/framework/rx.h"
#include "shared/widgets/chat/chat_row.h"
#include "squad_domain/entities/agent_run_entity.h"

namespace conversation {

// Where the agent side of a chat stands: no run; a run asked for whose id is
// not known yet; a run with a known id.
enum class AgentRunState { idle, requested, running };

// The state of an agent chat's runs: the run going on (its id, the last
// delta taken, the streamed answer and the narration shown while it works),
// each run's reasoning, the answers given to approvals, the user's messages
// not stored yet, and which run requests the user stopped and which runs were
// cancelled. Each run request (a start, a resume) has a number, so that a run
// id arriving after the user stopped its request is cancelled once.
class AgentRunSession {
public:
    shared::Rx<bool> running{false};
    std::optional<QString> runId;
    qint64 lastDeltaSeq = -1;
    std::optional<QString> answerRowId;  // the streamed answer row, or the run's stored answer
    QString answerText;
    bool typingShown = false;
    QString typingText;                              // the narration so far
    QHash<QString, QString> reasoningTexts;          // by run id
    QHash<QString, QList<QString>> approvalAnswers;  // by approval id, else by the approval message's id
    // The user's messages to the agent not yet stored, by client id: the row and the text.
    QMap<QString, std::pair<shared::ChatRow, QString>> pendingMessages;

    AgentRunState state() const;
    // A new run request: the run's own state starts again; gives the request's number.
    quint64 begin();
    // The number of the newest request.
    quint64 request() const { return m_request; }
    // Whether `request` is the newest one and a run is going on.
    bool isCurrent(quint64 request) const { return running.value() && request == m_request; }
    // The run ended (done, failed or stopped): no run is going on.
    void finish();
    // The user stopped the run going on, whose id may not be known yet.
    void noteStopped();
    bool wasStopped(quint64 request) const { return m_stoppedRequests.contains(request); }
    // True the first time a run is to be cancelled, false after and for an empty id.
    bool cancelOnce(const QString& runId);
    // The service started the run: its id is the run's, and a new id takes deltas from the start.
    void started(const squad_domain::AgentRunEntity& run);
    // Whether a delta belongs to the run going on and is newer than the last
    // taken; the first delta gives the run its id.
    bool take(const conversation_domain::AgentDeltaEntity& delta);

    void addPending(const QString& clientId, const shared::ChatRow& row, const QString& text);
    // The pending message's send was answered: kept with its new row, or
    // forgotten when it failed.
    void answered(const QString& clientId, bool ok, const shared::ChatRow& updated);
    // The oldest pending message with this text, forgotten; "" when none has it.
    QString takePending(const QString& text);
    // The pending messages whose text is among `storedTexts` are stored:
    // forgotten, and their client ids given.
    QSet<QString> confirmStored(const QSet<QString>& storedTexts);
    // A new chat: the last one's reasonings, approval answers and pending messages go.
    void clearChat();

private:
    QStringList m_pendingOrder;  // the client ids of pendingMessages in the order they were sent
    quint64 m_request = 0;
    QSet<quint64> m_stoppedRequests;
    QSet<QString> m_cancelledRuns;
};

}  // namespace conversation
