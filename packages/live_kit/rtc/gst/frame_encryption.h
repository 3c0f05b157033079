#pragma once

#include <memory>

#include <gst/gst.h>

#include "crypto/frame_cryptor.h"

namespace live_kit::rtc::gst {

// Encrypts every encoded frame that leaves `pad` (an encoder's source pad,
// before the payloader) with the ring's current key.
void encryptFramesAt(GstPad* pad, std::shared_ptr<const FrameKeyRing> keys, FrameCodec codec);

// Decrypts every frame that leaves `pad` (a depayloader's source pad, before
// the decoder); a frame that does not authenticate is dropped.
void decryptFramesAt(GstPad* pad, std::shared_ptr<const FrameKeyRing> keys, FrameCodec codec);

}  // namespace live_kit::rtc::gst
