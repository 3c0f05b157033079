// Our VP8 payloader: frames split into RTP packets with the RFC 7741
// descriptor, and put back together from the packets alone.
#include <gtest/gtest.h>

#include "gst/vp8_payloader.h"

using live_kit::rtc::gst::Vp8Payloader;

TEST(Vp8Payloader, SplitsFramesIntoPacketsThatCarryTheFrameWhole) {
    struct Case {
        std::size_t frameBytes;
        std::size_t packets;
    };
    // Sequence numbers start two short of the 16-bit wrap, so the first two frames take 65534 and
    // 65535 and the third goes on at 0. One payloader serves every case, which carries the
    // sequence and the picture id from frame to frame.
    Vp8Payloader payloader(0xA1B2C3D4, 96, 65534, 1000, 1150);
    std::uint16_t expectedSequence = 65534;
    std::uint16_t pictureId = 0;
    // Of the 1150 bytes given as the limit, 4 go to the VP8 descriptor and 1146 are left for the
    // frame. So 1147 bytes need a second packet, and 122880 / 1146 = 107.2 makes 108.
    for (const auto& c : {Case{1, 1}, Case{1146, 1}, Case{1147, 2}, Case{3000, 3}, Case{120 * 1024, 108}}) {
        SCOPED_TRACE(c.frameBytes);
        std::vector<std::uint8_t> frame(c.frameBytes);
        for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = std::uint8_t(i * 7 + 3);
        const auto packets = payloader.packetize(frame, 90000);
        ASSERT_EQ(packets.size(), c.packets);
        std::vector<std::uint8_t> joined;
        for (std::size_t i = 0; i < packets.size(); ++i) {
            const auto& p = packets[i];
            ASSERT_LE(p.size(), Vp8Payloader::kHeaderBytes + 1150);
            EXPECT_EQ(p[0], 0x80);
            EXPECT_EQ(p[1] & 0x7f, 96);
            EXPECT_EQ(bool(p[1] & 0x80), i + 1 == packets.size()) << "the marker ends the frame";
            EXPECT_EQ(std::uint16_t(p[2] << 8 | p[3]), expectedSequence++);
            // The payloader's starting offset is added to the frame's time: 90000 + 1000 = 91000.
            EXPECT_EQ(std::uint32_t(p[4] << 24 | p[5] << 16 | p[6] << 8 | p[7]), 91000u);
            EXPECT_EQ(std::uint32_t(p[8] << 24 | p[9] << 16 | p[10] << 8 | p[11]), 0xA1B2C3D4u);
            // X set, S only on the frame's first packet, partition 0; I with a 15-bit picture id.
            EXPECT_EQ(p[12], i == 0 ? 0x90 : 0x80);
            EXPECT_EQ(p[13], 0x80);
            EXPECT_EQ(std::uint16_t((p[14] & 0x7f) << 8 | p[15]), pictureId);
            EXPECT_TRUE(p[14] & 0x80);
            // The frame's bytes begin after 12 bytes of RTP header and 4 of descriptor.
            joined.insert(joined.end(), p.begin() + 16, p.end());
        }
        EXPECT_EQ(joined, frame);
        ++pictureId;
    }
    EXPECT_TRUE(payloader.packetize({}, 0).empty());
}
