#pragma once

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "squad_data/dto/voice_session_dtos.h"

namespace squad_data {

// The agent service's run and voice endpoints, on a "squad_dio" client.
class ChatApiService {
public:
    explicit ChatApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    // The decoded answers as they came (null for an empty body).
    QCoro::Task<common::Json> startRun(common::Json body);
    QCoro::Task<common::Json> resumeRun(common::Json body);
    // The run id goes out as one path segment; the empty text, "." and ".."
    // are refused. The answer is not read.
    QCoro::Task<> cancelRun(QString runId);
    QCoro::Task<VoiceSessionApiDto> openVoiceSession(common::Json body);

private:
    common::HttpClientPtr m_client;
};

// The agent service's thread endpoints. The program reads agent
// conversations through the chat service and sends nothing here.
class ThreadsApiService {
public:
    explicit ThreadsApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}
    const common::HttpClientPtr& client() const { return m_client; }

private:
    common::HttpClientPtr m_client;
};

}  // namespace squad_data
