#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "common/json.h"
#include "common/result.h"
#include "common/stream.h"
#include "squad_domain/entities/agent_run_entity.h"
#include "squad_domain/entities/approvals_entity.h"
#include "squad_domain/entities/thread_entities.h"
#include "squad_domain/entities/voice_session_entity.h"

namespace squad_domain {

struct StartAgentRunParams {
    QString agentId;
    std::optional<QString> threadId;  // none for a new agent conversation
    QString message;
    QString language;  // the interface language code
    QString timezone;  // the user's time-zone name
    QList<QString> fileIds;
};

struct ResumeAgentRunParams {
    QString approvalId;
    std::optional<QString> action;  // none means "answer"
    QList<QString> selected;        // what the user chose or typed; may be empty
    QString language;
    QString timezone;
};

struct CancelRunParams {
    QString runId;
};

struct OpenVoiceSessionParams {
    QString agentId;
    QString language;
    QString timezone;  // may be empty
};

struct ResumeChatParams {
    QString approvalId;
};

// Agent runs, approval payloads and voice sessions of the agent service.
class ChatRepository {
public:
    virtual ~ChatRepository() = default;

    virtual QCoro::Task<common::Result<AgentRunEntity>> startRun(StartAgentRunParams params) = 0;
    virtual QCoro::Task<common::Result<AgentRunEntity>> resumeRun(ResumeAgentRunParams params) = 0;
    // True once the service took the cancel.
    virtual QCoro::Task<common::Result<bool>> cancelRun(QString runId) = 0;
    // The approval request of a chat message's payload; none when the payload
    // is no approval request or cannot be read.
    virtual std::optional<ApprovalsEntity> parseApproval(const common::Json& payload) = 0;
    virtual QCoro::Task<common::Result<VoiceSessionEntity>> openVoiceSession(OpenVoiceSessionParams params) = 0;
    // Resuming a chat as a stream of answers: the program resumes runs with
    // resumeRun(); this stream gives one failure saying so.
    virtual common::Stream<common::Result<ChatResponseEntity>> resumeChat(ResumeChatParams params) = 0;
};

}  // namespace squad_domain
