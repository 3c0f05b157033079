/*
 * Runs a Node script as a separate process against the fake server, passing it the server's
 * address, a token and a channel. The script subscribes, the test publishes one message, and the
 * script is expected to print it and exit by itself. Both its output and the requests the server
 * recorded are then checked.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

#include "realtime_test_support.h"
#include "testing/fake_realtime_server.h"

using testing_support::FakeRealtimeServer;
using testing_support::processEventsUntil;

// The official JavaScript client, in its protobuf mode, against the test
// server: when this fails the test server does not speak the real protocol.
TEST(ProtocolCrosscheck, TheOfficialClientSubscribesAndReceivesAPublication) {
    const QString npmDir = QStringLiteral(QUORVEL_NPM_DIR);
    ASSERT_TRUE(QFileInfo::exists(npmDir + "/node_modules/centrifuge/package.json"))
        << "run scripts/setup: it installs the JavaScript client into " << npmDir.toStdString();
    FakeRealtimeServer server;
    server.acceptToken("js-token");

    QProcess node;
    QByteArray output;
    QObject::connect(&node, &QProcess::readyReadStandardOutput, &node, [&] { output += node.readAllStandardOutput(); });
    // Error output joins the captured text, so a failing script explains itself in the assertion
    // messages.
    node.setProcessChannelMode(QProcess::MergedChannels);
    node.start("node", {QStringLiteral(QUORVEL_CROSSCHECK_SCRIPT), npmDir, server.url(), "js-token", "chat:1"});
    ASSERT_TRUE(node.waitForStarted());
    // The wait also ends when the process exits, so a crash does not cost the full ten seconds;
    // the second check then tells a subscription from an early exit.
    ASSERT_TRUE(
        processEventsUntil([&] { return output.contains("subscribed") || node.state() == QProcess::NotRunning; },
                           std::chrono::seconds(10)) &&
        output.contains("subscribed"))
        << output.toStdString();

    server.publish("chat:1", R"({"event":"message.new","data":{"id":1}})");
    ASSERT_TRUE(processEventsUntil([&] { return node.state() == QProcess::NotRunning; }, std::chrono::seconds(10)))
        << output.toStdString();
    // Picks up whatever was not yet read when the process ended.
    output += node.readAllStandardOutput();
    EXPECT_EQ(node.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("connected client-1")) << output.toStdString();
    EXPECT_TRUE(output.contains(R"(publication {"event":"message.new","data":{"id":1}})")) << output.toStdString();
    ASSERT_EQ(server.connects().size(), 1);
    EXPECT_EQ(server.connects()[0].token, "js-token");
    EXPECT_EQ(server.connects()[0].name, "js");
    ASSERT_EQ(server.subscribes().size(), 1);
    EXPECT_EQ(server.subscribes()[0].channel, "chat:1");
}
