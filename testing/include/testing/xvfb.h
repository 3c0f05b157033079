#pragma once

#include <memory>

#include <QProcess>
#include <QString>

namespace testing_support {

// A private X server for tests of real windows: Xvfb on a display number it
// picks itself, stopped with the object, and ended by the kernel when the
// test program that started it ends in any other way (killed, crashed).
class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool start(int width = 1920, int height = 1080);
    void stop();
    bool running() const;
    // ":93"
    QString display() const { return m_display; }
    qint64 processId() const { return m_process ? m_process->processId() : 0; }

private:
    std::unique_ptr<QProcess> m_process;
    QString m_display;
};

// For the main of a test program whose windows need a real X server: starts
// a private one (before any application object but its own) and points Qt at
// it; without one Qt runs offscreen, and `what` says so on the error output,
// unless the test script requires the display (QUORVEL_REQUIRE_DISPLAY):
// then the program fails at once.
std::unique_ptr<XvfbServer> startTestDisplay(int argc, char** argv, int width, int height, const char* what);

}  // namespace testing_support
