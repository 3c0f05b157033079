// The frame encryption against vectors that Node's crypto made the way
// LiveKit's clients encrypt (tests/data/frame_vectors.json, from
// testing/livekit/frame_vectors.mjs), and the frames it must refuse.
#include <gtest/gtest.h>

#include <set>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "crypto/frame_cryptor.h"

using namespace live_kit::rtc;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Two digits make one byte: "fc00" gives 0xfc, 0x00. An empty string gives an empty frame, which
// some tests use on purpose.
Bytes fromHex(const QString& hex) {
    const QByteArray raw = QByteArray::fromHex(hex.toLatin1());
    return Bytes(raw.begin(), raw.end());
}

// One case from the data file: the inputs (shared key, frame, IV, key index) and the expected
// results (derived key, number of leading bytes left clear, encrypted frame).
struct Vector {
    QString name;
    FrameCodec codec;
    QByteArray sharedKey;
    Bytes frame;
    std::size_t clear;
    std::array<std::uint8_t, 12> iv;
    std::uint8_t keyIndex;
    Bytes key;
    Bytes encrypted;
};

// Gives an empty list when the file cannot be opened, so callers must check the size first;
// otherwise a loop over the vectors would pass without testing anything.
QList<Vector> loadVectors() {
    QFile file(QStringLiteral(QUORVEL_LIVEKIT_TEST_DATA "/frame_vectors.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QList<Vector> vectors;
    for (const auto& value : QJsonDocument::fromJson(file.readAll()).object().value("vectors").toArray()) {
        const auto object = value.toObject();
        Vector v;
        v.name = object.value("name").toString();
        // Any codec name other than "vp8" is taken as Opus.
        v.codec = object.value("codec").toString() == "vp8" ? FrameCodec::Vp8 : FrameCodec::Opus;
        v.sharedKey = object.value("sharedKey").toString().toUtf8();
        v.frame = fromHex(object.value("frame").toString());
        v.clear = std::size_t(object.value("clear").toInt());
        const Bytes iv = fromHex(object.value("iv").toString());
        // Copies as many bytes as the file gives, so the IV there has to be exactly 12 bytes to
        // fill the array and stay within it.
        std::copy(iv.begin(), iv.end(), v.iv.begin());
        v.keyIndex = std::uint8_t(object.value("keyIndex").toInt());
        v.key = fromHex(object.value("key").toString());
        v.encrypted = fromHex(object.value("encrypted").toString());
        vectors.append(v);
    }
    return vectors;
}

// A ring with a single key, derived from `sharedKey` and placed at `index`; the other places stay
// without one.
std::shared_ptr<FrameKeyRing> ringWith(const QByteArray& sharedKey, std::uint8_t index = 0) {
    auto ring = std::make_shared<FrameKeyRing>();
    ring->set(index, deriveFrameKey(sharedKey));
    return ring;
}

}  // namespace

// Checks each stage against the vector on its own: key derivation, clear byte count, encryption,
// decryption. Decryption starts from the file's bytes, not from our own output, so an error made
// the same way in both directions cannot cancel itself out.
TEST(FrameCryptor, MatchesNodesCryptoOnEveryVectorBothWays) {
    const auto vectors = loadVectors();
    ASSERT_EQ(vectors.size(), 6);
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.name.toStdString());
        const FrameKey key = deriveFrameKey(v.sharedKey);
        EXPECT_EQ(Bytes(key.begin(), key.end()), v.key);
        EXPECT_EQ(clearBytesOf(v.codec, v.frame), v.clear);
        auto ring = std::make_shared<FrameKeyRing>();
        ring->set(v.keyIndex, key);
        FrameCryptor cryptor(ring);
        // The IV has to be given here, since encrypt() picks a fresh one for each frame and its
        // output could not be compared with a fixed result.
        EXPECT_EQ(cryptor.encryptWithIv(v.frame, v.clear, v.iv), v.encrypted);
        const auto clear = cryptor.decrypt(v.codec, v.encrypted);
        ASSERT_TRUE(clear);
        EXPECT_EQ(*clear, v.frame);
    }
}

// Sender and receiver have separate rings that share only the key text, so all else needed to
// decrypt has to travel in the frame.
TEST(FrameCryptor, EveryFrameGetsItsOwnIvAndDecryptsElsewhereWithTheSameSharedKey) {
    const Bytes frame = fromHex("5002009d012a8002e001aabbccddeeff00112233");
    FrameCryptor sender(ringWith("shared"));
    FrameCryptor receiver(ringWith("shared"));
    std::set<Bytes> ivs;
    for (int i = 0; i < 500; ++i) {
        const Bytes sent = sender.encrypt(FrameCodec::Vp8, frame);
        ASSERT_EQ(sent.size(), frame.size() + FrameCryptor::kTrailerBytes);
        // A key frame keeps its ten first bytes clear.
        EXPECT_TRUE(std::equal(frame.begin(), frame.begin() + 10, sent.begin()));
        // The other ten of the 20 bytes must have changed, or the frame would have left
        // unencrypted.
        EXPECT_FALSE(std::equal(frame.begin() + 10, frame.end(), sent.begin() + 10));
        // The frame ends with the 12 IV bytes, one byte for the IV's length and one for the key
        // index, so the IV starts 14 bytes before the end.
        const auto iv = sent.end() - 14;
        ivs.insert(Bytes(iv, iv + 12));
        const auto back = receiver.decrypt(FrameCodec::Vp8, sent);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, frame);
    }
    // A set drops duplicates: one repeated IV would leave 499.
    EXPECT_EQ(ivs.size(), 500u);
}

// Each case spoils one thing and keeps the rest valid, so a refusal can be put down to that one
// thing.
TEST(FrameCryptor, RefusesFramesItCannotAuthenticateWithoutCrashing) {
    const auto vectors = loadVectors();
    ASSERT_FALSE(vectors.isEmpty());
    const Vector& v = vectors.first();  // Opus, index 0
    const auto decryptWith = [&](const std::shared_ptr<FrameKeyRing>& ring, const Bytes& frame) {
        return FrameCryptor(ring).decrypt(v.codec, frame);
    };
    // Flips the lowest bit of one byte in a copy. At n - 2 this turns the IV length 12 into 13; n
    // - 3 is the last byte of the IV.
    const auto flipped = [&](std::size_t at) {
        Bytes frame = v.encrypted;
        frame[at] ^= 0x01;
        return frame;
    };
    struct Case {
        const char* what;
        std::shared_ptr<FrameKeyRing> ring;
        Bytes frame;
    };
    const std::size_t n = v.encrypted.size();
    const std::vector<Case> cases{
        {"another shared key", ringWith("not-the-key"), v.encrypted},
        {"no key at the frame's index", ringWith(v.sharedKey, 3), v.encrypted},
        {"a changed clear byte", ringWith(v.sharedKey), flipped(0)},
        {"a changed ciphertext byte", ringWith(v.sharedKey), flipped(5)},
        {"a changed tag byte", ringWith(v.sharedKey), flipped(n - 30)},
        {"a changed IV byte", ringWith(v.sharedKey), flipped(n - 3)},
        {"an IV length other than 12", ringWith(v.sharedKey), flipped(n - 2)},
        {"a key index past the ring", ringWith(v.sharedKey),
         [&] {
             Bytes frame = v.encrypted;
             // The last byte names the key's place in the ring. It comes from the sender, so it
             // must be checked before it is used to look up a key.
             frame[n - 1] = 200;
             return frame;
         }()},
        {"no ring", nullptr, v.encrypted},
    };
    for (const auto& c : cases) EXPECT_FALSE(decryptWith(c.ring, c.frame)) << c.what;

    // Every truncation, from nothing to one byte short: refused, never read past the end.
    const auto ring = ringWith(v.sharedKey);
    // Stops before `n`, because the whole frame does decrypt with this ring.
    for (std::size_t size = 0; size < n; ++size)
        EXPECT_FALSE(decryptWith(ring, Bytes(v.encrypted.begin(), v.encrypted.begin() + long(size)))) << size;
}

// An empty result means there is nothing to send, so a missing key never lets the plain frame
// through. The two cases are kept apart: a frame without a key, then a key without a frame.
TEST(FrameCryptor, EncryptsNothingWithoutAKeyOrAFrame) {
    FrameCryptor empty(std::make_shared<FrameKeyRing>());
    EXPECT_TRUE(empty.encrypt(FrameCodec::Opus, fromHex("0102")).empty());
    FrameCryptor keyed(ringWith("k"));
    EXPECT_TRUE(keyed.encrypt(FrameCodec::Opus, {}).empty());
}

TEST(FrameCryptor, TellsVp8KeyFramesFromDeltaFramesByTheFrameTag) {
    struct Case {
        FrameCodec codec;
        const char* frame;
        std::size_t clear;
    };
    // The lowest bit of a VP8 frame's first byte is 0 for a key frame: 0x50 gives 10 clear bytes,
    // 0xb1 gives 3. An empty frame counts as a delta frame and still gives 3, so the result can
    // exceed the frame's size and must be checked against it before use.
    for (const auto& c : {Case{FrameCodec::Opus, "fc00", 1}, Case{FrameCodec::Vp8, "5002009d012a", 10},
                          Case{FrameCodec::Vp8, "b10400", 3}, Case{FrameCodec::Vp8, "", 3}})
        EXPECT_EQ(clearBytesOf(c.codec, fromHex(c.frame)), c.clear) << c.frame;
}
