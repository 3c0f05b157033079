#pragma once

#include <iostream>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>

namespace runner_tests {

// One started program, its output read line by line.
class Program {
public:
    Program(const QString& folder, const QProcessEnvironment& env, const QStringList& args = {}) {
        m_process.setProcessEnvironment(env);
        // Standard error is read with the output (an unread pipe would fill and
        // stop the program), kept for the tests and passed on to the test's own.
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QDir(folder).filePath(QStringLiteral("Quorvel")), args);
        m_started = m_process.waitForStarted(5000);
    }
    ~Program() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    // Waits for a line that starts with `prefix`; returns it, or an empty text.
    QByteArray waitForLine(const QByteArray& prefix, int timeoutMs = 10000) {
        QElapsedTimer timer;
        timer.start();
        while (true) {
            read();
            for (qsizetype i = m_seen; i < m_lines.size(); ++i) {
                if (m_lines[i].startsWith(prefix)) {
                    m_seen = i + 1;
                    return m_lines[i];
                }
            }
            if (timer.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning) return {};
            // The test's own services (a stand-in) answer while it waits.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            m_process.waitForReadyRead(30);
        }
    }
    // Whether the program has ended, waiting up to `timeoutMs` for it. An end
    // already seen while reading its output counts too (QProcess then says
    // it has nothing to wait for).
    bool waitForExit(int timeoutMs = 10000) {
        const bool done =
            m_started && (m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs));
        read();
        return done;
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    qint64 pid() const { return m_process.processId(); }
    void terminate() { m_process.terminate(); }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    QList<QByteArray> lines() {
        read();
        return m_lines;
    }
    QByteArray output() {
        read();
        return m_lines.join('\n');
    }
    // What the program wrote to standard error (Qt's warnings among it).
    QByteArray errors() {
        read();
        return m_errors;
    }

private:
    void read() {
        const QByteArray errors = m_process.readAllStandardError();
        if (!errors.isEmpty()) {
            m_errors += errors;
            std::cerr << errors.constData() << std::flush;
        }
        m_buffer += m_process.readAllStandardOutput();
        qsizetype end;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            m_lines.push_back(m_buffer.left(end));
            m_buffer.remove(0, end + 1);
        }
    }
    QProcess m_process;
    bool m_started = false;
    QByteArray m_buffer;
    QByteArray m_errors;
    QList<QByteArray> m_lines;
    qsizetype m_seen = 0;
};

// The shared objects a running process has mapped.
inline QStringList mappedObjects(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly)) return {};
    QStringList paths;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash >= 0 && line.contains(".so")) paths << QString::fromUtf8(line.mid(slash));
    }
    paths.removeDuplicates();
    return paths;
}

}  // namespace runner_tests
