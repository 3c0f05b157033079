#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace live_kit::rtc::gst {

// Our VP8 RTP payloader (RFC 7741): each encoded frame, encrypted or not, as
// one partition split into packets of at most `maxPayload` bytes, each with a
// payload descriptor carrying a 15-bit picture id; the last packet of a frame
// has the marker bit. GStreamer's own payloader parses the frame, which an
// encrypted frame is not.
class Vp8Payloader {
public:
    Vp8Payloader(std::uint32_t ssrc, std::uint8_t payloadType, std::uint16_t firstSequence,
                 std::uint32_t timestampOffset, std::size_t maxPayload = 1150);

    // The RTP packets of one frame captured at `timestamp90k` (90 kHz clock).
    std::vector<std::vector<std::uint8_t>> packetize(std::span<const std::uint8_t> frame, std::uint32_t timestamp90k);

    std::uint32_t ssrc() const { return m_ssrc; }
    static constexpr std::size_t kHeaderBytes = 12;
    static constexpr std::size_t kDescriptorBytes = 4;

private:
    std::uint32_t m_ssrc;
    std::uint8_t m_payloadType;
    std::uint16_t m_sequence;
    std::uint32_t m_timestampOffset;
    std::size_t m_maxPayload;
    std::uint16_t m_pictureId = 0;
};

}  // namespace live_kit::rtc::gst
