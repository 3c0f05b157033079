#include "gst/frame_encryption.h"

namespace live_kit::rtc::gst {

namespace {

struct FrameProbe {
    FrameCryptor cryptor;
    FrameCodec codec;
    bool encrypt;
};

// The buffer's frame passed through the cryptor, with the buffer's times and
// flags; none when the frame is to be dropped.
GstBuffer* transformed(FrameProbe& probe, GstBuffer* buffer) {
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return nullptr;
    const std::span<const std::uint8_t> frame(map.data, map.size);
    std::vector<std::uint8_t> result;
    if (probe.encrypt) {
        result = probe.cryptor.encrypt(probe.codec, frame);
    } else if (auto clear = probe.cryptor.decrypt(probe.codec, frame)) {
        result = std::move(*clear);
    }
    gst_buffer_unmap(buffer, &map);
    if (result.empty()) return nullptr;
    GstBuffer* out = gst_buffer_new_allocate(nullptr, result.size(), nullptr);
    gst_buffer_fill(out, 0, result.data(), result.size());
    gst_buffer_copy_into(out, buffer,
                         GstBufferCopyFlags(GST_BUFFER_COPY_FLAGS | GST_BUFFER_COPY_TIMESTAMPS | GST_BUFFER_COPY_META),
                         0, -1);
    return out;
}

GstPadProbeReturn onFrames(GstPad*, GstPadProbeInfo* info, gpointer data) {
    auto& probe = *static_cast<FrameProbe*>(data);
    if (info->type & GST_PAD_PROBE_TYPE_BUFFER) {
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        GstBuffer* out = transformed(probe, buffer);
        if (!out) return GST_PAD_PROBE_DROP;
        gst_buffer_unref(buffer);
        GST_PAD_PROBE_INFO_DATA(info) = out;
        return GST_PAD_PROBE_OK;
    }
    if (info->type & GST_PAD_PROBE_TYPE_BUFFER_LIST) {
        GstBufferList* list = GST_PAD_PROBE_INFO_BUFFER_LIST(info);
        GstBufferList* out = gst_buffer_list_new_sized(gst_buffer_list_length(list));
        for (guint i = 0; i < gst_buffer_list_length(list); ++i)
            if (GstBuffer* frame = transformed(probe, gst_buffer_list_get(list, i))) gst_buffer_list_add(out, frame);
        gst_buffer_list_unref(list);
        GST_PAD_PROBE_INFO_DATA(info) = out;
        // Dropping unrefs the (empty) new list.
        if (gst_buffer_list_length(out) == 0) return GST_PAD_PROBE_DROP;
    }
    return GST_PAD_PROBE_OK;
}

void addProbe(GstElement* element, std::shared_ptr<const FrameKeyRing> keys, FrameCodec codec, bool encrypt) {
    if (!keys) return;
    GstPad* pad = gst_element_get_static_pad(element, "src");
    auto* probe = new FrameProbe{FrameCryptor(std::move(keys)), codec, encrypt};
    gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST), onFrames, probe,
                      [](gpointer data) { delete static_cast<FrameProbe*>(data); });
    gst_object_unref(pad);
}

}  // namespace

void encryptFramesFrom(GstElement* encoder, std::shared_ptr<const FrameKeyRing> keys, FrameCodec codec) {
    addProbe(encoder, std::move(keys), codec, true);
}

void decryptFramesFrom(GstElement* depayloader, std::shared_ptr<const FrameKeyRing> keys, FrameCodec codec) {
    addProbe(depayloader, std::move(keys), codec, false);
}

}  // namespace live_kit::rtc::gst
