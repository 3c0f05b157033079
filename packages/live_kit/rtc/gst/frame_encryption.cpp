#include "gst/frame_encryption.h"

#include "gst/red_frames.h"

namespace live_kit::rtc::gst {

namespace {

// The RTP clock of Opus.
constexpr std::uint64_t kOpusClock = 48000;

struct FrameProbe {
    std::unique_ptr<FrameCryptor> cryptor;  // none without keys
    FrameCodec codec = FrameCodec::Opus;
    bool encrypt = false;
    std::optional<RedSending> red;
    std::optional<RedPacker> packer;
    std::optional<RedUnpacker> unpacker;
    // Receiving RED: the RTP timestamp of the packet the depayloader is on
    // (one frame out per packet in, on the same thread).
    std::optional<std::uint32_t> rtpTimestamp;
};

std::uint32_t ticksOf(GstClockTime time) { return std::uint32_t(gst_util_uint64_scale(time, kOpusClock, GST_SECOND)); }

GstBuffer* bufferOf(const std::vector<std::uint8_t>& bytes, GstBuffer* like) {
    GstBuffer* out = gst_buffer_new_allocate(nullptr, bytes.size(), nullptr);
    gst_buffer_fill(out, 0, bytes.data(), bytes.size());
    gst_buffer_copy_into(out, like,
                         GstBufferCopyFlags(GST_BUFFER_COPY_FLAGS | GST_BUFFER_COPY_TIMESTAMPS | GST_BUFFER_COPY_META),
                         0, -1);
    return out;
}

// The buffer's frame passed through the probe's steps, with the buffer's
// times and flags: usually one buffer, none when the frame is to be dropped,
// more when RED brought back a lost frame (oldest first).
std::vector<GstBuffer*> transformed(FrameProbe& probe, GstBuffer* buffer) {
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return {};
    std::vector<std::uint8_t> frame(map.data, map.data + map.size);
    gst_buffer_unmap(buffer, &map);
    const GstClockTime time = GST_BUFFER_PTS(buffer);
    if (probe.encrypt) {
        if (probe.red && probe.red->on->load() && GST_CLOCK_TIME_IS_VALID(time))
            frame = probe.packer->pack(frame, ticksOf(time));
        if (probe.cryptor) frame = probe.cryptor->encrypt(probe.codec, frame);
        if (frame.empty()) return {};
        return {bufferOf(frame, buffer)};
    }
    if (probe.cryptor) {
        auto clear = probe.cryptor->decrypt(probe.codec, frame);
        if (!clear || clear->empty()) return {};
        frame = std::move(*clear);
    }
    if (!probe.unpacker) return {bufferOf(frame, buffer)};
    if (!probe.rtpTimestamp) return {};
    const std::uint32_t now = *probe.rtpTimestamp;
    std::vector<GstBuffer*> out;
    for (const auto& unpacked : probe.unpacker->unpack(frame, now)) {
        GstBuffer* one = bufferOf(unpacked.data, buffer);
        const GstClockTime back = gst_util_uint64_scale(now - unpacked.timestamp, GST_SECOND, kOpusClock);
        if (back > 0 && GST_CLOCK_TIME_IS_VALID(time)) {
            GST_BUFFER_PTS(one) = time > back ? time - back : 0;
            GST_BUFFER_DTS(one) = GST_CLOCK_TIME_NONE;
        }
        out.push_back(one);
    }
    return out;
}

// Set while a frame that RED brought back goes down from inside the probe.
thread_local bool t_passingOn = false;

GstPadProbeReturn onFrames(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
    if (t_passingOn) return GST_PAD_PROBE_OK;
    auto& probe = *static_cast<FrameProbe*>(data);
    if (info->type & GST_PAD_PROBE_TYPE_BUFFER) {
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        auto out = transformed(probe, buffer);
        if (out.empty()) return GST_PAD_PROBE_DROP;
        // Frames before the last go down first, past this probe.
        for (std::size_t i = 0; i + 1 < out.size(); ++i) {
            t_passingOn = true;
            gst_pad_push(pad, out[i]);
            t_passingOn = false;
        }
        gst_buffer_unref(buffer);
        GST_PAD_PROBE_INFO_DATA(info) = out.back();
        return GST_PAD_PROBE_OK;
    }
    if (info->type & GST_PAD_PROBE_TYPE_BUFFER_LIST) {
        GstBufferList* list = GST_PAD_PROBE_INFO_BUFFER_LIST(info);
        GstBufferList* out = gst_buffer_list_new_sized(gst_buffer_list_length(list));
        for (guint i = 0; i < gst_buffer_list_length(list); ++i)
            for (GstBuffer* frame : transformed(probe, gst_buffer_list_get(list, i))) gst_buffer_list_add(out, frame);
        gst_buffer_list_unref(list);
        GST_PAD_PROBE_INFO_DATA(info) = out;
        // Dropping unrefs the (empty) new list.
        if (gst_buffer_list_length(out) == 0) return GST_PAD_PROBE_DROP;
    }
    return GST_PAD_PROBE_OK;
}

// Notes the RTP timestamp of each packet going into a RED depayloader.
GstPadProbeReturn onPacket(GstPad*, GstPadProbeInfo* info, gpointer data) {
    auto& probe = *static_cast<FrameProbe*>(data);
    probe.rtpTimestamp.reset();
    GstMapInfo map;
    GstBuffer* packet = GST_PAD_PROBE_INFO_BUFFER(info);
    if (gst_buffer_map(packet, &map, GST_MAP_READ)) {
        if (map.size >= 12)
            probe.rtpTimestamp = std::uint32_t(map.data[4]) << 24 | std::uint32_t(map.data[5]) << 16 |
                                 std::uint32_t(map.data[6]) << 8 | map.data[7];
        gst_buffer_unmap(packet, &map);
    }
    return GST_PAD_PROBE_OK;
}

void addProbe(GstElement* element, FrameProbe* probe) {
    GstPad* pad = gst_element_get_static_pad(element, "src");
    gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST), onFrames, probe,
                      [](gpointer data) { delete static_cast<FrameProbe*>(data); });
    gst_object_unref(pad);
}

std::unique_ptr<FrameCryptor> cryptorOf(std::shared_ptr<const FrameKeyRing> keys) {
    return keys ? std::make_unique<FrameCryptor>(std::move(keys)) : nullptr;
}

}  // namespace

void encryptFramesFrom(GstElement* encoder, std::shared_ptr<const FrameKeyRing> keys, FrameCodec codec,
                       std::optional<RedSending> red) {
    if (!keys && !red) return;
    auto* probe = new FrameProbe;
    probe->cryptor = cryptorOf(std::move(keys));
    probe->codec = codec;
    probe->encrypt = true;
    probe->red = red;
    if (red) probe->packer.emplace(red->opusPayloadType);
    addProbe(encoder, probe);
}

void decryptFramesFrom(GstElement* depayloader, std::shared_ptr<const FrameKeyRing> keys, FrameCodec codec,
                       std::optional<std::uint8_t> redOpusPayloadType) {
    if (!keys && !redOpusPayloadType) return;
    auto* probe = new FrameProbe;
    probe->cryptor = cryptorOf(std::move(keys));
    probe->codec = codec;
    addProbe(depayloader, probe);
    if (!redOpusPayloadType) return;
    probe->unpacker.emplace(*redOpusPayloadType);
    // The probe lives as long as the source pad's probe, which goes with the
    // element, as this one does.
    GstPad* in = gst_element_get_static_pad(depayloader, "sink");
    gst_pad_add_probe(in, GST_PAD_PROBE_TYPE_BUFFER, onPacket, probe, nullptr);
    gst_object_unref(in);
}

}  // namespace live_kit::rtc::gst
