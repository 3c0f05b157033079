#include "testing/xvfb.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace testing_support {

XvfbServer::~XvfbServer() { stop(); }

bool XvfbServer::start(int width, int height) {
    stop();
    for (int n = 90; n < 250; ++n) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(n);
        if (QFileInfo::exists(socket) || QFileInfo::exists(lock)) continue;
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                                                 QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                                                 QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!process->waitForStarted(5000)) return false;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 5000 && process->state() == QProcess::Running && !QFileInfo::exists(socket)) {
            QThread::msleep(20);
        }
        if (process->state() == QProcess::Running && QFileInfo::exists(socket)) {
            m_process = std::move(process);
            m_display = QStringLiteral(":%1").arg(n);
            return true;
        }
        // Another server took the number first: try the next one.
        process->kill();
        process->waitForFinished(2000);
    }
    return false;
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

}  // namespace testing_support
