// The framing of the realtime protocol: length-prefixed messages, many to a
// frame, and frames whose prefixes do not fit what follows them.
#include <gtest/gtest.h>

#include <string>

#include "frame_codec.h"

using websocket::protocol::Reply;

namespace {

Reply reply(quint32 id, const std::string& message) {
    Reply r;
    r.set_id(id);
    r.mutable_error()->set_message(message);
    return r;
}

// The length prefix of `size` as a varint.
QByteArray prefix(quint32 size) {
    QByteArray bytes;
    for (; size >= 0x80; size >>= 7) bytes.append(char((size & 0x7f) | 0x80));
    bytes.append(char(size));
    return bytes;
}

QList<quint32> idsRead(const QByteArray& frame, bool& wellFormed) {
    QList<quint32> ids;
    Reply message;
    wellFormed = websocket::protocol::readEach<Reply>(frame, message, [&](Reply& r) { ids.append(r.id()); });
    return ids;
}

}  // namespace

TEST(FrameCodec, ReadsEveryMessageOfAFrameInOrder) {
    QByteArray frame;
    websocket::protocol::appendDelimited(frame, reply(1, "first"));
    websocket::protocol::appendDelimited(frame, Reply());  // a ping: its prefix alone
    websocket::protocol::appendDelimited(frame, reply(3, "third"));
    bool wellFormed = false;
    EXPECT_EQ(idsRead(frame, wellFormed), (QList<quint32>{1, 0, 3}));
    EXPECT_TRUE(wellFormed);
}

TEST(FrameCodec, APrefixLongerThanTheRestOfTheFrameIsMalformed) {
    const std::string body = reply(2, "hello").SerializeAsString();
    QByteArray whole;
    websocket::protocol::appendDelimited(whole, reply(1, "before"));
    struct Case {
        const char* name;
        quint32 declared;
    };
    const Case cases[] = {
        {"one byte more", quint32(body.size() + 1)},
        {"far more", quint32(body.size() + 50)},
        {"the largest signed size", 0x7fffffffu},
        {"beyond the signed range", 0xffffffffu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray frame = whole + prefix(c.declared) + QByteArray::fromStdString(body);
        bool wellFormed = true;
        // The message before the fault is handed over; the cut one is not.
        EXPECT_EQ(idsRead(frame, wellFormed), (QList<quint32>{1}));
        EXPECT_FALSE(wellFormed);
    }
}

TEST(FrameCodec, ATruncatedPrefixOrBodyIsMalformed) {
    QByteArray frame;
    websocket::protocol::appendDelimited(frame, reply(1, "whole"));
    bool wellFormed = true;
    idsRead(frame + QByteArray("\x80", 1), wellFormed);  // a varint that never ends
    EXPECT_FALSE(wellFormed);
    idsRead(frame.left(frame.size() - 1), wellFormed);  // the body's last byte missing
    EXPECT_FALSE(wellFormed);
}
