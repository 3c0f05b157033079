#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace live_kit::rtc::gst {

// Redundant audio (RFC 2198) over Opus, one RTP payload at a time: the
// current frame with the one or two frames before it, so that a lost packet
// is filled from the next one. Timestamps count the 48 kHz RTP clock.
//
//   payload = (F=1 | pt, 14-bit timestamp offset, 10-bit length) per earlier
//             frame, oldest first | (F=0 | pt) | earlier frames | current frame
//
// With frame encryption the whole payload is one encrypted frame (its first
// byte clear), as LiveKit's clients send it.

struct RedFrame {
    std::uint32_t timestamp = 0;
    std::vector<std::uint8_t> data;
    bool operator==(const RedFrame&) const = default;
};

// Makes the RED payloads of one sender.
class RedPacker {
public:
    explicit RedPacker(std::uint8_t payloadType, std::size_t redundancy = 1);

    // The payload carrying `frame` (taken at `timestamp`) and the frames
    // before it that still fit a RED header.
    std::vector<std::uint8_t> pack(std::span<const std::uint8_t> frame, std::uint32_t timestamp);

private:
    std::uint8_t m_payloadType;
    std::size_t m_redundancy;
    std::deque<RedFrame> m_earlier;
};

struct RedBlock {
    std::uint8_t payloadType = 0;
    std::uint32_t timestampOffset = 0;
    std::span<const std::uint8_t> data;
};

// The blocks of a RED payload, earlier ones first and the primary last
// (offset 0); none when the headers do not fit the payload.
std::optional<std::vector<RedBlock>> parseRed(std::span<const std::uint8_t> payload);

// Takes a receiver's RED payloads apart: the primary frame of each, and
// before it any earlier frame carried as redundancy that the packets seen so
// far had not brought (a lost packet).
class RedUnpacker {
public:
    explicit RedUnpacker(std::uint8_t payloadType) : m_payloadType(payloadType) {}

    // The frames to decode, oldest first; none for a malformed payload or
    // one whose primary is not Opus.
    std::vector<RedFrame> unpack(std::span<const std::uint8_t> payload, std::uint32_t timestamp);

private:
    std::uint8_t m_payloadType;
    std::optional<std::uint32_t> m_last;
};

}  // namespace live_kit::rtc::gst
