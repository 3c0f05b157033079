// Redundant audio (RFC 2198): our packer and unpacker, and the form LiveKit's
// client gives encrypted RED (tests/data/red_capture.json: payloads its
// publisher sent through the stand-in SFU with the shared key "probe-key",
// taken with QUORVEL_SFU_CAPTURE while the stand-in answered with RED first
// whatever the publisher asked; LiveKit's client asks for no RED when it
// encrypts, and sends it so when a server prefers RED all the same).
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "crypto/frame_cryptor.h"
#include "gst/red_frames.h"

using namespace live_kit::rtc;
using namespace live_kit::rtc::gst;

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint8_t kOpus = 111;

Bytes frameOf(std::size_t size, std::uint8_t seed) {
    Bytes frame(size);
    for (std::size_t i = 0; i < size; ++i) frame[i] = std::uint8_t(seed + i * 13);
    return frame;
}

Bytes fromHex(const QString& hex) {
    const QByteArray raw = QByteArray::fromHex(hex.toLatin1());
    return Bytes(raw.begin(), raw.end());
}

}  // namespace

TEST(RedFrames, PacksTheCurrentFrameAfterTheOnesBeforeIt) {
    struct Case {
        const char* name;
        std::size_t redundancy;
        std::size_t frames;                  // packed before the one checked, 20 ms apart
        std::vector<std::uint32_t> offsets;  // of the blocks, primary last
    };
    const Case cases[] = {
        {"first frame: the primary alone", 1, 0, {0}},
        {"one earlier frame", 1, 3, {960, 0}},
        {"two earlier frames", 2, 3, {1920, 960, 0}},
        {"two wanted, one there yet", 2, 1, {960, 0}},
        {"no redundancy", 0, 3, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RedPacker packer(kOpus, c.redundancy);
        std::vector<Bytes> sent;
        std::uint32_t timestamp = 0xFFFFF000;  // across the clock's wrap
        for (std::size_t i = 0; i <= c.frames; ++i) {
            sent.push_back(frameOf(40 + i * 7, std::uint8_t(i)));
            const Bytes payload = packer.pack(sent.back(), timestamp);
            if (i < c.frames) {
                timestamp += 960;
                continue;
            }
            const auto blocks = parseRed(payload);
            ASSERT_TRUE(blocks);
            ASSERT_EQ(blocks->size(), c.offsets.size());
            for (std::size_t b = 0; b < blocks->size(); ++b) {
                const auto& block = (*blocks)[b];
                EXPECT_EQ(block.payloadType, kOpus);
                EXPECT_EQ(block.timestampOffset, c.offsets[b]);
                const Bytes& expected = sent[sent.size() - 1 - c.offsets[b] / 960];
                EXPECT_EQ(Bytes(block.data.begin(), block.data.end()), expected);
            }
            // A primary alone is one header byte (F clear) and the frame.
            if (c.offsets.size() == 1) {
                EXPECT_EQ(payload.size(), sent.back().size() + 1);
            }
        }
    }
}

TEST(RedFrames, LeavesOutEarlierFramesAHeaderCannotCarry) {
    RedPacker packer(kOpus, 2);
    packer.pack(frameOf(1100, 1), 0);  // longer than a block's 10-bit length
    packer.pack(frameOf(50, 2), 960);
    const auto blocks = parseRed(packer.pack(frameOf(50, 3), 1920));
    ASSERT_TRUE(blocks);
    ASSERT_EQ(blocks->size(), 2u);
    EXPECT_EQ((*blocks)[0].timestampOffset, 960u);

    // After a long silence (DTX) the frame before is too far back for 14 bits.
    const auto afterSilence = parseRed(packer.pack(frameOf(50, 4), 1920 + 20000));
    ASSERT_TRUE(afterSilence);
    EXPECT_EQ(afterSilence->size(), 1u);
}

TEST(RedFrames, UnpacksPrimariesAndFillsALostPacketFromTheNext) {
    RedPacker packer(kOpus, 2);
    std::vector<Bytes> payloads;
    std::vector<Bytes> frames;
    for (std::uint32_t i = 0; i < 6; ++i) {
        frames.push_back(frameOf(30 + i, std::uint8_t(10 * i)));
        payloads.push_back(packer.pack(frames.back(), 1000 + i * 960));
    }
    struct Case {
        const char* name;
        std::vector<int> arriving;  // packet indexes, in the order they come
        std::vector<int> decoded;   // frame indexes, in the order they come out
    };
    const Case cases[] = {
        {"nothing lost", {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"one lost, filled", {0, 2, 3}, {0, 1, 2, 3}},
        {"two lost, both filled", {0, 3, 4}, {0, 1, 2, 3, 4}},
        {"three lost, the oldest gone", {0, 4, 5}, {0, 2, 3, 4, 5}},
        {"late and repeated packets dropped", {0, 2, 1, 2, 3}, {0, 1, 2, 3}},
        {"the first packet's redundancy is older than the call", {2, 3}, {2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RedUnpacker unpacker(kOpus);
        std::vector<RedFrame> out;
        for (int index : c.arriving) {
            const auto got = unpacker.unpack(payloads[std::size_t(index)], 1000 + std::uint32_t(index) * 960);
            out.insert(out.end(), got.begin(), got.end());
        }
        ASSERT_EQ(out.size(), c.decoded.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            const auto index = std::size_t(c.decoded[i]);
            EXPECT_EQ(out[i], (RedFrame{1000 + std::uint32_t(index) * 960, frames[index]})) << i;
        }
    }
}

TEST(RedFrames, DropsMalformedPayloadsWithoutACrash) {
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"a header cut short", {0xef, 0x0f, 0x00}},
        {"only redundant headers", {0xef, 0x0f, 0x00, 0x01}},
        {"a block longer than the payload", {0xef, 0x0f, 0x03, 0xff, 0x6f, 0x01, 0x02}},
        {"a primary that is not Opus", {0x60, 0x01, 0x02}},
    };
    for (const auto& [name, payload] : cases) {
        SCOPED_TRACE(name);
        RedUnpacker unpacker(kOpus);
        EXPECT_TRUE(unpacker.unpack(payload, 960).empty());
    }
    EXPECT_FALSE(parseRed(Bytes{0xef, 0x0f, 0x03, 0xff, 0x6f}));
    // An empty primary is still a payload: DTX leaves frames empty.
    const auto emptyPrimary = parseRed(Bytes{0x6f});
    ASSERT_TRUE(emptyPrimary);
    EXPECT_TRUE(emptyPrimary->back().data.empty());
}

// LiveKit's client encrypts the RED payload as one frame, its first byte (the
// first block header) clear: decrypted whole it parses; the Opus frames in it
// were not encrypted one by one.
TEST(RedFrames, LiveKitsClientEncryptsTheWholeRedPayload) {
    QFile file(QStringLiteral(QUORVEL_LIVEKIT_TEST_DATA "/red_capture.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto document = QJsonDocument::fromJson(file.readAll()).object();
    auto ring = std::make_shared<FrameKeyRing>();
    ring->set(0, deriveFrameKey(document.value("sharedKey").toString().toUtf8()));
    FrameCryptor cryptor(ring);
    const auto packets = document.value("packets").toArray();
    ASSERT_EQ(packets.size(), 3);
    std::size_t withRedundancy = 0;
    for (const auto& value : packets) {
        const Bytes encrypted = fromHex(value.toObject().value("encrypted").toString());
        const Bytes expected = fromHex(value.toObject().value("red").toString());
        const auto clear = cryptor.decrypt(FrameCodec::Opus, encrypted);
        ASSERT_TRUE(clear);
        EXPECT_EQ(*clear, expected);
        const auto blocks = parseRed(*clear);
        ASSERT_TRUE(blocks);
        EXPECT_EQ(blocks->back().payloadType, kOpus);
        if (blocks->size() < 2) continue;
        ++withRedundancy;
        EXPECT_EQ((*blocks)[0].timestampOffset, 960u);
        // Read in clear, the encrypted payload's headers make no sense, and
        // its primary is no encrypted frame of its own.
        const auto raw = parseRed(encrypted);
        if (raw) {
            EXPECT_FALSE(cryptor.decrypt(FrameCodec::Opus, raw->back().data));
        }
    }
    EXPECT_EQ(withRedundancy, 2u);

    // Our packer and cryptor give the same form, and it comes back whole.
    RedPacker packer(kOpus);
    packer.pack(frameOf(20, 1), 0);
    const Bytes payload = packer.pack(frameOf(24, 2), 960);
    const Bytes sent = cryptor.encrypt(FrameCodec::Opus, payload);
    EXPECT_EQ(sent[0], payload[0]);
    const auto back = cryptor.decrypt(FrameCodec::Opus, sent);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, payload);
}
