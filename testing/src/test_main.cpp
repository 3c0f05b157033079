// The main of every test executable: an offscreen QApplication around
// GoogleTest, in an environment that reaches no service and no home folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include "testing/stall_watchdog.h"
#include "testing/test_environment.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir hostsFolder;
    if (!hostsFolder.isValid()) qFatal("cannot make a temporary folder for the test hosts file");
    testing_support::isolateTestEnvironment(hostsFolder.path());
    // The credential-store test talks to the keyring on the bus it was given;
    // every other program has a bus of its own, never the user's.
    if (!qEnvironmentVariableIsSet("QUORVEL_KEYCHAIN_TEST") && !testing_support::startPrivateSessionBus())
        qWarning("cannot start a private session bus: the D-Bus tests have none");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    testing_support::installStallWatchdog();
    testing_support::installFatalMessageStacks();
    const int result = RUN_ALL_TESTS();
    // The tests end as the program does, through the end of its event loop:
    // whatever still waits for an answer then ends (the HTTP client cancels
    // what is in flight) instead of being left suspended.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    QApplication::exec();
    return result;
}
