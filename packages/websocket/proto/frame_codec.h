#pragma once

#include <functional>

#include <QByteArray>

#include "client_protocol.pb.h"

// The framing of the realtime protocol's protobuf encoding: each message is
// preceded by its length as a varint, and one websocket frame may carry many.
namespace websocket::protocol {

// Appends `message` with its length prefix.
void appendDelimited(QByteArray& frame, const google::protobuf::MessageLite& message);

// Reads the messages of a frame one after the other into `message` (cleared
// before each) and hands each to `onMessage`. Returns false when the frame is
// malformed; the messages read before the fault were handed over.
bool readDelimited(const QByteArray& frame, google::protobuf::MessageLite& message,
                   const std::function<void(google::protobuf::MessageLite&)>& onMessage);

template <class T>
bool readEach(const QByteArray& frame, T& message, const std::function<void(T&)>& onMessage) {
    return readDelimited(frame, message, [&](google::protobuf::MessageLite& m) { onMessage(static_cast<T&>(m)); });
}

}  // namespace websocket::protocol
