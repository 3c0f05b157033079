// The main of every test executable: an offscreen QApplication around
// GoogleTest, in an environment that reaches no service and no home folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAnimationDriver>
#include <QApplication>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTimerEvent>

#include "testing/test_environment.h"

namespace {

// Drives Qt's animations as the default driver does, a tick every 16 ms, but
// lets a tick advance them by two frames at most: on a loaded machine, where
// the event loop comes round late, an animation runs longer rather than
// jumping to its end, so a test still sees the frames between its ends.
class FramePacedAnimationDriver : public QAnimationDriver {
public:
    qint64 elapsed() const override { return m_time; }

protected:
    void start() override {
        m_time = 0;
        m_real.start();
        m_lastReal = 0;
        m_timer.start(kFrameMs, Qt::PreciseTimer, this);
        QAnimationDriver::start();
    }
    void stop() override {
        m_timer.stop();
        QAnimationDriver::stop();
    }
    void timerEvent(QTimerEvent* event) override {
        if (event->timerId() != m_timer.timerId()) return QAnimationDriver::timerEvent(event);
        const qint64 now = m_real.elapsed();
        m_time += qMin(now - m_lastReal, 2 * kFrameMs);
        m_lastReal = now;
        advance();
    }

private:
    static constexpr qint64 kFrameMs = 16;
    QBasicTimer m_timer;
    QElapsedTimer m_real;
    qint64 m_lastReal = 0;
    qint64 m_time = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir hostsFolder;
    if (!hostsFolder.isValid()) qFatal("cannot make a temporary folder for the test hosts file");
    testing_support::isolateTestEnvironment(hostsFolder.path());
    // The credential-store test talks to the keyring on the bus it was given.
    if (qEnvironmentVariableIsSet("QUORVEL_REQUIRE_DBUS") && !qEnvironmentVariableIsSet("QUORVEL_KEYCHAIN_TEST") &&
        !testing_support::startPrivateSessionBus())
        qWarning("cannot start a private session bus: the D-Bus tests use the one they are given");
    QApplication app(argc, argv);
    FramePacedAnimationDriver animations;
    animations.install();
    ::testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The tests end as the program does, through the end of its event loop:
    // whatever still waits for an answer then ends (the HTTP client cancels
    // what is in flight) instead of being left suspended.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    QApplication::exec();
    return result;
}
