#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QUrl>

namespace eleven_agent {

// The conversation's websocket. Qt WebSockets is linked only by the
// voice_agent_socket module (data/modules/voice_agent_socket.so), opened when
// the first conversation starts, so that it never loads with the program.
class IAgentChannel {
public:
    // Called on the thread that opened the channel, never after the channel is gone.
    struct Events {
        std::function<void()> connected;
        std::function<void()> disconnected;
        // The socket's error text.
        std::function<void(QString)> error;
        std::function<void(QString)> text;
    };

    virtual ~IAgentChannel() = default;
    // Replaces the events (safe from inside one of them).
    virtual void setEvents(Events events) = 0;
    virtual void open(const QUrl& url) = 0;
    virtual void sendText(const QString& text) = 0;
    // A normal close: the close frame goes out after the channel is gone too.
    virtual void close() = 0;
    virtual void abort() = 0;
};

// A new channel from the module. Throws std::runtime_error when it cannot be opened.
std::unique_ptr<IAgentChannel> createAgentChannel();

// The module's entry.
using CreateAgentChannel = IAgentChannel*();
inline constexpr const char* kCreateAgentChannel = "quorvel_create_agent_channel";

}  // namespace eleven_agent
