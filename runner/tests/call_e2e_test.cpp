// A call as a person makes it in the running program: signed in as the
// sample user, "Design crit" opened in the chat pane and called from its
// header, inside the network namespace of the calls tests
// (testing/livekit/in-namespace.sh) with the stand-in SFU, so that the
// stand-in's colleague comes into the room with a camera and a beeping tone.
#include <gtest/gtest.h>

#include "sign_in_e2e_fixture.h"

namespace runner_tests {
namespace {

class CallFromTheProgram : public SignInEndToEndTest {
protected:
    // The stand-in services read their room settings when they are made,
    // before any test of the suite makes its fixture.
    static void SetUpTestSuite() {
        qputenv("QUORVEL_STANDIN_SFU_URL", qgetenv("QUORVEL_LIVEKIT_URL"));
        qputenv("QUORVEL_STANDIN_SFU_KEY", qgetenv("QUORVEL_LIVEKIT_KEY"));
        qputenv("QUORVEL_STANDIN_SFU_SECRET", qgetenv("QUORVEL_LIVEKIT_SECRET"));
        qputenv("QUORVEL_STANDIN_PEER_SCRIPT", QUORVEL_LIVEKIT_DIR "/peer.mjs");
    }
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariable("QUORVEL_LIVEKIT_URL").isEmpty())
            << "the calls tests run inside testing/livekit/in-namespace.sh (scripts/test)";
        SignInEndToEndTest::SetUp();
    }
};

TEST_F(CallFromTheProgram, TheSampleUserCallsDesignCritAndHearsAndSeesTheColleague) {
    QProcessEnvironment e = signInEnv(QStringLiteral("sign-in demo@quorvel.test quorvel-demo call"));
    // The tests' speaker, which the scenario plays the call on.
    e.insert(QStringLiteral("GST_PLUGIN_PATH"), QStringLiteral(QUORVEL_TEST_GST_PLUGIN_DIR));
    Program program(m_dir.path(), e);
    EXPECT_FALSE(program.waitForLine("scenario: signed in", 60000).isEmpty()) << program.output().constData();
    const QByteArray connected = program.waitForLine("scenario: call ", 90000);
    ASSERT_EQ(connected, "scenario: call connected in the window Design crit") << program.output().constData();
    EXPECT_EQ(program.waitForLine("scenario: in the call", 40000), "scenario: in the call Lee Moran");
    EXPECT_FALSE(program.waitForLine("scenario: camera shown", 40000).isEmpty()) << program.output().constData();
    // The stand-in's colleague beeps at 523 Hz.
    const QByteArray heard = program.waitForLine("scenario: heard", 30000);
    ASSERT_FALSE(heard.isEmpty()) << program.output().constData();
    EXPECT_NEAR(heard.split(' ').value(2).toInt(), 523, 20) << heard.constData();
    EXPECT_FALSE(program.waitForLine("scenario: call ended", 30000).isEmpty()) << program.output().constData();
    quit(program);
}

}  // namespace
}  // namespace runner_tests
