#include "standin/console_input.h"

#include <cerrno>

#include <QSocketNotifier>

#include <unistd.h>

namespace standin {

ConsoleInput::ConsoleInput(int fd, OnLine onLine, QObject* parent)
    : QObject(parent), m_fd(fd), m_onLine(std::move(onLine)) {
    if (fd < 0) return;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
}

void ConsoleInput::readAvailable() {
    char buffer[64 * 1024];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n > 0) {
        take(QByteArray(buffer, qsizetype(n)));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        finish();
    }
}

void ConsoleInput::take(const QByteArray& bytes) {
    if (m_finished) return;
    m_pending += bytes;
    qsizetype start = 0;
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n', start)) {
        QByteArray line = m_pending.mid(start, end - start);
        if (line.endsWith('\r')) line.chop(1);
        start = end + 1;
        m_onLine(QString::fromUtf8(line));
    }
    m_pending.remove(0, start);
}

void ConsoleInput::finish() {
    if (m_finished) return;
    if (m_notifier) m_notifier->setEnabled(false);
    if (!m_pending.isEmpty()) m_onLine(QString::fromUtf8(m_pending));
    m_pending.clear();
    m_finished = true;
}

}  // namespace standin
