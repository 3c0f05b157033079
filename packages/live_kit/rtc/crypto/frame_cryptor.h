#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <QByteArray>

namespace live_kit::rtc {

// The frame encryption of a call room, as LiveKit's clients do it with a
// shared key: AES-128-GCM over each encoded frame, the frame's first bytes
// left clear (the payloaders and the server read them) and authenticated.
//
//   frame = clear bytes | ciphertext | 16-byte tag | 12-byte IV | 12 | key index
//
// The key comes from the shared key by PBKDF2-HMAC-SHA256 (100,000 rounds,
// salt "LKFrameEncryptionKey"). A frame that fails authentication, or whose
// trailer does not parse, is dropped; the cryptor never gives up on a
// sender (LiveKit's failure tolerance -1).

// What an encoded frame is, for the number of bytes it leaves clear.
enum class FrameCodec { Opus, Vp8 };

// How many leading bytes of `frame` stay clear: 1 for Opus; for VP8 10 for a
// key frame and 3 for a delta frame (the payload header's first bit tells).
std::size_t clearBytesOf(FrameCodec codec, std::span<const std::uint8_t> frame);

using FrameKey = std::array<std::uint8_t, 16>;

// Derives the frame key from the shared key's text (its UTF-8 bytes). It
// takes tens of milliseconds: call it off the UI thread.
FrameKey deriveFrameKey(const QByteArray& sharedKey);

// The keys of a room by index (a ring of 16; a shared key sits at 0). Made
// once before the media starts and read from every media thread.
class FrameKeyRing {
public:
    static constexpr int kSize = 16;
    void set(std::uint8_t index, const FrameKey& key);
    const FrameKey* at(std::uint8_t index) const;
    std::uint8_t current() const { return m_current; }

private:
    std::array<std::optional<FrameKey>, kSize> m_keys;
    std::uint8_t m_current = 0;
};

// Encrypts or decrypts the frames of one track (one thread at a time).
class FrameCryptor {
public:
    explicit FrameCryptor(std::shared_ptr<const FrameKeyRing> keys);
    ~FrameCryptor();
    FrameCryptor(const FrameCryptor&) = delete;
    FrameCryptor& operator=(const FrameCryptor&) = delete;

    // The frame encrypted with the ring's current key and a fresh IV; empty
    // when there is no key or the frame is empty.
    std::vector<std::uint8_t> encrypt(FrameCodec codec, std::span<const std::uint8_t> frame);
    // The same with the given IV (the tests compare with other encryptors).
    std::vector<std::uint8_t> encryptWithIv(std::span<const std::uint8_t> frame, std::size_t clearBytes,
                                            const std::array<std::uint8_t, 12>& iv);
    // The clear frame; none when the trailer does not parse, the key index
    // has no key or authentication fails.
    std::optional<std::vector<std::uint8_t>> decrypt(FrameCodec codec, std::span<const std::uint8_t> frame);

    // The bytes a frame gains.
    static constexpr std::size_t kTagBytes = 16;
    static constexpr std::size_t kIvBytes = 12;
    static constexpr std::size_t kTrailerBytes = kTagBytes + kIvBytes + 2;

private:
    std::array<std::uint8_t, 12> nextIv();

    std::shared_ptr<const FrameKeyRing> m_keys;
    struct Contexts;
    std::unique_ptr<Contexts> m_contexts;
};

}  // namespace live_kit::rtc
