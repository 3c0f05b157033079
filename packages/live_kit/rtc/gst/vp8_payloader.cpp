/*
 * Cuts an encoded frame into RTP packets, writing header and descriptor by hand without looking
 * into the frame. The sequence number runs on across frames while the picture id moves once per
 * frame, so frames must come in sending order.
 */
#include "gst/vp8_payloader.h"

#include <algorithm>

namespace live_kit::rtc::gst {

// The limit is raised to five bytes if need be, so each packet has room for a frame byte and the
// loop in packetize advances.
Vp8Payloader::Vp8Payloader(std::uint32_t ssrc, std::uint8_t payloadType, std::uint16_t firstSequence,
                           std::uint32_t timestampOffset, std::size_t maxPayload)
    : m_ssrc(ssrc),
      m_payloadType(payloadType),
      m_sequence(firstSequence),
      m_timestampOffset(timestampOffset),
      m_maxPayload(std::max<std::size_t>(maxPayload, kDescriptorBytes + 1)) {}

std::vector<std::vector<std::uint8_t>> Vp8Payloader::packetize(std::span<const std::uint8_t> frame,
                                                               std::uint32_t timestamp90k) {
    std::vector<std::vector<std::uint8_t>> packets;
    if (frame.empty()) return packets;
    // The RTP header comes on top of m_maxPayload. With 1150, a frame of 2500 bytes is cut into
    // 1146, 1146 and 208.
    const std::size_t room = m_maxPayload - kDescriptorBytes;
    const std::uint32_t timestamp = timestamp90k + m_timestampOffset;
    const std::uint16_t pictureId = m_pictureId;
    // Wraps from 32767 to 0, which keeps the id within 15 bits.
    m_pictureId = std::uint16_t((m_pictureId + 1) & 0x7fff);
    for (std::size_t at = 0; at < frame.size(); at += room) {
        const std::size_t size = std::min(room, frame.size() - at);
        const bool last = at + size == frame.size();
        std::vector<std::uint8_t> packet(kHeaderBytes + kDescriptorBytes + size);
        packet[0] = 0x80;  // version 2
        packet[1] = std::uint8_t((last ? 0x80 : 0x00) | (m_payloadType & 0x7f));
        packet[2] = std::uint8_t(m_sequence >> 8);
        packet[3] = std::uint8_t(m_sequence);
        ++m_sequence;
        for (int i = 0; i < 4; ++i) {
            packet[4 + i] = std::uint8_t(timestamp >> (24 - 8 * i));
            packet[8 + i] = std::uint8_t(m_ssrc >> (24 - 8 * i));
        }
        // Descriptor: X (extensions follow), S on the first packet, partition 0;
        // then I (picture id present) and the id in its 15-bit form.
        packet[12] = std::uint8_t(0x80 | (at == 0 ? 0x10 : 0x00));
        packet[13] = 0x80;
        // The top bit marks the long form: id 300 becomes 0x81, 0x2C.
        packet[14] = std::uint8_t(0x80 | (pictureId >> 8));
        packet[15] = std::uint8_t(pictureId);
        std::copy_n(frame.begin() + long(at), size, packet.begin() + long(kHeaderBytes + kDescriptorBytes));
        packets.push_back(std::move(packet));
    }
    return packets;
}

}  // namespace live_kit::rtc::gst
