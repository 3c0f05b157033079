// Frame encryption of a call room: one 1280x720 VP8 key frame (about what
// the camera's encoder makes at 1.7 Mbit/s), encrypted and decrypted.
#include <benchmark/benchmark.h>

#include <random>

#include "crypto/frame_cryptor.h"

using namespace live_kit::rtc;

namespace {

// Builds 122,880 bytes of noise; the fixed seed gives the same bytes on every run, so timings
// compare like with like.
std::vector<std::uint8_t> keyFrame() {
    std::vector<std::uint8_t> frame(120 * 1024);
    std::mt19937 random(7);
    for (auto& byte : frame) byte = std::uint8_t(random());
    // Has to follow the fill, which would overwrite it: VP8 marks a key frame by a clear lowest
    // bit, as in 0x50, and a random byte could have it set.
    frame[0] = 0x50;  // a key frame's tag
    return frame;
}

std::shared_ptr<FrameKeyRing> ring() {
    auto keys = std::make_shared<FrameKeyRing>();
    keys->set(0, deriveFrameKey("benchmark key"));
    return keys;
}

void BM_EncryptKeyFrame720p(benchmark::State& state) {
    // Frame, key derivation and cryptor are set up before the loop, so their cost stays out of the
    // timing.
    const auto frame = keyFrame();
    FrameCryptor cryptor(ring());
    for (auto _ : state) benchmark::DoNotOptimize(cryptor.encrypt(FrameCodec::Vp8, frame));
    state.SetBytesProcessed(state.iterations() * std::int64_t(frame.size()));
}
BENCHMARK(BM_EncryptKeyFrame720p)->Unit(benchmark::kMicrosecond);

void BM_DecryptKeyFrame720p(benchmark::State& state) {
    // Both cryptors share this ring, so the frame is decrypted with the key that encrypted it.
    const auto keys = ring();
    const auto encrypted = FrameCryptor(keys).encrypt(FrameCodec::Vp8, keyFrame());
    FrameCryptor cryptor(keys);
    for (auto _ : state) benchmark::DoNotOptimize(cryptor.decrypt(FrameCodec::Vp8, encrypted));
    // Throughput here counts encrypted bytes, whereas the encrypting benchmark counts plain ones.
    state.SetBytesProcessed(state.iterations() * std::int64_t(encrypted.size()));
}
BENCHMARK(BM_DecryptKeyFrame720p)->Unit(benchmark::kMicrosecond);

void BM_DeriveFrameKey(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(deriveFrameKey("benchmark key"));
}
BENCHMARK(BM_DeriveFrameKey)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
