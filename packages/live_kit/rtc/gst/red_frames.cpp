/*
 * Packs each audio frame together with copies of the frames before it, and takes such payloads
 * apart again. RedPacker keeps recent frames in m_earlier and writes those that still fit the
 * header fields ahead of the current one. parseRed splits a payload into spans over the caller's
 * bytes without copying; RedUnpacker then copies out the blocks newer than m_last, the latest
 * timestamp it has handed out. Both classes carry state between calls, so one instance serves one
 * stream.
 */
#include "gst/red_frames.h"

namespace live_kit::rtc::gst {

namespace {

// 16383 ticks are about 341 ms at 48 kHz.
constexpr std::uint32_t kMaxOffset = (1u << 14) - 1;
constexpr std::size_t kMaxBlock = (1u << 10) - 1;

// `a` comes after `b` on the wrapping RTP clock.
bool after(std::uint32_t a, std::uint32_t b) { return std::int32_t(a - b) > 0; }

}  // namespace

RedPacker::RedPacker(std::uint8_t payloadType, std::size_t redundancy)
    : m_payloadType(payloadType & 0x7f), m_redundancy(redundancy) {}

std::vector<std::uint8_t> RedPacker::pack(std::span<const std::uint8_t> frame, std::uint32_t timestamp) {
    std::vector<const RedFrame*> carried;
    for (const auto& earlier : m_earlier) {
        const std::uint32_t offset = timestamp - earlier.timestamp;
        // A frame left out here stays in m_earlier until newer ones push it out.
        if (after(timestamp, earlier.timestamp) && offset <= kMaxOffset && !earlier.data.empty() &&
            earlier.data.size() <= kMaxBlock)
            carried.push_back(&earlier);
    }
    std::vector<std::uint8_t> out;
    for (const RedFrame* earlier : carried) {
        const std::uint32_t offset = timestamp - earlier->timestamp;
        const auto length = std::uint32_t(earlier->data.size());
        out.push_back(std::uint8_t(0x80 | m_payloadType));
        out.push_back(std::uint8_t(offset >> 6));
        // The byte is shared: offset 960 and length 300 give 0x0F, 0x01, 0x2C.
        out.push_back(std::uint8_t((offset & 0x3f) << 2 | length >> 8));
        out.push_back(std::uint8_t(length & 0xff));
    }
    out.push_back(m_payloadType);
    for (const RedFrame* earlier : carried) out.insert(out.end(), earlier->data.begin(), earlier->data.end());
    out.insert(out.end(), frame.begin(), frame.end());

    if (m_redundancy > 0) {
        // Stored after the payload is built, so a frame is not carried as its own redundancy.
        m_earlier.push_back({timestamp, {frame.begin(), frame.end()}});
        while (m_earlier.size() > m_redundancy) m_earlier.pop_front();
    }
    return out;
}

std::optional<std::vector<RedBlock>> parseRed(std::span<const std::uint8_t> payload) {
    std::vector<RedBlock> blocks;
    std::vector<std::size_t> lengths;
    std::size_t at = 0;
    std::size_t carried = 0;
    while (at < payload.size() && (payload[at] & 0x80)) {
        if (at + 4 > payload.size()) return std::nullopt;
        RedBlock block;
        block.payloadType = payload[at] & 0x7f;
        block.timestampOffset = std::uint32_t(payload[at + 1]) << 6 | payload[at + 2] >> 2;
        const std::size_t length = std::size_t(payload[at + 2] & 0x03) << 8 | payload[at + 3];
        lengths.push_back(length);
        carried += length;
        blocks.push_back(block);
        at += 4;
    }
    if (at >= payload.size()) return std::nullopt;
    const std::uint8_t primaryType = payload[at] & 0x7f;
    ++at;
    // Checked for all blocks at once, since subspan past the end is undefined.
    if (at + carried > payload.size()) return std::nullopt;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        blocks[i].data = payload.subspan(at, lengths[i]);
        at += lengths[i];
    }
    blocks.push_back({primaryType, 0, payload.subspan(at)});
    return blocks;
}

std::vector<RedFrame> RedUnpacker::unpack(std::span<const std::uint8_t> payload, std::uint32_t timestamp) {
    const auto blocks = parseRed(payload);
    // A parsed payload has at least its primary block, so back() is valid.
    if (!blocks || blocks->back().payloadType != m_payloadType) return {};
    std::vector<RedFrame> frames;
    if (m_last && !after(timestamp, *m_last)) return {};  // late or repeated: already decoded
    for (const auto& block : *blocks) {
        if (block.timestampOffset == 0 || block.payloadType != m_payloadType || block.data.empty()) continue;
        const std::uint32_t at = timestamp - block.timestampOffset;
        // After 960, a payload at 2880 with offset 960 yields 1920, then 2880. The first payload
        // yields its primary alone, as nothing shows an earlier loss.
        if (m_last && after(at, *m_last)) {
            frames.push_back({at, {block.data.begin(), block.data.end()}});
            m_last = at;
        }
    }
    frames.push_back({timestamp, {blocks->back().data.begin(), blocks->back().data.end()}});
    m_last = timestamp;
    return frames;
}

}  // namespace live_kit::rtc::gst
