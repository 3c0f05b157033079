#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include <gst/gst.h>

#include "crypto/frame_cryptor.h"

namespace live_kit::rtc::gst {

// Redundant audio on a sender: while `on` is set (the answer took RED), each
// frame goes out as a RED payload with the frame before it.
struct RedSending {
    std::shared_ptr<std::atomic<bool>> on;
    std::uint8_t opusPayloadType = 0;
};

// Encrypts every encoded frame that leaves `encoder` (before the payloader)
// with the ring's current key; with `red`, packs it into a RED payload
// first, so that the whole payload is one encrypted frame, as LiveKit's
// clients send it. Nothing without keys or RED.
void encryptFramesFrom(GstElement* encoder, std::shared_ptr<const FrameKeyRing> keys, FrameCodec codec,
                       std::optional<RedSending> red = std::nullopt);

// Decrypts every frame that leaves `depayloader` (before the decoder); a
// frame that does not authenticate is dropped. With `redOpusPayloadType`
// the frames are RED payloads: each comes out as its Opus primary, after
// the earlier frames it carries that no packet brought (a lost packet).
// Nothing without keys or RED.
void decryptFramesFrom(GstElement* depayloader, std::shared_ptr<const FrameKeyRing> keys, FrameCodec codec,
                       std::optional<std::uint8_t> redOpusPayloadType = std::nullopt);

}  // namespace live_kit::rtc::gst
