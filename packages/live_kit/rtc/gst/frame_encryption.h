#pragma once

#include <memory>

#include <gst/gst.h>

#include "crypto/frame_cryptor.h"

namespace live_kit::rtc::gst {

// Encrypts every encoded frame that leaves `encoder` (before the payloader)
// with the ring's current key; nothing without keys.
void encryptFramesFrom(GstElement* encoder, std::shared_ptr<const FrameKeyRing> keys, FrameCodec codec);

// Decrypts every frame that leaves `depayloader` (before the decoder); a
// frame that does not authenticate is dropped. Nothing without keys.
void decryptFramesFrom(GstElement* depayloader, std::shared_ptr<const FrameKeyRing> keys, FrameCodec codec);

}  // namespace live_kit::rtc::gst
