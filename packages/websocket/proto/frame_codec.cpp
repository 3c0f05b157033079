/*
 * Packs protobuf messages into one byte array, each behind its length as a varint, and walks such
 * an array back message by message.
 */
#include "frame_codec.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

namespace websocket::protocol {

void appendDelimited(QByteArray& frame, const google::protobuf::MessageLite& message) {
    // This call also caches the sizes that SerializeWithCachedSizesToArray relies on, so the
    // message must not change in between.
    const size_t size = message.ByteSizeLong();
    const qsizetype start = frame.size();
    // A 300-byte message needs a 2-byte prefix, so the frame grows by 302 bytes.
    const size_t prefix = google::protobuf::io::CodedOutputStream::VarintSize64(size);
    frame.resize(start + qsizetype(prefix + size));
    auto* out = reinterpret_cast<uint8_t*>(frame.data() + start);
    out = google::protobuf::io::CodedOutputStream::WriteVarint64ToArray(size, out);
    message.SerializeWithCachedSizesToArray(out);
}

bool readDelimited(const QByteArray& frame, google::protobuf::MessageLite& message,
                   const std::function<void(google::protobuf::MessageLite&)>& onMessage) {
    google::protobuf::io::CodedInputStream input(reinterpret_cast<const uint8_t*>(frame.constData()),
                                                 int(frame.size()));
    while (input.CurrentPosition() < int(frame.size())) {
        uint32_t size = 0;
        if (!input.ReadVarint32(&size)) return false;
        // A message cut off by the frame's end would otherwise read as a
        // whole one: the stream's end passes for the message's end.
        if (size > uint32_t(int(frame.size()) - input.CurrentPosition())) return false;
        // The limit makes the parser stop at this message's end; without it, parsing would run on
        // into the next length prefix.
        const auto limit = input.PushLimit(int(size));
        message.Clear();
        if (!message.MergeFromCodedStream(&input) || !input.ConsumedEntireMessage()) return false;
        input.PopLimit(limit);
        onMessage(message);
    }
    return true;
}

}  // namespace websocket::protocol
