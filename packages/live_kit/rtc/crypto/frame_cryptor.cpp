/*
 * Encrypts outgoing media frames and decrypts incoming ones with AES-128-GCM, leaving the codec's
 * first bytes readable but covered by the tag. An encrypted frame is laid out as clear bytes,
 * ciphertext, tag, IV, IV length and key index, so a receiver needs nothing but the shared key
 * ring to open it. Keys are derived from the shared key and put in the ring before frames flow;
 * without a current key encryption yields an empty vector. IVs come from one source shared by the
 * whole process, whichever cryptor asks.
 */
#include "crypto/frame_cryptor.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace live_kit::rtc {

namespace {

constexpr char kSalt[] = "LKFrameEncryptionKey";
constexpr int kRounds = 100000;

// Every IV this process makes under any key: a random prefix drawn once and
// a counter, so that no two frames of ours share one.
struct IvSource {
    std::array<std::uint8_t, 8> prefix{};
    std::atomic<std::uint32_t> counter{0};
    IvSource() {
        if (RAND_bytes(prefix.data(), int(prefix.size())) != 1) throw std::runtime_error("no random bytes for IVs");
    }
};

// Built on first use, so a failure to draw the prefix is thrown out of the first encryption, and
// the next call tries again.
IvSource& ivSource() {
    static IvSource source;
    return source;
}

}  // namespace

// Sender and receiver must agree on this count, which works because the byte it looks at stays
// clear. A VP8 frame starting with 0x10 keeps 10 bytes, one starting with 0x31 keeps 3.
std::size_t clearBytesOf(FrameCodec codec, std::span<const std::uint8_t> frame) {
    switch (codec) {
        case FrameCodec::Opus: return 1;
        case FrameCodec::Vp8:
            // RFC 6386: the frame tag's lowest bit is 0 for a key frame.
            return !frame.empty() && (frame[0] & 0x01) == 0 ? 10 : 3;
    }
    return 0;
}

FrameKey deriveFrameKey(const QByteArray& sharedKey) {
    FrameKey key{};
    // The salt's length leaves out the terminating zero; counting it would derive a different key.
    if (PKCS5_PBKDF2_HMAC(sharedKey.constData(), int(sharedKey.size()), reinterpret_cast<const unsigned char*>(kSalt),
                          int(sizeof(kSalt) - 1), kRounds, EVP_sha256(), int(key.size()), key.data()) != 1)
        throw std::runtime_error("the frame key cannot be derived");
    return key;
}

// Storing a key also makes it the one used for sending, while keys in other slots stay usable for
// frames still arriving under them.
void FrameKeyRing::set(std::uint8_t index, const FrameKey& key) {
    if (index >= kSize) throw std::out_of_range("a key index past the ring");
    m_keys[index] = key;
    m_current = index;
}

const FrameKey* FrameKeyRing::at(std::uint8_t index) const {
    // The index may come straight from a received frame, so a bad one gives null here instead of
    // throwing as in set().
    if (index >= kSize || !m_keys[index]) return nullptr;
    return &*m_keys[index];
}

// The cipher is chosen once here; each frame then sets just its key and IV. Calls in the same
// direction on one cryptor share a context and must not overlap.
struct FrameCryptor::Contexts {
    EVP_CIPHER_CTX* encrypt = EVP_CIPHER_CTX_new();
    EVP_CIPHER_CTX* decrypt = EVP_CIPHER_CTX_new();
    Contexts() {
        if (!encrypt || !decrypt || EVP_EncryptInit_ex(encrypt, EVP_aes_128_gcm(), nullptr, nullptr, nullptr) != 1 ||
            EVP_DecryptInit_ex(decrypt, EVP_aes_128_gcm(), nullptr, nullptr, nullptr) != 1)
            throw std::runtime_error("AES-GCM is not available");
    }
    ~Contexts() {
        EVP_CIPHER_CTX_free(encrypt);
        EVP_CIPHER_CTX_free(decrypt);
    }
};

FrameCryptor::FrameCryptor(std::shared_ptr<const FrameKeyRing> keys)
    : m_keys(std::move(keys)), m_contexts(std::make_unique<Contexts>()) {}

FrameCryptor::~FrameCryptor() = default;

std::array<std::uint8_t, 12> FrameCryptor::nextIv() {
    auto& source = ivSource();
    std::array<std::uint8_t, 12> iv{};
    std::copy(source.prefix.begin(), source.prefix.end(), iv.begin());
    const std::uint32_t count = source.counter.fetch_add(1, std::memory_order_relaxed);
    // Big-endian: a count of 258 ends the IV with 0, 0, 1, 2.
    for (int i = 0; i < 4; ++i) iv[8 + i] = std::uint8_t(count >> (24 - 8 * i));
    return iv;
}

std::vector<std::uint8_t> FrameCryptor::encrypt(FrameCodec codec, std::span<const std::uint8_t> frame) {
    if (frame.empty() || !m_keys || !m_keys->at(m_keys->current())) return {};
    return encryptWithIv(frame, clearBytesOf(codec, frame), nextIv());
}

std::vector<std::uint8_t> FrameCryptor::encryptWithIv(std::span<const std::uint8_t> frame, std::size_t clearBytes,
                                                      const std::array<std::uint8_t, 12>& iv) {
    // Read once, so that the key used and the index written in the trailer match.
    const std::uint8_t index = m_keys ? m_keys->current() : 0;
    const FrameKey* key = m_keys ? m_keys->at(index) : nullptr;
    if (!key) return {};
    clearBytes = std::min(clearBytes, frame.size());
    const std::size_t plain = frame.size() - clearBytes;
    std::vector<std::uint8_t> out(frame.size() + kTrailerBytes);
    std::memcpy(out.data(), frame.data(), clearBytes);
    EVP_CIPHER_CTX* context = m_contexts->encrypt;
    int written = 0;
    if (EVP_EncryptInit_ex(context, nullptr, nullptr, key->data(), iv.data()) != 1) return {};
    // A null output feeds these bytes in as associated data, which must precede the ciphertext.
    if (clearBytes > 0 && EVP_EncryptUpdate(context, nullptr, &written, frame.data(), int(clearBytes)) != 1) return {};
    if (plain > 0 &&
        EVP_EncryptUpdate(context, out.data() + clearBytes, &written, frame.data() + clearBytes, int(plain)) != 1)
        return {};
    if (EVP_EncryptFinal_ex(context, out.data() + clearBytes + plain, &written) != 1) return {};
    std::uint8_t* tag = out.data() + frame.size();
    // The tag exists only after the final step.
    if (EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, int(kTagBytes), tag) != 1) return {};
    std::memcpy(tag + kTagBytes, iv.data(), kIvBytes);
    out[out.size() - 2] = std::uint8_t(kIvBytes);
    out[out.size() - 1] = index;
    return out;
}

std::optional<std::vector<std::uint8_t>> FrameCryptor::decrypt(FrameCodec codec, std::span<const std::uint8_t> frame) {
    if (frame.size() < kTrailerBytes || !m_keys) return std::nullopt;
    const std::uint8_t index = frame[frame.size() - 1];
    if (frame[frame.size() - 2] != kIvBytes) return std::nullopt;
    const FrameKey* key = m_keys->at(index);
    if (!key) return std::nullopt;
    // The length check above keeps this from wrapping below zero.
    const std::size_t body = frame.size() - kTrailerBytes;
    const std::size_t clearBytes = std::min(clearBytesOf(codec, frame), body);
    const std::size_t cipher = body - clearBytes;
    const std::uint8_t* tag = frame.data() + body;
    const std::uint8_t* iv = tag + kTagBytes;

    std::vector<std::uint8_t> out(body);
    std::memcpy(out.data(), frame.data(), clearBytes);
    EVP_CIPHER_CTX* context = m_contexts->decrypt;
    int written = 0;
    if (EVP_DecryptInit_ex(context, nullptr, nullptr, key->data(), iv) != 1) return std::nullopt;
    if (clearBytes > 0 && EVP_DecryptUpdate(context, nullptr, &written, frame.data(), int(clearBytes)) != 1)
        return std::nullopt;
    if (cipher > 0 &&
        EVP_DecryptUpdate(context, out.data() + clearBytes, &written, frame.data() + clearBytes, int(cipher)) != 1)
        return std::nullopt;
    if (EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, int(kTagBytes), const_cast<std::uint8_t*>(tag)) != 1)
        return std::nullopt;
    // Checks the tag; until it succeeds the decrypted bytes are unverified and must not be handed
    // out.
    if (EVP_DecryptFinal_ex(context, out.data() + clearBytes + cipher, &written) != 1) return std::nullopt;
    return out;
}

}  // namespace live_kit::rtc
