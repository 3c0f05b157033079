// The frame steps around Opus on real GStreamer pipelines. Sending: once RED
// is on, each frame leaves as a RED payload with the frame before it, then
// encrypted whole. Receiving: RED payloads, clear or encrypted as one frame,
// come out of the depayloader as their Opus frames in order, a lost packet
// filled from the next one, a payload that does not parse or authenticate
// dropped.
#include <gtest/gtest.h>

#include <functional>

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>

#include "crypto/frame_cryptor.h"
#include "gst/frame_encryption.h"
#include "gst/gst_util.h"
#include "gst/red_frames.h"

using namespace live_kit::rtc;
using namespace live_kit::rtc::gst;

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint8_t kOpus = 111;

Bytes rtpPacket(std::uint16_t sequence, std::uint32_t timestamp, const Bytes& payload) {
    Bytes packet{0x80,
                 kOpus,
                 std::uint8_t(sequence >> 8),
                 std::uint8_t(sequence),
                 std::uint8_t(timestamp >> 24),
                 std::uint8_t(timestamp >> 16),
                 std::uint8_t(timestamp >> 8),
                 std::uint8_t(timestamp),
                 0x11,
                 0x22,
                 0x33,
                 0x44};
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
}

struct Received {
    Bytes frame;
    GstClockTime time;
};

// Pushes `buffers` (with their times) through appsrc (with `caps`) → the
// element `middle` (given the frame steps by `steps`) → appsink, and gives
// what came out.
std::vector<Received> run(const char* caps, const char* middle, const std::function<void(GstElement*)>& steps,
                          const std::vector<std::pair<Bytes, GstClockTime>>& buffers) {
    GstElement* pipeline = gst_pipeline_new(nullptr);
    GstElement* source = makeElement("appsrc");
    GstElement* element = makeElement(middle);
    GstElement* sink = makeElement("appsink");
    GstCaps* sourceCaps = gst_caps_from_string(caps);
    g_object_set(source, "caps", sourceCaps, "format", GST_FORMAT_TIME, nullptr);
    gst_caps_unref(sourceCaps);
    g_object_set(sink, "sync", FALSE, nullptr);
    gst_bin_add_many(GST_BIN(pipeline), source, element, sink, nullptr);
    gst_element_link_many(source, element, sink, nullptr);
    steps(element);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    for (const auto& [bytes, time] : buffers) {
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, bytes.size(), nullptr);
        gst_buffer_fill(buffer, 0, bytes.data(), bytes.size());
        GST_BUFFER_PTS(buffer) = time;
        gst_app_src_push_buffer(GST_APP_SRC(source), buffer);
    }
    gst_app_src_end_of_stream(GST_APP_SRC(source));
    std::vector<Received> out;
    while (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 5 * GST_SECOND)) {
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        GstMapInfo map;
        gst_buffer_map(buffer, &map, GST_MAP_READ);
        out.push_back({Bytes(map.data, map.data + map.size), GST_BUFFER_PTS(buffer)});
        gst_buffer_unmap(buffer, &map);
        gst_sample_unref(sample);
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return out;
}

// Switches RED on as the second frame leaves the stand-in encoder.
struct Handoffs {
    int seen;
    std::atomic<bool>* on;
};

void onHandoff(GstElement*, GstBuffer*, gpointer data) {
    auto* handoffs = static_cast<Handoffs*>(data);
    if (++handoffs->seen == 2) handoffs->on->store(true);
}

}  // namespace

TEST(FrameEncryption, RedPayloadsComeOutAsOpusFramesWithALostOneFilled) {
    ASSERT_TRUE(ensureInitialised());
    auto ring = std::make_shared<FrameKeyRing>();
    ring->set(0, deriveFrameKey("the call's shared key"));
    struct Case {
        const char* what;
        std::shared_ptr<const FrameKeyRing> keys;
    };
    for (const auto& c : {Case{"clear", nullptr}, Case{"encrypted", ring}}) {
        SCOPED_TRACE(c.what);
        FrameCryptor cryptor(ring);
        RedPacker packer(kOpus);
        std::vector<Bytes> frames;
        std::vector<std::pair<Bytes, GstClockTime>> packets;
        for (std::uint16_t i = 0; i < 6; ++i) {
            frames.push_back(Bytes(40 + i, std::uint8_t(0x40 + i)));
            frames.back()[0] = 0xfc;  // an Opus TOC byte
            Bytes payload = packer.pack(frames.back(), 5000 + i * 960u);
            if (c.keys) payload = cryptor.encrypt(FrameCodec::Opus, payload);
            if (i == 2) continue;  // lost on the way
            if (i == 4) payload = c.keys ? Bytes(payload.begin(), payload.end() - 1) : Bytes{0xef, 0x0f};
            packets.push_back({rtpPacket(100 + i, 5000 + i * 960u, payload), i * 20 * GST_MSECOND});
        }
        const auto out = run(
            "application/x-rtp,media=audio,encoding-name=OPUS,clock-rate=48000,payload=111", "rtpopusdepay",
            [&](GstElement* depay) { decryptFramesFrom(depay, c.keys, FrameCodec::Opus, kOpus); }, packets);
        // Packet 4 does not parse (clear) or authenticate (encrypted): its
        // frame is gone; packet 5 carries it back as redundancy.
        const std::vector<std::size_t> expected{0, 1, 2, 3, 4, 5};
        ASSERT_EQ(out.size(), expected.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].frame, frames[expected[i]]) << i;
            EXPECT_EQ(out[i].time, expected[i] * 20 * GST_MSECOND) << i;
        }
    }
}

TEST(FrameEncryption, OnceRedIsOnEachFrameLeavesWithTheOneBeforeItEncryptedWhole) {
    ASSERT_TRUE(ensureInitialised());
    auto ring = std::make_shared<FrameKeyRing>();
    ring->set(0, deriveFrameKey("the call's shared key"));
    auto on = std::make_shared<std::atomic<bool>>(false);
    std::vector<Bytes> frames;
    std::vector<std::pair<Bytes, GstClockTime>> buffers;
    for (int i = 0; i < 4; ++i) {
        frames.push_back(Bytes(30 + i, std::uint8_t(0x10 * i + 1)));
        buffers.push_back({frames.back(), i * 20 * GST_MSECOND});
    }
    // The first frame goes before the answer took RED (plain Opus), the rest
    // after: `on` is set as the second frame leaves the encoder.
    Handoffs handoffs{0, on.get()};
    const auto out = run(
        "audio/x-opus,channel-mapping-family=0", "identity",
        [&](GstElement* encoder) {
            g_signal_connect(encoder, "handoff", G_CALLBACK(&onHandoff), &handoffs);
            g_object_set(encoder, "signal-handoffs", TRUE, nullptr);
            encryptFramesFrom(encoder, ring, FrameCodec::Opus, RedSending{on, kOpus});
        },
        buffers);
    ASSERT_EQ(out.size(), frames.size());
    FrameCryptor cryptor(ring);
    for (std::size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].time, i * 20 * GST_MSECOND);
        const auto clear = cryptor.decrypt(FrameCodec::Opus, out[i].frame);
        ASSERT_TRUE(clear);
        if (i == 0) {
            EXPECT_EQ(*clear, frames[0]) << "before the answer: plain Opus";
            continue;
        }
        const auto blocks = parseRed(*clear);
        ASSERT_TRUE(blocks);
        EXPECT_EQ(Bytes(blocks->back().data.begin(), blocks->back().data.end()), frames[i]);
        // The frame before went out plain: it rides along from the second
        // RED payload on (the packer has seen it only since RED went on).
        if (i == 1) {
            EXPECT_EQ(blocks->size(), 1u);
        } else {
            ASSERT_EQ(blocks->size(), 2u);
            EXPECT_EQ((*blocks)[0].timestampOffset, 960u);
            EXPECT_EQ(Bytes((*blocks)[0].data.begin(), (*blocks)[0].data.end()), frames[i - 1]);
        }
    }
}
