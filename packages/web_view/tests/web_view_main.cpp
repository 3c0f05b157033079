// The main of the web view's tests: a private X server for the real web view,
// then a QApplication on it around GoogleTest.
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>

namespace {

// Starts Xvfb on a display it picks itself (-displayfd); returns its pid and
// writes the display number, or -1 when it cannot start.
pid_t startXvfb(std::string& display) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char buffer[32] = {};
    ssize_t got = 0;
    while (got < ssize_t(sizeof buffer) - 1) {
        const ssize_t n = read(fds[0], buffer + got, sizeof buffer - 1 - got);
        if (n <= 0) break;
        got += n;
        if (buffer[got - 1] == '\n') break;
    }
    close(fds[0]);
    if (got <= 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    display = ":" + std::string(buffer, size_t(got - (buffer[got - 1] == '\n' ? 1 : 0)));
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    std::string display;
    const pid_t xvfb = startXvfb(display);
    if (xvfb > 0) {
        qputenv("DISPLAY", QByteArray::fromStdString(display));
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        std::fprintf(stderr, "Xvfb could not start; the web view runs offscreen\n");
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The engine runs without its sandbox and GPU in a bare X server.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleMock(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    return result;
}
