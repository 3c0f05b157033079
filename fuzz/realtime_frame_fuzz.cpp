// Feeds arbitrary bytes to the realtime client's frame reader, as a binary
// websocket frame off the network. A frame the reader accepts must consist
// of whole length-prefixed messages, and every reply it hands over must write
// back into a frame that reads again to the same replies.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <string>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <QByteArray>

#include "frame_codec.h"

using websocket::protocol::Reply;

namespace {

// The replies of a frame, up to the first fault.
std::vector<Reply> readReplies(const QByteArray& frame, bool& wellFormed) {
    std::vector<Reply> replies;
    Reply reply;
    wellFormed =
        websocket::protocol::readEach<Reply>(frame, reply, [&](Reply& message) { replies.push_back(message); });
    return replies;
}

// Whether the frame's length prefixes cover it exactly: each message is there
// in full and nothing follows the last one.
bool wholeMessages(const QByteArray& frame) {
    google::protobuf::io::CodedInputStream input(reinterpret_cast<const uint8_t*>(frame.constData()),
                                                 int(frame.size()));
    while (input.CurrentPosition() < int(frame.size())) {
        uint32_t size = 0;
        if (!input.ReadVarint32(&size) || size > uint32_t(INT32_MAX) || !input.Skip(int(size))) return false;
    }
    return true;
}

// A reply's bytes with map entries in key order: two replies with the same
// fields and unknown fields write the same bytes.
std::string canonical(const Reply& reply) {
    std::string bytes;
    {
        google::protobuf::io::StringOutputStream stream(&bytes);
        google::protobuf::io::CodedOutputStream output(&stream);
        output.SetSerializationDeterministic(true);
        reply.SerializePartialToCodedStream(&output);
    }
    return bytes;
}

bool sameReplies(const std::vector<Reply>& a, const std::vector<Reply>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (canonical(a[i]) != canonical(b[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray frame = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    bool wellFormed = false;
    const std::vector<Reply> replies = readReplies(frame, wellFormed);
    if (wellFormed && !wholeMessages(frame)) __builtin_trap();

    QByteArray written;
    for (const Reply& reply : replies) websocket::protocol::appendDelimited(written, reply);
    bool writtenWellFormed = false;
    const std::vector<Reply> again = readReplies(written, writtenWellFormed);
    if (!writtenWellFormed || !sameReplies(replies, again)) __builtin_trap();
    return 0;
}
