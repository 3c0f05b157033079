#pragma once

#include <memory>

#include "../../../tests/fake_chat_sign_in.h"
#include "common/json.h"
#include "livekit_peer.h"
#include "testing/fake_http_server.h"

namespace live_kit::rtc::e2e {

// The chat service of the calls' end-to-end runs: a fake server on 127.0.0.1
// that the program's data layer reaches signed in, with the "chat"
// application's token and the call use cases registered.
struct FakeChatService {
    FakeChatService() { live_kit::testing::signInToFakeChat(http, storage); }

    // A call's session as a start or join answers it: room `room` of the
    // stand-in, a token of `identity` and the call's `key`.
    static common::Json session(const StandIn& standIn, const QString& room, const QString& identity,
                                const QString& key) {
        return common::Json{{"call", {{"id", room.toStdString()}, {"conversation_id", "conv-1"}, {"status", "active"}}},
                            {"livekit",
                             {{"url", standIn.url.toStdString()},
                              {"token", standIn.token(identity, room).toStdString()},
                              {"e2ee_key", key.toStdString()}}}};
    }

    testing_support::FakeHttpServer http;
    std::shared_ptr<common::InMemorySecureStorage> storage = std::make_shared<common::InMemorySecureStorage>();
};

}  // namespace live_kit::rtc::e2e
