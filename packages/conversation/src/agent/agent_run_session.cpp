/*
 * Keeps the state of an agent run and of the user's messages still waiting for their stored
 * copies. begin() opens a run under a new request number, a start answer or the first accepted
 * delta supplies the run id, and finish() clears the run. Pending messages and the records of
 * stopped and cancelled runs outlive finish().
 */
#include "conversation/agent/agent_run_session.h"

namespace conversation {

AgentRunState AgentRunSession::state() const {
    if (!running.value()) return AgentRunState::idle;
    return runId ? AgentRunState::running : AgentRunState::requested;
}

quint64 AgentRunSession::begin() {
    ++m_request;
    answerRowId.reset();
    answerText.clear();
    runId.reset();
    // Below any real sequence number, so a first delta with seq 0 is accepted.
    lastDeltaSeq = -1;
    typingText.clear();
    typingShown = true;
    running.set(true);
    return m_request;
}

void AgentRunSession::finish() {
    running.set(false);
    typingText.clear();
    answerRowId.reset();
    answerText.clear();
    runId.reset();
}

// Has to run before finish(): once running is false nothing is recorded.
void AgentRunSession::noteStopped() {
    if (running.value()) m_stoppedRequests.insert(m_request);
}

bool AgentRunSession::cancelOnce(const QString& id) {
    if (id.isEmpty() || m_cancelledRuns.contains(id)) return false;
    m_cancelledRuns.insert(id);
    return true;
}

void AgentRunSession::started(const squad_domain::AgentRunEntity& run) {
    // Deltas may have set this id already; resetting lastDeltaSeq then would let old deltas in
    // again.
    if (run.runId == runId) return;
    runId = run.runId;
    lastDeltaSeq = -1;
}

bool AgentRunSession::take(const conversation_domain::AgentDeltaEntity& delta) {
    if (!running.value()) return false;
    if (!runId) runId = delta.runId;
    // After seq 4, a delta with 3 or 4 is dropped and 6 is taken; a gap is not waited for.
    if (delta.runId != *runId || delta.seq <= lastDeltaSeq) return false;
    lastDeltaSeq = delta.seq;
    return true;
}

void AgentRunSession::addPending(const QString& clientId, const shared::ChatRow& row, const QString& text) {
    pendingMessages.insert(clientId, {row, text});
    m_pendingOrder << clientId;
}

void AgentRunSession::answered(const QString& clientId, bool ok, const shared::ChatRow& updated) {
    const auto entry = pendingMessages.find(clientId);
    if (entry == pendingMessages.end()) return;
    if (ok) {
        entry->first = updated;
        return;
    }
    pendingMessages.erase(entry);
    m_pendingOrder.removeAll(clientId);
}

QString AgentRunSession::takePending(const QString& text) {
    // Goes in sending order, so of two equal texts the older is matched first.
    for (const QString& id : std::as_const(m_pendingOrder)) {
        const auto entry = pendingMessages.constFind(id);
        if (entry == pendingMessages.cend() || entry->second != text) continue;
        // Copied because id refers to the list element that removeAll destroys.
        const QString found = id;
        pendingMessages.remove(found);
        m_pendingOrder.removeAll(found);
        return found;
    }
    return {};
}

QSet<QString> AgentRunSession::confirmStored(const QSet<QString>& storedTexts) {
    QSet<QString> confirmed;
    for (auto it = pendingMessages.begin(); it != pendingMessages.end();) {
        if (storedTexts.contains(it.value().second)) {
            confirmed.insert(it.key());
            m_pendingOrder.removeAll(it.key());
            it = pendingMessages.erase(it);
        } else {
            ++it;
        }
    }
    return confirmed;
}

void AgentRunSession::clearChat() {
    reasoningTexts.clear();
    approvalAnswers.clear();
    pendingMessages.clear();
    m_pendingOrder.clear();
}

}  // namespace conversation
