#pragma once

#include <QByteArrayList>
#include <QString>

namespace testing_support {

// The QUORVEL_ variables the test harness sets on purpose, which tests keep:
// QUORVEL_REQUIRE_DBUS (scripts/test: the D-Bus tests fail instead of
// skipping), QUORVEL_SCREENSHOTS (CTest: where screen tests save pictures),
// QUORVEL_KEYCHAIN_TEST (CTest: the credential-store test may run).
QByteArrayList keptQuorvelVariables();

// The port of every service address in tests: on 127.0.0.1, nothing listens
// there (it is below 1024, and no test serves on it).
constexpr int kClosedPort = 1;

// Run by the test main before any test: every QUORVEL_ variable but the kept
// ones leaves the environment, every service address points at the closed
// port through a hosts file in `hostsFolder` (so processes that tests start
// inherit them too), and the standard paths are Qt's test-mode folders. A
// test that needs an address of its own sets it explicitly. The user's
// session services stay out of reach: the runtime folder (where the sound
// servers of the session listen) is a private one in `hostsFolder`, and the
// sound server named for PulseAudio clients is none there, so that no
// outcome depends on a PulseAudio or PipeWire running for the user; a test
// that needs one starts its own (SoundServer).
void isolateTestEnvironment(const QString& hostsFolder);

// The configuration of the tests' session buses (testing/dbus/session.conf):
// a session bus that reads no service folder, so that nothing installed on
// the machine (a desktop portal, a notification daemon) is started on it by
// activation. `dbus-daemon --config-file=<it>`.
QString privateBusConfig();

// A session bus of one test program's own, of the configuration above. Test
// programs run side by side, and the D-Bus tests of two of them may each own
// the same well-known name (the fake notification service): on one shared
// bus the second would fail; and the user's own bus has the user's
// services. The test main starts one before anything connects and points
// DBUS_SESSION_BUS_ADDRESS at it; the bus stops once the program has ended.
// False, with no session bus address left, when dbus-daemon cannot start.
bool startPrivateSessionBus();

// True in a build with the address sanitizer, which runs several times
// slower: the time aims hold for the program as built without it.
constexpr bool sanitizedBuild() {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

// How many times longer a time aim of the tests stands in the sanitizers'
// build (several times slower, the more under load): 4; else 1.
constexpr int sanitizerTimeScale() { return sanitizedBuild() ? 4 : 1; }

}  // namespace testing_support
