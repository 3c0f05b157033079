#include "testing/xvfb.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/prctl.h>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace testing_support {

XvfbServer::~XvfbServer() { stop(); }

bool XvfbServer::start(int width, int height) {
    stop();
    // The server picks a free display number itself (its lock file is taken
    // atomically) and writes it on its standard output once it accepts
    // clients, so tests running side by side never share a number. Without
    // -noreset the server resets whenever its last client leaves, and a
    // program connecting at that moment is turned away.
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The server ends with the test program, however that ends (killed,
    // crashed): the kernel signals it when its parent goes.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process->start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(width).arg(height), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!process->waitForStarted(5000)) return false;
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    while (!out.contains('\n') && timer.elapsed() < 15000 && process->state() == QProcess::Running) {
        process->waitForReadyRead(100);
        out += process->readAllStandardOutput();
    }
    bool ok = false;
    const int number = out.trimmed().toInt(&ok);
    if (!ok || process->state() != QProcess::Running) {
        process->kill();
        process->waitForFinished(2000);
        return false;
    }
    m_process = std::move(process);
    m_display = QStringLiteral(":%1").arg(number);
    return true;
}

void XvfbServer::stop() {
    if (!m_process) return;
    m_process->terminate();
    if (!m_process->waitForFinished(3000)) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
    m_process.reset();
    m_display.clear();
}

bool XvfbServer::running() const { return m_process && m_process->state() == QProcess::Running; }

std::unique_ptr<XvfbServer> startTestDisplay(int argc, char** argv, int width, int height, const char* what) {
    // The server's process needs an application object; the program's own comes after.
    auto xvfb = std::make_unique<XvfbServer>();
    {
        QCoreApplication starter(argc, argv);
        if (!xvfb->start(width, height)) xvfb.reset();
    }
    if (xvfb) {
        qputenv("DISPLAY", xvfb->display().toUtf8());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else if (qEnvironmentVariableIsSet("QUORVEL_REQUIRE_DISPLAY")) {
        // The test script asks for the tests of real windows: none may vanish.
        std::fprintf(stderr, "Xvfb could not start, and the tests need it (QUORVEL_REQUIRE_DISPLAY)\n");
        std::exit(1);
    } else {
        std::fprintf(stderr, "Xvfb could not start; %s\n", what);
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return xvfb;
}

}  // namespace testing_support
