#include <gtest/gtest.h>

#include "live_kit/room/room_types.h"

using namespace live_kit;

TEST(RoomTypes, RoomAddressesAreLoggedAsHostAndPathOnly) {
    struct Case {
        const char* url;
        const char* logged;
    };
    const Case cases[] = {
        {"wss://rooms.example.test/rtc?access_token=secret&auto_subscribe=1", "rooms.example.test/rtc"},
        {"ws://10.77.0.1:7880", "10.77.0.1:7880"},
        {"wss://user:pass@host.test:443/a/b#frag", "host.test:443/a/b"},
        {"not a url", "(invalid address)"},
    };
    for (const auto& c : cases) {
        const QString logged = roomAddressForLog(QString::fromUtf8(c.url));
        EXPECT_EQ(logged, QString::fromUtf8(c.logged)) << c.url;
        EXPECT_FALSE(logged.contains(QStringLiteral("secret"))) << c.url;
        EXPECT_FALSE(logged.contains(QStringLiteral("pass"))) << c.url;
    }
}

TEST(RoomTypes, DisconnectReasonsHaveTheirWireNames) {
    EXPECT_EQ(toString(RoomDisconnectReason::DuplicateIdentity), "DUPLICATE_IDENTITY");
    EXPECT_EQ(static_cast<int>(RoomDisconnectReason::DuplicateIdentity), 2);
    EXPECT_EQ(toString(RoomDisconnectReason::ConnectionTimeout), "CONNECTION_TIMEOUT");
    EXPECT_EQ(static_cast<int>(RoomDisconnectReason::ConnectionTimeout), 14);
    EXPECT_EQ(toString(RoomConnectionState::Reconnecting), "reconnecting");
}
