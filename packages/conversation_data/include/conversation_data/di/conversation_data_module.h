#pragma once

#include "common/http/http_client.h"
#include "super_data/data_module.h"

namespace conversation_data {

// Names of the chat module's HTTP clients.
inline const QString kChatDio = QStringLiteral("chatDio");
inline const QString kUploadDio = QStringLiteral("uploadDio");
inline const QString kCoreDio = QStringLiteral("coreDio");

class ConversationDataModule {
public:
    // A new client of the chat service: the shared headers interceptor, a new
    // application interceptor for "chat" and a new authorisation interceptor
    // bound to this client; 60 s / 120 s / 60 s.
    static common::HttpClientPtr getSquadDio(const super_data::ClientParts& parts);
    // A new client for uploads to full addresses: no base address and no
    // interceptors of the program's own, only the logging one; 60 s / 120 s / 300 s.
    static common::HttpClientPtr getUploadDio();
    // A new client of the core service: the shared headers interceptor and a
    // new authorisation interceptor bound to this client, no application
    // token; 60 s / 120 s / 60 s.
    static common::HttpClientPtr getCoreDio(const super_data::ClientParts& parts);
};

}  // namespace conversation_data
